#include "engine/logged_in_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "engine/activity_history_document.h"
#include "foundation/diagnostic_logs.h"
#include "protocol/session_options.h"
#include "tests/support/session_test.h"

namespace tx::test {
namespace {

constexpr const char* kBucketReply =
    "statuscode=1&style=0&bucketKey=fresh-key&bucketName0=n0&bucketName1=n1&bucketName2=n2";

SessionOptions LoginOptions() {
    SessionOptions options;
    options.userId = "12";
    options.activityHistoryInterval = 120;
    options.uploadTracker = true;
    options.uploadUseProcess = false;
    options.directUploadVersion = 2;
    options.bucketKey = "login-key";
    options.bucketName0 = "b0";
    options.bucketName1 = "b1";
    options.bucketName2 = "b2";
    return options;
}

// The values the record builder, the cache sender and the uploads read from their threads while
// the session's loop logs in and out.
class LoggedInSessionValuesTest : public LoggedInSessionTest {
  protected:
    LoggedInSessionValuesTest() { session.loggedIn(LoginOptions(), "session-key", target); }

    SlotValues slot(int64_t logTime) const {
        SlotValues values;
        values.logTime = logTime;
        values.project.id = "34";
        values.project.name = "Web Site";
        return values;
    }

    const RequestTarget target{kDispatcher, true, HttpVariation::WinInet};
    DiagnosticLogs logs{{folder_.path(), "1"}, localClock_, serverClock_};
    ActivityHistoryDocument history{folder_.path() + "/activity_history.xml", log_};
    LoggedInSession session{LoggedInSessionParts{
        sessionServices(), history, state_, logs, config_, localClock_, nullptr, nullptr, nullptr,
        folder_.path() + "/snaps_repo", folder_.path(), nullptr,
        [this] { return uploadWorkerRunning; }, [this] { ++sessionsUnknown; }}};
    // What the worker trackers say of the upload worker.
    bool uploadWorkerRunning = true;
    int sessionsUnknown = 0;
};

TEST_F(LoggedInSessionValuesTest, ALoginSetsEveryValueAndRestartsTheSequence) {
    session.advanceRecordSequence();
    session.advanceRecordSequence();
    EXPECT_EQ(session.recordValues().sequence, 3);

    session.loggedIn(LoginOptions(), "second-key", target);
    const RecordSessionValues values = session.recordValues();
    EXPECT_EQ(values.userId, "12");
    EXPECT_EQ(values.sessionKey, "second-key");
    EXPECT_EQ(values.sequence, 1);
    EXPECT_EQ(values.activityInterval, 120);
    EXPECT_EQ(session.requestTarget().address, kDispatcher);
    EXPECT_TRUE(session.useUploadWorker());
    EXPECT_FALSE(session.uploadUseProcess());
    EXPECT_EQ(session.directUploadVersion(), 2);
    EXPECT_EQ(session.storageCredentials().key, "login-key");
    EXPECT_EQ(session.storageCredentials().bucketNames,
              (std::array<std::string, 3>{"b0", "b1", "b2"}));
}

TEST_F(LoggedInSessionValuesTest, UploadsLeaveTheWorkerOnceItsTrackersGaveItUp) {
    EXPECT_TRUE(session.useUploadWorker());
    uploadWorkerRunning = false;
    EXPECT_FALSE(session.useUploadWorker());
    // A login without the worker never uses it, whatever the trackers say.
    SessionOptions options = LoginOptions();
    options.uploadTracker = false;
    uploadWorkerRunning = true;
    session.loggedIn(options, "session-key", target);
    EXPECT_FALSE(session.useUploadWorker());
}

TEST_F(LoggedInSessionValuesTest, ASessionUnknownToTheServiceIsPassedOn) {
    session.sessionUnknownToService();
    EXPECT_EQ(sessionsUnknown, 1);
}

TEST_F(LoggedInSessionValuesTest, ALogoutLeavesNoUserKeyOrCredentialsToSendWith) {
    session.loggedOut();
    EXPECT_EQ(session.loggedInUserId(), "");
    EXPECT_EQ(session.recordValues().userId, "");
    EXPECT_EQ(session.recordValues().sessionKey, "");
    EXPECT_EQ(session.storageCredentials().key, "");
    EXPECT_EQ(session.workerFileValues("not_applicable").userId, "");
}

TEST_F(LoggedInSessionValuesTest, ASlotBuiltAgainIsCountedOnce) {
    session.slotLogged(slot(1'700'000'000));
    session.slotLogged(slot(1'700'000'000));
    session.slotLogged(slot(1'700'000'600));
    EXPECT_EQ(session.slotsLogged(), 2);
    EXPECT_EQ(history.countSlots("34", "", 0).total, 2);
}

TEST_F(LoggedInSessionValuesTest, RefreshedCredentialsReplaceTheLoginsWhileLoggedIn) {
    winInet_.reply(kBucketReply);
    ASSERT_TRUE(session.refreshStorageCredentials());
    EXPECT_EQ(session.storageCredentials().key, "fresh-key");
    EXPECT_EQ(session.workerFileValues("not_applicable").credentials.key, "fresh-key");
}

// The upload thread refreshes while the person logs out: what the request brings back belongs
// to a session that is over.
TEST_F(LoggedInSessionValuesTest, CredentialsArrivingAfterALogoutAreDropped) {
    winInet_.reply(kBucketReply);
    winInet_.beforeEachPost = [this] { session.loggedOut(); };
    EXPECT_FALSE(session.refreshStorageCredentials());
    EXPECT_EQ(session.storageCredentials().key, "");
}

TEST_F(LoggedInSessionValuesTest, TheWorkerFileSaysHowToUpload) {
    localClock_.wall = 1'700'000'123;
    struct Case {
        const char* uploadUrl;
        int uploadType;
    };
    for (const Case& c : {Case{"not_applicable", 1}, Case{"https://example.com/up", 2}}) {
        SCOPED_TRACE(c.uploadUrl);
        const UploadWorkerFileValues values = session.workerFileValues(c.uploadUrl);
        EXPECT_EQ(values.uploadType, c.uploadType);
        EXPECT_EQ(values.uploadUrl, c.uploadUrl);
        EXPECT_EQ(values.directUploadVersion, 2);
        EXPECT_EQ(values.userId, "12");
        EXPECT_EQ(values.myTime, 1'700'000'123);
        EXPECT_EQ(values.imageFolder, folder_.path() + "/snaps_repo");
        EXPECT_EQ(values.dataFolder, folder_.path());
    }
}

}  // namespace
}  // namespace tx::test
