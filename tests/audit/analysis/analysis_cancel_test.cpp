// An analysis the operator cancels while the server works: the list stays as
// it was, nothing is written and the server's work is stopped.
#include <atomic>
#include <chrono>
#include <thread>

#include "analysis_fixture.h"
#ifndef _WIN32  // the client library with faults works by ELF interposition
#include "before_statement.h"
#endif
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

    // The second session's first read of the period: its ids' span, by the date index.
    const char readings[] = "SELECT COUNT(*) AS Vendas, MIN(idVenda)%";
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

#ifndef _WIN32  // the client library with faults works by ELF interposition
// Cancelar pressed while the second session is still connecting (held
// just before its first statement, through the client library with faults,
// until the operator has cancelled): the wait for it ends the analysis as a
// cancel, and the list stays the one from before, not the station's new one.
TEST_F(AnalysisCancel, CancelledWhileTheSecondSessionConnectsKeepsThePreviousList) {
    Load("analysis_gaps.sql");
    ZConnection.LibraryLocation = QStringLiteral(QE_CLIENT_FAULT_LIBRARY);
    for (const IndexSet &indexes : kIndexSets) {
        SCOPED_TRACE(indexes.name);
        if (*indexes.change) db.Exec(indexes.change);
        db.Exec("UPDATE vendas SET encerranteInicial = 1012.340 WHERE idVenda = 402");
        Analyze(kSeptemberStart, kSeptemberEnd);
        const std::vector<GapRow> previous = ReadRows(FDMemTable1);
        ASSERT_EQ(previous.size(), 4u);
        FDMemTable1.SetRecNo(2);
        // The station changes: nozzle 4's gap is gone from what a new list would hold.
        db.Exec("UPDATE vendas SET encerranteInicial = 1000.000 WHERE idVenda = 402");

        std::atomic<bool> queryRead = false, held = false, cancelled = false;
        const BeforeStatement connecting("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED", 1, [&] {
            held = true;
            // Held until the operator has cancelled; the bound only keeps a
            // failing test from hanging.
            for (int i = 0; i < 3000 && !cancelled; ++i)
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
        });
        CommandHooks hooks;
        hooks.analysisQueryRead = [&] { queryRead = true; };
        hooks.keepWaiting = [&] {
            // Only once the second session is held in its connect: on a busy
            // machine (or over TLS) it may not have got that far yet.
            if (!queryRead || !held || cancelled) return true;
            cancelled = true;  // Cancelar, once, while the window waits for the second session
            return false;
        };
        EXPECT_EQ(
            AnalyzeGaps(ZConnection, FDMemTable1, Settings(), {kSeptemberStart, kSeptemberEnd, 0}, hooks),
            AnalysisEnd::Cancelled);
        EXPECT_TRUE(cancelled);
        // The given-up session's thread leaves the hold on its own; the
        // trigger must outlive it.
        for (int i = 0; i < 500 && !connecting.Fired(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_TRUE(connecting.Fired());
        EXPECT_EQ(ReadRows(FDMemTable1), previous);
        EXPECT_EQ(FDMemTable1.RecNo(), 2);
    }
}
#endif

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
