// A sale dated into the period while the analysis runs, at each point where
// its reads stand apart, under every set of indexes: the list is always the
// one the station had, never a gap that no state of it had.

#include <string>
#include <vector>

#include "analysis_fixture.h"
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
    ExpectNoPhantom(db, theStations, [&] {
        Analyze(start, end);
        return Listed();
    });
}

}  // namespace
