#pragma once

#include <map>
#include <string>
#include <utility>

#include "platform/secret_store.h"

namespace tx::test {

// A secret store in memory; `reachable` false behaves like a desktop without a secret service.
class MemorySecretStore final : public SecretStore {
  public:
    explicit MemorySecretStore(bool reachable = true) : reachable_(reachable) {}

    bool available() const override { return reachable_; }
    Status store(const std::string& kind, const std::string& account,
                 const std::string& secret) override {
        secrets_[{kind, account}] = secret;
        return Status::ok();
    }
    Result<std::optional<std::string>> lookup(const std::string& kind,
                                              const std::string& account) const override {
        const auto found = secrets_.find({kind, account});
        if (found == secrets_.end()) {
            return std::optional<std::string>();
        }
        return std::optional<std::string>(found->second);
    }
    Status erase(const std::string& kind, const std::string& account) override {
        secrets_.erase({kind, account});
        return Status::ok();
    }

    size_t size() const { return secrets_.size(); }

  private:
    bool reachable_;
    std::map<std::pair<std::string, std::string>, std::string> secrets_;
};

}  // namespace tx::test
