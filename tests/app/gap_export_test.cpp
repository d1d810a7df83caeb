#include <gtest/gtest.h>
#ifndef _WIN32  // the file-size limit is a POSIX mechanism
#include <sys/resource.h>
#endif
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "audit/date_time_text.h"
#include "calc/exception.h"
#include "exports/gap_export.h"
#include "exports/whole_save_file.h"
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
                            5000000002, 5.679, QString(), kFrom, kMidnight},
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

// Início and Fim are the two sales' own date-times, whatever the Data text
// became: cut at 60 characters, written under other regional settings, or
// naming a night whose clocks skipped an hour (kept as the clock read it).
TEST_F(GapExport, TheSalesTimesComeFromTheSalesNotFromTheDataText) {
    // Held as the clock read it: no zone rule applies to the reading.
    const QDateTime skipped(QDate(2018, 11, 4), QTime(0, 30), Qt::UTC);
    const QDateTime after(QDate(2018, 11, 4), QTime(1, 10), Qt::UTC);
    const QString cut = DataText(kFrom, kMidnight, kBrazil).left(26);
    AppendGaps(table, {{1, cut, 1.0, 2.0, 1, 2, 1.0, QString(), kFrom, kMidnight},
                       {2, DataText(kFrom, kMidnight, kUnitedStates), 1.0, 2.0, 3, 4, 1.0, QString(), kFrom,
                        kMidnight},
                       {3, DataText(skipped, after, kBrazil), 1.0, 2.0, 5, 6, 1.0, QString(), skipped, after},
                       {4, QStringLiteral("30/12/1899 - 30/12/1899"), 1.0, 2.0, 7, 8, 1.0}});
    const QList<QByteArray> lines = GapTableAsCsv(table, kBrazil).split('\n');
    ASSERT_EQ(lines.size(), 6);
    const auto times = [&lines](int row) { return lines[row + 1].split(';').mid(9, 2); };
    EXPECT_EQ(times(0), (QList<QByteArray>{"2018-09-14T17:10:41", "2018-09-15T00:00:00"}));
    EXPECT_EQ(times(1), (QList<QByteArray>{"2018-09-14T17:10:41", "2018-09-15T00:00:00"}));
    EXPECT_EQ(times(2), (QList<QByteArray>{"2018-11-04T00:30:00", "2018-11-04T01:10:00"}));
    // A sale without a date gives no time at all.
    EXPECT_EQ(times(3), (QList<QByteArray>{"", ""}));
}

TEST_F(GapExport, AnEmptyTableGivesTheTitleLineAlone) {
    EXPECT_EQ(GapTableAsCsv(table, kBrazil),
              QByteArray("\xEF\xBB\xBF"
                         "Bico;Data;EncerranteInicial;EncerranteFinal;Qtde;Val. Un;Total;idVendaAnterior;"
                         "idVendaPosterior;Início;Fim;Situação\r\n"));
    EXPECT_EQ(
        GapRowsAsTabText(table, {}, kBrazil),
        QStringLiteral("Bico\tData\tEncerranteInicial\tEncerranteFinal\tQtde\tVal. Un\tTotal\tSituação\n"));
}

TEST_F(GapExport, TabTextKeepsEveryValueInItsOwnCellInTheOrderGiven) {
    AppendGaps(table, {{3, QStringLiteral("a\tb\nc\rd"), 1.0, 2.0, 1, 2, 1.0},
                       {4, QStringLiteral("x"), 1.0, 2.0, 3, 4, std::nullopt, QStringLiteral("motivo")}});
    const QString nbsp(QChar(0x00A0));
    EXPECT_EQ(
        GapRowsAsTabText(table, {1, 0}, kBrazil),
        QStringLiteral("Bico\tData\tEncerranteInicial\tEncerranteFinal\tQtde\tVal. Un\tTotal\tSituação\n") +
            "4\tx\t1,00\t2,00\t1,00\t\t\tDescontinuidade\n" + "3\ta b c d\t1,00\t2,00\t1,00\t1,000\tR$" +
            nbsp + "1,00\tAbastecimento perdido\n");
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

#ifndef _WIN32  // the file-size limit (RLIMIT_FSIZE) is a POSIX mechanism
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
#endif

}  // namespace
