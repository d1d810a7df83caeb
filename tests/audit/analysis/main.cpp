#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <ctime>

// The date-time texts follow the user's locale, and QLocale::system() reads
// it from the environment once: set it before anything asks. Brazilian unless
// QE_TEST_LOCALE names another (the Thai run of the Data cut).
int main(int argc, char **argv) {
    const QByteArray locale =
        qgetenv("QE_TEST_LOCALE").isEmpty() ? QByteArray("pt_BR.UTF-8") : qgetenv("QE_TEST_LOCALE");
    qputenv("LC_ALL", locale);
    qputenv("LANG", locale);
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    QCoreApplication app(argc, argv);
    QLocale::setDefault(QLocale(QString::fromLatin1(locale.left(locale.indexOf('.')))));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
