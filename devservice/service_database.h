#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "devservice/seed_data.h"
#include "devservice/sqlite_statement.h"
#include "platform/result.h"

namespace tx::dev {

struct UserRow {
    std::string id;
    std::string name;
    std::string password;
    std::string authMethod;
    ReplyFields replyFields;
};

struct ProjectRow {
    std::string id;
    std::string type;
    std::string name;
    std::string description;
    bool active = true;
    ReplyFields replyFields;
};

struct TaskRow {
    std::string id;
    std::string name;
    bool alwaysActive = false;
};

// One received request as the log keeps it.
struct RequestLogEntry {
    std::int64_t received = 0;
    std::string remote;
    std::string path;
    std::string action;
    std::string body;
    int httpStatus = 200;
    std::string reply;
    std::string fault;
};

// One network speed report of a client.
struct NetworkReport {
    std::string userId;
    std::int64_t bitsPerSecond = 0;
    std::int64_t logTime = 0;
    std::int64_t received = 0;
};

// The service's store: users, sessions, projects, tasks and the log of received requests, in one
// SQLite file. Safe to use from the server's worker threads.
class ServiceDatabase {
  public:
    static Result<std::unique_ptr<ServiceDatabase>> Open(const std::string& path);

    // Replaces users, projects, tasks and their memberships with the seed's; ends all sessions.
    Status loadSeed(const SeedData& seed);

    std::optional<UserRow> userByName(const std::string& name) const;
    std::optional<UserRow> userById(const std::string& id) const;

    Status addSession(const std::string& userId, const std::string& sessionKey,
                      const std::string& signingKey, std::int64_t now);
    // Signing keys of the user's sessions that have not ended.
    std::vector<std::string> openSigningKeys(const std::string& userId) const;
    // Ends the user's open sessions whose key has this tag; how many ended.
    int endSessions(const std::string& userId, const std::string& tag, std::int64_t now);

    // The user's projects in seed order.
    std::vector<ProjectRow> projectsOf(const std::string& userId) const;
    std::optional<ProjectRow> project(const std::string& id) const;
    bool isMember(const std::string& userId, const std::string& projectId) const;
    std::vector<TaskRow> tasksOf(const std::string& projectId) const;
    // Adds a task and gives its new id.
    Result<std::string> addTask(const std::string& projectId, const std::string& name);

    // False when the report could not be stored.
    bool addNetworkReport(const NetworkReport& report);
    // The user's reports, oldest first.
    std::vector<NetworkReport> networkReports(const std::string& userId) const;

    void logRequest(const RequestLogEntry& entry);
    // The logged dispatcher requests whose `userid` is this user's, oldest first.
    std::vector<RequestLogEntry> requestsOf(const std::string& userId) const;

  private:
    explicit ServiceDatabase(SqliteHandle db) : db_(std::move(db)) {}
    bool execute(const char* sql);
    Status insertSeed(const SeedData& seed);

    SqliteHandle db_;
    mutable std::mutex mutex_;
};

}  // namespace tx::dev
