// The batch program run as a scheduler runs it, over stations on two private
// servers: what it writes per station is what the window's exits write for
// the same database and period, a station that cannot be reached or whose
// password file is open to others is reported while the others are done, and
// nothing but the analysis's statements reaches a server.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <functional>

#include "app/date_time_picker.h"
#include "app/form1.h"
#include "app/gap_list_exits.h"
#include "audit/gap_table.h"
#include "audit/nozzle_products.h"
#include "calc_sheet.h"
#include "free_port.h"
#include "modal_answerer.h"
#include "silent_listener.h"
#include "test_database.h"

// Failures show the texts, not their UTF-16 units.
void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString kFrom = QStringLiteral("2018-09-01");
const QString kTo = QStringLiteral("2018-09-30");

// An exit code of -1 stands for a run that timed out or crashed, so it can't be mistaken for one
// of the program's codes 0, 1 and 2.
struct BatchRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program run as a scheduler runs it (no terminal), in exactly that
// environment; `beforeStart` runs in the child before the program starts.
BatchRun RunBatchIn(const QStringList &arguments, const QProcessEnvironment &variables,
                    const std::function<void()> &beforeStart = {}) {
    QProcess process;
    process.setProcessEnvironment(variables);
    if (beforeStart) process.setChildProcessModifier(beforeStart);
    process.start(QStringLiteral(QE_BATCH_PROGRAM), arguments);
    BatchRun run;
    if (!process.waitForFinished(300000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = QString::fromUtf8(process.readAllStandardOutput());
    run.err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// With `environment` added to the test's own.
BatchRun RunBatch(const QStringList &arguments, const QStringList &environment = {}) {
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const QString &variable : environment)
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    return RunBatchIn(arguments, variables);
}

// Exactly these variables, and no other.
// Exactly these variables, as cron gives them; only the sanitizers'
// options (in a sanitizer build's run) go along, so that their reports still
// reach the test's log and their suppressions still hold.
QProcessEnvironment Only(const QStringList &environment) {
    QProcessEnvironment variables;
    for (const QString &variable : environment)
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    const QProcessEnvironment ours = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS", "TSAN_OPTIONS"})
        if (ours.contains(QLatin1String(name)))
            variables.insert(QLatin1String(name), ours.value(QLatin1String(name)));
    return variables;
}

QStringList PeriodArguments(const QString &list, const QString &output) {
    return {QStringLiteral("--postos"), list, QStringLiteral("--de"),    kFrom,
            QStringLiteral("--ate"),    kTo,  QStringLiteral("--saida"), output};
}

// One station's section; `password` is its senha_env or senha_arquivo line.
QString Station(const QString &name, const TestServer &server, const std::string &database,
                const QString &password) {
    // Each arg call fills the lowest markers still open: name and host take %1 and %2, the port
    // %3, and the last call %4 to %6.
    return QStringLiteral("[%1]\nhost = %2\nporta = %3\nbanco = %4\nusuario = %5\n%6\n\n")
        .arg(name, QString::fromStdString(server.host))
        .arg(server.port)
        .arg(QString::fromStdString(database), QString::fromStdString(server.user), password);
}

// The permissions are set explicitly, so the umask doesn't decide them; the program refuses a
// password file that others can read. A failed ASSERT leaves only this helper, and the calling
// test goes on.
void WriteFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_TRUE(file.setPermissions(permissions));
}

// A missing file reads the same as an empty one, so a comparison of two results needs a check that
// one of them has content.
QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The report's text as pdftotext reads it, without the time it was made.
QString PdfText(const QString &path) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000)) return {};
    // simplified() turns each run of blanks and line ends into one space, so texts are compared by
    // their words and not by column widths.
    QString text = QString::fromUtf8(pdftotext.readAllStandardOutput()).simplified();
    static const QRegularExpression madeAt(QStringLiteral("Gerado em: [0-9/]+ [0-9:]+"));
    return text.replace(madeAt, QStringLiteral("Gerado em: -"));
}

// What the window shows and exports for a database and the test period,
// and what its analysis sent to the server.
struct WindowExports {
    QByteArray csv;
    QString pdfText;
    std::vector<std::string> statements;
    // The same, session by session: the analysis's and the read-ahead's.
    std::vector<std::vector<std::string>> sessions;
    std::vector<std::int32_t> nozzles;  // of the gaps, ascending
};

WindowExports ExportFromWindow(const TestServer &server, TestDatabase &logOf, const std::string &database) {
    WindowExports exports;
    TForm1 form{[] { return QDate(2018, 9, 20); }};  // the pickers start on September 2018
    form.edtLocalHostName->setText(QString::fromStdString(server.host));
    form.edtLocalDataBase->setText(QString::fromStdString(database));
    form.edtLocalPort->setText(QString::number(server.port));
    form.edtLocalUser->setText(QString::fromStdString(server.user));
    form.EdtLocalPassword->setText(QString::fromStdString(server.password));
    form.show();
    form.activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
    logOf.SetGeneralLog(true);
    {
        ModalAnswerer answerer({QMessageBox::Ok});
        QTest::mouseClick(form.btn1, Qt::LeftButton);
        EXPECT_TRUE(answerer.Seen().empty());
    }
    exports.statements = logOf.LoggedStatements();
    exports.sessions = logOf.LoggedStatementsBySession();
    logOf.SetGeneralLog(false);
    for (int row = 0; row < form.FDMemTable1->RecordCount(); ++row)
        exports.nozzles.push_back(form.FDMemTable1->Row(row).Bico);
    std::sort(exports.nozzles.begin(), exports.nozzles.end());
    exports.nozzles.erase(std::unique(exports.nozzles.begin(), exports.nozzles.end()), exports.nozzles.end());

    QTemporaryDir folder;
    QString answer;
    form.Exits->AskSavePath = [&](const QString &, const QString &, const QString &) { return answer; };
    answer = folder.filePath(QStringLiteral("w.csv"));
    form.Exits->ExportGapsCsv();
    answer = folder.filePath(QStringLiteral("w.pdf"));
    form.Exits->ExportGapsPdf();
    exports.csv = ReadAll(folder.filePath(QStringLiteral("w.csv")));
    exports.pdfText = PdfText(folder.filePath(QStringLiteral("w.pdf")));
    return exports;
}

