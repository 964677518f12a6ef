#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "devservice/form_body.h"
#include "devservice/reply_amendment.h"
#include "platform/result.h"

namespace tx::dev {

// The action of the faults that hit the object storage's PUT routes.
inline constexpr const char* kStorageFaultAction = "storage";

// What a fault does to one request; several may combine (a delay, then a status).
struct FaultAction {
    int delayMs = 0;
    // Close the connection in the middle of the reply.
    bool drop = false;
    // Answer with this HTTP status and no service reply (0: no).
    int httpStatus = 0;
    // Answer with this `statuscode` instead of doing the request (empty: no).
    std::string statusCode;
    std::string reason;
    // Changes to the reply the request gets: the `statuscode` answer above, else the service's
    // own reply when it accepts the request.
    ReplyAmendment amendment;

    std::string describe() const;
};

// A fault for requests of one action ("*": every action), at a rate or for the next N requests.
struct FaultRule {
    std::string action = "*";
    FaultAction fault;
    double rate = 1.0;
    // Requests the rule still hits; negative: no limit.
    std::int64_t remaining = -1;
    // Only for the object storage (action "storage"): the bucket and key of the puts the rule
    // hits; empty: any.
    std::string bucket;
    std::string key;
};

// Form fields: action, delay_ms, drop, http_status, statuscode, reason, rate, next, bucket, key,
// and those of ParseReplyAmendment.
Result<FaultRule> ParseFaultRule(const FormBody& fields);

// The faults in force; rules are tried in the order they were added, the first that hits wins.
class FaultInjector {
  public:
    explicit FaultInjector(std::uint32_t seed = std::random_device{}());

    void add(FaultRule rule);
    void clear();
    // The fault for one request of `action`, used up by this call.
    std::optional<FaultAction> take(const std::string& action);
    // The fault for one put of `key` into `bucket` on the object storage: only rules of the
    // action "storage" (never "*") whose bucket and key, when set, are these.
    std::optional<FaultAction> takeForObject(const std::string& bucket, const std::string& key);

  private:
    template <class Matches>
    std::optional<FaultAction> takeFirst(const Matches& matches);

    std::mutex mutex_;
    std::vector<FaultRule> rules_;
    std::mt19937 random_;
};

}  // namespace tx::dev
