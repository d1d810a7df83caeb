#include <QLocale>

#include "analysis_fixture.h"

namespace {

// Its own test program runs it under Thai settings (see CMakeLists.txt):
// Thai date-time texts are long enough for Data to pass 60 characters.
class AnalysisLocaleDb : public AnalysisDatabase {
protected:
    void SetUp() override { ASSERT_EQ(QLocale::system().name(), QLatin1String("th_TH")); }
};

TEST_F(AnalysisLocaleDb, DataIsCutToSixtyCharacters) {
    Load("analysis_gaps.sql");
    Analyze(At(2018, 9, 1), At(2018, 9, 30), 1);
    const std::vector<GapRow> rows = ReadRows(FDMemTable1);
    ASSERT_EQ(rows.size(), 1u);

    const QString whole = DateTimeText(At(2018, 9, 14, 17, 10, 41)) + QStringLiteral(" - ") +
                          DateTimeText(At(2018, 9, 14, 17, 20, 0));
    ASSERT_GT(whole.size(), 60);
    EXPECT_EQ(rows[0].data, whole.left(60));
    // The long time without its zone part ends with the seconds' word.
    EXPECT_TRUE(whole.endsWith(QString::fromUtf8("วินาที"))) << whole.toStdString();
}

}  // namespace