bool IsAnalysisStatement(const std::string &statement) {
    return statement == "SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED" ||
           statement == "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ" ||
           statement == "START TRANSACTION WITH CONSISTENT SNAPSHOT" || statement == "COMMIT" ||
           statement.rfind("SELECT", 0) == 0 || statement.rfind("(SELECT", 0) == 0;
}

// Takes a copy, so the caller's log keeps the order in which the statements ran.
std::vector<std::string> Sorted(std::vector<std::string> statements) {
    std::sort(statements.begin(), statements.end());
    return statements;
}

QStringList SummaryLines(const QString &folder) {
    // Reads the summary as its lines, titles first. The file must begin with the three-byte UTF-8
    // mark, which is cut off before decoding.
    QByteArray bytes = ReadAll(QDir(folder).filePath(QStringLiteral("resumo.csv")));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    // The last line ends in CRLF too, so the split leaves an empty text after it: "a\r\nb\r\n"
    // gives "a", "b" and "", and 2 lines remain.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

const QString kSummaryTitles =
    QStringLiteral("Posto;Servidor;Período;Abastecimentos perdidos;Litros;Total;Descontinuidades;Situação");

QString HostPort(const TestServer &server) {
    return QStringLiteral("%1:%2").arg(QString::fromStdString(server.host)).arg(server.port);
}

TEST(BatchOnTwoServers, WritesWhatTheWindowExportsReportsTheUnreachableStationAndSendsOnlyTheAnalysis) {
    const TestServer &first = TestServer::Get();
    const TestServer &second = TestServer::Second();
    TestDatabase kinds(first);
    kinds.ExecFile("gap_kinds.sql");
    TestDatabase window(first);
    window.ExecFile("window_station.sql");
    TestDatabase other(second);
    other.ExecFile("window_station.sql");
    const int closedPort = ClosedLoopbackPort();

    QTemporaryDir work;
    const QString passwordFile = work.filePath(QStringLiteral("senha-b"));
    WriteFile(passwordFile, QByteArray::fromStdString(first.password) + "\n",
              QFile::ReadOwner | QFile::WriteOwner);
    const QString list = work.filePath(QStringLiteral("postos.ini"));
    WriteFile(
        list,
        (QStringLiteral("# the network's stations\n") +
         Station(QStringLiteral("posto-a"), first, kinds.Name(),
                 QStringLiteral("senha_env = QE_TEST_DB_PASSWORD")) +
         Station(QStringLiteral("posto b"), first, window.Name(), QStringLiteral("senha_arquivo = senha-b")) +
         Station(QStringLiteral("posto-c"), second, other.Name(),
                 QStringLiteral("senha_env = QE_TEST_DB2_PASSWORD")) +
         QStringLiteral("[fechado]\nhost = 127.0.0.1\nporta = %1\nbanco = x\nusuario = u\n"
                        "senha_env = QE_TEST_DB_PASSWORD\n")
             .arg(closedPort))
            .toUtf8(),
        QFile::ReadOwner | QFile::WriteOwner);
    const QString output = work.filePath(QStringLiteral("saida"));

    kinds.SetGeneralLog(true);
    other.SetGeneralLog(true);
    const BatchRun run =
        RunBatch(PeriodArguments(list, output) << QStringLiteral("--paralelo") << QStringLiteral("3"));
    const std::vector<std::string> firstLog = kinds.LoggedStatements();
    const std::vector<std::string> secondLog = other.LoggedStatements();
    const std::vector<std::vector<std::string>> secondSessions = other.LoggedStatementsBySession();
    kinds.SetGeneralLog(false);
    other.SetGeneralLog(false);

    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty()) << "not a terminal, yet: " << run.out.toStdString();
    EXPECT_TRUE(run.err.startsWith(QStringLiteral("Posto \"fechado\": SQL Error: ")))
        << run.err.toStdString();
    EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();

    // Each station's files are the window's, for the same database.
    struct Case {
        QString name;
        const TestServer *server;
        TestDatabase *database;
    };
    std::vector<std::string> windowFirst;
    for (const Case &c :
         {Case{QStringLiteral("posto-a"), &first, &kinds}, Case{QStringLiteral("posto b"), &first, &window},
          Case{QStringLiteral("posto-c"), &second, &other}}) {
        SCOPED_TRACE(c.name.toStdString());
        const WindowExports expected = ExportFromWindow(*c.server, *c.database, c.database->Name());
        ASSERT_FALSE(expected.csv.isEmpty());
        EXPECT_EQ(ReadAll(QDir(output).filePath(c.name + QStringLiteral(".csv"))), expected.csv);
        QString pdf = PdfText(QDir(output).filePath(c.name + QStringLiteral(".pdf")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("Período: 01/09/2018 a 30/09/2018"))) << pdf.toStdString();
        // The window's report, but for the station's name on each page; both sum by product.
        const QString server =
            QStringLiteral("Banco de dados: %1 em %2:%3 ")
                .arg(QString::fromStdString(c.database->Name()), QString::fromStdString(c.server->host))
                .arg(c.server->port);
        EXPECT_TRUE(pdf.contains(server)) << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(QStringLiteral("Posto: ") + c.name + QStringLiteral(" ") + server))
            << pdf.toStdString();
        EXPECT_TRUE(pdf.contains(QStringLiteral("Somas por produto"))) << pdf.toStdString();
        pdf.remove(QStringLiteral("Posto: ") + c.name + u' ');
        EXPECT_EQ(pdf, expected.pdfText);
        // The analysis, then the one read of the gaps' nozzles' products, as the window reads them.
        const std::vector<std::string> &statements = expected.statements;
        ASSERT_FALSE(statements.empty());
        EXPECT_EQ(statements.back(),
                  NozzleProductsLines(expected.nozzles).join(QStringLiteral("\r\n")).toStdString());
        if (c.server == &first)
            windowFirst.insert(windowFirst.end(), statements.begin(), statements.end());
        else
            // Each session's statements in the same order (how the two
            // sessions interleave depends on the timing).
            EXPECT_EQ(secondSessions, expected.sessions);
    }
    // Two stations at once on the first server: the same statements, interleaved.
    EXPECT_EQ(Sorted(firstLog), Sorted(windowFirst));
    EXPECT_FALSE(firstLog.empty());
    for (const auto *log : {&firstLog, &secondLog})
        for (const std::string &statement : *log) {
            EXPECT_TRUE(IsAnalysisStatement(statement)) << statement;
            for (const char *never : {"INSERT", "UPDATE", "getId", "ROLLBACK", "autocommit", "FOR UPDATE"})
                EXPECT_EQ(statement.find(never), std::string::npos) << statement;
            // The only transaction is the read-only one an analysis reads in.
            if (statement.find("START TRANSACTION") != std::string::npos) {
                EXPECT_EQ(statement, "START TRANSACTION WITH CONSISTENT SNAPSHOT");
            }
        }

    EXPECT_FALSE(QFile::exists(QDir(output).filePath(QStringLiteral("fechado.csv"))));
    EXPECT_FALSE(QFile::exists(QDir(output).filePath(QStringLiteral("fechado.pdf"))));
    const QStringList summary = SummaryLines(output);
    ASSERT_EQ(summary.size(), 5) << summary.join(u'\n').toStdString();
    EXPECT_EQ(summary[0], kSummaryTitles);
    const QString period = QStringLiteral("2018-09-01 a 2018-09-30");
    EXPECT_EQ(summary[1], QStringLiteral("posto-a;%1;%2;4;\"2530,56\";\"15183,36\";6;Abastecimentos perdidos")
                              .arg(HostPort(first), period));
    EXPECT_EQ(summary[2], QStringLiteral("posto b;%1;%2;1;\"12,34\";\"70,08\";0;Abastecimentos perdidos")
                              .arg(HostPort(first), period));
    EXPECT_EQ(summary[3], QStringLiteral("posto-c;%1;%2;1;\"12,34\";\"70,08\";0;Abastecimentos perdidos")
                              .arg(HostPort(second), period));
    const QString closed = QStringLiteral("127.0.0.1:%1").arg(closedPort);
    EXPECT_TRUE(
        summary[4].startsWith(QStringLiteral("fechado;%1;%2;;;;;Erro: SQL Error: ").arg(closed, period)))
        << summary[4].toStdString();
    // The window's sentence, naming host:port, in the summary and on stderr.
    const QString sentence =
        QStringLiteral(
            "Nenhum servidor MySQL ou MariaDB respondeu em %1: confira Host Name e Port e se o "
            "servidor está ligado.")
            .arg(closed);
    EXPECT_TRUE(summary[4].contains(sentence)) << summary[4].toStdString();
    EXPECT_TRUE(run.err.contains(sentence)) << run.err.toStdString();
}

