// The CSV file opened by a real spreadsheet: LibreOffice Calc, headless,
// importing it the way its first-run dialog does (comma, semicolon and tab
// all separators, the double quote as text delimiter, UTF-8, standard
// column types, special numbers not detected, quoted fields not forced to
// text) under the locale's language, and saving what it read as a flat
// OpenDocument sheet, whose cells are read back with their types.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <QXmlStreamReader>

#include "audit/date_time_text.h"
#include "exports/gap_export.h"
#include "gap_rows.h"

namespace {

// A cell as Calc holds it: "float" with its number, "date" with its ISO
// date-time, "string" with its text, or "" when empty.
struct Cell {
    QString type;
    QString value;
    bool operator==(const Cell &) const = default;
};
using Sheet = std::vector<std::vector<Cell>>;

std::ostream &operator<<(std::ostream &out, const Cell &cell) {
    return out << cell.type.toStdString() << ':' << cell.value.toStdString();
}

Cell Number(const char *value) {
    return {QStringLiteral("float"), QString::fromLatin1(value)};
}
Cell Date(const char *value) {
    return {QStringLiteral("date"), QString::fromLatin1(value)};
}
Cell Text(const QString &value) {
    return {QStringLiteral("string"), value};
}
const Cell kEmpty;

// A cell's text: its paragraph, with Calc's elements for a tab and for runs
// of blanks turned back into characters.
QString CellText(QXmlStreamReader &xml) {
    QString text;
    int depth = 1;
    while (depth > 0 && !xml.atEnd()) {
        xml.readNext();
        if (xml.isCharacters() && depth > 1) text += xml.text();  // inside the paragraph
        if (xml.isEndElement()) --depth;
        if (!xml.isStartElement()) continue;
        ++depth;
        if (xml.qualifiedName() == QLatin1String("text:tab")) text += u'\t';
        if (xml.qualifiedName() == QLatin1String("text:s"))
            text += QString(std::max(1, xml.attributes().value(QLatin1String("text:c")).toInt()), u' ');
    }
    return text;
}

Sheet ReadFlatSheet(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    QXmlStreamReader xml(&file);
    Sheet sheet;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.qualifiedName() == QLatin1String("table:table-row")) {
            sheet.emplace_back();
        } else if (xml.qualifiedName() == QLatin1String("table:table-cell")) {
            const auto attributes = xml.attributes();
            const int repeated =
                std::max(1, attributes.value(QLatin1String("table:number-columns-repeated")).toInt());
            Cell cell{attributes.value(QLatin1String("office:value-type")).toString(), {}};
            if (cell.type == QLatin1String("float"))
                cell.value = attributes.value(QLatin1String("office:value")).toString();
            else if (cell.type == QLatin1String("date"))
                cell.value = attributes.value(QLatin1String("office:date-value")).toString();
            else if (cell.type == QLatin1String("string"))
                cell.value = CellText(xml);
            for (int i = 0; i < repeated && i < 64; ++i) sheet.back().push_back(cell);
        }
    }
    // Calc writes the rest of each row, and rows after the last, as empty cells.
    for (auto &row : sheet)
        while (!row.empty() && row.back() == kEmpty) row.pop_back();
    while (!sheet.empty() && sheet.back().empty()) sheet.pop_back();
    return sheet;
}

// The file as Calc's first-run import reads it under a language (an LCID).
Sheet OpenInCalc(const QByteArray &csv, int language) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("quebras.csv"));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(csv);
    file.close();

    QProcess calc;
    calc.setProcessChannelMode(QProcess::MergedChannels);
    calc.start(QStringLiteral("soffice"),
               {QStringLiteral("--headless"), QStringLiteral("--norestore"),
                QStringLiteral("-env:UserInstallation=") +
                    QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString(),
                QStringLiteral("--infilter=Text - txt - csv (StarCalc):9/44/59,34,76,1,,%1,false,false")
                    .arg(language),
                QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"),
                folder.path(), path});
    EXPECT_TRUE(calc.waitForFinished(300000)) << "soffice (libreoffice-calc-nogui) did not run";
    const QString output = folder.filePath(QStringLiteral("quebras.fods"));
    EXPECT_TRUE(QFile::exists(output)) << calc.readAll().toStdString();
    return ReadFlatSheet(output);
}

