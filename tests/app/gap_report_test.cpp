#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "exports/gap_report.h"
#include "gap_rows.h"
#include "poppler.h"

namespace {

const QLocale kBrazil(QLocale::Portuguese, QLocale::Brazil);

QString PdfText(const QByteArray &pdf) {
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("r.pdf")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    return QString::fromUtf8(
        RunPoppler(QStringLiteral("pdftotext"),
                   {QStringLiteral("-layout"), PopplerPath(file.fileName()), QStringLiteral("-")}));
}

// The page's lines, every run of blanks made one space.
QStringList Lines(const QString &page) {
    QStringList lines;
    for (const QString &line : page.split(u'\n')) lines << line.simplified();
    return lines;
}

class GapReport : public ::testing::Test {
protected:
    GapReport() { table.CreateDataSet(); }
    TGapTable table;
    GapReportHeading heading = [] {
        GapReportHeading h;
        h.database = QStringLiteral("posto");
        h.host = QStringLiteral("servidor");
        h.period = AuditPeriod::OfDays(QDate(2024, 9, 1), QDate(2024, 9, 30));
        h.madeAt = QDateTime(QDate(2024, 9, 20), QTime(14, 3));
        return h;
    }();
};

// A list longer than a page: every row is printed once, and every page
// carries the title, the database, the period and "página N de M", and
// repeats the column titles, so that each printed sheet can be read alone.
TEST_F(GapReport, ALongListRunsOverPagesWithTheHeadingAndTheTitlesOnEach) {
    std::vector<GapRow> rows;
    for (int i = 0; i < 150; ++i)
        rows.push_back({i % 4 + 1, QStringLiteral("linha %1 <b>&amp;</b>").arg(i, 3, 10, QLatin1Char('0')),
                        1000.0 * (i + 1), 1000.0 * (i + 1) + 1.5, i, i + 1, 5.679});
    AppendGaps(table, rows);

    const QString text = PdfText(GapReportPdf(table, heading, kBrazil));
    const QRegularExpression titles(QStringLiteral("^\\s*Bico\\s+Data\\s+EncerranteInicial"),
                                    QRegularExpression::MultilineOption);
    QStringList pages = text.split(u'\f');
    if (pages.last().trimmed().isEmpty()) pages.removeLast();
    ASSERT_GE(pages.size(), 3);
    const qsizetype count = pages.size();
    for (qsizetype i = 0; i < count; ++i) {
        const QString &page = pages.at(i);
        const QStringList lines = Lines(page);
        for (const QString &heading :
             {QStringLiteral("Quebras de encerrante"), QStringLiteral("Banco de dados: posto em servidor"),
              QStringLiteral("Período: 01/09/2024 a 30/09/2024")})
            EXPECT_TRUE(lines.contains(heading)) << "page " << i + 1 << ": " << page.toStdString();
        EXPECT_EQ(lines.filter(QStringLiteral("página")),
                  QStringList{QStringLiteral("página %1 de %2").arg(i + 1).arg(count)})
            << page.toStdString();
        if (page.contains(QStringLiteral("linha "))) {
            EXPECT_EQ(page.count(titles), 1) << page.toStdString();
        }
    }
    EXPECT_TRUE(pages.at(1).contains(QStringLiteral("linha "))) << "page 2 holds no rows";
    // The markup in a value is printed as text.
    for (int i = 0; i < 150; ++i)
        EXPECT_EQ(text.count(QStringLiteral("linha %1 <b>&amp;</b>").arg(i, 3, 10, QLatin1Char('0'))), 1)
            << i;
    EXPECT_TRUE(text.contains(QRegularExpression(QStringLiteral("Todos\\s+150\\s+225,00"))));
}

// A page's picture in grey levels, as a PDF reader shows it (pdftoppm).
struct PagePicture {
    int width = 0, height = 0;
    QByteArray pixels;  // a byte per pixel, 0 black, 255 white
    bool Ink(int x, int y) const { return static_cast<unsigned char>(pixels[y * width + x]) < 200; }
};

PagePicture RenderPage(const QByteArray &pdf, int page, int dpi) {
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("r.pdf")));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(pdf);
    file.close();
    RunPoppler(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-gray"), QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
         QString::number(page), QStringLiteral("-l"), QString::number(page), QStringLiteral("-singlefile"),
         PopplerPath(file.fileName()), PopplerPath(folder.filePath(QStringLiteral("page")))});
    QFile picture(folder.filePath(QStringLiteral("page.pgm")));
    EXPECT_TRUE(picture.open(QIODevice::ReadOnly));
    // "P5\n<width> <height>\n255\n", then the pixels.
    const QByteArray data = picture.readAll();
    const qsizetype first = data.indexOf('\n');
    const qsizetype second = data.indexOf('\n', first + 1);
    const qsizetype third = data.indexOf('\n', second + 1);
    EXPECT_EQ(data.left(first), QByteArray("P5"));
    const QList<QByteArray> size = data.mid(first + 1, second - first - 1).split(' ');
    PagePicture result;
    result.width = size.value(0).toInt();
    result.height = size.value(1).toInt();
    result.pixels = data.mid(third + 1);
    EXPECT_EQ(result.pixels.size(), qsizetype(result.width) * result.height);
    return result;
}