TEST(BatchOnTwoServers, RefusesAPasswordFileOthersCanReadAndDoesTheOtherStations) {
    const TestServer &first = TestServer::Get();
    TestDatabase station(first);
    station.ExecFile("window_station.sql");
    QTemporaryDir work;
    const QString open = work.filePath(QStringLiteral("senha-aberta"));
    WriteFile(open, QByteArray::fromStdString(first.password),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    const QString list = work.filePath(QStringLiteral("postos.ini"));
    WriteFile(
        list,
        (Station(QStringLiteral("aberto"), first, station.Name(), QStringLiteral("senha_arquivo = ") + open) +
         Station(QStringLiteral("bom"), first, station.Name(),
                 QStringLiteral("senha_env = QE_TEST_DB_PASSWORD")))
            .toUtf8(),
        QFile::ReadOwner | QFile::WriteOwner);
    const QString output = work.filePath(QStringLiteral("saida"));

    const BatchRun run = RunBatch(PeriodArguments(list, output));

    EXPECT_EQ(run.exitCode, 2);
    const QString refusal =
        QStringLiteral(
            "o arquivo de senha \"%1\" pode ser lido por outros usuários (permissões 644); "
            "deixe-o só para o dono: chmod 600 \"%1\".")
            .arg(open);
    EXPECT_EQ(run.err, QStringLiteral("Posto \"aberto\": ") + refusal + u'\n');
    EXPECT_FALSE(QFile::exists(QDir(output).filePath(QStringLiteral("aberto.csv"))));
    EXPECT_TRUE(QFile::exists(QDir(output).filePath(QStringLiteral("bom.csv"))));
    EXPECT_TRUE(QFile::exists(QDir(output).filePath(QStringLiteral("bom.pdf"))));
    const QStringList summary = SummaryLines(output);
    ASSERT_EQ(summary.size(), 3);
    QString quoted = refusal;
    quoted.replace(u'"', QStringLiteral("\"\""));
    EXPECT_EQ(
        summary[1],
        QStringLiteral("aberto;%1;2018-09-01 a 2018-09-30;;;;;\"Erro: %2\"").arg(HostPort(first), quoted));
}

// What a scheduler acts on: 0 nothing lost, 1 something lost.
TEST(BatchOnTwoServers, ExitCodeTellsWhetherAnyFuelingWasLost) {
    const TestServer &first = TestServer::Get();
    struct Case {
        const char *fixture;
        int exitCode;
        QString row;
    } const cases[] = {
        {nullptr, 0,
         QStringLiteral("p;%1;2018-09-01 a 2018-09-30;0;\"0,00\";\"0,00\";0;Sem abastecimentos perdidos")
             .arg(HostPort(first))},
        {"window_station.sql", 1,
         QStringLiteral("p;%1;2018-09-01 a 2018-09-30;1;\"12,34\";\"70,08\";0;Abastecimentos perdidos")
             .arg(HostPort(first))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fixture ? c.fixture : "no sales");
        TestDatabase station(first);
        if (c.fixture) station.ExecFile(c.fixture);
        QTemporaryDir work;
        const QString list = work.filePath(QStringLiteral("postos.ini"));
        WriteFile(list,
                  Station(QStringLiteral("p"), first, station.Name(),
                          QStringLiteral("senha_env = QE_TEST_DB_PASSWORD"))
                      .toUtf8(),
                  QFile::ReadOwner | QFile::WriteOwner);
        const BatchRun run = RunBatch(PeriodArguments(list, work.path()));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        const QStringList summary = SummaryLines(work.path());
        ASSERT_EQ(summary.size(), 2);
        EXPECT_EQ(summary[1], c.row);
    }
}

// The program needs no more than reading: a login that may only SELECT on the
// station's database is enough.
TEST(BatchOnTwoServers, ALoginThatMayOnlyReadIsEnough) {
    const TestServer &first = TestServer::Get();
    TestDatabase station(first);
    station.ExecFile("window_station.sql");
    const std::string user = "qe_leitura_" + station.Name();
    station.Exec("CREATE USER '" + user + "'@'127.0.0.1' IDENTIFIED BY 'so-leitura'; GRANT SELECT ON " +
                 station.Name() + ".* TO '" + user + "'@'127.0.0.1'");
    TestServer reader = first;
    reader.user = user;
    QTemporaryDir work;
    const QString list = work.filePath(QStringLiteral("postos.ini"));
    WriteFile(
        list,
        Station(QStringLiteral("p"), reader, station.Name(), QStringLiteral("senha_env = QE_SENHA_LEITURA"))
            .toUtf8(),
        QFile::ReadOwner | QFile::WriteOwner);
    const BatchRun run =
        RunBatch(PeriodArguments(list, work.path()), {QStringLiteral("QE_SENHA_LEITURA=so-leitura")});
    station.Exec("DROP USER '" + user + "'@'127.0.0.1'");
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    const QStringList summary = SummaryLines(work.path());
    ASSERT_EQ(summary.size(), 2);
    EXPECT_EQ(summary[1],
              QStringLiteral("p;%1;2018-09-01 a 2018-09-30;1;\"12,34\";\"70,08\";0;Abastecimentos perdidos")
                  .arg(HostPort(first)));
}

// On a terminal each station has its line as it ends, with its total in
// reais under any locale, and the summary's path closes the run (script(1)
// gives the program a terminal).
TEST(BatchOnTwoServers, ATerminalSeesOneLinePerStation) {
    const TestServer &first = TestServer::Get();
    TestDatabase station(first);
    station.ExecFile("window_station.sql");
    QTemporaryDir work;
    WriteFile(work.filePath(QStringLiteral("senha")), QByteArray::fromStdString(first.password),
              QFile::ReadOwner | QFile::WriteOwner);
    const QString list = work.filePath(QStringLiteral("postos.ini"));
    WriteFile(
        list,
        (Station(QStringLiteral("um"), first, station.Name(), QStringLiteral("senha_arquivo = senha")) +
         Station(QStringLiteral("dois"), first, station.Name(), QStringLiteral("senha_arquivo = senha")))
            .toUtf8(),
        QFile::ReadOwner | QFile::WriteOwner);
    QStringList command{QStringLiteral(QE_BATCH_PROGRAM)};
    command << PeriodArguments(list, work.path());
    // A plain shell runs the command: one that remarks on the locale would add lines.
    QProcessEnvironment own = QProcessEnvironment::systemEnvironment();
    own.insert(QStringLiteral("SHELL"), QStringLiteral("/bin/sh"));
    struct Case {
        const char *name;
        QProcessEnvironment environment;
    };
    const Case cases[] = {
        {"the test's Brazilian locale", own},
        {"cron's environment", Only({QStringLiteral("PATH=/usr/bin:/bin"), QStringLiteral("SHELL=/bin/sh")})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QProcess script;
        script.setProcessEnvironment(c.environment);
        script.start(QStringLiteral("script"),
                     {QStringLiteral("-qec"), command.join(u' '), QStringLiteral("/dev/null")});
        ASSERT_TRUE(script.waitForFinished(120000));
        EXPECT_EQ(script.exitCode(), 1);
        const QStringList lines = QString::fromUtf8(script.readAllStandardOutput())
                                      .split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
        ASSERT_EQ(lines.size(), 3) << lines.join(u'|').toStdString();
        static const QRegularExpression stationLine(
            QStringLiteral("^(um|dois): 1 abastecimentos perdidos, 12,34 L, total R\\$\u00A070,08, 0 "
                           "descontinuidades \\([0-9]+,[0-9] s\\)$"));
        EXPECT_TRUE(stationLine.match(lines[0]).hasMatch()) << lines[0].toStdString();
        EXPECT_TRUE(stationLine.match(lines[1]).hasMatch()) << lines[1].toStdString();
        EXPECT_NE(lines[0].left(3), lines[1].left(3));
        EXPECT_EQ(lines[2],
                  QStringLiteral("Resumo: ") + QDir(work.path()).filePath(QStringLiteral("resumo.csv")));
    }
}

// A station's name is outside text: one that would leave the folder is refused
// with the whole list, before anything connects or is written.
TEST(BatchOnTwoServers, AStationNameThatIsAPathIsRefusedAndNothingIsWritten) {
    QTemporaryDir work;
    const QString list = work.filePath(QStringLiteral("postos.ini"));
    WriteFile(list, QByteArray("[../fora]\nhost = 127.0.0.1\nbanco = b\nusuario = u\nsenha_env = X\n"),
              QFile::ReadOwner | QFile::WriteOwner);
    // The output lies one level deeper so that a file named "../fora.csv" would land in saida,
    // still inside the temporary folder, where the test can look for it.
    const QString output = work.filePath(QStringLiteral("saida/dentro"));
    const BatchRun run = RunBatch(PeriodArguments(list, output));
    // A refused list gives the same code as a failed station.
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("linha 1: o nome de posto \"../fora\" não serve de nome de arquivo")))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("saida/fora.csv"))));
    // Not even the summary may exist, which shows that the list was refused before any output was
    // written.
    EXPECT_FALSE(QFile::exists(QDir(output).filePath(QStringLiteral("resumo.csv"))));
}

