// The db tests run in a fixed locale and time zone, whatever the machine's.
#include <gtest/gtest.h>

#include <QLocale>
#include <cstdlib>
#include <ctime>

int main(int argc, char **argv) {
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANG", "C.UTF-8", 1);
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
    QLocale::setDefault(QLocale::c());
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
