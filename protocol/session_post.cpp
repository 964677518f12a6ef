#include "protocol/session_post.h"

#include "protocol/scramble_request.h"
#include "protocol/wininet_post.h"

namespace tx {

HttpResult PostSessionBody(const SessionServices& services, const std::string& address,
                           bool validateCertificate, bool useWinInet, const SessionPostLog& log,
                           const std::string& body) {
    std::string scrambled;
    ScrambleRequest(body, scrambled);
    const std::string narrowBody = services.codec.narrow(scrambled);
    if (!useWinInet) {
        HttpRequestOptions options;
        options.validateCertificate = validateCertificate;
        return services.transports.winHttp.post(address, narrowBody, options);
    }
    return PostWithWinInet(services.transports.winInet, services.log,
                           {log.function, log.winInetLinesToDebugTrace}, address, narrowBody,
                           validateCertificate);
}

}  // namespace tx