// A scheduler's run: cron gives no locale at all, a server often C or
// C.UTF-8. The files are those a Brazilian machine writes all the same: the
// CSV byte for byte, the report's texts, the summary; and a Brazilian Calc
// reads every amount of the CSV as a number and the sales' times as dates.
TEST(BatchOnTwoServers, FilesAreBrazilianWhateverTheLocaleItRunsUnder) {
    const TestServer &first = TestServer::Get();
    TestDatabase station(first);
    station.ExecFile("gap_kinds.sql");
    QTemporaryDir work;
    // Read from a file: a run under cron has no variable to take it from.
    WriteFile(work.filePath(QStringLiteral("senha")), QByteArray::fromStdString(first.password),
              QFile::ReadOwner | QFile::WriteOwner);
    const QString list = work.filePath(QStringLiteral("postos.ini"));
    WriteFile(list,
              Station(QStringLiteral("posto"), first, station.Name(), QStringLiteral("senha_arquivo = senha"))
                  .toUtf8(),
              QFile::ReadOwner | QFile::WriteOwner);

    QProcessEnvironment noLocale = QProcessEnvironment::systemEnvironment();
    for (const QString &name : noLocale.keys())
        if (name == QStringLiteral("LANG") || name == QStringLiteral("LANGUAGE") || name.startsWith("LC_"))
            noLocale.remove(name);
    struct Case {
        const char *name;
        QProcessEnvironment environment;
    };
    const QString path = QStringLiteral("PATH=/usr/bin:/bin");
    // The Brazilian machine's first: the others are compared with it.
    const Case cases[] = {
        {"LANG=pt_BR.UTF-8", Only({path, QStringLiteral("LANG=pt_BR.UTF-8")})},
        {"cron: env -i PATH=/usr/bin:/bin", Only({path})},
        {"LANG=C", Only({path, QStringLiteral("LANG=C")})},
        {"LANG=C.UTF-8", Only({path, QStringLiteral("LANG=C.UTF-8")})},
        {"LC_ALL=en_US.UTF-8", Only({path, QStringLiteral("LC_ALL=en_US.UTF-8")})},
        {"no locale variable at all", noLocale},
    };
    struct Files {
        QByteArray csv, summary;
        QString pdf;
    };
    std::optional<Files> brazilian;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = work.filePath(QString::fromLatin1(c.name).replace(u'/', u'_'));
        const BatchRun run = RunBatchIn(PeriodArguments(list, output), c.environment);
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(run.err.isEmpty()) << run.err.toStdString();
        const Files files{ReadAll(QDir(output).filePath(QStringLiteral("posto.csv"))),
                          ReadAll(QDir(output).filePath(QStringLiteral("resumo.csv"))),
                          PdfText(QDir(output).filePath(QStringLiteral("posto.pdf")))};
        if (!brazilian) {
            brazilian = files;
            ASSERT_TRUE(
                files.csv.startsWith("\xEF\xBB\xBF"
                                     "Bico;Data;EncerranteInicial;"))
                << files.csv.toStdString();
            EXPECT_TRUE(files.summary.contains(";4;\"2530,56\";\"15183,36\";6;"))
                << files.summary.toStdString();
            for (const char *text : {"Período: 01/09/2018 a 30/09/2018", "R$"})
                EXPECT_TRUE(files.pdf.contains(QString::fromUtf8(text))) << text << files.pdf.toStdString();
            continue;
        }
        EXPECT_EQ(files.csv, brazilian->csv);
        EXPECT_EQ(files.summary, brazilian->summary);
        EXPECT_EQ(files.pdf, brazilian->pdf);
        if (std::string_view(c.name).substr(0, 4) != "cron") continue;

        // The run under cron, opened as a Brazilian opens it.
        const Sheet sheet = OpenInCalc(files.csv, 1046);
        ASSERT_EQ(sheet.size(), 11u);  // the titles and ten gaps
        for (std::size_t row = 1; row < sheet.size(); ++row) {
            SCOPED_TRACE(row);
            ASSERT_EQ(sheet[row].size(), 12u);
            // Bico, the two readings, Qtde, Val. Un, Total and the two ids.
            for (const std::size_t column : {0, 2, 3, 4, 5, 6, 7, 8})
                EXPECT_EQ(sheet[row][column].type, QStringLiteral("float")) << column << sheet[row][column];
            for (const std::size_t column : {9, 10})
                EXPECT_EQ(sheet[row][column].type, QStringLiteral("date")) << column << sheet[row][column];
        }
    }
}

