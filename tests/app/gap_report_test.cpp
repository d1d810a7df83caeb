#include <gtest/gtest.h>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "app/gap_report.h"
#include "gap_rows.h"

namespace {

const QLocale kBrazil(QLocale::Portuguese, QLocale::Brazil);

QString PdfText(const QByteArray &pdf) {
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("r.pdf")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), file.fileName(), QStringLiteral("-")});
    EXPECT_TRUE(pdftotext.waitForFinished(60000)) << "pdftotext (poppler-utils) did not run";
    return QString::fromUtf8(pdftotext.readAllStandardOutput());
}

class GapReport : public ::testing::Test {
protected:
    GapReport() { table.CreateDataSet(); }
    TGapTable table;
    GapReportHeading heading{QStringLiteral("posto"),
                             QStringLiteral("servidor"),
                             QDate(2024, 9, 1),
                             QDate(2024, 9, 30),
                             0,
                             QDateTime(QDate(2024, 9, 20), QTime(14, 3))};
};

// A list longer than a page: every row is printed once, and every page
// repeats the column titles, so that each printed sheet can be read alone.
TEST_F(GapReport, ALongListRunsOverPagesWithTheTitlesOnEach) {
    std::vector<GapRow> rows;
    for (int i = 0; i < 150; ++i)
        rows.push_back({i % 4 + 1, QStringLiteral("linha %1 <b>&amp;</b>").arg(i, 3, 10, QLatin1Char('0')),
                        1000.0 * (i + 1), 1000.0 * (i + 1) + 1.5, i, i + 1, 5.679});
    AppendGaps(table, rows);

    const QString text = PdfText(GapReportPdf(table, heading, kBrazil));
    const QRegularExpression titles(QStringLiteral("^\\s*Bico\\s+Data\\s+EncerranteInicial"),
                                    QRegularExpression::MultilineOption);
    int pagesWithRows = 0;
    for (const QString &page : text.split(u'\f')) {
        if (!page.contains(QStringLiteral("linha "))) continue;
        ++pagesWithRows;
        EXPECT_EQ(page.count(titles), 1) << page.toStdString();
    }
    EXPECT_GE(pagesWithRows, 3);
    // The markup in a value is printed as text.
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(text.count(QStringLiteral("linha %1 <b>&amp;</b>").arg(i, 3, 10, QLatin1Char('0'))), 1)
            << i;
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Todos\\s+150\\s+225,00"))));
}

}  // namespace
