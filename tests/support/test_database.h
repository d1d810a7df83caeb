#pragma once

#include <optional>
#include <string>
#include <vector>

// The private test server started by scripts/test-db-server.sh, read from
// the QE_TEST_DB_* variables the test command exports.
struct TestServer {
    std::string host;
    int port = 0;
    std::string user;
    std::string password;
    std::string generalLogPath;
    // Which server runs (mariadb-10.11, mysql-9.7, mariadb-11.8) and its
    // family ("mariadb" or "mysql"): a test only one family can run skips on
    // the other with GTEST_SKIP() << why.
    std::string name;
    std::string family;
    bool IsMySql() const { return family == "mysql"; }

    // Fails the calling test when the variables are missing.
    static const TestServer &Get();
    // A second private server, for a test that needs two: the same variables
    // with the prefix QE_TEST_DB2_ (scripts/test-db-server.sh run again with
    // QE_TEST_DB_EXPORT_PREFIX=QE_TEST_DB2 inside the first).
    static const TestServer &Second();
};

using TestRow = std::vector<std::optional<std::string>>;

// A fresh database on the test server, dropped again on destruction. Setup
// and checks go through the system client library directly.
class TestDatabase {
public:
    // Creates the database and loads the station schema when withSchema.
    explicit TestDatabase(bool withSchema = true);
    // The same on another server.
    explicit TestDatabase(const TestServer &server, bool withSchema = true);
    ~TestDatabase();
    TestDatabase(const TestDatabase &) = delete;
    TestDatabase &operator=(const TestDatabase &) = delete;

    const std::string &Name() const { return name_; }

    // Runs one or more statements (a whole script), failing the test on error.
    void Exec(const std::string &sql);
    // Runs a fixture file from tests/fixtures.
    void ExecFile(const std::string &fixtureName);
    // The rows of a query, each value as text or nullopt for NULL.
    std::vector<TestRow> Query(const std::string &sql);
    // The single value of a one-row, one-column query.
    std::optional<std::string> Scalar(const std::string &sql);

    // How many sessions on this database run a statement whose text is LIKE
    // the pattern. Once settled: waits up to 5 s for that number to reach 0,
    // since the server answers a stopped statement's client first and
    // tidies up after.
    int RunningStatements(const std::string &likePattern);
    int RunningStatementsOnceSettled(const std::string &likePattern);
    // Whether the server still holds the session, after up to 10 s for one
    // its client closed to go (over TLS the server notices later).
    bool HoldsSessionOnceSettled(const std::string &sessionId);

    // Server general query log, on for the whole server while switched on.
    void SetGeneralLog(bool on);
    // The statements the general log recorded since the last call of
    // ClearGeneralLog, for the connections other than this helper's.
    std::vector<std::string> LoggedStatements();
    // The same, session by session, in the order each session's first
    // statement reached the server. A session that sent nothing but the
    // layer's isolation statement is left out: an earlier analysis's second
    // session whose connect was given up (and went on) may end in a later
    // test's log.
    std::vector<std::vector<std::string>> LoggedStatementsBySession();
    void ClearGeneralLog();

private:
    void *mysql_ = nullptr;
    std::string name_;
};

std::string ReadFixture(const std::string &fixtureName);
