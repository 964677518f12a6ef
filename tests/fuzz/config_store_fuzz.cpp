// "config.xml" as any earlier version or a damaged disk may have left it: opened, its values
// read, the remembered passwords moved out of it.

#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "foundation/config_keys.h"
#include "foundation/config_store.h"
#include "foundation/login_info.h"
#include "foundation/server_info.h"
#include "foundation/startup_settings.h"
#include "tests/support/memory_secret_store.h"

namespace {

// A private folder for the file, removed when the fuzzer ends.
class Folder {
  public:
    Folder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "txfuzz-XXXXXX").string();
        path_ = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
    }
    ~Folder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const Folder folder;
    const std::string config = folder.path() + "/config.xml";
    std::filesystem::remove(folder.path() + "/config.xml.bad");
    std::ofstream(config, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    tx::NullLogger log;
    tx::ConfigStore store(log);
    store.open(config, folder.path() + "/legacy.xml");
    tx::test::MemorySecretStore secrets;
    (void)tx::ReadLoginInfo(store, secrets, log);
    (void)tx::ReadProxyPassword(store, secrets, log);
    (void)tx::ReadStartupSettings(store);
    (void)tx::ReadServerInfo(store, tx::BuiltInServers{}, log);
    (void)store.readNumber(tx::cfg::kServerHostName, 0);
    return 0;
}