// Runs the program with a file-size limit, as a full disk would stop it.
std::function<void()> FileSizeLimit(rlim_t bytes) {
    return [bytes] {
        rlimit limit{};
        getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    };
}

// A station that fails, whether it could not be read or its files could not
// be written, leaves no file behind that could pass for this run's: not its
// half-written ones, nor those an earlier run wrote. A write that fails says
// why, the report's too.
TEST(BatchOnTwoServers, AStationThatFailsLeavesNoFileOfAnEarlierRunAndSaysWhy) {
    const TestServer &first = TestServer::Get();
    TestDatabase station(first);
    station.ExecFile("window_station.sql");
    QTemporaryDir work;
    struct Case {
        const char *name;
        QString list;
        std::function<void()> beforeStart;
        QString error;  // the start of the station's line on the error output
    };
    const Case cases[] = {
        {"cannot be reached",
         QStringLiteral(
             "[p]\nhost = 127.0.0.1\nporta = %1\nbanco = x\nusuario = u\nsenha_env = QE_TEST_DB_PASSWORD\n")
             .arg(ClosedLoopbackPort()),
         {},
         QStringLiteral("Posto \"p\": SQL Error: ")},
        // Room for the CSV (a few hundred bytes) and the summary, not for the report.
        {"the report does not fit",
         Station(QStringLiteral("p"), first, station.Name(),
                 QStringLiteral("senha_env = QE_TEST_DB_PASSWORD")),
         FileSizeLimit(8192),
         QStringLiteral("Posto \"p\": Não foi possível gravar o arquivo \"%1\": %2.\n")
             .arg(work.filePath(QStringLiteral("the report does not fit/p.pdf")),
                  QString::fromLocal8Bit(std::strerror(EFBIG)))},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = work.filePath(QString::fromLatin1(c.name));
        ASSERT_TRUE(QDir().mkpath(output));
        // What an earlier run of the same period left.
        for (const char *file : {"p.csv", "p.pdf", "resumo.csv"})
            WriteFile(QDir(output).filePath(QString::fromLatin1(file)), "de uma execução anterior",
                      QFile::ReadOwner | QFile::WriteOwner);
        const QString list = work.filePath(QStringLiteral("postos.ini"));
        QFile::remove(list);
        WriteFile(list, c.list.toUtf8(), QFile::ReadOwner | QFile::WriteOwner);

        const BatchRun run = RunBatchIn(PeriodArguments(list, output),
                                        QProcessEnvironment::systemEnvironment(), c.beforeStart);

        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.startsWith(c.error)) << run.err.toStdString();
        EXPECT_EQ(run.err.count(u'\n'), 1) << run.err.toStdString();
        EXPECT_FALSE(run.err.contains(QStringLiteral("Unknown error"))) << run.err.toStdString();
        // Nothing but this run's summary, which tells of the failure.
        EXPECT_EQ(QDir(output).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{QStringLiteral("resumo.csv")});
        const QStringList summary = SummaryLines(output);
        ASSERT_EQ(summary.size(), 2);
        EXPECT_TRUE(summary[1].startsWith(QStringLiteral("p;")) &&
                    summary[1].contains(QStringLiteral(";2018-09-01 a 2018-09-30;;;;;")))
            << summary[1].toStdString();
    }
}

