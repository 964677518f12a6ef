// The storage token the direct storage uploader decrypts: its text form and the decryption with
// the deployment's default key and vector (a damaged token must be refused, never read past).

#include <cstddef>
#include <cstdint>

#include "protocol/deployment_settings.h"
#include "protocol/storage_token.h"
#include "tests/fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const tx::DeploymentSettings deployment;
    const std::string& kKeyHex = deployment.storageTokenKeyHex;
    const std::string& kIvHex = deployment.storageTokenIvHex;
    const std::string_view text = tx::fuzz::AsText(data, size);
    const std::string bytes = tx::TokenBytes(text, [](std::string_view) {});
    (void)tx::DecryptStorageToken(bytes, kKeyHex, kIvHex);
    (void)tx::DecryptStorageToken(text, kKeyHex, kIvHex);
    return 0;
}
