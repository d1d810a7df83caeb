#include <gtest/gtest.h>
#include <sys/resource.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>

#include "app/gap_export.h"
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

// Large sale ids, a row without a price, and a Data text that holds both
// separators and a quote: it must stay one field under either locale.
TEST_F(GapExport, CsvHoldsEveryRowWithPlainNumbersAndTheLocalesSeparator) {
    AppendGaps(table, {{1, QStringLiteral("14/09/2018 17:10:41 - 15/09/2018 08:00:00"), 1234567.891,
                        1234568.391, 5000000001, 5000000002, 5.679},
                       {12, QStringLiteral("a;b, \"c\""), 1000.0, 1012.34, 7, 8, std::nullopt}});
    struct Case {
        const QLocale &locale;
        QChar separator;
        const char *csv;
    };
    const Case cases[] = {
        {kBrazil, u';',
         "\xEF\xBB\xBF"
         "Bico;Data;EncerranteInicial;EncerranteFinal;Qtde;Val. Un;Total;idVendaAnterior;idVendaPosterior\r\n"
         "1;14/09/2018 17:10:41 - 15/09/2018 08:00:00;1234567,89;1234568,39;0,50;5,679;2,84;5000000001;"
         "5000000002\r\n"
         "12;\"a;b, \"\"c\"\"\";1000,00;1012,34;12,34;;;7;8\r\n"},
        {kUnitedStates, u',',
         "\xEF\xBB\xBF"
         "Bico,Data,EncerranteInicial,EncerranteFinal,Qtde,Val. Un,Total,idVendaAnterior,idVendaPosterior\r\n"
         "1,14/09/2018 17:10:41 - 15/09/2018 08:00:00,1234567.89,1234568.39,0.50,5.679,2.84,5000000001,"
         "5000000002\r\n"
         "12,\"a;b, \"\"c\"\"\",1000.00,1012.34,12.34,,,7,8\r\n"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(CsvSeparator(c.locale), c.separator) << c.locale.name().toStdString();
        EXPECT_EQ(GapTableAsCsv(table, c.locale), QByteArray(c.csv)) << c.locale.name().toStdString();
    }
}

TEST_F(GapExport, AnEmptyTableGivesTheTitleLineAlone) {
    EXPECT_EQ(GapTableAsCsv(table, kBrazil),
              QByteArray("\xEF\xBB\xBF"
                         "Bico;Data;EncerranteInicial;EncerranteFinal;Qtde;Val. Un;Total;idVendaAnterior;"
                         "idVendaPosterior\r\n"));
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
