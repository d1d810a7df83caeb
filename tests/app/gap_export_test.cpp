#include <gtest/gtest.h>
#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "app/gap_export.h"
#include "app/whole_save_file.h"
#include "audit/date_time_text.h"
#include "calc/exception.h"
#include "gap_rows.h"

namespace {

const QLocale kBrazil(QLocale::Portuguese, QLocale::Brazil);
const QLocale kUnitedStates(QLocale::English, QLocale::UnitedStates);

class GapExport : public ::testing::Test {
protected:
    GapExport() { table.CreateDataSet(); }
    TGapTable table;
};

// The Data text as the analysis writes it under a locale.
QString DataText(const QDateTime &from, const QDateTime &to, const QLocale &locale) {
    return DateTimeText(EncodeDateTime(from), locale) + QStringLiteral(" - ") +
           DateTimeText(EncodeDateTime(to), locale);
}

const QDateTime kFrom(QDate(2018, 9, 14), QTime(17, 10, 41));
const QDateTime kMidnight(QDate(2018, 9, 15), QTime(0, 0));

// Large sale ids, a discontinuity without a price whose Data text holds
// both separators and a quote: every field that holds a separator is
// quoted, numbers under pt_BR too, and each value stays one field.
TEST_F(GapExport, CsvQuotesEveryFieldWithASeparatorAndAddsTheSalesTimesAndTheKind) {
    struct Case {
        const QLocale &locale;
        QChar separator;
        const char *csv;
    };
    const Case cases[] = {
        {kBrazil, u';',
         "\xEF\xBB\xBF"
         "Bico;Data;EncerranteInicial;EncerranteFinal;Qtde;Val. Un;Total;idVendaAnterior;idVendaPosterior;"
         "Início;Fim;Situação\r\n"
         "1;14/09/2018 17:10:41 - 15/09/2018;\"1234567,89\";\"1234568,39\";\"0,50\";\"5,679\";\"2,84\";"
         "5000000001;5000000002;2018-09-14T17:10:41;2018-09-15T00:00:00;Abastecimento perdido\r\n"
         "12;\"a;b, \"\"c\"\"\";\"30,00\";\"999900,00\";\"999870,00\";;;7;8;;;Descontinuidade\r\n"},
        {kUnitedStates, u',',
         "\xEF\xBB\xBF"
         "Bico,Data,EncerranteInicial,EncerranteFinal,Qtde,Val. Un,Total,idVendaAnterior,idVendaPosterior,"
         "Início,Fim,Situação\r\n"
         "1,9/14/2018 5:10:41\xE2\x80\xAFPM - 9/15/2018,1234567.89,1234568.39,0.50,5.679,2.84,5000000001,"
         "5000000002,2018-09-14T17:10:41,2018-09-15T00:00:00,Abastecimento perdido\r\n"
         "12,\"a;b, \"\"c\"\"\",30.00,999900.00,999870.00,,,7,8,,,Descontinuidade\r\n"},
    };
    for (const Case &c : cases) {
        table.EmptyDataSet();
        AppendGaps(table, {{1, DataText(kFrom, kMidnight, c.locale), 1234567.891, 1234568.391, 5000000001,
                            5000000002, 5.679},
                           {12, QStringLiteral("a;b, \"c\""), 30.0, 999900.0, 7, 8, std::nullopt,
                            QStringLiteral("virada do encerrante")}});
        const std::string name = c.locale.name().toStdString();
        EXPECT_EQ(CsvSeparator(c.locale), c.separator) << name;
        QByteArray csv = GapTableAsCsv(table, c.locale);
        // Qt writes AM/PM after a plain or a narrow no-break space, as its
        // locale data has it.
        csv.replace("41 PM", "41\xE2\x80\xAFPM");
        EXPECT_EQ(csv, QByteArray(c.csv)) << name;
    }
}

// The two sales' times come back from the Data text the analysis wrote
// under the same locale; a text cut at 60 characters, or one that is not
// two date-times, gives none.
TEST_F(GapExport, TheSalesTimesAreReadBackFromTheDataText) {
    const QDateTime weekend(QDate(2024, 2, 26), QTime(7, 5, 0));
    struct Case {
        const QLocale &locale;
        QString data;
        std::optional<QDateTime> start, end;
    };
    const auto utc = [](const QDateTime &local) { return QDateTime(local.date(), local.time(), Qt::UTC); };
    const Case cases[] = {
        {kBrazil, DataText(kFrom, weekend, kBrazil), utc(kFrom), utc(weekend)},
        {kBrazil, DataText(kMidnight, kFrom, kBrazil), utc(kMidnight), utc(kFrom)},
        {kUnitedStates, DataText(kFrom, weekend, kUnitedStates), utc(kFrom), utc(weekend)},
        // São Paulo's clocks skipped from 00:00 to 01:00 that night: the
        // reading is kept as written.
        {kBrazil, QStringLiteral("04/11/2018 00:30:00 - 04/11/2018 01:10:00"),
         QDateTime(QDate(2018, 11, 4), QTime(0, 30), Qt::UTC),
         QDateTime(QDate(2018, 11, 4), QTime(1, 10), Qt::UTC)},
        {kBrazil, QStringLiteral("14/09/2018 17:10:41 - 15/09/2018 08:0"), std::nullopt, std::nullopt},
        {kBrazil, QStringLiteral("14/09/2018 17:10:41"), std::nullopt, std::nullopt},
        {kBrazil, DataText(kFrom, weekend, kUnitedStates), std::nullopt, std::nullopt},
    };
    std::vector<GapRow> rows;
    for (const Case &c : cases) rows.push_back({1, c.data, 1.0, 2.0, 1, 2, 1.0});
    AppendGaps(table, rows);
    for (int row = 0; row < static_cast<int>(std::size(cases)); ++row) {
        const Case &c = cases[row];
        const GapSaleTimes times = SaleTimesOf(table, row, DateTimeTextFormat(c.locale));
        EXPECT_EQ(times.Start, c.start) << c.data.toStdString();
        EXPECT_EQ(times.End, c.end) << c.data.toStdString();
    }
}

TEST_F(GapExport, AnEmptyTableGivesTheTitleLineAlone) {
    EXPECT_EQ(GapTableAsCsv(table, kBrazil),
              QByteArray("\xEF\xBB\xBF"
                         "Bico;Data;EncerranteInicial;EncerranteFinal;Qtde;Val. Un;Total;idVendaAnterior;"
                         "idVendaPosterior;Início;Fim;Situação\r\n"));
    EXPECT_EQ(GapRowsAsTabText(table, {}, kBrazil),
              QStringLiteral("Bico\tData\tEncerranteInicial\tEncerranteFinal\tQtde\tVal. Un\tTotal\n"));
}

TEST_F(GapExport, TabTextKeepsEveryValueInItsOwnCellInTheOrderGiven) {
    AppendGaps(table, {{3, QStringLiteral("a\tb\nc\rd"), 1.0, 2.0, 1, 2, 1.0},
                       {4, QStringLiteral("x"), 1.0, 2.0, 3, 4, std::nullopt}});
    const QString nbsp(QChar(0x00A0));
    EXPECT_EQ(GapRowsAsTabText(table, {1, 0}, kBrazil),
              QStringLiteral("Bico\tData\tEncerranteInicial\tEncerranteFinal\tQtde\tVal. Un\tTotal\n") +
                  "4\tx\t1,00\t2,00\t1,00\t\t\n" + "3\ta b c d\t1,00\t2,00\t1,00\t1,000\tR$" + nbsp +
                  "1,00\n");
}

TEST(DefaultExportFileName, NamesThePeriodInIsoDates) {
    EXPECT_EQ(DefaultExportFileName(QDate(2024, 9, 1), QDate(2024, 9, 30), QStringLiteral("csv")),
              QStringLiteral("quebras_2024-09-01_2024-09-30.csv"));
}

QStringList Entries(const QString &folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

TEST(SaveFileAtomically, ReplacesTheFileWhole) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("quebras.csv"));
    SaveFileAtomically(path, QByteArray("first version, longer\n"));
    SaveFileAtomically(path, QByteArray("second\n"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("second\n"));
    EXPECT_EQ(Entries(folder.path()), QStringList{QStringLiteral("quebras.csv")});
}

// The second case writes every byte to the temporary file and fails only
// at the rename: the temporary file must go too.
TEST(SaveFileAtomically, AFailureRaisesAnErrorNamingThePathAndLeavesNoFile) {
    QTemporaryDir folder;
    QFile plain(folder.filePath(QStringLiteral("notes.txt")));
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("quebras.csv")));

    for (const QString &path : {folder.filePath(QStringLiteral("notes.txt/quebras.csv")),
                                folder.filePath(QStringLiteral("quebras.csv"))}) {
        try {
            SaveFileAtomically(path, QByteArray(100000, 'x'));
            ADD_FAILURE() << "no error for " << path.toStdString();
        } catch (const Exception &error) {
            EXPECT_TRUE(QString::fromStdString(error.Message()).contains(QDir::toNativeSeparators(path)))
                << error.Message();
        }
        EXPECT_EQ(Entries(folder.path()),
                  (QStringList{QStringLiteral("notes.txt"), QStringLiteral("quebras.csv")}));
        EXPECT_TRUE(QFileInfo(folder.filePath(QStringLiteral("quebras.csv"))).isDir());
    }
}

// A file-size limit makes the write fail after its first bytes, as a full
// disk would: the file that was there must stay whole.
TEST(SaveFileAtomically, AWriteThatFailsHalfwayKeepsTheFileThatWasThere) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("quebras.csv"));
    SaveFileAtomically(path, QByteArray("old\n"));

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    bool failed = false;
    try {
        SaveFileAtomically(path, QByteArray(100000, 'x'));
    } catch (const Exception &) {
        failed = true;
    }
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_TRUE(failed);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("old\n"));
    EXPECT_EQ(Entries(folder.path()), QStringList{QStringLiteral("quebras.csv")});
}

}  // namespace