// Where a page break cuts a table, the page's last row is closed by a rule
// as wide as the table: below that rule, down to the page's foot line, the
// table's width holds no ink.
TEST_F(GapReport, ATableCutByAPageBreakIsClosedAtThePageFoot) {
    AppendGaps(table, SomeGaps(150));
    const PagePicture page = RenderPage(GapReportPdf(table, heading, kBrazil), 1, 100);
    ASSERT_GT(page.width, 0);

    // Each pixel row's longest run of ink and where it starts.
    std::vector<std::pair<int, int>> runs;  // length, start
    for (int y = 0; y < page.height; ++y) {
        std::pair<int, int> longest{0, 0};
        for (int x = 0, run = 0; x < page.width; ++x) {
            run = page.Ink(x, y) ? run + 1 : 0;
            if (run > longest.first) longest = {run, x - run + 1};
        }
        runs.push_back(longest);
    }
    // The table's rules are its widest lines but for the heading's rule,
    // which spans the page: the shortest of the lines wider than half the page.
    int tableWidth = page.width;
    for (const auto &[length, start] : runs)
        if (length > page.width / 2) tableWidth = std::min(tableWidth, length);
    int lastRule = -1, left = 0;
    for (int y = 0; y < page.height; ++y)
        if (runs[static_cast<std::size_t>(y)].first >= tableWidth - 2) {
            lastRule = y;
            left = runs[static_cast<std::size_t>(y)].second;
        }
    ASSERT_GT(lastRule, page.height / 2) << "no rule in the page's lower half";
    // The foot line ("página 1 de N") stands in the last 2 cm.
    const int foot = page.height - 2 * 100 * 10 / 254;
    int inkBelow = 0;
    for (int y = lastRule + 2; y < foot; ++y)
        for (int x = left; x < left + tableWidth; ++x) inkBelow += page.Ink(x, y) ? 1 : 0;
    EXPECT_EQ(inkBelow, 0) << "the last rule at " << lastRule << " of " << page.height;
}

// A board swap and a roll-over are listed apart, each with its reason, and
// add nothing to the sums: nozzle 3's only gap is a discontinuity.
TEST_F(GapReport, DiscontinuitiesStandApartWithTheirReasonsAndOutOfTheSums) {
    const QString swap = QStringLiteral(
        "3.000,00 L em 3 minutos: mais do que um bico entrega (troca de placa, virada do encerrante ou "
        "leitura "
        "errada); registre como manutenção da bomba no sistema do posto e não como venda");
    AppendGaps(table, {{1, QStringLiteral("perdido A"), 1000.0, 1012.34, 1, 2, 5.679},
                       {1, QStringLiteral("troca de placa"), 316416.08, 319416.08, 3, 4, 5.79, swap},
                       {2, QStringLiteral("perdido B"), 500.0, 501.5, 5, 6, 2.0},
                       {3, QStringLiteral("virada"), 30.0, 999900.0, 7, 8, 6.19,
                        QStringLiteral("o encerrante voltou a zero")}});

    const QString text = PdfText(GapReportPdf(table, heading, kBrazil));
    const QString flat = text.simplified();
    const qsizetype lost = flat.indexOf(QStringLiteral("Abastecimentos perdidos (2)"));
    const qsizetype apart = flat.indexOf(QStringLiteral("Descontinuidades (2)"));
    const qsizetype sums = flat.indexOf(QStringLiteral("Somas por bico"));
    ASSERT_GE(lost, 0) << flat.toStdString();
    ASSERT_GT(apart, lost) << flat.toStdString();
    ASSERT_GT(sums, apart) << flat.toStdString();
    const QString lostSection = flat.mid(lost, apart - lost);
    const QString apartSection = flat.mid(apart, sums - apart);

    EXPECT_TRUE(lostSection.contains(QStringLiteral("perdido A")));
    EXPECT_TRUE(lostSection.contains(QStringLiteral("perdido B")));
    EXPECT_FALSE(lostSection.contains(QStringLiteral("troca de placa"))) << lostSection.toStdString();
    EXPECT_FALSE(lostSection.contains(QStringLiteral("virada"))) << lostSection.toStdString();
    // Each discontinuity's row, and below it its reason, whole however long.
    EXPECT_TRUE(apartSection.contains(
        QStringLiteral("1 troca de placa 316.416,08 319.416,08 3.000,00 5,790 R$ 17.370,00 Motivo: ") + swap))
        << apartSection.toStdString();
    EXPECT_TRUE(
        apartSection.contains(QStringLiteral("3 virada 30,00 999.900,00 999.870,00 6,190 R$ "
                                             "6.189.195,30 Motivo: o encerrante voltou a zero")))
        << apartSection.toStdString();
    EXPECT_FALSE(apartSection.contains(QStringLiteral("perdido"))) << apartSection.toStdString();

    // Nozzle, lost fuelings, litres, total, without price, their litres,
    // discontinuities.
    const QStringList lines = Lines(text.split(u'\f').join(u'\n'));
    for (const QString &sum :
         {QStringLiteral("1 1 12,34 R$ 70,08 0 0,00 1"), QStringLiteral("2 1 1,50 R$ 3,00 0 0,00 0"),
          QStringLiteral("3 0 0,00 R$ 0,00 0 0,00 1"), QStringLiteral("Todos 2 13,84 R$ 73,08 0 0,00 2")})
        EXPECT_TRUE(lines.contains(sum)) << sum.toStdString() << "\n" << text.toStdString();
}

