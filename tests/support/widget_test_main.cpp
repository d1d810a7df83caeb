// The window tests run on Qt's offscreen platform under Brazilian settings,
// or under the locale QE_TEST_LOCALE names (QLocale::system() reads the
// environment once: it is set before anything asks).
#include <gtest/gtest.h>
#include <QApplication>
#include <QLocale>
#include <cstdlib>
#include <ctime>

int main(int argc, char **argv) {
    const QByteArray locale =
        qgetenv("QE_TEST_LOCALE").isEmpty() ? QByteArray("pt_BR.UTF-8") : qgetenv("QE_TEST_LOCALE");
    setenv("LC_ALL", locale.constData(), 1);
    setenv("LANG", locale.constData(), 1);
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QString::fromLatin1(locale.left(locale.indexOf('.')))));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
