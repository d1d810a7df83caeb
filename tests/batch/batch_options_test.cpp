/*
 * Checks how the batch program's command line becomes options, a refusal, or a request for help or
 * the version, without a server or a file. Each line is split into arguments and read by
 * ReadCommandLine together with a fixed day, so no result depends on the clock. The accepted
 * period is then followed into the name of its folder, and the refusals are matched by the part of
 * the message that names the option.
 */
#include <gtest/gtest.h>

#include "batch/batch_options.h"

namespace {

// A day in mid-month, so that a previous month counted from today's day, and not from the 1st,
// would show: 2024-12-15 instead of 2024-12-01.
const QDate kToday(2025, 1, 15);

// Splits at spaces only, with no quoting, so a value in these cases cannot hold a space. The
// program's own name is not part of the list.
QStringList Split(const char *line) {
    return QString::fromUtf8(line).split(u' ', Qt::SkipEmptyParts);
}

TEST(BatchCommandLine, ReadsThePeriodTheNozzleAndTheParallelRuns) {
    // The first line gives neither --bico nor --paralelo and so fixes their defaults, 0 and 4. The
    // second uses the = form in another order, with a period of a single day. 1 and 32 are the two
    // ends of what --paralelo takes.
    struct Case {
        const char *line;
        QDate start, end;
        int nozzle, parallel;
    } const cases[] = {
        {"--postos p.ini --de 2018-09-01 --ate 2018-09-30 --saida out", {2018, 9, 1}, {2018, 9, 30}, 0, 4},
        {"--saida=out --ate=2018-09-01 --de=2018-09-01 --postos=p.ini --bico 7 --paralelo 1",
         {2018, 9, 1},
         {2018, 9, 1},
         7,
         1},
        // The scheduled case: the month before today's, across the year's turn.
        {"--postos p.ini --mes-anterior --saida out --paralelo 32", {2024, 12, 1}, {2024, 12, 31}, 0, 32},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const CommandLine read = ReadCommandLine(Split(c.line), kToday);
        // Stops the test here, since the lines below read through options, which is empty after a
        // refusal; the message shows why the line was refused.
        ASSERT_TRUE(read.options) << read.error.toStdString();
        EXPECT_EQ(read.options->stationsFile, QStringLiteral("p.ini"));
        EXPECT_EQ(read.options->outputFolder, QStringLiteral("out"));
        EXPECT_EQ(read.options->start, c.start);
        EXPECT_EQ(read.options->end, c.end);
        EXPECT_EQ(read.options->nozzle, c.nozzle);
        EXPECT_EQ(read.options->parallel, c.parallel);
    }
}

// A scheduled run names its folder for the month it audits, not the day it runs.
TEST(BatchCommandLine, TheFolderPerPeriodIsNamedForTheAuditedPeriod) {
    // One whole calendar month is named by year and month, and any other period by both its dates.
    // The 28th of February ends the month in 2023 but not in 2024, so the same days give "2023-02"
    // in one year and "2024-02-01_a_2024-02-28" in the other. Two whole months together still get
    // both dates.
    struct Case {
        const char *line;
        bool folderPerPeriod;
        const char *folder;
    } const cases[] = {
        {"--postos p --saida out --mes-anterior --pasta-do-periodo", true, "2024-12"},
        {"--postos p --saida out --de 2024-02-01 --ate 2024-02-29 --pasta-do-periodo", true, "2024-02"},
        {"--postos p --saida out --de 2023-02-01 --ate 2023-02-28", false, "2023-02"},
        {"--postos p --saida out --de 2024-02-01 --ate 2024-02-28", false, "2024-02-01_a_2024-02-28"},
        {"--postos p --saida out --de 2024-02-02 --ate 2024-02-29", false, "2024-02-02_a_2024-02-29"},
        {"--postos p --saida out --de 2024-01-01 --ate 2024-02-29", false, "2024-01-01_a_2024-02-29"},
        {"--postos p --saida out --de 2024-09-07 --ate 2024-09-07", false, "2024-09-07_a_2024-09-07"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const CommandLine read = ReadCommandLine(Split(c.line), kToday);
        ASSERT_TRUE(read.options) << read.error.toStdString();
        // The option only sets the flag. The name is worked out from the period alone, so it is
        // checked for the lines without the option too.
        EXPECT_EQ(read.options->folderPerPeriod, c.folderPerPeriod);
        EXPECT_EQ(PeriodFolderName(read.options->Period()), QString::fromLatin1(c.folder));
    }
}

TEST(BatchCommandLine, PreviousMonthEndsOnItsLastDay) {
    // February has no 31st, so the month before 2024-03-31 must come from the calendar and not
    // from the day number: it ends on the 29th in a leap year, and on the 28th in 2023.
    EXPECT_EQ(PreviousMonth(QDate(2024, 3, 31)), std::make_pair(QDate(2024, 2, 1), QDate(2024, 2, 29)));
    EXPECT_EQ(PreviousMonth(QDate(2023, 3, 1)), std::make_pair(QDate(2023, 2, 1), QDate(2023, 2, 28)));
}

TEST(BatchCommandLine, RefusesWhatCannotBeRunWithTheOptionNamed) {
    // Each line has one thing wrong, so the message can only be about that. 0 and 33 lie just
    // outside the range, 2018-02-30 has the right form but is not in the calendar, and 1x starts
    // as a number. A repeated option is refused even when its second value differs, and so is a
    // repeated one that takes no value.
    struct Case {
        const char *line;
        const char *error;
    } const cases[] = {
        {"--de 2018-09-01 --ate 2018-09-30 --saida out", "Falta a opção --postos."},
        {"--postos p --de 2018-09-01 --ate 2018-09-30", "Falta a opção --saida."},
        {"--postos p --saida out", "Falta o período"},
        {"--postos p --saida out --de 2018-09-01", "Falta o período"},
        {"--postos p --saida out --mes-anterior --de 2018-09-01", "não os dois"},
        {"--postos p --saida out --de 2018-02-30 --ate 2018-09-30", "--de \"2018-02-30\" não é uma data"},
        {"--postos p --saida out --de 1/9/2018 --ate 2018-09-30", "--de \"1/9/2018\" não é uma data"},
        {"--postos p --saida out --de 2018-09-02 --ate 2018-09-01", "--de é depois de --ate."},
        {"--postos p --saida out --mes-anterior --bico -1", "--bico \"-1\" não é um número de bico."},
        {"--postos p --saida out --mes-anterior --bico 1x", "--bico \"1x\""},
        {"--postos p --saida out --mes-anterior --paralelo 0", "--paralelo \"0\" não é um número de 1 a 32."},
        {"--postos p --saida out --mes-anterior --paralelo 33", "--paralelo \"33\""},
        {"--postos p --saida out --mes-anterior --postos q", "--postos dado duas vezes."},
        {"--postos p --saida out --mes-anterior --senha x", "Opção desconhecida: \"--senha\"."},
        {"--postos p --saida out --mes-anterior extra", "Opção desconhecida: \"extra\"."},
        {"--postos p --mes-anterior --saida", "Falta o valor de --saida."},
        {"--postos p --saida o --mes-anterior --pasta-do-periodo --pasta-do-periodo",
         "--pasta-do-periodo dado duas vezes."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        const CommandLine read = ReadCommandLine(Split(c.line), kToday);
        EXPECT_FALSE(read.options);
        EXPECT_FALSE(read.help);
        // `error` is a fragment, since some messages say more than the case quotes; the closing
        // pointer to --help is checked apart, for all of them.
        EXPECT_TRUE(read.error.contains(QString::fromUtf8(c.error))) << read.error.toStdString();
        EXPECT_TRUE(read.error.endsWith(QStringLiteral("Veja quebra-encerrante-lote --help.")));
    }
}

TEST(BatchCommandLine, HelpWinsOverEverythingAndTellsTheInterface) {
    // "x" is no nozzle number, so that option alone would be refused. Both requests must win
    // although they come after it.
    EXPECT_TRUE(ReadCommandLine(Split("--bico x --help"), kToday).help);
    const CommandLine version = ReadCommandLine(Split("--bico x --version"), kToday);
    EXPECT_TRUE(version.version);
    // A version request carries neither options nor an error, so a caller that finds no options
    // has to look at `version` before taking it for a refusal.
    EXPECT_FALSE(version.options);
    EXPECT_TRUE(version.error.isEmpty());
    const QString help = BatchHelpText();
    // Only these pieces are fixed, and the text around them may change. EXPECT goes on after a
    // miss, so one run lists each piece that is gone.
    for (const char *part : {"--postos ARQUIVO (--de AAAA-MM-DD --ate AAAA-MM-DD | --mes-anterior)",
                             "senha_env", "senha_arquivo", "--paralelo N", "resumo.csv", "Código de saída: 0",
                             "--version", "--pasta-do-periodo"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(part))) << part;
}

}  // namespace
