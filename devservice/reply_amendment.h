#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "devservice/form_body.h"
#include "devservice/seed_data.h"
#include "platform/result.h"

namespace tx::dev {

// What a fault changes in a reply it lets through: fields given a value (in place where the reply
// has them, else added at its end, in their order) and fields left out.
struct ReplyAmendment {
    // Values already encoded as the reply carries them.
    ReplyFields set;
    std::vector<std::string> omitted;

    bool empty() const { return set.empty() && omitted.empty(); }
    std::string applyTo(std::string_view reply) const;
    // "set=a,b omit=c ", for the request log; empty when there is nothing to change.
    std::string describe() const;
};

// The amendment that fault fields ask for:
//   exception_code, need_refresh_tasks, sysmessage_shutdown   set as they stand
//   exception_message, sysmessage_title, sysmessage_body      set URL-encoded (as Windows-1252
//                                                             bytes), as the client decodes them
//   omit                                                      comma-separated names left out
// Fails when a value set as it stands holds "&", a carriage return or a line feed.
Result<ReplyAmendment> ParseReplyAmendment(const FormBody& fields);

// Whether `reply` accepts its request (`statuscode` 1).
bool IsAcceptedReply(std::string_view reply);

}  // namespace tx::dev
