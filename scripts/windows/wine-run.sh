#!/usr/bin/env bash
# Runs one Windows program under Wine as the tests need it: the prefix and
# HOME of the Windows build tree (never the user's), no menu entries, the
# Qt and MinGW DLLs on the search path, and the test's regional settings and
# São Paulo time zone as Windows' own (Wine takes them from the locale and
# TZ it starts with). CTest runs the test programs through it
# (CMAKE_CROSSCOMPILING_EMULATOR); scripts/test-windows.sh sets QE_WINE_*.
#
#   scripts/windows/wine-run.sh PROGRAM.exe [ARGS...]
set -euo pipefail
: "${QE_WINE_ROOT:?scripts/test-windows.sh sets QE_WINE_ROOT}"
export WINEPREFIX=$QE_WINE_ROOT/prefix
export HOME=$QE_WINE_ROOT/home
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="winemenubuilder.exe=d;mscoree=d;mshtml=d"
export WINEPATH=${QE_WINE_PATH:-}
# Wine keeps Linux's QT_ variables (QT_QPA_PLATFORM, QT_QPA_FONTDIR) from
# Windows programs and hands them WINEQT_ ones as QT_.
while IFS= read -r name; do
    export "WINE$name=${!name}"
done < <(compgen -e | grep '^QT_' || true)
# The glibc locales Wine reads its own from, made by test-windows.sh.
export LOCPATH=$QE_WINE_ROOT/locales
locale=${QE_TEST_LOCALE:-pt_BR.UTF-8}
exec env LC_ALL="$locale" LANG="$locale" TZ=America/Sao_Paulo /usr/lib/wine/wine64 "$@"