// Text from outside reaches the terminal and the summary with its control
// characters written out: an escape sequence in a station's name (refused
// with the list) or in a host's (in the client library's error) does nothing.
TEST(BatchOnTwoServers, OutsideTextIsShownWithoutControlCharacters) {
    QTemporaryDir work;
    struct Case {
        const char *name;
        QString list;
        QString shown;  // on the error output, and in the summary where there is one
        bool summary;
    };
    const Case cases[] = {
        {"a station's name", QStringLiteral("[posto\x1B]0;t\x07\x1B[2J]\nhost = h\n"),
         QStringLiteral("\"posto\\x1B]0;t\\x07\\x1B[2J\""), false},
        // The client library's error names the host as given.
        {"a host's name",
         QStringLiteral("[p]\nhost = h\x1B[2J\x1B[31m.invalid\nbanco = b\nusuario = u\nsenha_env = "
                        "QE_TEST_DB_PASSWORD\n"),
         QStringLiteral("h\\x1B[2J\\x1B[31m.invalid"), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = work.filePath(QString::fromLatin1(c.name));
        const QString list = work.filePath(QStringLiteral("postos.ini"));
        QFile::remove(list);
        WriteFile(list, c.list.toUtf8(), QFile::ReadOwner | QFile::WriteOwner);
        const BatchRun run = RunBatch(PeriodArguments(list, output));
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_TRUE(run.err.contains(c.shown)) << run.err.toStdString();
        QString told = run.err;
        told.chop(1);  // the line's end
        EXPECT_FALSE(std::any_of(told.begin(), told.end(), [](QChar ch) {
            return ch.category() == QChar::Other_Control;
        })) << run.err.toStdString();
        if (!c.summary) continue;
        const QByteArray summary = ReadAll(QDir(output).filePath(QStringLiteral("resumo.csv")));
        EXPECT_TRUE(QString::fromUtf8(summary).contains(c.shown)) << summary.toStdString();
        EXPECT_FALSE(summary.contains('\x1B'));
    }
}

// Under --pasta-do-periodo the files go into a folder named for the period.
TEST(BatchOnTwoServers, TheFolderPerPeriodHoldsTheRunsFiles) {
    const TestServer &first = TestServer::Get();
    TestDatabase station(first);
    station.ExecFile("window_station.sql");
    QTemporaryDir work;
    const QString list = work.filePath(QStringLiteral("postos.ini"));
    WriteFile(
        list,
        Station(QStringLiteral("p"), first, station.Name(), QStringLiteral("senha_env = QE_TEST_DB_PASSWORD"))
            .toUtf8(),
        QFile::ReadOwner | QFile::WriteOwner);
    const QString output = work.filePath(QStringLiteral("auditoria"));
    const BatchRun run = RunBatch(PeriodArguments(list, output) << QStringLiteral("--pasta-do-periodo"));
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    EXPECT_EQ(QDir(output).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("2018-09")});
    EXPECT_EQ(QDir(output + QStringLiteral("/2018-09")).entryList(QDir::Files),
              (QStringList{QStringLiteral("p.csv"), QStringLiteral("p.pdf"), QStringLiteral("resumo.csv")}));
}

