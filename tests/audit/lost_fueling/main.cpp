#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLocale>
#include <cstdlib>
#include <ctime>

#include "calc/extended.h"

int main(int argc, char **argv) {
    // Dates and times cross the layer as local values: fix the zone and locale.
    setenv("TZ", "America/Sao_Paulo", 1);
    tzset();
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANG", "C.UTF-8", 1);
    QCoreApplication app(argc, argv);
    SetArithmeticEnvironment();  // as the program does at start
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