// The progress hears of each page once, in order, with the whole count; a
// false answer stops the drawing there.
TEST_F(GapReport, TheProgressHearsOfEveryPageAndCanStopTheReport) {
    AppendGaps(table, SomeGaps(300));
    std::vector<std::pair<int, int>> heard;
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    ASSERT_TRUE(WriteGapReportPdf(whole, table, heading, kBrazil, [&](int page, int pages) {
        heard.emplace_back(page, pages);
        return true;
    }));
    ASSERT_GE(heard.size(), 4u);
    const int pages = static_cast<int>(heard.size());
    for (int i = 0; i < pages; ++i)
        EXPECT_EQ(heard[static_cast<std::size_t>(i)], std::make_pair(i + 1, pages));
    EXPECT_EQ(PdfText(whole.data()).count(u'\f'), pages);

    heard.clear();
    QBuffer stopped;
    stopped.open(QIODevice::WriteOnly);
    EXPECT_FALSE(WriteGapReportPdf(stopped, table, heading, kBrazil, [&](int page, int pages) {
        heard.emplace_back(page, pages);
        return page < 2;
    }));
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{1, pages}, {2, pages}}));
}

// The report says whose list it is: the station's own name where the list
// has one, the database on its server's host:port; and under the nozzles'
// sums, where the nozzles' products were read, the same sums by product
// (nozzles of one product together, those without a product apart).
TEST_F(GapReport, TheHeadingNamesTheStationAndTheSumsGoByProductToo) {
    AppendGaps(table,
               {{1, QStringLiteral("perdido A"), 1000.0, 1012.34, 1, 2, 5.679},
                {1, QStringLiteral("troca de placa"), 316416.08, 319416.08, 3, 4, 5.79,
                 QStringLiteral("mais do que um bico entrega")},
                {2, QStringLiteral("perdido B"), 500.0, 501.5, 5, 6, 2.0},
                {3, QStringLiteral("virada"), 30.0, 999900.0, 7, 8, 6.19, QStringLiteral("voltou a zero")},
                {4, QStringLiteral("sem tanque"), 10.0, 12.0, 9, 10, std::nullopt}});
    struct Case {
        const char *what;
        QString station, host;
        int port;
        std::optional<NozzleProducts> products;
        QStringList heading;
    } const cases[] = {
        {"the batch program's station",
         QStringLiteral("Posto Central\x1B[2J"),
         QStringLiteral("servidor"),
         3307,
         NozzleProducts{{1, 10}, {2, 10}, {3, 20}},
         {QStringLiteral("Posto: Posto Central\\x1B[2J"),
          QStringLiteral("Banco de dados: posto em servidor:3307")}},
        {"the window's list, an IPv6 server",
         QString(),
         QStringLiteral("::1"),
         3306,
         std::nullopt,
         {QStringLiteral("Banco de dados: posto em [::1]:3306")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GapReportHeading named = heading;
        named.station = c.station;
        named.host = c.host;
        named.port = c.port;
        named.products = c.products;
        const QString text = PdfText(GapReportPdf(table, named, kBrazil));
        const QStringList lines = Lines(text.split(u'\f').join(u'\n'));
        for (const QString &line : c.heading)
            EXPECT_TRUE(lines.contains(line)) << line.toStdString() << text.toStdString();
        EXPECT_EQ(text.contains(QStringLiteral("Posto:")), !c.station.isEmpty());
        const qsizetype byNozzle = text.indexOf(QStringLiteral("Somas por bico"));
        const qsizetype byProduct = text.indexOf(QStringLiteral("Somas por produto"));
        ASSERT_GE(byNozzle, 0);
        if (!c.products) {
            EXPECT_EQ(byProduct, -1) << text.toStdString();
            continue;
        }
        ASSERT_GT(byProduct, byNozzle) << text.toStdString();
        // Product, lost fuelings, litres, total, without price, their litres, discontinuities.
        const QStringList products = Lines(text.mid(byProduct));
        for (const QString &sum :
             {QStringLiteral(
                  "Produto Abast. perdidos Litros Total Sem preço Litros sem preço Descontinuidades"),
              QStringLiteral("Produto 10 2 13,84 R$ 73,08 0 0,00 1"),
              QStringLiteral("Produto 20 0 0,00 R$ 0,00 0 0,00 1"),
              QStringLiteral("Sem produto 1 2,00 R$ 0,00 1 2,00 0"),
              QStringLiteral("Todos 3 15,84 R$ 73,08 1 2,00 2")})
            EXPECT_TRUE(products.contains(sum)) << sum.toStdString() << "\n"
                                                << text.mid(byProduct).toStdString();
    }
}

}  // namespace
