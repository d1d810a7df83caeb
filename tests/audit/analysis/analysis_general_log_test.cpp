// What one analysis sends, as the server's general query log recorded it.

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "analysis_fixture.h"
#include "audit/plans/chain_read_ahead.h"
#include "audit/station_indexes.h"

namespace {

class AnalysisGeneralLog : public AnalysisDatabase {
protected:
    // The statements of one analysis, session by session: the window's
    // session first, then the second one that reads ahead.
    std::vector<std::vector<std::string>> StatementsOf(TDateTime start, TDateTime end, int nozzle) {
        db.SetGeneralLog(true);
        db.ClearGeneralLog();
        Analyze(start, end, nozzle);
        std::vector<std::vector<std::string>> sessions = db.LoggedStatementsBySession();
        db.SetGeneralLog(false);
        return sessions;
    }
};

bool StartsWith(const std::string &text, const std::string &start) {
    return text.rfind(start, 0) == 0;
}

constexpr const char *kIsolation = "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED";
// Every read of an analysis in one state of the station, on each session that reads sales.
constexpr const char *kRepeatableRead = "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ";
constexpr const char *kSnapshot = "START TRANSACTION WITH CONSISTENT SNAPSHOT";
constexpr const char *kEndOfRead = "COMMIT";
constexpr const char *kProbe = "SELECT x.idVenda FROM vendas x\r\nWHERE (x.dtVenda IS NULL OR";

// On the window's session the analysis query goes first and unchanged (each
// line ended by CR LF, the last one dropped by the server before logging),
// after the snapshot that it and every later read of the session see.
// A second session of the same login reads the station's indexes meanwhile.
// With the chain index the window's session then probes for any sale of
// another date, counts each stretch and reads the sales around it in one
// statement of index dives. Without it the second session reads each
// nozzle's readings in the period, probes, reads around them in one pass
// (and further down where that found no sale before), all in a snapshot of
// its own, and the window's session sends nothing after the query.
TEST_F(AnalysisGeneralLog, TheAnalysisQueryGoesFirstAndUnchangedThenTheIndexesAndTheChainAround) {
    Load("analysis_period_edges.sql");
    const std::string indexes = StationIndexesLines().join(QStringLiteral("\r\n")).toStdString();
    struct Case {
        const char *what;
        TDateTime start, end;
        int nozzle;
        std::size_t
            windowStatements;  // 5: no sale, or none around; 6: none of another date; 8: the chain read
    };
    const Case withChainIndex[] = {
        {"November", At(2026, 11, 1), At(2026, 11, 30), 0, 8},
        {"November, nozzle 5", At(2026, 11, 1), At(2026, 11, 30), 5, 8},
        {"a month without sales", At(2026, 1, 1), At(2026, 1, 31), 0, 5},
        {"a nozzle without sales", At(2026, 11, 1), At(2026, 11, 30), 9, 5},
        {"every sale's date", At(2025, 1, 1), At(2026, 12, 31), 0, 6},
    };
    for (const Case &c : withChainIndex) {
        const auto sessions = StatementsOf(c.start, c.end, c.nozzle);
        ASSERT_GE(sessions.size(), 1u) << c.what;
        const std::vector<std::string> &window = sessions[0];
        ASSERT_EQ(window.size(), c.windowStatements) << c.what;
        EXPECT_EQ(window[0], kIsolation) << c.what;
        EXPECT_EQ(window[1], kRepeatableRead) << c.what;
        EXPECT_EQ(window[2], kSnapshot) << c.what;
        EXPECT_EQ(window[3],
                  AnalysisQueryLines({c.start, c.end, c.nozzle}).join(QStringLiteral("\r\n")).toStdString())
            << c.what;
        if (c.windowStatements > 5) {
            EXPECT_TRUE(StartsWith(window[4], kProbe)) << c.what << window[4];
        }
        if (c.windowStatements > 6) {
            EXPECT_NE(window[5].find(" AS idBico, COUNT(*) AS Vendas FROM vendas x\r\n WHERE x.idBico = "),
                      std::string::npos)
                << c.what << window[5];
            EXPECT_TRUE(StartsWith(window[6], "(SELECT x.idBico, x.idVenda,")) << c.what << window[6];
        }
        EXPECT_EQ(window.back(), kEndOfRead) << c.what;
        // The second session reads the indexes. When the period has no sale
        // it is stopped, having sent less or, should a statement of it still
        // run, with a short session that stops it.
        const std::vector<std::string> expected{kIsolation, indexes};
        if (c.windowStatements > 5) {
            ASSERT_EQ(sessions.size(), 2u) << c.what;
            EXPECT_EQ(sessions[1], expected) << c.what;
        }
        for (std::size_t s = 1; s < sessions.size(); ++s)
            for (const std::string &statement : sessions[s])
                EXPECT_TRUE(statement == kIsolation || statement == indexes ||
                            StartsWith(statement, "KILL QUERY "))
                    << c.what << statement;
    }

    // Without the chain index the window's session sends the query alone.
    db.Exec("ALTER TABLE vendas DROP KEY ix_vendas_bico");
    const AuditPeriod november{At(2026, 11, 1), At(2026, 11, 30), 0};
    const auto text = [](const QStringList &lines) {
        return lines.join(QStringLiteral("\r\n")).toStdString();
    };
    const auto sessions = StatementsOf(november.Start(), november.End(), 0);
    ASSERT_EQ(sessions.size(), 2u);
    ASSERT_EQ(sessions[0].size(), 5u) << sessions[0].back();
    EXPECT_EQ(sessions[0][2], kSnapshot);
    EXPECT_EQ(sessions[0][4], kEndOfRead);
    EXPECT_EQ(sessions[0][3], text(AnalysisQueryLines(november)));
    const std::vector<std::string> &ahead = sessions[1];
    // November's eight sales have ids from 12 to 52, too far apart for one
    // range of the primary key: their readings come through the date index.
    // The last one looks below the pass's reach for nozzles 2 and 3, which
    // have no sale before their stretches within it.
    ASSERT_EQ(ahead.size(), 10u);
    EXPECT_EQ(ahead[0], kIsolation);
    EXPECT_EQ(ahead[1], indexes);
    EXPECT_EQ(ahead[2], kRepeatableRead);
    EXPECT_EQ(ahead[3], kSnapshot);
    EXPECT_EQ(ahead[4], text(PeriodIdSpanLines(november)));
    EXPECT_EQ(ahead[5], text(PeriodReadingsLines(november)));
    EXPECT_TRUE(StartsWith(ahead[6], kProbe)) << ahead[6];
    EXPECT_TRUE(StartsWith(ahead[7], "SELECT x.idBico, x.idVenda,")) << ahead[7];
    EXPECT_NE(ahead[8].find("MAX(x.encerranteFinal) AS Fim"), std::string::npos) << ahead[8];
    EXPECT_EQ(ahead[9], kEndOfRead);

    // The first two days' sales, 12 and 13, are one range of it.
    const AuditPeriod twoDays{At(2026, 11, 1), At(2026, 11, 2), 0};
    const auto daysSessions = StatementsOf(twoDays.Start(), twoDays.End(), 0);
    ASSERT_EQ(daysSessions.size(), 2u);
    EXPECT_EQ(daysSessions[0].size(), 5u) << daysSessions[0].back();
    ASSERT_GE(daysSessions[1].size(), 6u);
    EXPECT_EQ(daysSessions[1][4], text(PeriodIdSpanLines(twoDays)));
    EXPECT_EQ(daysSessions[1][5], text(PeriodReadingsLines(twoDays, PeriodIdSpan{12, 13})));

    // Without the date index the readings read the table, and nothing probes the span first.
    db.Exec("ALTER TABLE vendas DROP KEY ix_vendas_data");
    const auto withoutDates = StatementsOf(november.Start(), november.End(), 0);
    ASSERT_EQ(withoutDates.size(), 2u);
    EXPECT_EQ(withoutDates[0].size(), 5u) << withoutDates[0].back();
    ASSERT_EQ(withoutDates[1].size(), 9u);
    EXPECT_EQ(withoutDates[1][4], text(PeriodReadingsLines(november)));
}

// A login allowed one session at a time: the second session is refused, and
// the window's session reads the indexes and the chain around the period
// itself, after the query, to the same list under every set of indexes.
TEST_F(AnalysisGeneralLog, ALoginOfOneSessionAtATimeListsTheSame) {
    Load("analysis_period_edges.sql");
    const std::string user = "qe_uma_" + db.Name();
    db.Exec("CREATE USER '" + user +
            "'@'127.0.0.1' IDENTIFIED BY 'uma-sessao' WITH MAX_USER_CONNECTIONS 1;"
            "GRANT SELECT ON " +
            db.Name() + ".* TO '" + user + "'@'127.0.0.1'");
    ConnectionSettings single = Settings();
    single.user = QString::fromStdString(user);
    single.password = QStringLiteral("uma-sessao");
    const TDateTime start = At(2026, 11, 1), end = At(2026, 11, 30);
    for (const IndexSet &indexes : kIndexSets) {
        SCOPED_TRACE(indexes.name);
        if (*indexes.change) db.Exec(indexes.change);
        Analyze(start, end, 0);
        const std::vector<GapRow> listed = ReadRows(FDMemTable1);
        ASSERT_FALSE(listed.empty());
        // The server counts a closed session until it has tidied it up.
        ZConnection.Disconnect();
        for (int i = 0;
             i < 250 && db.Scalar("SELECT COUNT(*) FROM information_schema.PROCESSLIST WHERE USER = '" +
                                  user + "'") != "0";
             ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        db.SetGeneralLog(true);
        db.ClearGeneralLog();
        Analyze(single, start, end, 0);
        const auto sessions = db.LoggedStatementsBySession();
        db.SetGeneralLog(false);
        EXPECT_EQ(ReadRows(FDMemTable1), listed);
        ASSERT_EQ(sessions.size(), 1u);
        ASSERT_GE(sessions[0].size(), 8u);
        EXPECT_EQ(sessions[0][2], kSnapshot);
        EXPECT_EQ(sessions[0][4], StationIndexesLines().join(QStringLiteral("\r\n")).toStdString());
        EXPECT_TRUE(StartsWith(sessions[0][5], kProbe)) << sessions[0][5];
        EXPECT_EQ(sessions[0].back(), kEndOfRead);
    }
    db.Exec("DROP USER '" + user + "'@'127.0.0.1'");
}

}  // namespace
