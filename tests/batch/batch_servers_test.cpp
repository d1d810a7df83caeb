// The batch program run as a scheduler runs it, over stations on two private
// servers: what it writes per station is what the window's exits write for
// the same database and period, a station that cannot be reached or whose
// password file is open to others is reported while the others are done, and
// nothing but the analysis's statements reaches a server.
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <algorithm>

#include "app/date_time_picker.h"
#include "app/form1.h"
#include "app/gap_list_exits.h"
#include "audit/gap_table.h"
#include "free_port.h"
#include "modal_answerer.h"
#include "test_database.h"

// Failures show the texts, not their UTF-16 units.
void PrintTo(const QString &text, std::ostream *out) {
    *out << '"' << text.toStdString() << '"';
}

namespace {

const QString kFrom = QStringLiteral("2018-09-01");
const QString kTo = QStringLiteral("2018-09-30");

struct BatchRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// The program run as a scheduler runs it (no terminal), with `environment`
// added to the test's own.
BatchRun RunBatch(const QStringList &arguments, const QStringList &environment = {}) {
    QProcess process;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const QString &variable : environment)
        variables.insert(variable.section(u'=', 0, 0), variable.section(u'=', 1));
    process.setProcessEnvironment(variables);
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

QStringList PeriodArguments(const QString &list, const QString &output) {
    return {QStringLiteral("--postos"), list, QStringLiteral("--de"),    kFrom,
            QStringLiteral("--ate"),    kTo,  QStringLiteral("--saida"), output};
}

// One station's section; `password` is its senha_env or senha_arquivo line.
QString Station(const QString &name, const TestServer &server, const std::string &database,
                const QString &password) {
    return QStringLiteral("[%1]\nhost = %2\nporta = %3\nbanco = %4\nusuario = %5\n%6\n\n")
        .arg(name, QString::fromStdString(server.host))
        .arg(server.port)
        .arg(QString::fromStdString(database), QString::fromStdString(server.user), password);
}

void WriteFile(const QString &path, const QByteArray &bytes, QFile::Permissions permissions) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    file.close();
    ASSERT_TRUE(file.setPermissions(permissions));
}

QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The report's text as pdftotext reads it, without the time it was made.
QString PdfText(const QString &path) {
    QProcess pdftotext;
    pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!pdftotext.waitForFinished(60000)) return {};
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
    logOf.SetGeneralLog(false);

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
           statement.rfind("SELECT", 0) == 0 || statement.rfind("(SELECT", 0) == 0;
}

std::vector<std::string> Sorted(std::vector<std::string> statements) {
    std::sort(statements.begin(), statements.end());
    return statements;
}

QStringList SummaryLines(const QString &folder) {
    QByteArray bytes = ReadAll(QDir(folder).filePath(QStringLiteral("resumo.csv")));
    EXPECT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    QStringList lines = QString::fromUtf8(bytes.mid(3)).split(QStringLiteral("\r\n"));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

const QString kSummaryTitles =
    QStringLiteral("Posto;Período;Abastecimentos perdidos;Litros;Total;Descontinuidades;Situação");

TEST(BatchOnTwoServers, WritesWhatTheWindowExportsReportsTheUnreachableStationAndSendsOnlyTheAnalysis) {
    const TestServer &first = TestServer::Get();
    const TestServer &second = TestServer::Second();
    TestDatabase kinds(first);
    kinds.ExecFile("gap_kinds.sql");
    TestDatabase window(first);
    window.ExecFile("window_station.sql");
    TestDatabase other(second);
    other.ExecFile("window_station.sql");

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
             .arg(ClosedLoopbackPort()))
            .toUtf8(),
        QFile::ReadOwner | QFile::WriteOwner);
    const QString output = work.filePath(QStringLiteral("saida"));

    kinds.SetGeneralLog(true);
    other.SetGeneralLog(true);
    const BatchRun run =
        RunBatch(PeriodArguments(list, output) << QStringLiteral("--paralelo") << QStringLiteral("3"));
    const std::vector<std::string> firstLog = kinds.LoggedStatements();
    const std::vector<std::string> secondLog = other.LoggedStatements();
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
        const QString pdf = PdfText(QDir(output).filePath(c.name + QStringLiteral(".pdf")));
        EXPECT_TRUE(pdf.contains(QStringLiteral("Período: 01/09/2018 a 30/09/2018"))) << pdf.toStdString();
        EXPECT_EQ(pdf, expected.pdfText);
        if (c.server == &first)
            windowFirst.insert(windowFirst.end(), expected.statements.begin(), expected.statements.end());
        else
            EXPECT_EQ(secondLog, expected.statements);  // the same statements in the same order
    }
    // Two stations at once on the first server: the same statements, interleaved.
    EXPECT_EQ(Sorted(firstLog), Sorted(windowFirst));
    EXPECT_FALSE(firstLog.empty());
    for (const auto *log : {&firstLog, &secondLog})
        for (const std::string &statement : *log) {
            EXPECT_TRUE(IsAnalysisStatement(statement)) << statement;
            for (const char *never :
                 {"INSERT", "UPDATE", "getId", "START TRANSACTION", "ROLLBACK", "autocommit", "FOR UPDATE"})
                EXPECT_EQ(statement.find(never), std::string::npos) << statement;
            EXPECT_NE(statement, "COMMIT");
        }

    EXPECT_FALSE(QFile::exists(QDir(output).filePath(QStringLiteral("fechado.csv"))));
    EXPECT_FALSE(QFile::exists(QDir(output).filePath(QStringLiteral("fechado.pdf"))));
    const QStringList summary = SummaryLines(output);
    ASSERT_EQ(summary.size(), 5) << summary.join(u'\n').toStdString();
    EXPECT_EQ(summary[0], kSummaryTitles);
    const QString period = QStringLiteral("2018-09-01 a 2018-09-30");
    EXPECT_EQ(summary[1],
              QStringLiteral("posto-a;%1;4;\"2530,56\";\"15183,36\";6;Abastecimentos perdidos").arg(period));
    EXPECT_EQ(summary[2],
              QStringLiteral("posto b;%1;1;\"12,34\";\"70,08\";0;Abastecimentos perdidos").arg(period));
    EXPECT_EQ(summary[3],
              QStringLiteral("posto-c;%1;1;\"12,34\";\"70,08\";0;Abastecimentos perdidos").arg(period));
    EXPECT_TRUE(summary[4].startsWith(QStringLiteral("fechado;%1;;;;;Erro: SQL Error: ").arg(period)))
        << summary[4].toStdString();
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
    EXPECT_EQ(summary[1], QStringLiteral("aberto;2018-09-01 a 2018-09-30;;;;;\"Erro: %1\"").arg(quoted));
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
         QStringLiteral("p;2018-09-01 a 2018-09-30;0;\"0,00\";\"0,00\";0;Sem abastecimentos perdidos")},
        {"window_station.sql", 1,
         QStringLiteral("p;2018-09-01 a 2018-09-30;1;\"12,34\";\"70,08\";0;Abastecimentos perdidos")},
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
              QStringLiteral("p;2018-09-01 a 2018-09-30;1;\"12,34\";\"70,08\";0;Abastecimentos perdidos"));
}

