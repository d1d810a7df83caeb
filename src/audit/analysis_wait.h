#pragma once

#include <exception>
#include <functional>
#include <vector>

#include "audit/gap.h"

class TGapTable;
class TZConnection;

// How the Analyze command waits for the server: the window keeps painting
// while a statement runs, and the operator may cancel, after which the list
// is the one from before the command and nothing of it is an error.

// The rows and the current row of a gap table, to be put back as they were.
class GapListSnapshot {
public:
    explicit GapListSnapshot(const TGapTable &table);
    // Empties the table and appends the kept rows again (Qtde and Total are
    // computed anew, from the same fields), then makes the kept row current.
    void RestoreInto(TGapTable &table) const;

private:
    std::vector<Gap> rows_;
    int recNo_ = -1;
};

// Hands a command's keepWaiting hook to the connection's statements for the
// scope's life; an empty hook leaves them blocking.
class StatementWaitScope {
public:
    StatementWaitScope(TZConnection &connection, const std::function<bool()> &keepWaiting);
    ~StatementWaitScope();
    StatementWaitScope(const StatementWaitScope &) = delete;
    StatementWaitScope &operator=(const StatementWaitScope &) = delete;

private:
    TZConnection &connection_;
    std::function<bool()> previous_;
};

// Whether an error is the operator's cancelling of a statement.
bool IsCancelledStatement(const std::exception_ptr &failure);
