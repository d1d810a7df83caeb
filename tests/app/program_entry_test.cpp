#include <gtest/gtest.h>
#include <QProcess>
#include <QProcessEnvironment>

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

}  // namespace
