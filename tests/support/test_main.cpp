// The main of every test program. The tests run under fixed regional
// settings and time zone, whatever the machine's: Brazilian unless
// QE_TEST_LOCALE names another, and São Paulo time (test_environment.h). QLocale::system() reads
// the settings once, so they are set before anything asks. The window tests
// get a QApplication on the offscreen platform, the others a
// QCoreApplication; every test program starts with the arithmetic
// environment the program sets at start.
#include <gtest/gtest.h>

#include <QLocale>

#include "calc/extended.h"
#include "db/client_threads.h"
#include "test_environment.h"

#ifdef QE_TEST_MAIN_WIDGETS
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QCoreApplication>
using TestApplication = QCoreApplication;
#endif

int main(int argc, char **argv) {
    const QByteArray locale =
        qEnvironmentVariableIsEmpty("QE_TEST_LOCALE") ? QByteArray("pt_BR.UTF-8") : qgetenv("QE_TEST_LOCALE");
    SetTestLocaleAndZone(locale);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    int status = 0;
    {
        TestApplication application(argc, argv);
        SetArithmeticEnvironment();
        QLocale::setDefault(QLocale(QString::fromLatin1(locale.left(locale.indexOf('.')))));
        ::testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    // A test that ends while a second session still connects (over TLS, say)
    // ends the process as the programs do, not in the client library's
    // exit-time clean-up.
    return ExitStatusAfterConnectAttempts(status);
}
