// The CSV file opened by a real spreadsheet, LibreOffice Calc (calc_sheet.h),
// under the locale's language.
#include <gtest/gtest.h>

#include "audit/date_time_text.h"
#include "calc_sheet.h"
#include "exports/gap_export.h"
#include "gap_rows.h"

namespace {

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
