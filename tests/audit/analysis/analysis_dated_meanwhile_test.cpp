// A sale dated into the period while the analysis runs, at each point where
// its reads stand apart, under every set of indexes: the list is always the
// one the station had, never a gap that no state of it had.

#include <string>
#include <vector>

#include "analysis_fixture.h"
#include "before_statement.h"
#include "dated_into_period.h"

namespace {

using namespace dated_into_period;

class AnalysisDatedMeanwhile : public AnalysisDatabase {
protected:
    void SetUp() override {
        db.Exec(kStation);
        ZConnection.LibraryLocation = QStringLiteral(QE_CLIENT_FAULT_LIBRARY);
    }

    // Each row as "bico: anterior -> posterior".
    std::vector<std::string> Listed() {
        std::vector<std::string> listed;
        for (int r = 0; r < FDMemTable1.RecordCount(); ++r) {
            const Gap &gap = FDMemTable1.Row(r);
            listed.push_back(std::to_string(gap.Bico) + ": " + std::to_string(gap.idVendaAnterior) + " -> " +
                             std::to_string(gap.idVendaPosterior));
        }
        return listed;
    }
};

TEST_F(AnalysisDatedMeanwhile, ASaleDatedIntoThePeriodMeanwhileListsNoPhantom) {
    const std::vector<std::string> theStations = {"9: " + std::to_string(kListedEarlier) + " -> " +
                                                  std::to_string(kListedLater)};
    const TDateTime start = At(2027, 2, 1), end = At(2027, 2, 28, 23, 59, 59);
    for (const IndexSet &indexes : kIndexSets) {
        if (*indexes.change) db.Exec(indexes.change);
        int phantoms = 0;
        for (const Try &t : Tries(indexes.chainIndex)) {
            SCOPED_TRACE(std::string(indexes.name) + ", sale " + std::to_string(t.sale) + " dated before " +
                         t.beforeStatement);
            db.Exec(kSales);
            const BeforeStatement dating(t.beforeStatement, t.skip, [&] { db.Exec(DatingOf(t.sale)); });
            Analyze(start, end);
            EXPECT_TRUE(dating.Fired());
            EXPECT_EQ(db.Scalar("SELECT dtVenda FROM vendas WHERE idVenda = " + std::to_string(t.sale)),
                      "2027-02-11");
            const std::vector<std::string> listed = Listed();
            EXPECT_EQ(listed, theStations);
            if (listed != theStations) ++phantoms;
        }
        EXPECT_EQ(phantoms, 0) << indexes.name;
    }
}

}  // namespace
