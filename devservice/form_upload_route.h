#pragma once

#include "devservice/fault_injector.h"
#include "devservice/httplib_config.h"
#include "devservice/logged_time_store.h"
#include "devservice/object_store.h"
#include "devservice/service_clock.h"
#include "devservice/service_database.h"
#include "devservice/upload_request_log.h"

namespace tx::dev {

// The upload address of the slot images, `POST /upload`: a multipart form with the fields
// `action` ("uploadscreen"), `screenrecordid` (the slot's file id), `userid`, `projectid`,
// `logtime`, `mytime`, `serversig`, `crc32` (and from the client itself `needurldecode`,
// `iscached`, `iscacheok`) and the files `userfile1` (screenshot) and `userfile2` (webcam
// image). The screen record must be the user's and the signature the one its reply gave. The
// images are stored in the bucket "form" as "screen_<file id>.jpg" and "video_<file id>.jpg".
//
// An auxiliary screenshot comes the same way, without a screen record of its own: its file id is
// "<user id>_<time stamp>" and its signature the client's placeholder "serversig_TODO". It is
// taken when no record has that file id and the user exists, and is stored as
// "auxiliary_<file id>.jpg" (and "auxiliary_video_<file id>.jpg"), whether or not the record
// that lists it has come yet.
//
// Answers 200 once the images are stored; faults of the action "uploadscreen" apply. Every
// request is also recorded, with its headers and the digests of its parts, in `uploads`.
class FormUploadRoute {
  public:
    FormUploadRoute(LoggedTimeStore& loggedTime, ObjectStore& objects, ServiceDatabase& db,
                    FaultInjector& faults, UploadRequestLog& uploads, ServiceClock clock);

    void install(httplib::Server& server);

  private:
    // The text fields of one upload.
    class Fields;

    void upload(const httplib::Request& request, httplib::Response& response);
    // The HTTP status and text of the answer to a fault-free upload.
    using Answer = std::pair<int, std::string>;
    Answer store(const httplib::Request& request, const Fields& fields);
    Answer storeSlotImages(const httplib::Request& request, const Fields& fields,
                           const StoredScreenRecord& record);
    Answer storeAuxiliaryImage(const httplib::Request& request, const Fields& fields);
    // Puts `userfile1` and, when sent, `userfile2` under the two keys; false when one fails.
    bool putImages(const httplib::Request& request, const std::string& screenKey,
                   const std::string& webcamKey);

    LoggedTimeStore& loggedTime_;
    ObjectStore& objects_;
    ServiceDatabase& db_;
    FaultInjector& faults_;
    UploadRequestLog& uploads_;
    ServiceClock clock_;
};

}  // namespace tx::dev
