#pragma once

#include "devservice/fault_injector.h"
#include "devservice/httplib_config.h"
#include "devservice/logged_time_store.h"
#include "devservice/object_store.h"
#include "devservice/service_clock.h"
#include "devservice/service_database.h"

namespace tx::dev {

// The upload address of the slot images, `POST /upload`: a multipart form with the fields
// `action` ("uploadscreen"), `screenrecordid` (the slot's file id), `userid`, `projectid`,
// `logtime`, `mytime`, `serversig`, `crc32` (and from the client itself `needurldecode`,
// `iscached`, `iscacheok`) and the files `userfile1` (screenshot) and `userfile2` (webcam
// image). The screen record must be the user's and the signature the one its reply gave. The
// images are stored in the bucket "form" as "screen_<file id>.jpg" and "video_<file id>.jpg".
// Answers 200 once they are stored; faults of the action "uploadscreen" apply.
class FormUploadRoute {
  public:
    FormUploadRoute(LoggedTimeStore& loggedTime, ObjectStore& objects, ServiceDatabase& db,
                    FaultInjector& faults, ServiceClock clock);

    void install(httplib::Server& server);

  private:
    // The text fields of one upload.
    class Fields;

    void upload(const httplib::Request& request, httplib::Response& response);
    // The HTTP status and text of the answer to a fault-free upload.
    std::pair<int, std::string> store(const httplib::Request& request, const Fields& fields);

    LoggedTimeStore& loggedTime_;
    ObjectStore& objects_;
    ServiceDatabase& db_;
    FaultInjector& faults_;
    ServiceClock clock_;
};

}  // namespace tx::dev
