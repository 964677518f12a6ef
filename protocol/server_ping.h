#pragma once

#include <string>

#include "foundation/server_time_source.h"
#include "protocol/session_services.h"

namespace tx {

// The ping that checks a server and carries its clock: "action=ping", signed over the user id
// and `mytime`. With the synchronise flag a successful reply's `servertime` becomes a new
// reading of the client's server clock.
class ServerPing {
  public:
    ServerPing(const SessionServices& services, ServerClockControl& clock);

    // True when `address` answered with `statuscode` 1. `errorCode` gets the HTTP status
    // (WinINet) or the transport's error code (WinHTTP) when no reply came.
    bool doPingServer(const std::string& address, bool useWinInet, bool validateCertificate,
                      bool synchronise, int& errorCode) const;

    // The ping with the synchronise flag set, between two trace lines.
    bool doSyncTimeFromServer(const std::string& address, bool useWinInet, bool validateCertificate,
                              int& errorCode) const;

  private:
    Result<std::string> body() const;
    bool post(const std::string& address, bool useWinInet, bool validateCertificate,
              const std::string& body, std::string& reply, int& errorCode) const;
    void synchroniseClock(const std::string& serverTime) const;

    SessionServices services_;
    ServerClockControl& clock_;
};

}  // namespace tx
