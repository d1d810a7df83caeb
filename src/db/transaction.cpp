#include "db/transaction.h"

#include "db/connection.h"

Transaction::Transaction(TZConnection &connection) : connection_(connection) {
    connection_.StartTransaction();
}

Transaction::~Transaction() {
    if (done_) return;
    // A roll-back that fails too (the session is usually gone by then, and the
    // server discards the open transaction with it) says less than the error
    // that ended the scope; the connection is back in autocommit mode either way.
    try {
        connection_.Rollback();
    } catch (...) {
    }
}

void Transaction::Commit() {
    connection_.Commit();
    done_ = true;
}
