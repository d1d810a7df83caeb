// Why an analysis found no gap, and what finding it out sends: nothing more
// for a list with gaps or a period with sales, nothing more without a nozzle
// asked for, and one count of the station's nozzles of that number only for
// a period without sales of it.
#include <optional>
#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "audit/empty_list_reason.h"

namespace {

class EmptyListReasonLog : public AnalysisDatabase {};

TEST_F(EmptyListReasonLog, SaysWhyAndCountsTheNozzleOnlyForAPeriodWithoutItsSales) {
    Load("analysis_period_edges.sql");  // nozzles 1 to 6, sales in 2025 and 2026
    const std::string count = NozzleCountLines(9).join(QStringLiteral("\r\n")).toStdString();
    struct Case {
        const char *what;
        TDateTime start, end;
        int nozzle;
        std::optional<EmptyListReason> why;  // none: the list has gaps, the hook is not called
        bool counted;                        // the count of the nozzle is the window session's last
    } const cases[] = {
        {"a month with gaps", At(2026, 11, 1), At(2026, 11, 30), 0, std::nullopt, false},
        {"a month without sales", At(2026, 1, 1), At(2026, 1, 31), 0, EmptyListReason::NoSales, false},
        {"a nozzle it has, without sales", At(2026, 1, 1), At(2026, 1, 31), 6, EmptyListReason::NoSales,
         true},
        {"a nozzle it lacks", At(2026, 11, 1), At(2026, 11, 30), 9, EmptyListReason::NoSuchNozzle, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        std::optional<EmptyListReason> told;
        CommandHooks hooks;
        hooks.listEmpty = [&told](EmptyListReason why) { told = why; };
        db.SetGeneralLog(true);
        db.ClearGeneralLog();
        const AuditPeriod period(c.start, c.end, c.nozzle);
        AnalyzeGaps(ZConnection, FDMemTable1, Settings(), period, hooks);
        const auto sessions = db.LoggedStatementsBySession();
        db.SetGeneralLog(false);

        EXPECT_EQ(told.has_value(), c.why.has_value());
        if (c.why) {
            EXPECT_EQ(told, c.why);
        }
        EXPECT_EQ(FDMemTable1.IsEmpty(), c.why.has_value());
        ASSERT_GE(sessions.size(), 1u);
        const std::vector<std::string> &window = sessions[0];
        const std::string expected = NozzleCountLines(c.nozzle).join(QStringLiteral("\r\n")).toStdString();
        ASSERT_FALSE(window.empty());
        EXPECT_EQ(window.back() == expected, c.counted) << window.back();
        // Never more than once, never on the session that reads ahead.
        std::size_t counts = 0;
        for (const auto &session : sessions)
            for (const std::string &statement : session)
                counts += statement.find("FROM bicos\r\nWHERE idBico") != std::string::npos;
        EXPECT_EQ(counts, c.counted ? 1u : 0u);
    }
    // The statement as it reaches the server.
    EXPECT_EQ(count, "SELECT COUNT(*) AS Bicos\r\nFROM bicos\r\nWHERE idBico = 9");
}

}  // namespace