class CsvInCalc : public ::testing::Test {
protected:
    CsvInCalc() { table.CreateDataSet(); }
    TGapTable table;
};

// Totalizers above a thousand, a Data text full of separators and quotes, a
// row without a price and a discontinuity: under either locale every value
// takes one cell, the numbers are numbers, the sales' times are date-times
// and the kind is the last column.
TEST_F(CsvInCalc, EveryValueTakesOneCellWithItsType) {
    const QDateTime from(QDate(2026, 3, 6), QTime(8, 0, 0));
    const QDateTime to(QDate(2026, 3, 6), QTime(8, 3, 0));
    struct Case {
        QLocale locale;
        int language;
    };
    const Case cases[] = {{QLocale(QLocale::Portuguese, QLocale::Brazil), 1046},
                          {QLocale(QLocale::English, QLocale::UnitedStates), 1033}};
    for (const Case &c : cases) {
        const QString data = DateTimeText(EncodeDateTime(from), c.locale) + QStringLiteral(" - ") +
                             DateTimeText(EncodeDateTime(to), c.locale);
        table.EmptyDataSet();
        AppendGaps(table,
                   {{3, data, 555822.57, 555834.91, 41, 42, 5.79, QString(), from, to},
                    {3, QStringLiteral("a;b,\tc \"d\""), 1000.0, 1000.5, 43, 44, std::nullopt},
                    // Data cut as the table cuts a long text: the times are the sales' own.
                    {7, data.left(20), 316416.08, 319416.08, 45, 46, 5.79,
                     QStringLiteral("3.000,00 L em 3 minutos: mais do que um bico entrega"), from, to}});

        const Sheet sheet = OpenInCalc(GapTableAsCsv(table, c.locale), c.language);

        const std::string name = c.locale.name().toStdString();
        const std::vector<Cell> titles = {Text("Bico"),
                                          Text("Data"),
                                          Text("EncerranteInicial"),
                                          Text("EncerranteFinal"),
                                          Text("Qtde"),
                                          Text("Val. Un"),
                                          Text("Total"),
                                          Text("idVendaAnterior"),
                                          Text("idVendaPosterior"),
                                          Text(QStringLiteral("Início")),
                                          Text("Fim"),
                                          Text(QStringLiteral("Situação"))};
        const Sheet expected = {
            titles,
            {Number("3"), Text(data), Number("555822.57"), Number("555834.91"), Number("12.34"),
             Number("5.79"), Number("71.45"), Number("41"), Number("42"), Date("2026-03-06T08:00:00"),
             Date("2026-03-06T08:03:00"), Text("Abastecimento perdido")},
            {Number("3"), Text(QStringLiteral("a;b,\tc \"d\"")), Number("1000"), Number("1000.5"),
             Number("0.5"), kEmpty, kEmpty, Number("43"), Number("44"), kEmpty, kEmpty,
             Text("Abastecimento perdido")},
            {Number("7"), Text(data.left(20)), Number("316416.08"), Number("319416.08"), Number("3000"),
             Number("5.79"), Number("17370"), Number("45"), Number("46"), Date("2026-03-06T08:00:00"),
             Date("2026-03-06T08:03:00"), Text("Descontinuidade")},
        };
        ASSERT_EQ(sheet.size(), expected.size()) << name;
        for (std::size_t row = 0; row < expected.size(); ++row)
            EXPECT_EQ(sheet[row], expected[row]) << name << " row " << row;
    }
}

}  // namespace
