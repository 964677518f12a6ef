#include "devservice/screen_record_request.h"

#include <array>
#include <pugixml.hpp>

#include "devservice/form_codec.h"

namespace tx::dev {
namespace {

constexpr const char* kActivityMarker = "&activityhistory_xml=";
constexpr const char* kOperationMarker = "&useroperationhistory_xml=";
constexpr const char* kAuxiliaryMarker = "&auxiliaryscreenshothistory_xml=";

struct Sections {
    std::string activity;
    std::string operations;
    std::string auxiliary;
};

// The three history sections: each runs from its name to the next one's, the last to the end.
std::optional<Sections> CutSections(const std::string& raw) {
    const size_t activity = raw.find(kActivityMarker);
    const size_t operations =
        raw.find(kOperationMarker, activity == std::string::npos ? 0 : activity);
    const size_t auxiliary =
        raw.find(kAuxiliaryMarker, operations == std::string::npos ? 0 : operations);
    if (activity == std::string::npos || operations == std::string::npos ||
        auxiliary == std::string::npos) {
        return std::nullopt;
    }
    const size_t activityStart = activity + std::string_view(kActivityMarker).size();
    const size_t operationsStart = operations + std::string_view(kOperationMarker).size();
    return Sections{raw.substr(activityStart, operations - activityStart),
                    raw.substr(operationsStart, auxiliary - operationsStart),
                    raw.substr(auxiliary + std::string_view(kAuxiliaryMarker).size())};
}

// The section's root element named `name`; values keep the bytes the client sent.
Result<pugi::xml_document> ParseSection(const std::string& xml, const char* name) {
    pugi::xml_document document;
    const pugi::xml_parse_result parsed =
        document.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed || !document.child(name)) {
        return Result<pugi::xml_document>::fail(std::string(name) + " is not readable XML");
    }
    return document;
}

std::vector<ActivityItem> ReadActivities(const pugi::xml_node& root) {
    std::vector<ActivityItem> items;
    for (const pugi::xml_node item : root.children("item")) {
        items.push_back({item.child_value("timestamp"), item.child_value("keystrokes"),
                         item.child_value("mouseclicks"), item.child_value("appname"),
                         item.child_value("apppath"), item.child_value("interval"),
                         item.child_value("idleflag")});
    }
    return items;
}

std::vector<UserOperation> ReadOperations(const pugi::xml_node& root) {
    std::vector<UserOperation> items;
    for (const pugi::xml_node item : root.children("item")) {
        items.push_back(
            {item.child_value("timestamp"), item.child_value("action"), item.child_value("notes")});
    }
    return items;
}

// The auxiliary section is empty when the client had none to list.
Result<std::vector<AuxiliaryListing>> ReadAuxiliaryScreenshots(const std::string& xml) {
    if (xml.find_first_not_of(" \t\r\n") == std::string::npos) {
        return std::vector<AuxiliaryListing>{};
    }
    Result<pugi::xml_document> section = ParseSection(xml, "auxiliaryscreenshothistory");
    if (!section) {
        return section.error();
    }
    std::vector<AuxiliaryListing> items;
    for (const pugi::xml_node item :
         section->child("auxiliaryscreenshothistory").children("item")) {
        items.push_back({item.child_value("timestamp"), item.child_value("fileid")});
    }
    return items;
}

Status ReadHistories(ScreenRecordRequest& request, const FormBody& body) {
    const std::optional<Sections> sections = CutSections(body.raw());
    if (!sections) {
        return Status::fail("the history sections are missing");
    }
    request.activityHistoryXml = sections->activity;
    request.userOperationHistoryXml = sections->operations;
    request.auxiliaryHistoryXml = sections->auxiliary;
    Result<pugi::xml_document> activity = ParseSection(sections->activity, "activityhistory");
    Result<pugi::xml_document> operations =
        ParseSection(sections->operations, "useroperationhistory");
    if (!activity) {
        return activity.error();
    }
    if (!operations) {
        return operations.error();
    }
    request.activities = ReadActivities(activity->child("activityhistory"));
    request.userOperations = ReadOperations(operations->child("useroperationhistory"));
    Result<std::vector<AuxiliaryListing>> auxiliary = ReadAuxiliaryScreenshots(sections->auxiliary);
    if (!auxiliary) {
        return auxiliary.error();
    }
    request.auxiliaryScreenshots = std::move(auxiliary).value();
    return Status::ok();
}

}  // namespace

Result<ScreenRecordRequest> ParseScreenRecordRequest(const FormBody& body) {
    constexpr std::array kRequired = {"userid", "projectid", "activityid", "logtime",
                                      "mytime", "crc32",     "iscacheok",  "session"};
    for (const char* name : kRequired) {
        if (!body.has(name)) {
            return Result<ScreenRecordRequest>::fail(std::string("no ") + name);
        }
    }
    ScreenRecordRequest request;
    request.userId = body.rawValue("userid");
    request.projectId = body.rawValue("projectid");
    request.activityId = body.rawValue("activityid");
    request.logTime = body.rawValue("logtime");
    request.myTime = body.rawValue("mytime");
    request.crc32 = body.rawValue("crc32");
    request.isCacheOk = body.rawValue("iscacheok");
    request.nTry = body.rawValue("n_try");
    request.session = body.rawValue("session");
    request.sequence = body.rawValue("sequence");
    request.fileId = body.rawValue("fileid");
    request.hasVideo = body.rawValue("hasvideo");
    request.screensaver = body.rawValue("screensaver") == "1";
    request.hasThumbnail = body.rawValue("has_thumbnail") != "0";
    request.captureDisabled = body.rawValue("enable_screenshot_capture") == "0";
    request.activityDigest = body.rawValue("activitydigest");
    const std::optional<std::string> description =
        DecodeByteList(body.rawValue("activitydescription"));
    if (!description) {
        return Result<ScreenRecordRequest>::fail("activitydescription is not a byte list");
    }
    request.activityDescription = *description;
    if (Status read = ReadHistories(request, body); !read) {
        return read.error();
    }
    return request;
}

std::string ActivityDigestText(const std::vector<ActivityItem>& items) {
    std::string text;
    for (const ActivityItem& item : items) {
        if (&item != &items.front()) {
            text += ';';
        }
        text += item.timestamp + ":" + item.keystrokes + ":" + item.mouseClicks;
    }
    return text;
}

}  // namespace tx::dev