// The report's sums per product follow each gap's nozzle to its tank and
// the tank's product, as the price does: two products, and a nozzle
// without a tank apart.
TEST(BatchOnTwoServers, TheReportSumsTheGapsByTheirNozzlesProducts) {
    const TestServer &first = TestServer::Get();
    TestDatabase station(first);
    station.ExecFile("window_station.sql");  // nozzle 1, product 3: 12,34 L, R$ 70,08
    station.Exec(
        "INSERT INTO produtos (idProduto, descricao, valVenda) VALUES (7, 'ETANOL', 4.000);"
        "INSERT INTO tanques (idTanque, idProduto) VALUES (2, 7);"
        "INSERT INTO bicos (idBico, idTanque) VALUES (3, 2), (4, NULL);"
        "INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal) VALUES"
        " (30, 3, '2018-09-10', '08:00:00', 100.000, 110.000), (31, 3, '2018-09-11', '08:00:00', 112.000, "
        "120.000),"
        " (40, 4, '2018-09-10', '08:00:00', 500.000, 510.000), (41, 4, '2018-09-11', '08:00:00', 511.000, "
        "520.000)");
    QTemporaryDir work;
    const QString list = work.filePath(QStringLiteral("postos.ini"));
    WriteFile(
        list,
        Station(QStringLiteral("p"), first, station.Name(), QStringLiteral("senha_env = QE_TEST_DB_PASSWORD"))
            .toUtf8(),
        QFile::ReadOwner | QFile::WriteOwner);
    const BatchRun run = RunBatch(PeriodArguments(list, work.path()));
    EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
    const QString pdf = PdfText(QDir(work.path()).filePath(QStringLiteral("p.pdf")));
    const qsizetype byProduct = pdf.indexOf(QStringLiteral("Somas por produto"));
    ASSERT_GT(byProduct, 0) << pdf.toStdString();
    // Product, lost fuelings, litres, total, without price, their litres, discontinuities.
    const QString products = pdf.mid(byProduct);
    for (const char *row : {"Produto 3 1 12,34 R$ 70,08 0 0,00 0", "Produto 7 1 2,00 R$ 8,00 0 0,00 0",
                            "Sem produto 1 1,00 R$ 0,00 1 1,00 0", "Todos 3 15,34 R$ 78,08 1 1,00 0"})
        EXPECT_TRUE(products.contains(QString::fromUtf8(row))) << row << "\n" << products.toStdString();
}

}  // namespace

// A nozzle the station lacks fails the station with a sentence, as a wrong
// login does; one it has gives its list, empty or not.
TEST(BatchOnTwoServers, ANozzleTheStationLacksExitsTwoWithASentence) {
    const TestServer &first = TestServer::Get();
    TestDatabase station(first);
    station.ExecFile("window_station.sql");  // nozzles 1 and 2
    const QString sentence = QStringLiteral("o bico 99 não existe no banco %1: confira --bico.")
                                 .arg(QString::fromStdString(station.Name()));
    struct Case {
        const char *nozzle;
        int exitCode;
        QString situation;  // the summary row's last column
    } const cases[] = {
        {"99", 2, QStringLiteral("Erro: ") + sentence},
        {"2", 0, QStringLiteral("Sem abastecimentos perdidos")},
        {"1", 1, QStringLiteral("Abastecimentos perdidos")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.nozzle);
        QTemporaryDir work;
        const QString list = work.filePath(QStringLiteral("postos.ini"));
        WriteFile(list,
                  Station(QStringLiteral("p"), first, station.Name(),
                          QStringLiteral("senha_env = QE_TEST_DB_PASSWORD"))
                      .toUtf8(),
                  QFile::ReadOwner | QFile::WriteOwner);
        const BatchRun run = RunBatch(PeriodArguments(list, work.path())
                                      << QStringLiteral("--bico") << QString::fromLatin1(c.nozzle));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
        const QStringList summary = SummaryLines(work.path());
        ASSERT_EQ(summary.size(), 2);
        EXPECT_TRUE(summary[1].endsWith(c.situation) || summary[1].endsWith(u'"' + c.situation + u'"'))
            << summary[1].toStdString();
        if (c.exitCode == 2) {
            EXPECT_TRUE(run.err.contains(sentence)) << run.err.toStdString();
            EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("p.csv"))));
            EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("p.pdf"))));
        }
    }
}

