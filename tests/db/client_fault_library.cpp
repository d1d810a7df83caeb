// A client library for faults the real server cannot be made to produce on
// cue. It exports only the entry points it changes; every other one resolves
// to the real client library it links, so the session, the server and the
// statements are all real.
//
// - qe_fail_next_autocommit_on(): the next mysql_autocommit(mysql, 1) fails
//   once, without reaching the server (the switch back to autocommit failing
//   right after a successful COMMIT).
// - qe_fail_next_query_with(number, text): the next mysql_real_query fails
//   once with that error, without reaching the server; mysql_errno and
//   mysql_error report it on that session until its next statement. A 2006 this way is the
//   library saying the server has gone away while the session is, in fact,
//   still there, so a test can see whether the layer closed it.
// - qe_call_before_statement(prefix, skip, callback, context): the statement
//   whose text starts with prefix, after `skip` such statements have gone,
//   first calls callback(context) on the thread that sends it (any session),
//   then goes to the server as usual; once. Where a test changes the station
//   as another client would, at a point the statements fix, not the clock.
// - qe_fail_next_commit_with(number, text): the next mysql_commit fails as a
//   refused statement does: the server's transaction stays open, with its locks, until
//   the layer rolls it back.
// - qe_lose_next_commit_reply(): the next mysql_commit reaches the server and
//   commits, then the session's socket is shut and the call fails as a
//   connection lost before the reply (2013): a COMMIT whose outcome the
//   client cannot know.
#include <dlfcn.h>
#include <mysql.h>
#include <sys/socket.h>

#include <cstring>
#include <mutex>
#include <string>
#include <utility>

namespace {

// The faults a test arms on its thread and any session's thread takes, and
// the error injected: the analysis's two sessions send statements at once.
std::mutex faultMutex;
bool failNextAutocommitOn = false;
bool loseNextCommitReply = false;

// An error armed for the next call of its kind; none while number is 0.
struct ArmedError {
    unsigned number = 0;
    std::string text;
};
ArmedError armedQueryError;
ArmedError armedCommitError;
// The injected error, on the session that got it, until its next statement.
MYSQL *reportedOn = nullptr;
unsigned reportedError = 0;
std::string reportedText;

// All three under faultMutex.
void ClearReportOn(MYSQL *mysql) {
    if (reportedOn != mysql) return;
    reportedOn = nullptr;
    reportedError = 0;
}

void ReportOn(MYSQL *mysql, unsigned number, const std::string &text) {
    reportedOn = mysql;
    reportedError = number;
    reportedText = text;
}

// A new statement on mysql: its last injected error is gone, and an armed
// one, taken, becomes its error (true: the call fails without the server).
bool TakeArmedError(MYSQL *mysql, ArmedError &armed) {
    ClearReportOn(mysql);
    if (armed.number == 0) return false;
    ReportOn(mysql, armed.number, armed.text);
    armed.number = 0;
    return true;
}

template <typename Fn>
Fn Real(const char *name) {
    return reinterpret_cast<Fn>(dlsym(RTLD_NEXT, name));
}

std::mutex armedCallMutex;
std::string armedCallPrefix;
int armedCallSkip = 0;
void (*armedCall)(void *) = nullptr;
void *armedCallContext = nullptr;

// The armed callback, disarmed, if this statement is the one it waits for.
void (*CallFor(const char *query, unsigned long length, void **context))(void *) {
    const std::lock_guard<std::mutex> lock(armedCallMutex);
    if (!armedCall || length < armedCallPrefix.size() ||
        std::memcmp(query, armedCallPrefix.data(), armedCallPrefix.size()) != 0)
        return nullptr;
    if (armedCallSkip-- > 0) return nullptr;
    void (*call)(void *) = armedCall;
    *context = armedCallContext;
    armedCall = nullptr;
    return call;
}

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void qe_call_before_statement(const char *prefix, int skip,
                                                                     void (*callback)(void *),
                                                                     void *context) {
    const std::lock_guard<std::mutex> lock(armedCallMutex);
    armedCallPrefix = prefix;
    armedCallSkip = skip;
    armedCall = callback;
    armedCallContext = context;
}

__attribute__((visibility("default"))) void qe_fail_next_autocommit_on() {
    const std::lock_guard<std::mutex> lock(faultMutex);
    failNextAutocommitOn = true;
}

__attribute__((visibility("default"))) void qe_fail_next_query_with(unsigned number, const char *text) {
    const std::lock_guard<std::mutex> lock(faultMutex);
    armedQueryError = {number, text};
}

__attribute__((visibility("default"))) void qe_lose_next_commit_reply() {
    const std::lock_guard<std::mutex> lock(faultMutex);
    loseNextCommitReply = true;
}

__attribute__((visibility("default"))) void qe_fail_next_commit_with(unsigned number, const char *text) {
    const std::lock_guard<std::mutex> lock(faultMutex);
    armedCommitError = {number, text};
}

__attribute__((visibility("default"))) my_bool mysql_commit(MYSQL *mysql) {
    bool loseReply = false;
    {
        const std::lock_guard<std::mutex> lock(faultMutex);
        if (TakeArmedError(mysql, armedCommitError)) return 1;
        std::swap(loseReply, loseNextCommitReply);
    }
    static const auto real = Real<my_bool (*)(MYSQL *)>("mysql_commit");
    if (!loseReply) return real(mysql);
    real(mysql);
    static const auto socketOf = Real<my_socket (*)(MYSQL *)>("mysql_get_socket");
    ::shutdown(socketOf(mysql), SHUT_RDWR);
    const std::lock_guard<std::mutex> lock(faultMutex);
    ReportOn(mysql, 2013, "Lost connection to server during query");
    return 1;
}

__attribute__((visibility("default"))) my_bool mysql_autocommit(MYSQL *mysql, my_bool mode) {
    {
        const std::lock_guard<std::mutex> lock(faultMutex);
        ClearReportOn(mysql);
        if (mode && failNextAutocommitOn) {
            failNextAutocommitOn = false;
            return 1;
        }
    }
    static const auto real = Real<my_bool (*)(MYSQL *, my_bool)>("mysql_autocommit");
    return real(mysql, mode);
}

__attribute__((visibility("default"))) int mysql_real_query(MYSQL *mysql, const char *query,
                                                            unsigned long length) {
    void *context = nullptr;
    if (void (*call)(void *) = CallFor(query, length, &context)) call(context);
    {
        const std::lock_guard<std::mutex> lock(faultMutex);
        if (TakeArmedError(mysql, armedQueryError)) return 1;
    }
    static const auto real = Real<int (*)(MYSQL *, const char *, unsigned long)>("mysql_real_query");
    return real(mysql, query, length);
}

__attribute__((visibility("default"))) unsigned int mysql_errno(MYSQL *mysql) {
    {
        const std::lock_guard<std::mutex> lock(faultMutex);
        if (reportedOn == mysql && reportedError != 0) return reportedError;
    }
    static const auto real = Real<unsigned int (*)(MYSQL *)>("mysql_errno");
    return real(mysql);
}

__attribute__((visibility("default"))) const char *mysql_error(MYSQL *mysql) {
    {
        // Valid until the next injection, which a test makes after reading it.
        const std::lock_guard<std::mutex> lock(faultMutex);
        if (reportedOn == mysql && reportedError != 0) return reportedText.c_str();
    }
    static const auto real = Real<const char *(*)(MYSQL *)>("mysql_error");
    return real(mysql);
}
}
