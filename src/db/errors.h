#pragma once

#include "calc/exception.h"
#include "db/server_error.h"

// Misuse of the database layer ("Connection is not opened yet", ...).
class EZDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// An error reported by the server or the client library; carries its number
// (0 where the library gave none) and what it means (server_error.h). The
// layer gives a kind of its own where the number alone cannot tell (a port
// that never answered, a read limit run out, a COMMIT without reply).
class EZSQLException : public EZDatabaseError {
public:
    EZSQLException(std::string message, int errorCode)
        : EZSQLException(std::move(message), errorCode, ServerErrorOfNumber(errorCode)) {}
    EZSQLException(std::string message, int errorCode, ServerError kind)
        : EZDatabaseError(std::move(message)), errorCode_(errorCode), kind_(kind) {}
    int ErrorCode() const noexcept { return errorCode_; }
    ServerError Kind() const noexcept { return kind_; }

private:
    int errorCode_;
    ServerError kind_;
};

// A statement the caller gave up waiting for (TZConnection::WhileStatementRuns):
// the server was told to stop it and the session is closed.
class EZStatementCancelled : public EZDatabaseError {
public:
    EZStatementCancelled() : EZDatabaseError("The statement was cancelled") {}
};
