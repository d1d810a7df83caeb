/*
 * Gives a test its own database over one client connection, with the server settings read from
 * environment variables. The constructor connects, creates the database and selects it, so later
 * statements need not name it; the destructor drops it. Exec and Query read every result before
 * returning, since the connection takes no new statement while results are pending. The methods
 * that watch sessions or read the general log build on these two. Errors are thrown, except in the
 * destructor.
 */
#include "test_database.h"
#include "config-quebra-encerrante-tests.h"

#include <gtest/gtest.h>
#include <mysql.h>

#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace {

MYSQL *Handle(void *p) {
    return static_cast<MYSQL *>(p);
}

std::string Env(const char *name) {
    const char *value = std::getenv(name);
    return value ? value : "";
}

[[noreturn]] void Fail(const std::string &what) {
    // Setup faults abort the test loudly; they are never a pass.
    throw std::runtime_error(what);
}

void Check(MYSQL *mysql, int rc, const std::string &sql) {
    if (rc != 0) Fail("test database: " + std::string(mysql_error(mysql)) + "\n  in: " + sql.substr(0, 400));
}

// Drains every result of a multi-statement script; firstTaken when the
// caller has already stored the first result itself.
void DrainResults(MYSQL *mysql, const std::string &sql, bool firstTaken = false) {
    for (bool taken = firstTaken;; taken = false) {
        if (!taken) {
            // A null result means either a statement without rows, such as an INSERT, or a failed
            // read. A non-zero field count shows that rows were due, and the 1 passed to Check
            // makes it throw.
            if (MYSQL_RES *res = mysql_store_result(mysql))
                mysql_free_result(res);
            else if (mysql_field_count(mysql) != 0)
                Check(mysql, 1, sql);
        }
        // 0 means another result follows, -1 that there is none, and a positive value that a later
        // statement of the script failed; mysql_real_query reports only the first statement's
        // error.
        int more = mysql_next_result(mysql);
        if (more > 0) Check(mysql, more, sql);
        if (more != 0) break;
    }
}

}  // namespace

namespace {

TestServer ServerFromEnvironment(const std::string &prefix) {
    TestServer s;
    s.host = Env((prefix + "_HOST").c_str());
    // A missing or non-numeric port becomes 0 here, which the check below refuses along with an
    // empty host; the other variables may be empty.
    s.port = std::atoi(Env((prefix + "_PORT").c_str()).c_str());
    s.user = Env((prefix + "_USER").c_str());
    s.password = Env((prefix + "_PASSWORD").c_str());
    s.generalLogPath = Env((prefix + "_GENERAL_LOG").c_str());
    s.name = Env((prefix + "_SERVER").c_str());
    s.family = Env((prefix + "_FAMILY").c_str());
    if (s.host.empty() || s.port == 0)
        Fail(prefix + "_HOST/" + prefix +
             "_PORT are not set: run the tests through scripts/test.sh "
             "(or scripts/test-db-server.sh ctest ...)");
    return s;
}

}  // namespace

const TestServer &TestServer::Get() {
    static const TestServer server = ServerFromEnvironment("QE_TEST_DB");
    return server;
}

const TestServer &TestServer::Second() {
    static const TestServer server = ServerFromEnvironment("QE_TEST_DB2");
    return server;
}

