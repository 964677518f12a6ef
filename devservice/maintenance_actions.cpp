// The requests that keep a session supplied: the network speed report, put addresses, storage
// credentials, integration information, filters and statistics.

#include "devservice/dispatcher.h"
#include "devservice/form_codec.h"
#include "devservice/presigned_address.h"
#include "devservice/refusal_reasons.h"
#include "devservice/reply_text.h"
#include "devservice/storage_key_style.h"
#include "foundation/decimal_number.h"
#include "protocol/storage_token.h"

namespace tx::dev {

std::optional<std::string> Dispatcher::seedValue(const UserRow& user, std::string_view name) const {
    if (std::optional<std::string> own = FindField(user.replyFields, name)) {
        return own;
    }
    return FindField(options_, name);
}

std::string Dispatcher::seedValue(const UserRow& user, std::string_view name,
                                  std::string_view fallback) const {
    return seedValue(user, name).value_or(std::string(fallback));
}

std::string Dispatcher::reportNetwork(const FormBody& body, const UserRow& user) {
    const std::optional<std::int64_t> bps = DecimalNumber<std::int64_t>(body.value("bps"));
    const std::optional<std::int64_t> logTime = DecimalNumber<std::int64_t>(body.value("logtime"));
    if (!bps || !logTime) {
        return Refusal(kStatusRefused, kReasonBadField);
    }
    if (!db_.addNetworkReport({user.id, *bps, *logTime, clock_()})) {
        return Refusal(kStatusRefused, kReasonServiceBusy);
    }
    return ReplyText(kStatusOk).text();
}

std::array<std::string, 3> Dispatcher::putAddresses(const UserRow& user,
                                                    const std::string& screenRecordId) const {
    // The client puts its images over TLS, so the HTTPS port is the default when there is one.
    std::string base = seedValue(user, "puturl_base", "");
    if (base.empty()) {
        base =
            settings_.ownSecureAddress.empty() ? settings_.ownAddress : settings_.ownSecureAddress;
    }
    const std::int64_t expires = clock_() + settings_.putAddressLifetimeSeconds;
    const auto address = [&](const std::string& bucket, const std::string& key) {
        return PresignedPutAddress(base, bucket, key, expires, settings_.storageSecretKey);
    };
    const std::string shots = seedValue(user, "bucketName1", "tx-shots-1");
    const std::string others = seedValue(user, "bucketName2", "tx-shots-2");
    return {address(shots, "screen_" + screenRecordId + ".jpg"),
            address(others, "screen_thumb_" + screenRecordId + ".jpg"),
            address(others, "video_" + screenRecordId + ".jpg")};
}

std::string Dispatcher::getPutUrls(const FormBody& body, const UserRow& user) {
    const std::string recordId = body.value("screenrecordid");
    if (recordId.empty()) {
        return Refusal(kStatusRefused, kReasonBadField);
    }
    const std::array<std::string, 3> addresses = putAddresses(user, recordId);
    ReplyText reply(kStatusOk);
    for (size_t i = 0; i < addresses.size(); ++i) {
        reply.add("puturl_" + std::to_string(i + 1), UrlEncodeBytes(addresses[i]));
    }
    return reply.text();
}

std::string Dispatcher::getSssc(const FormBody& body, const UserRow& user) {
    const std::string style = seedValue(user, "sssc_style", "1");
    std::optional<std::string> key = seedValue(user, "sssc_key");
    if (!key) {
        Result<std::string> token =
            EncryptStorageToken({settings_.storageAccessKeyId, settings_.storageSecretKey},
                                settings_.storageTokenKeyHex, settings_.storageTokenIvHex);
        if (!token) {
            return Refusal(kStatusRefused, kReasonServiceBusy);
        }
        key = std::move(token).value();
    }
    return ReplyText(kStatusOk)
        .add("style", style)
        .add("bucketKey", EncodeStorageKey(style, *key, user.id, body.value("mytime")))
        .add("bucketName0", seedValue(user, "bucketName0", "tx-shots-0"))
        .add("bucketName1", seedValue(user, "bucketName1", "tx-shots-1"))
        .add("bucketName2", seedValue(user, "bucketName2", "tx-shots-2"))
        .text();
}

std::string Dispatcher::getIntegration(const FormBody& /*body*/, const UserRow& user) {
    ReplyText reply(kStatusOk);
    for (const char* name : {"url", "username", "password", "token"}) {
        reply.add(name, seedValue(user, std::string("integration_") + name, ""));
    }
    return reply.text();
}

std::string Dispatcher::getFilter(const FormBody& /*body*/, const UserRow& user) {
    ReplyText reply(kStatusOk);
    for (const char* name : {"screenfilter", "appnamefilter"}) {
        if (const std::optional<std::string> value = seedValue(user, name)) {
            reply.add(name, *value);
        }
    }
    return reply.text();
}

std::string Dispatcher::getStats(const FormBody& /*body*/, const UserRow& user) {
    ReplyText reply(kStatusOk);
    for (const char* name :
         {"timezone_offset", "total_active_minutes", "total_inactive_minutes",
          "session_active_minutes", "session_inactive_minutes", "num_sessions"}) {
        reply.add(name, seedValue(user, std::string("stats_") + name, "0"));
    }
    const std::string projects = std::to_string(db_.projectsOf(user.id).size());
    return reply.add("num_projects", seedValue(user, "stats_num_projects", projects)).text();
}

}  // namespace tx::dev
