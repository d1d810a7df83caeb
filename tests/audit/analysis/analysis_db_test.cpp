#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <algorithm>

#include "analysis_fixture.h"
#include "calc/exception.h"
#include "db/errors.h"
#include "thrown.h"

namespace {

const TDateTime kSeptemberStart = At(2018, 9, 1);
const TDateTime kSeptemberEnd = At(2018, 9, 30, 23, 59, 59);

// The gaps of gaps.sql over September, in table order.
std::vector<GapRow> SeptemberGaps() {
    const auto row = [](int bico, const char *data, double from, double to, std::int64_t before,
                        std::int64_t after, double price, double total) {
        return GapRow{bico, QString::fromUtf8(data), from, to, to - from, before, after, price, total};
    };
    return {
        // 1000.004 / 1000.056 round to 1000.00 / 1000.06: 0.06 is a gap.
        row(1, "14/09/2018 17:10:41 - 14/09/2018 17:20:00", 1000.00, 1000.06, 101, 102, 5.679, 0.34),
        // 1000.00 / 1000.05 is none; the last day of the period counts.
        row(2, "03/09/2018 10:00:00 - 30/09/2018 23:30:00", 1050.00, 1100.00, 202, 203, 5.679, 283.95),
        row(4, "10/09/2018 09:00:00 - 10/09/2018 09:30:00", 1000.00, 1012.34, 401, 402, 5.679, 70.08),
        // Equal final totalizers chain by idVenda: 601, then 603.
        row(6, "07/09/2018 06:00:00 - 07/09/2018 08:00:00", 2000.00, 2001.00, 603, 602, 4.5, 4.5),
        // Nozzle 7: the NULL final totalizer sorts first and is no reading,
        // so the sale after it is not compared with it: no gap from 0.00.
    };
}

class AnalysisDb : public AnalysisDatabase {};

TEST_F(AnalysisDb, ListsTheGapsOfThePeriodInNozzleAndTotalizerOrder) {
    Load("analysis_gaps.sql");
    Analyze(kSeptemberStart, kSeptemberEnd);

    const std::vector<GapRow> rows = ReadRows(FDMemTable1);
    EXPECT_EQ(rows, SeptemberGaps());
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[2].qtde, 12.340000000000032);  // the doubles' difference, not 12.34
    EXPECT_EQ(FDMemTable1.RecNo(), 0);
    EXPECT_FALSE(FDMemTable1.ControlsDisabled());
    EXPECT_EQ(waitCursorSets, 1);
    EXPECT_EQ(cursorResets, 1);
    // The session stays open with the settings of the run.
    EXPECT_TRUE(ZConnection.Connected());
}

TEST_F(AnalysisDb, NozzleFilter) {
    Load("analysis_gaps.sql");
    struct Case {
        int nozzle;
        std::vector<int> bicos;
    };
    const Case cases[] = {
        {7, {}},  // after a NULL final only
        {5, {}},  // one sale only
        {0, {1, 2, 4, 6}},
        {-3, {1, 2, 4, 6}},
    };
    for (const Case &c : cases) {
        Analyze(kSeptemberStart, kSeptemberEnd, c.nozzle);
        std::vector<int> bicos;
        for (const GapRow &row : ReadRows(FDMemTable1)) bicos.push_back(row.bico);
        EXPECT_EQ(bicos, c.bicos) << "nozzle " << c.nozzle;
    }
}

TEST_F(AnalysisDb, EmptyOrReversedPeriodGivesAnEmptyTable) {
    Load("analysis_gaps.sql");
    const struct {
        TDateTime start, end;
    } periods[] = {
        {At(2018, 1, 1), At(2018, 1, 31)},
        {kSeptemberEnd, kSeptemberStart},
    };
    for (const auto &period : periods) {
        Analyze(kSeptemberStart, kSeptemberEnd);  // something to empty
        ASSERT_EQ(FDMemTable1.RecordCount(), 4);
        Analyze(period.start, period.end);
        EXPECT_TRUE(FDMemTable1.IsEmpty());
        EXPECT_EQ(FDMemTable1.RecNo(), -1);
    }
}

