#!/usr/bin/env bash
# The Windows leg of the test command: builds the Windows programs and tests
# (scripts/build-windows.sh, unless QE_SKIP_WINDOWS_BUILD is set), makes a
# fresh Wine prefix with a HOME of its own in BUILD_DIR/wine, starts a
# private MariaDB (scripts/test-db-server.sh; the server runs natively,
# only the client side is Windows), runs every Windows test program
# under Wine through CTest, then installs, uses and uninstalls the setup
# program (tests/windows/check_setup.sh). Extra arguments go to ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_dir=${BUILD_DIR:-build-windows}
# The same default password as the Linux test build (see scripts/test.sh).
export QE_EXPECTED_DEFAULT_PASSWORD=${QE_EXPECTED_DEFAULT_PASSWORD:-'p"w\d)"ção'}
[ -n "${QE_SKIP_WINDOWS_BUILD:-}" ] ||
    BUILD_DIR=$build_dir scripts/build-windows.sh -DQE_DEFAULT_PASSWORD="$QE_EXPECTED_DEFAULT_PASSWORD"
deps=$(scripts/windows/cross-deps.sh --prefix)
# What the leg itself runs on Linux: the private server, the X server of
# Wine's desktop, poppler-utils, which reads the reports back, and what
# drives the windows as an operator does: xdotool's keys and clicks,
# xclip's reading of what they copy, x11-utils' xwininfo.
# shellcheck source=scripts/lib/install-missing.sh
source scripts/lib/install-missing.sh
install_missing mariadb-server xvfb poppler-utils x11-utils xdotool xclip locales

export QE_WINE_ROOT=$root/$build_dir/wine
wineserver=/usr/lib/wine/wineserver
xvfb_pid=""
stop_wine() {
    WINEPREFIX=$QE_WINE_ROOT/prefix "$wineserver" -k 2>/dev/null || true
    [ -z "$xvfb_pid" ] || kill "$xvfb_pid" 2>/dev/null || true
}
[ -d "$QE_WINE_ROOT/prefix" ] && stop_wine
# Wine's server and services may still be writing the prefix as they end.
for _ in $(seq 1 100); do rm -rf "$QE_WINE_ROOT" 2>/dev/null && break; sleep 0.1; done
[ ! -e "$QE_WINE_ROOT" ] || { echo "test-windows: $QE_WINE_ROOT cannot be removed" >&2; exit 1; }
mkdir -p "$QE_WINE_ROOT/home" "$QE_WINE_ROOT/locales" "$QE_WINE_ROOT/fonts"
trap stop_wine EXIT

# Wine takes Windows' regional settings from the glibc locale it starts
# with: the tests' two, made privately (LOCPATH), the machine's untouched.
for locale in pt_BR en_US; do
    localedef -i "$locale" -f UTF-8 "$QE_WINE_ROOT/locales/$locale.UTF-8" 2>/dev/null ||
        [ -d "$QE_WINE_ROOT/locales/$locale.UTF-8" ]
done
# The fonts of the offscreen platform: the window's Tahoma and the report's DejaVu.
cp /usr/share/wine/fonts/tahoma*.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans*.ttf "$QE_WINE_ROOT/fonts/"
export QT_QPA_FONTDIR="Z:$QE_WINE_ROOT/fonts"
export QT_QPA_PLATFORM=offscreen
# The Qt and MinGW DLLs the test programs load.
export QE_WINE_PATH="Z:$deps/qt/bin;Z:/usr/lib/gcc/x86_64-w64-mingw32/12-posix;Z:/usr/x86_64-w64-mingw32/lib"

started=$(date +%s)
# Every Windows program, even one without a window, makes Wine start its
# desktop (explorer.exe), which needs a display and, without one, is tried
# again by each program for seconds. So: a private X server, Wine's own
# server kept running with its services and desktop started once before
# ctest (they would otherwise inherit ctest's pipes and each test would wait
# for them), and the desktop kept by one idle window (notepad).
Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$QE_WINE_ROOT/display" </dev/null >/dev/null 2>&1 &
xvfb_pid=$!
for _ in $(seq 1 100); do [ -s "$QE_WINE_ROOT/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$QE_WINE_ROOT/display")
mkdir -p "$QE_WINE_ROOT/prefix"
WINEPREFIX=$QE_WINE_ROOT/prefix "$wineserver" -p </dev/null >/dev/null 2>&1
scripts/windows/wine-run.sh wineboot.exe -i </dev/null >/dev/null 2>&1
scripts/windows/wine-run.sh cmd.exe /c exit </dev/null >/dev/null 2>&1
scripts/windows/wine-run.sh notepad.exe </dev/null >/dev/null 2>&1 &
echo "test-windows: Wine prefix ready in $(( $(date +%s) - started )) s"

# The setup program's check compares the installed programs with the
# Linux ones, built here when the Linux build tree lacks them.
linux_build=${QE_LINUX_BUILD_DIR:-build}
if [ -z "${QE_SKIP_SETUP_CHECK:-}" ]; then
    [ -f "$linux_build/CMakeCache.txt" ] || cmake -S . -B "$linux_build" -G Ninja >/dev/null
    cmake --build "$linux_build" --parallel "${JOBS:-6}" --target quebra-encerrante-lote quebra-encerrante >/dev/null
    linux_build=$(cd "$linux_build" && pwd)
fi

# The guard against a hung test is wider than Linux's: local time
# conversions are slow under Wine, and the test of every millisecond of
# four days takes six minutes there. Then, on the same server and prefix,
# the setup program installed, used and uninstalled
# (tests/windows/check_setup.sh; QE_SKIP_SETUP_CHECK=1 leaves it out).
scripts/test-db-server.sh bash -c '
    status=0
    ctest --test-dir "$1" --output-on-failure --timeout 1500 "${@:4}" || status=$?
    [ -n "${QE_SKIP_SETUP_CHECK:-}" ] || tests/windows/check_setup.sh "$1" "$2" "$3" || status=1
    exit "$status"' check "$build_dir" "$linux_build/bin/quebra-encerrante-lote" "$linux_build/bin/quebra-encerrante" "$@"
