#pragma once

#include <string>
#include <string_view>

#include "protocol/request_sender.h"

namespace tx {

// What the cache sender reads from the logging session and hands back to it.
class CacheSenderSession {
  public:
    virtual ~CacheSenderSession() = default;
    // The logged-in user; empty between a logout and the next login, when nothing is sent.
    virtual std::string loggedInUserId() const = 0;
    // The current dispatcher address, certificate check and HTTP variation.
    virtual RequestTarget requestTarget() const = 0;
    // The `use_upwatch` option: uploads go through the upload worker.
    virtual bool useUploadWorker() const = 0;
    // The `upload_use_process` option.
    virtual bool uploadUseProcess() const = 0;
    // A reply with status "9": the system message it carries (it may end the program).
    virtual void showSystemMessage(std::string_view reply) = 0;
    // An application exception came with an accepted record: suspend the client, remember the
    // current project and turn the exception on.
    virtual void applicationException(int code, const std::string& message,
                                      bool needRefreshTasks) = 0;
    // A record was refused because the service no longer knows the session (it restarted, or
    // the session expired): the client logs in again, and the refusal is no try of the record.
    virtual void sessionUnknownToService() {}
};

}  // namespace tx
