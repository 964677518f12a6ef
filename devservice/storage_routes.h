#pragma once

#include "devservice/fault_injector.h"
#include "devservice/httplib_config.h"
#include "devservice/object_store.h"
#include "devservice/service_clock.h"
#include "devservice/service_settings.h"

namespace tx::dev {

// The service's object storage endpoints, the same on its HTTP and HTTPS ports:
//   PUT /storage/<bucket>/<key>?Expires=&Signature=   a pre-signed PUT (PresignedPutAddress);
//                                                     403 when the signature is wrong or the
//                                                     address has expired
//   PUT /<bucket>/<key>                               an S3 path-style PutObject signed with
//                                                     Signature V4 under the storage access key
// Both store the body with its Content-Type in the ObjectStore and answer 200 with an ETag;
// refusals carry an S3 error document. Faults of the action "storage" (ApplyStorageFault) come
// first.
class StorageRoutes {
  public:
    StorageRoutes(ObjectStore& objects, ServiceSettings settings, ServiceClock clock,
                  FaultInjector& faults);

    void install(httplib::Server& server);

  private:
    void presignedPut(const httplib::Request& request, httplib::Response& response);
    void objectPut(const httplib::Request& request, httplib::Response& response);
    void store(const std::string& bucket, const std::string& key, std::string contentType,
               const httplib::Request& request, httplib::Response& response);

    ObjectStore& objects_;
    ServiceSettings settings_;
    ServiceClock clock_;
    FaultInjector& faults_;
};

}  // namespace tx::dev
