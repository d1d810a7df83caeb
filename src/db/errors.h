#pragma once

#include "calc/exception.h"

// Misuse of the database layer ("Connection is not opened yet", ...).
class EZDatabaseError : public Exception {
public:
    using Exception::Exception;
};

// An error reported by the server or the client library; carries its number
// (0 where the library gave none).
class EZSQLException : public EZDatabaseError {
public:
    EZSQLException(std::string message, int errorCode)
        : EZDatabaseError(std::move(message)), errorCode_(errorCode) {}
    int ErrorCode() const noexcept { return errorCode_; }

private:
    int errorCode_;
};

// A statement the caller gave up waiting for (TZConnection::WhileStatementRuns):
// the server was told to stop it and the session is closed.
class EZStatementCancelled : public EZDatabaseError {
public:
    EZStatementCancelled() : EZDatabaseError("The statement was cancelled") {}
};
