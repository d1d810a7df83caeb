#pragma once

#include <functional>
#include <vector>

#include "audit/gap.h"
#include "db/connection_settings.h"

class TGapTable;
class TZConnection;

// How the Analyze command waits for the server: the window keeps painting
// while a statement runs, and the operator may cancel, after which the list
// is the one from before the command and nothing of it is an error.

// The list before an analysis: the rows and the current row of the gap
// table, and the settings of the connection they were read through, to be
// put back together, so that a gap written from the list goes where it came from.
class ListBeforeAnalysis {
public:
    ListBeforeAnalysis(const TGapTable &table, const TZConnection &connection);
    // Empties the table and appends the kept rows again (Qtde and Total are
    // computed anew, from the same fields), makes the kept row current, and
    // gives the connection its settings back for its next session.
    void Restore(TGapTable &table, TZConnection &connection) const;

private:
    std::vector<Gap> rows_;
    int recNo_ = -1;
    ConnectionSettings settings_;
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

// Lifts the connection's read limit for the scope's life: the analysis's
// own long work, which a cancel (or the batch's time limit) bounds instead.
class LongWorkScope {
public:
    explicit LongWorkScope(TZConnection &connection);
    ~LongWorkScope();
    LongWorkScope(const LongWorkScope &) = delete;
    LongWorkScope &operator=(const LongWorkScope &) = delete;

private:
    TZConnection &connection_;
    int previous_;
};
