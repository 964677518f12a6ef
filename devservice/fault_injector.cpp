#include "devservice/fault_injector.h"

#include "foundation/decimal_number.h"

namespace tx::dev {
namespace {

template <class Number>
bool ReadNumber(const FormBody& fields, const char* name, Number& out) {
    if (!fields.has(name)) {
        return true;
    }
    const std::optional<Number> number = DecimalNumber<Number>(fields.value(name));
    out = number.value_or(out);
    return number.has_value();
}

}  // namespace

std::string FaultAction::describe() const {
    std::string text;
    if (delayMs > 0) {
        text += "delay_ms=" + std::to_string(delayMs) + " ";
    }
    if (drop) {
        text += "drop ";
    }
    if (httpStatus != 0) {
        text += "http_status=" + std::to_string(httpStatus) + " ";
    }
    if (!statusCode.empty()) {
        text += "statuscode=" + statusCode + " ";
    }
    return text + amendment.describe();
}

Result<FaultRule> ParseFaultRule(const FormBody& fields) {
    FaultRule rule;
    if (fields.has("action") && !fields.value("action").empty()) {
        rule.action = fields.value("action");
    }
    int drop = 0;
    if (!ReadNumber(fields, "delay_ms", rule.fault.delayMs) || !ReadNumber(fields, "drop", drop) ||
        !ReadNumber(fields, "http_status", rule.fault.httpStatus) ||
        !ReadNumber(fields, "rate", rule.rate) || !ReadNumber(fields, "next", rule.remaining)) {
        return Result<FaultRule>::fail("a fault field is not a number");
    }
    if (fields.has("next") && rule.remaining <= 0) {
        return Result<FaultRule>::fail("next must be 1 or more");
    }
    Result<ReplyAmendment> amendment = ParseReplyAmendment(fields);
    if (!amendment) {
        return amendment.error();
    }
    rule.fault.amendment = std::move(amendment).value();
    rule.fault.drop = drop != 0;
    rule.fault.statusCode = fields.value("statuscode");
    rule.bucket = fields.value("bucket");
    rule.key = fields.value("key");
    rule.fault.reason = fields.value("reason");
    if (rule.rate < 0.0 || rule.rate > 1.0) {
        return Result<FaultRule>::fail("rate must lie between 0 and 1");
    }
    if (rule.fault.httpStatus != 0 &&
        (rule.fault.httpStatus < 100 || rule.fault.httpStatus > 599)) {
        return Result<FaultRule>::fail("http_status must be an HTTP status");
    }
    return rule;
}

FaultInjector::FaultInjector(std::uint32_t seed) : random_(seed) {}

void FaultInjector::add(FaultRule rule) {
    std::lock_guard lock(mutex_);
    rules_.push_back(std::move(rule));
}

void FaultInjector::clear() {
    std::lock_guard lock(mutex_);
    rules_.clear();
}

std::optional<FaultAction> FaultInjector::take(const std::string& action) {
    return takeFirst(
        [&action](const FaultRule& rule) { return rule.action == "*" || rule.action == action; });
}

std::optional<FaultAction> FaultInjector::takeForObject(const std::string& bucket,
                                                        const std::string& key) {
    return takeFirst([&](const FaultRule& rule) {
        return rule.action == kStorageFaultAction &&
               (rule.bucket.empty() || rule.bucket == bucket) &&
               (rule.key.empty() || rule.key == key);
    });
}

template <class Matches>
std::optional<FaultAction> FaultInjector::takeFirst(const Matches& matches) {
    std::lock_guard lock(mutex_);
    std::uniform_real_distribution<double> draw(0.0, 1.0);
    for (auto rule = rules_.begin(); rule != rules_.end(); ++rule) {
        if (!matches(*rule)) {
            continue;
        }
        if (rule->rate < 1.0 && draw(random_) >= rule->rate) {
            continue;
        }
        FaultAction fault = rule->fault;
        if (rule->remaining > 0 && --rule->remaining == 0) {
            rules_.erase(rule);
        }
        return fault;
    }
    return std::nullopt;
}

}  // namespace tx::dev
