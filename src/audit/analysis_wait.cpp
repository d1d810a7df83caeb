/*
 * Saves state on construction and puts it back later: the list when Restore is called, the
 * connection's wait hook and read limit when their scopes end.
 */
#include "audit/analysis_wait.h"

#include "audit/gap_table.h"
#include "db/connection.h"

ListBeforeAnalysis::ListBeforeAnalysis(const TGapTable &table, const TZConnection &connection)
    : recNo_(table.RecNo()), settings_(ConnectionSettings::Of(connection)) {
    rows_.reserve(static_cast<std::size_t>(table.RecordCount()));
    for (int row = 0; row < table.RecordCount(); ++row) rows_.push_back(table.Row(row));
}

void ListBeforeAnalysis::Restore(TGapTable &table, TZConnection &connection) const {
    table.EmptyDataSet();
    for (const Gap &row : rows_) table.Append(row);
    // Comes after the appends, because the kept number refers to a row of the refilled table.
    table.SetRecNo(recNo_);
    settings_.ApplyTo(connection);
}

StatementWaitScope::StatementWaitScope(TZConnection &connection, const std::function<bool()> &keepWaiting)
    : connection_(connection), previous_(connection.WhileStatementRuns) {
    // The hook in force was copied to previous_ first, so a nested scope gives the outer one's
    // hook back.
    connection_.WhileStatementRuns = keepWaiting;
}

StatementWaitScope::~StatementWaitScope() {
    connection_.WhileStatementRuns = std::move(previous_);
}

LongWorkScope::LongWorkScope(TZConnection &connection)
    : connection_(connection), previous_(connection.ReadLimitSeconds) {
    connection_.ReadLimitSeconds = 0;
}

LongWorkScope::~LongWorkScope() {
    connection_.ReadLimitSeconds = previous_;
}
