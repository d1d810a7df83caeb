#include "test_environment.h"

#include <windows.h>

#include <QString>
#include <cstdio>
#include <cstdlib>
#include <ctime>

void SetTestLocaleAndZone(const QByteArray &locale) {
    // The C library's TZ would override the system's zone with a text it
    // cannot read.
    _putenv("TZ=");
    _tzset();
    DYNAMIC_TIME_ZONE_INFORMATION zone{};
    GetDynamicTimeZoneInformation(&zone);
    const QString zoneName = QString::fromWCharArray(zone.TimeZoneKeyName);
    // São Paulo's rules since 2019: three hours behind UTC, no summer time.
    // Wine names the zone it derives from TZ=America/Sao_Paulo by the first
    // Windows zone with those rules, which may be another of UTC-3.
    const bool saoPauloRules = zone.Bias == 180 && zone.DaylightDate.wMonth == 0;
    wchar_t name[LOCALE_NAME_MAX_LENGTH] = {};
    GetUserDefaultLocaleName(name, LOCALE_NAME_MAX_LENGTH);
    const QString wanted = QString::fromLatin1(locale.left(locale.indexOf('.'))).replace(u'_', u'-');
    const QString userLocale = QString::fromWCharArray(name);
    if (!saoPauloRules || userLocale != wanted) {
        std::fprintf(stderr, "test environment: zone \"%s\" and locale \"%s\", wanted São Paulo and \"%s\"\n",
                     zoneName.toUtf8().constData(), userLocale.toUtf8().constData(),
                     wanted.toUtf8().constData());
        std::exit(1);
    }
}
