#pragma once

#include <functional>

class EZSQLException;
class Session;

// What a query bound to a connection hears from it: its session ended (rows
// and prepared form go), or the connection itself went first.
class BoundQuery {
public:
    virtual void SessionEnded() = 0;
    virtual void ConnectionGone() = 0;

protected:
    ~BoundQuery() = default;
};

// A connection as its query objects use it, and nothing more: binding, the
// open session (connecting first when there is none), a statement's round
// trip run as the connection waits, and the failure told back. The only way
// between the two; neither reaches into the other's members.
class QueryChannel {
public:
    virtual void Bind(BoundQuery *query) = 0;
    virtual void Unbind(BoundQuery *query) = 0;
    virtual Session &ActiveSession() = 0;
    // Runs a statement's round trip on the open session, bounded by the read
    // limit and waiting as WhileStatementRuns says.
    virtual void Run(const std::function<void()> &roundTrip) = 0;
    // A session the client library reports lost is closed when no
    // transaction is open, so that the next command connects anew; inside a
    // transaction it stays, so that nothing after the failure runs on a
    // fresh session by mistake.
    virtual void Failed(const EZSQLException &error) = 0;

protected:
    ~QueryChannel() = default;
};
