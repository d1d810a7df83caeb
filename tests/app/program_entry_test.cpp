#include <gtest/gtest.h>
#include <QFile>
#include <QLibraryInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>
#include <csignal>

#include "config-quebra-encerrante-tests.h"

namespace {

// The program reads no command line, not even Qt's own options: a -platform
// option must not override the platform the environment names. Here the
// environment names one that does not exist, so the program stops at once;
// had it read the option, it would open its window and run until closed.
TEST(ProgramEntry, ReadsNoCommandLineOptions) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("no-such-platform"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QE_PROGRAM_PATH),
                  {QStringLiteral("-platform"), QStringLiteral("offscreen")});
    ASSERT_TRUE(program.waitForStarted());

    const bool ended = program.waitForFinished(60000);
    if (!ended) {
        program.kill();
        program.waitForFinished();
    }
    EXPECT_TRUE(ended) << "the -platform option was read";
    EXPECT_TRUE(program.readAllStandardError().contains("no-such-platform"));
}

// What the running program holds, read from /proc: the signals it
// ignores, and the files it has mapped (Qt maps a translation catalog).
QByteArray ProcFile(qint64 pid, const char *name) {
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QString::fromLatin1(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool IgnoresSignal(const QByteArray &status, int signal) {
    for (const QByteArray &line : status.split('\n'))
        if (line.startsWith("SigIgn:"))
            return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
    return false;
}

// Started under Brazilian settings, the program ignores the file-size
// signal (a write past the limit then fails and is reported) and has loaded
// Qt's Brazilian catalog.
TEST(ProgramEntry, StartsWithQtsTextsInTheUsersLanguageAndTheFileSizeSignalIgnored) {
    const QString catalog =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_pt_BR.qm");
    ASSERT_TRUE(QFile::exists(catalog)) << "qt6-translations-l10n is not installed";
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("pt_BR.UTF-8"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("pt_BR.UTF-8"));
    environment.remove(QStringLiteral("LANGUAGE"));
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QStringLiteral(QE_PROGRAM_PATH), {});
    ASSERT_TRUE(program.waitForStarted());

    bool mapped = false;
    for (int i = 0; i < 200 && !mapped && program.state() == QProcess::Running; ++i) {
        mapped = ProcFile(program.processId(), "maps").contains(catalog.toLocal8Bit());
        if (!mapped) QThread::msleep(50);
    }
    const QByteArray status = ProcFile(program.processId(), "status");
    program.kill();
    program.waitForFinished();
    EXPECT_TRUE(mapped) << "the program did not load " << catalog.toStdString();
    EXPECT_TRUE(IgnoresSignal(status, SIGXFSZ));
    EXPECT_FALSE(IgnoresSignal(status, SIGTERM));
}

}  // namespace
