#include "devservice/self_signed_certificate.h"

#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cerrno>
#include <vector>

extern char** environ;

namespace tx::dev {
namespace {

constexpr const char* kOpenssl = "/usr/bin/openssl";

// Runs `program` with `arguments` (no shell) and gives its exit code; -1 when it did not run.
int Run(const std::string& program, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), program);
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) {
        return -1;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            return -1;
        }
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

Status MakeSelfSignedCertificate(const std::string& certificateFile, const std::string& keyFile) {
    const int code =
        Run(kOpenssl, {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1",
                       "-nodes", "-days", "30", "-subj", "/CN=127.0.0.1", "-addext",
                       "subjectAltName=IP:127.0.0.1,DNS:localhost", "-keyout", keyFile, "-out",
                       certificateFile});
    if (code != 0) {
        return Status::fail("openssl could not make a certificate (exit code " +
                            std::to_string(code) + ")");
    }
    chmod(keyFile.c_str(), S_IRUSR | S_IWUSR);
    return Status::ok();
}

}  // namespace tx::dev