TEST_F(AnalysisDb, RepeatedRunsGiveTheSameRowsAndOneResetEach) {
    Load("analysis_gaps.sql");
    QAbstractItemModelTester tester(&FDMemTable1, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(&FDMemTable1, &QAbstractItemModel::modelReset);
    QSignalSpy inserts(&FDMemTable1, &QAbstractItemModel::rowsInserted);

    Analyze(kSeptemberStart, kSeptemberEnd);
    const std::vector<GapRow> first = ReadRows(FDMemTable1);
    Analyze(kSeptemberStart, kSeptemberEnd);
    EXPECT_EQ(ReadRows(FDMemTable1), first);
    EXPECT_EQ(first, SeptemberGaps());
    EXPECT_EQ(resets.count(), 2);
    EXPECT_EQ(inserts.count(), 0);
    EXPECT_EQ(FDMemTable1.data(FDMemTable1.index(2, TGapTable::Total)), QVariant(70.08));
}

TEST_F(AnalysisDb, TheQueryReachesTheServerLineForLine) {
    Load("analysis_gaps.sql");
    db.SetGeneralLog(true);
    db.ClearGeneralLog();
    Analyze(kSeptemberStart, kSeptemberEnd, 7);
    const std::vector<std::string> statements = db.LoggedStatements();
    db.SetGeneralLog(false);

    // Each line ends in CR LF; the server drops the trailing one before logging.
    const QString expected =
        AnalysisQueryLines({kSeptemberStart, kSeptemberEnd, 7}).join(QStringLiteral("\r\n"));
    const bool found = std::any_of(statements.begin(), statements.end(), [&](const std::string &statement) {
        return QString::fromStdString(statement) == expected;
    });
    EXPECT_TRUE(found) << "not in the server's log:\n" << expected.toStdString();
}

TEST_F(AnalysisDb, ANozzleWithoutPriceIsListedWithoutPriceAndTheWalkGoesOn) {
    Load("analysis_no_price.sql");
    Analyze(kSeptemberStart, kSeptemberEnd);

    // Nozzle 9 has no price: its gaps are listed with Val. Un and Total
    // empty, and the priced nozzles after it are still walked.
    const std::vector<GapRow> rows = ReadRows(FDMemTable1);
    const std::vector<GapRow> expected = {
        {1, "14/09/2018 17:10:41 - 14/09/2018 17:20:00", 1000.0, 1001.0, 1.0, 101, 102, 5.679, 5.68},
        {9, "14/09/2018 12:00:00 - 14/09/2018 13:00:00", 60.0, 61.5, 1.5, 901, 902, std::nullopt,
         std::nullopt},
        {9, "14/09/2018 13:00:00 - 14/09/2018 14:00:00", 70.0, 80.0, 10.0, 902, 903, std::nullopt,
         std::nullopt},
        {10, "14/09/2018 15:00:00 - 14/09/2018 16:00:00", 110.0, 112.5, 2.5, 1001, 1002, 5.679, 14.2},
        {11, "14/09/2018 17:00:00 - 14/09/2018 18:00:00", 210.0, 211.0, 1.0, 1101, 1102, 5.679, 5.68},
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(FDMemTable1.RecNo(), 0);
    EXPECT_FALSE(FDMemTable1.ControlsDisabled());
    EXPECT_EQ(cursorResets, waitCursorSets);
    // The grid's view of the table has no total for those rows either.
    EXPECT_TRUE(FDMemTable1.data(FDMemTable1.index(1, TGapTable::Total)).isNull());
    EXPECT_TRUE(FDMemTable1.data(FDMemTable1.index(1, TGapTable::valUn)).isNull());
}

TEST_F(AnalysisDb, AFailedConnectLeavesTheTableEmpty) {
    Load("analysis_gaps.sql");
    Analyze(kSeptemberStart, kSeptemberEnd);
    ASSERT_FALSE(FDMemTable1.IsEmpty());

    ConnectionSettings settings = Settings();
    settings.password += QStringLiteral("-wrong");
    const EZSQLException error =
        Thrown<EZSQLException>([&] { Analyze(settings, kSeptemberStart, kSeptemberEnd); });
    EXPECT_EQ(std::string(error.what()).rfind("SQL Error: ", 0), 0u) << error.what();
    EXPECT_TRUE(FDMemTable1.IsEmpty());
    EXPECT_FALSE(FDMemTable1.ControlsDisabled());
    EXPECT_FALSE(ZConnection.Connected());
    EXPECT_EQ(waitCursorSets, 2);
    EXPECT_EQ(cursorResets, 2);
}

TEST_F(AnalysisDb, TheSettingsReachTheConnection) {
    Load("analysis_gaps.sql");
    Analyze(kSeptemberStart, kSeptemberEnd);
    const ConnectionSettings settings = Settings();
    EXPECT_EQ(ZConnection.HostName, settings.hostName);
    EXPECT_EQ(ZConnection.Port, settings.port);
    EXPECT_EQ(ZConnection.Database, QString::fromStdString(db.Name()));
    EXPECT_EQ(ZConnection.User, settings.user);
    EXPECT_EQ(ZConnection.Password, settings.password);
}

}  // namespace
