#pragma once

// The development service's dispatcher in the test's own process: its database in a file of the
// test's, loaded with a seed, the service's clock given by the test and its random text (session
// keys, server signatures) drawn from a seeded source, so that runs repeat exactly.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "devservice/dispatcher.h"
#include "devservice/form_body.h"
#include "devservice/logged_time_store.h"
#include "devservice/seed_data.h"
#include "devservice/service_clock.h"
#include "devservice/service_database.h"
#include "foundation/random_code.h"

namespace tx::test {

class InProcessDevService {
  public:
    // Throws when the seed or the database cannot be used.
    InProcessDevService(const std::string& databaseFile, const std::string& seedText,
                        dev::ServiceClock clock, uint64_t randomSeed)
        : random_(randomSeed),
          seed_(Take(dev::ParseSeed(seedText), "seed")),
          db_(Take(dev::ServiceDatabase::Open(databaseFile), "database")),
          loggedTime_(Take(dev::LoggedTimeStore::Open(databaseFile), "logged time")),
          dispatcher_(*db_, *loggedTime_, settings(seed_.settings), seed_.options,
                      std::move(clock)) {
        if (Status loaded = db_->loadSeed(seed_); !loaded) {
            throw std::runtime_error("cannot load the seed: " + loaded.message());
        }
        dispatcher_.useRandomHex([this](std::size_t chars) {
            std::string text;
            for (std::size_t i = 0; i < chars; ++i) {
                text += "0123456789abcdef"[random_.uniformInt(0, 15)];
            }
            return text;
        });
    }

    // The reply text of the dispatcher to a form body.
    std::string handle(const std::string& body) { return dispatcher_.handle(dev::FormBody(body)); }

    // What the service stored.
    const dev::LoggedTimeStore& loggedTime() const { return *loggedTime_; }

  private:
    template <class T>
    static T Take(Result<T> made, const std::string& what) {
        if (!made) {
            throw std::runtime_error("in-process service, " + what + ": " + made.message());
        }
        return std::move(made).value();
    }

    static dev::ServiceSettings settings(dev::ServiceSettings settings) {
        settings.ownAddress = "http://127.0.0.1:9";
        return settings;
    }

    RandomSource random_;
    dev::SeedData seed_;
    std::unique_ptr<dev::ServiceDatabase> db_;
    std::unique_ptr<dev::LoggedTimeStore> loggedTime_;
    dev::Dispatcher dispatcher_;
};

}  // namespace tx::test