// A port that accepts and never answers: the station is given up within its
// time limit (--limite), the other station is written, resumo.csv names the
// silent one with its host:port, and the exit code is 2.
TEST(BatchOnTwoServers, AStationThatNeverAnswersEndsWithinItsTimeLimit) {
    const TestServer &first = TestServer::Get();
    TestDatabase station(first);
    station.ExecFile("window_station.sql");
    const SilentListener silent;
    QTemporaryDir work;
    const QString list = work.filePath(QStringLiteral("postos.ini"));
    WriteFile(list,
              (Station(QStringLiteral("bom"), first, station.Name(),
                       QStringLiteral("senha_env = QE_TEST_DB_PASSWORD")) +
               QStringLiteral("[mudo]\nhost = 127.0.0.1\nporta = %1\nbanco = x\nusuario = u\n"
                              "senha_env = QE_TEST_DB_PASSWORD\n")
                   .arg(silent.Port()))
                  .toUtf8(),
              QFile::ReadOwner | QFile::WriteOwner);
    const QString output = work.filePath(QStringLiteral("saida"));

    QElapsedTimer timer;
    timer.start();
    const BatchRun run =
        RunBatch(PeriodArguments(list, output) << QStringLiteral("--limite") << QStringLiteral("3"));
    // It ends, and not through the 10 s connect time-out: the limit ended it.
    EXPECT_LT(timer.elapsed(), 9000);

    EXPECT_EQ(run.exitCode, 2) << run.err.toStdString();
    EXPECT_TRUE(QFile::exists(QDir(output).filePath(QStringLiteral("bom.csv"))));
    EXPECT_FALSE(QFile::exists(QDir(output).filePath(QStringLiteral("mudo.csv"))));
    const QStringList summary = SummaryLines(output);
    ASSERT_EQ(summary.size(), 3) << summary.join(u'\n').toStdString();
    EXPECT_TRUE(summary[1].startsWith(QStringLiteral("bom;%1;").arg(HostPort(first))))
        << summary[1].toStdString();
    EXPECT_EQ(summary[2],
              QStringLiteral("mudo;127.0.0.1:%1;2018-09-01 a 2018-09-30;;;;;Erro: interrompido: passou do "
                             "limite de 3 s (--limite).")
                  .arg(silent.Port()));
}

// Ctrl+C (SIGINT, and TERM as a service manager stops it) while the second
// of three stations waits on a server that never answers: the run ends at
// once without its 10 s connect time-out, the first station's files stay,
// resumo.csv marks the one under way as interrupted and the one not begun
// as not analysed, and the exit code is 2.
TEST(BatchOnTwoServers, AnInterruptedRunKeepsWhatFinishedAndMarksTheRest) {
    const TestServer &first = TestServer::Get();
    TestDatabase station(first);
    station.ExecFile("window_station.sql");
    for (const int signal : {SIGINT, SIGTERM}) {
        SCOPED_TRACE(signal == SIGINT ? "SIGINT" : "SIGTERM");
        const SilentListener silent;
        QTemporaryDir work;
        const QString list = work.filePath(QStringLiteral("postos.ini"));
        const QString silentStation = QStringLiteral(
                                          "host = 127.0.0.1\nporta = %1\nbanco = x\nusuario = u\n"
                                          "senha_env = QE_TEST_DB_PASSWORD\n\n")
                                          .arg(silent.Port());
        WriteFile(list,
                  (Station(QStringLiteral("bom"), first, station.Name(),
                           QStringLiteral("senha_env = QE_TEST_DB_PASSWORD")) +
                   QStringLiteral("[mudo]\n") + silentStation + QStringLiteral("[depois]\n") + silentStation)
                      .toUtf8(),
                  QFile::ReadOwner | QFile::WriteOwner);
        const QString output = work.filePath(QStringLiteral("saida"));

        QProcess process;
        process.start(QStringLiteral(QE_BATCH_PROGRAM),
                      PeriodArguments(list, output) << QStringLiteral("--paralelo") << QStringLiteral("1"));
        ASSERT_TRUE(process.waitForStarted());
        // Under way on the silent station: its connection is queued.
        ASSERT_TRUE(silent.Called(60000));
        QElapsedTimer timer;
        timer.start();
        ASSERT_EQ(::kill(static_cast<pid_t>(process.processId()), signal), 0);
        ASSERT_TRUE(process.waitForFinished(60000));
        EXPECT_LT(timer.elapsed(), 9000);  // not through the connect time-out

        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(process.exitCode(), 2) << process.readAllStandardError().toStdString();
        EXPECT_TRUE(QFile::exists(QDir(output).filePath(QStringLiteral("bom.csv"))));
        EXPECT_TRUE(QFile::exists(QDir(output).filePath(QStringLiteral("bom.pdf"))));
        EXPECT_FALSE(QFile::exists(QDir(output).filePath(QStringLiteral("mudo.csv"))));
        EXPECT_FALSE(QFile::exists(QDir(output).filePath(QStringLiteral("depois.csv"))));
        const QStringList summary = SummaryLines(output);
        ASSERT_EQ(summary.size(), 4) << summary.join(u'\n').toStdString();
        EXPECT_TRUE(summary[1].startsWith(QStringLiteral("bom;%1;").arg(HostPort(first))))
            << summary[1].toStdString();
        const QString silentLine = QStringLiteral("%1;127.0.0.1:%2;2018-09-01 a 2018-09-30;;;;;Erro: %3");
        EXPECT_EQ(summary[2], silentLine.arg(QStringLiteral("mudo"))
                                  .arg(silent.Port())
                                  .arg(QStringLiteral("interrompido: a execução foi interrompida.")));
        EXPECT_EQ(summary[3], silentLine.arg(QStringLiteral("depois"))
                                  .arg(silent.Port())
                                  .arg(QStringLiteral("não analisado: a execução foi interrompida.")));
    }
}
