#include "db/read_snapshot.h"

#include "db/connection.h"
#include "db/query.h"

namespace {

void Send(TZConnection &connection, const char *statement) {
    TZQuery query(&connection);
    query.SQL().Add(QString::fromLatin1(statement));
    query.ExecSQL();
}

}  // namespace

ReadSnapshot::ReadSnapshot(TZConnection &connection) : connection_(connection) {
    // At READ COMMITTED each statement would see the state of its own start.
    Send(connection_, "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ");
    try {
        // Without READ ONLY, which MySQL 5.5 does not know: nothing in the
        // snapshot writes, and the batch program's tests hold that.
        Send(connection_, "START TRANSACTION WITH CONSISTENT SNAPSHOT");
    } catch (...) {
        // Not started: the level would reach the session's next transaction
        // (a lost fueling's write) instead.
        try {
            if (connection_.Connected()) Send(connection_, "SET TRANSACTION ISOLATION LEVEL READ COMMITTED");
        } catch (...) {
        }
        throw;
    }
    open_ = true;
}

ReadSnapshot::~ReadSnapshot() {
    if (!open_ || !connection_.Connected()) return;
    try {
        End();
    } catch (...) {
        // The server ends the transaction with the session.
    }
}

void ReadSnapshot::End() {
    if (!open_) return;
    open_ = false;
    Send(connection_, "COMMIT");
}
