#pragma once

#include <string>

#include "devservice/dispatcher.h"
#include "devservice/fault_injector.h"
#include "devservice/httplib_config.h"
#include "devservice/service_clock.h"
#include "devservice/service_database.h"
#include "devservice/web_pages.h"

namespace tx::dev {

// The addresses the service answers, the same on its HTTP and HTTPS ports:
//   POST /vud3/dispatcher.php   the dispatcher, with the faults in force applied
//   POST /devservice/faults     adds a fault (form fields of ParseFaultRule) or clears them
//                               (clear=1); from loopback only
//   GET  /devservice/ready      "ok" once the service serves
//   GET  /app/client.cgi        the web pages (WebPages)
//   POST /app/client.cgi        the forms of the web pages
// The form routes read bodies up to kFormBodyLimit; install() sets the server's limit for every
// request body to kRequestBodyLimit. Longer bodies are answered 413.
class HttpRoutes {
  public:
    HttpRoutes(Dispatcher& dispatcher, FaultInjector& faults, ServiceDatabase& db, WebPages& pages,
               ServiceClock clock);

    void install(httplib::Server& server);

  private:
    void dispatch(const httplib::Request& request, const std::string& body,
                  httplib::Response& response);
    void changeFaults(const httplib::Request& request, const std::string& body,
                      httplib::Response& response);

    Dispatcher& dispatcher_;
    FaultInjector& faults_;
    ServiceDatabase& db_;
    WebPages& pages_;
    ServiceClock clock_;
};

}  // namespace tx::dev