// On a terminal each station has its line as it ends, and the summary's path
// closes the run (script(1) gives the program a terminal).
TEST(BatchOnTwoServers, ATerminalSeesOneLinePerStation) {
    const TestServer &first = TestServer::Get();
    TestDatabase station(first);
    station.ExecFile("window_station.sql");
    QTemporaryDir work;
    const QString list = work.filePath(QStringLiteral("postos.ini"));
    WriteFile(list,
              (Station(QStringLiteral("um"), first, station.Name(),
                       QStringLiteral("senha_env = QE_TEST_DB_PASSWORD")) +
               Station(QStringLiteral("dois"), first, station.Name(),
                       QStringLiteral("senha_env = QE_TEST_DB_PASSWORD")))
                  .toUtf8(),
              QFile::ReadOwner | QFile::WriteOwner);
    QStringList command{QStringLiteral(QE_BATCH_PROGRAM)};
    command << PeriodArguments(list, work.path());
    QProcess script;
    // A plain shell runs the command: one that remarks on the locale would add lines.
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    variables.insert(QStringLiteral("SHELL"), QStringLiteral("/bin/sh"));
    script.setProcessEnvironment(variables);
    script.start(QStringLiteral("script"),
                 {QStringLiteral("-qec"), command.join(u' '), QStringLiteral("/dev/null")});
    ASSERT_TRUE(script.waitForFinished(120000));
    EXPECT_EQ(script.exitCode(), 1);
    const QStringList lines =
        QString::fromUtf8(script.readAllStandardOutput()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << lines.join(u'|').toStdString();
    static const QRegularExpression stationLine(
        QStringLiteral("^(um|dois): 1 abastecimentos perdidos, 12,34 L, total 70,08, 0 descontinuidades "
                       "\\([0-9]+,[0-9] s\\)$"));
    EXPECT_TRUE(stationLine.match(lines[0]).hasMatch()) << lines[0].toStdString();
    EXPECT_TRUE(stationLine.match(lines[1]).hasMatch()) << lines[1].toStdString();
    EXPECT_NE(lines[0].left(3), lines[1].left(3));
    EXPECT_EQ(lines[2],
              QStringLiteral("Resumo: ") + QDir(work.path()).filePath(QStringLiteral("resumo.csv")));
}

// A station's name is outside text: one that would leave the folder is refused
// with the whole list, before anything connects or is written.
TEST(BatchOnTwoServers, AStationNameThatIsAPathIsRefusedAndNothingIsWritten) {
    QTemporaryDir work;
    const QString list = work.filePath(QStringLiteral("postos.ini"));
    WriteFile(list, QByteArray("[../fora]\nhost = 127.0.0.1\nbanco = b\nusuario = u\nsenha_env = X\n"),
              QFile::ReadOwner | QFile::WriteOwner);
    const QString output = work.filePath(QStringLiteral("saida/dentro"));
    const BatchRun run = RunBatch(PeriodArguments(list, output));
    EXPECT_EQ(run.exitCode, 2);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("linha 1: o nome de posto \"../fora\" não serve de nome de arquivo")))
        << run.err.toStdString();
    EXPECT_FALSE(QFile::exists(work.filePath(QStringLiteral("saida/fora.csv"))));
    EXPECT_FALSE(QFile::exists(QDir(output).filePath(QStringLiteral("resumo.csv"))));
}

}  // namespace
