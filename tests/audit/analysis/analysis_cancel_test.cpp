// An analysis the operator cancels while the server works: the list stays as
// it was, nothing is written and the server's work is stopped.
#include "analysis_fixture.h"
#include "db/errors.h"
#include "table_lock.h"

namespace {

const TDateTime kSeptemberStart = At(2018, 9, 1);
const TDateTime kSeptemberEnd = At(2018, 9, 30, 23, 59, 59);

// The analysis query's text, as the server's process list shows it.
const char kAnalysisQuery[] = "SELECT%FROM vendas v%";

class AnalysisCancel : public AnalysisDatabase {};

TEST_F(AnalysisCancel, LeavesThePreviousListWritesNothingAndStopsTheServersWork) {
    Load("analysis_gaps.sql");
    Analyze(kSeptemberStart, kSeptemberEnd);
    const std::vector<GapRow> previous = ReadRows(FDMemTable1);
    ASSERT_EQ(previous.size(), 4u);
    FDMemTable1.SetRecNo(2);
    const auto sales = db.Scalar("SELECT COUNT(*) FROM vendas");
    const auto items = db.Scalar("SELECT COUNT(*) FROM itens_vendas");

    // Another client holds the table of sales: the analysis query waits on
    // the server until the operator cancels it.
    TableLock lock(db, "vendas");

    CommandHooks hooks;
    hooks.setWaitCursor = [this] { ++waitCursorSets; };
    hooks.resetCursor = [this] { ++cursorResets; };
    int waits = 0;
    hooks.keepWaiting = [&] {
        ++waits;
        return db.RunningStatements(kAnalysisQuery) == 0;
    };
    const AnalysisEnd end =
        AnalyzeGaps(ZConnection, FDMemTable1, Settings(), {kSeptemberStart, kSeptemberEnd, 4}, hooks);

    EXPECT_EQ(end, AnalysisEnd::Cancelled);
    EXPECT_GE(waits, 1);
    EXPECT_EQ(db.RunningStatementsOnceSettled(kAnalysisQuery), 0);
    EXPECT_EQ(ReadRows(FDMemTable1), previous);
    EXPECT_EQ(FDMemTable1.RecNo(), 2);
    EXPECT_FALSE(FDMemTable1.ControlsDisabled());
    EXPECT_EQ(waitCursorSets, 2);
    EXPECT_EQ(cursorResets, 2);
    EXPECT_FALSE(ZConnection.Connected());
    EXPECT_FALSE(ZConnection.WhileStatementRuns);  // the command's wait ended with it

    lock.Release();
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM vendas"), sales);
    EXPECT_EQ(db.Scalar("SELECT COUNT(*) FROM itens_vendas"), items);

    // The next analysis runs as ever.
    EXPECT_EQ(AnalyzeGaps(ZConnection, FDMemTable1, Settings(), {kSeptemberStart, kSeptemberEnd, 4}, hooks),
              AnalysisEnd::Finished);
    ASSERT_EQ(ReadRows(FDMemTable1).size(), 1u);
    EXPECT_EQ(ReadRows(FDMemTable1)[0], previous[2]);
}

// Without the chain index a second session reads around the period while
// the analysis query runs: cancelling stops its statement as well.
TEST_F(AnalysisCancel, WithoutTheChainIndexTheSecondSessionsWorkIsStoppedToo) {
    Load("analysis_gaps.sql");
    db.Exec("ALTER TABLE vendas DROP KEY ix_vendas_bico");
    Analyze(kSeptemberStart, kSeptemberEnd);
    const std::vector<GapRow> previous = ReadRows(FDMemTable1);
    ASSERT_EQ(previous.size(), 4u);

    const char readings[] = "SELECT idBico, MIN(encerranteFinal)%";
    TableLock lock(db, "vendas");
    CommandHooks hooks;
    hooks.keepWaiting = [&] {
        return db.RunningStatements(kAnalysisQuery) == 0 || db.RunningStatements(readings) == 0;
    };
    EXPECT_EQ(AnalyzeGaps(ZConnection, FDMemTable1, Settings(), {kSeptemberStart, kSeptemberEnd, 0}, hooks),
              AnalysisEnd::Cancelled);
    EXPECT_EQ(db.RunningStatementsOnceSettled(kAnalysisQuery), 0);
    EXPECT_EQ(db.RunningStatementsOnceSettled(readings), 0);
    EXPECT_EQ(ReadRows(FDMemTable1), previous);
    lock.Release();
    EXPECT_EQ(AnalyzeGaps(ZConnection, FDMemTable1, Settings(), {kSeptemberStart, kSeptemberEnd, 0}, hooks),
              AnalysisEnd::Finished);
    EXPECT_EQ(ReadRows(FDMemTable1), previous);
}

TEST_F(AnalysisCancel, AFailedAnalysisStillLeavesTheListEmpty) {
    // Only the operator's cancelling keeps the previous list: a failed
    // analysis leaves the table as it always has.
    Load("analysis_gaps.sql");
    Analyze(kSeptemberStart, kSeptemberEnd);
    ASSERT_EQ(FDMemTable1.RecordCount(), 4);
    CommandHooks hooks;
    hooks.keepWaiting = [] { return true; };
    ConnectionSettings wrong = Settings();
    wrong.database = QStringLiteral("nao_existe");
    EXPECT_THROW(AnalyzeGaps(ZConnection, FDMemTable1, wrong, {kSeptemberStart, kSeptemberEnd, 0}, hooks),
                 EZSQLException);
    EXPECT_EQ(FDMemTable1.RecordCount(), 0);
}

}  // namespace
