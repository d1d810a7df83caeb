// The window tests run on Qt's offscreen platform under Brazilian settings.
#include <gtest/gtest.h>
#include <QApplication>
#include <QLocale>
#include <cstdlib>
#include <ctime>

int main(int argc, char **argv) {
    setenv("LC_ALL", "pt_BR.UTF-8", 1);
    setenv("LANG", "pt_BR.UTF-8", 1);
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
    setenv("QT_QPA_PLATFORM", "offscreen", 0);

    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
