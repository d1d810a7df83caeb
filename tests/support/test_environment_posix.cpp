/*
 * Sets the environment variables, then makes the C library reread the zone.
 */
#include "test_environment.h"

#include <QtGlobal>
#include <cstdlib>
#include <ctime>

void SetTestLocaleAndZone(const QByteArray &locale) {
    qputenv("LC_ALL", locale);
    qputenv("LANG", locale);
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
}
