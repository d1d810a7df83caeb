#pragma once

#include <QByteArray>

// The regional settings (a name such as "pt_BR.UTF-8") and the São Paulo time
// zone for the whole test program, before anything reads them. On Linux
// through LC_ALL, LANG and TZ; on Windows, whose C library ignores a TZ
// such as America/Sao_Paulo, the system's own zone and user locale are
// used, which the Wine run sets (scripts/windows/wine-run.sh): the program
// stops at once when they are not those asked for (for the zone: São
// Paulo's rules since 2019, UTC-3 without summer time).
void SetTestLocaleAndZone(const QByteArray &locale);