std::string ReadFixture(const std::string &fixtureName) {
    std::ifstream in(std::string(QE_FIXTURES_DIR) + "/" + fixtureName, std::ios::binary);
    if (!in) Fail("missing fixture " + fixtureName);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TestDatabase::TestDatabase(bool withSchema) : TestDatabase(TestServer::Get(), withSchema) {}

TestDatabase::TestDatabase(const TestServer &server, bool withSchema) {
    static std::atomic<int> counter{0};
    // The process id keeps test programs running side by side apart, the counter the databases
    // within one: process 4321 makes qe_t4321_0, then qe_t4321_1.
    name_ = "qe_t" + std::to_string(::getpid()) + "_" + std::to_string(counter++);

    MYSQL *mysql = mysql_init(nullptr);
    if (!mysql) Fail("mysql_init failed");
    mysql_ = mysql;
    mysql_options(mysql, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    // TLS whenever the server offers it: a server set up to take nothing else
    // is set up for its tests too.
    mysql_ssl_set(mysql, nullptr, nullptr, nullptr, nullptr, nullptr);
    if (!mysql_real_connect(mysql, server.host.c_str(), server.user.c_str(), server.password.c_str(), nullptr,
                            static_cast<unsigned>(server.port), nullptr, CLIENT_MULTI_STATEMENTS))
        Fail("cannot reach the test server: " + std::string(mysql_error(mysql)));
    // Process ids come round again, so a database left behind under the same name is dropped
    // first.
    Exec("DROP DATABASE IF EXISTS " + name_ + "; CREATE DATABASE " + name_ + " CHARACTER SET utf8mb4; USE " +
         name_);
    if (withSchema) ExecFile("station_schema.sql");
}

TestDatabase::~TestDatabase() {
    if (!mysql_) return;
    std::string drop = "DROP DATABASE IF EXISTS " + name_;
    // The return code is ignored, since an exception leaving a destructor would end the whole
    // program.
    mysql_real_query(Handle(mysql_), drop.data(), drop.size());
    mysql_close(Handle(mysql_));
}

void TestDatabase::Exec(const std::string &sql) {
    MYSQL *mysql = Handle(mysql_);
    Check(mysql, mysql_real_query(mysql, sql.data(), sql.size()), sql);
    DrainResults(mysql, sql);
}

void TestDatabase::ExecFile(const std::string &fixtureName) {
    Exec(ReadFixture(fixtureName));
}

std::vector<TestRow> TestDatabase::Query(const std::string &sql) {
    MYSQL *mysql = Handle(mysql_);
    Check(mysql, mysql_real_query(mysql, sql.data(), sql.size()), sql);
    MYSQL_RES *res = mysql_store_result(mysql);
    // A statement without a result set fails here; a SELECT that matches nothing still has one and
    // returns an empty vector.
    if (!res) Fail("query gave no rows: " + sql);
    std::vector<TestRow> rows;
    const unsigned columns = mysql_num_fields(res);
    while (MYSQL_ROW row = mysql_fetch_row(res)) {
        // The lengths keep values that contain zero bytes whole; a null pointer marks NULL, as
        // distinct from an empty string.
        unsigned long *lengths = mysql_fetch_lengths(res);
        TestRow values;
        for (unsigned c = 0; c < columns; ++c) {
            if (row[c])
                values.emplace_back(std::string(row[c], lengths[c]));
            else
                values.emplace_back(std::nullopt);
        }
        rows.push_back(std::move(values));
    }
    mysql_free_result(res);
    DrainResults(mysql, sql, true);
    return rows;
}

std::optional<std::string> TestDatabase::Scalar(const std::string &sql) {
    auto rows = Query(sql);
    if (rows.size() != 1 || rows[0].size() != 1) Fail("expected one value from: " + sql);
    return rows[0][0];
}

// The query's own text contains the pattern, so without the CONNECTION_ID() condition it would
// count itself.
int TestDatabase::RunningStatements(const std::string &likePattern) {
    // Only this database's sessions: tests run side by side on one server.
    return std::stoi(Scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE COMMAND <> 'Sleep'"
                            " AND ID <> CONNECTION_ID() AND DB = DATABASE() AND INFO LIKE '" +
                            likePattern + "'")
                         .value_or("0"));
}

int TestDatabase::RunningStatementsOnceSettled(const std::string &likePattern) {
    int running = RunningStatements(likePattern);
    // 200 waits of 25 ms make the 5 s. When they run out, the last count is returned and nothing
    // is thrown, so the caller must check it.
    for (int i = 0; i < 200 && running != 0; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
        running = RunningStatements(likePattern);
    }
    return running;
}

bool TestDatabase::HoldsSessionOnceSettled(const std::string &sessionId) {
    const std::string count = "SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE ID = " + sessionId;
    for (int i = 0; i < 400 && Scalar(count) != "0"; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    // Asked afresh, so a session that went during the last wait counts as gone.
    return Scalar(count) != "0";
}

void TestDatabase::SetGeneralLog(bool on) {
    // The log must go to a table because the readers below query mysql.general_log. It is emptied
    // before logging is switched on; switching off keeps the rows for reading.
    if (on)
        Exec("SET GLOBAL log_output = 'TABLE'; TRUNCATE TABLE mysql.general_log; SET GLOBAL general_log = 1");
    else
        Exec("SET GLOBAL general_log = 0");
}

std::vector<std::vector<std::string>> TestDatabase::LoggedStatementsBySession() {
    std::vector<std::vector<std::string>> sessions;
    std::vector<std::string> sessionIds;
    for (const TestRow &row :
         Query("SELECT thread_id, CONVERT(argument USING utf8mb4) FROM mysql.general_log "
               "WHERE command_type = 'Query' AND thread_id <> CONNECTION_ID()")) {
        const std::string id = row[0].value_or("");
        // The position in sessionIds is also the position in sessions: thread ids 7, 9, 7 go to
        // places 0, 1, 0.
        std::size_t session = std::find(sessionIds.begin(), sessionIds.end(), id) - sessionIds.begin();
        if (session == sessionIds.size()) {
            sessionIds.push_back(id);
            sessions.emplace_back();
        }
        sessions[session].push_back(row[1].value_or(""));
    }
    // Filtered only after all rows are grouped, since a session's first statement cannot tell
    // whether more follow.
    std::erase_if(sessions, [](const std::vector<std::string> &statements) {
        return statements.size() == 1 &&
               statements[0] == "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED";
    });
    return sessions;
}

void TestDatabase::ClearGeneralLog() {
    Exec("TRUNCATE TABLE mysql.general_log");
}

std::vector<std::string> TestDatabase::LoggedStatements() {
    std::vector<std::string> statements;
    for (const TestRow &row : Query("SELECT CONVERT(argument USING utf8mb4) FROM mysql.general_log "
                                    "WHERE command_type = 'Query' AND thread_id <> CONNECTION_ID()"))
        statements.push_back(row[0].value_or(""));
    return statements;
}
