#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a private
# MariaDB server, runs every test, stops the server; then runs the server
# and demo tests again on Oracle MySQL 9.7 and MariaDB 11.8 (fetched into the cache
# folder by scripts/fetch-servers.sh; QE_SKIP_EXTRA_SERVERS=1 leaves them
# out), runs the sanitizer legs (scripts/test-sanitizers.sh), the Windows
# leg (scripts/test-windows.sh; QE_SKIP_WINDOWS=1 leaves it out) and fuzzes
# the parsers (scripts/fuzz.sh). Exits non-zero on any failure, and closes
# with the count of tests per leg.
#
# The Windows build (Qt cross-built once into the cache, then the programs)
# is mostly compiling and the legs mostly wait for their servers: it runs
# in the background from the start, at a lower priority, and its tests run
# once it is done. Its output goes to build-windows.log.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/check-format.sh
scripts/check-layers.sh
# The tests' build has a default password made of what could break its way
# into the code; the tests expect exactly these bytes in the window and the
# connection.
export QE_EXPECTED_DEFAULT_PASSWORD='p"w\d)"ção'
[ -n "${QE_SKIP_EXTRA_SERVERS:-}" ] || scripts/fetch-servers.sh mysql-9.7 mariadb-11.8 >/dev/null
windows_build=""
if [ -z "${QE_SKIP_WINDOWS:-}" ]; then
    nice -n 10 env JOBS="$(nproc)" scripts/build-windows.sh -DQE_DEFAULT_PASSWORD="$QE_EXPECTED_DEFAULT_PASSWORD" \
        > build-windows.log 2>&1 &
    windows_build=$!
fi
BUILD_DIR=${BUILD_DIR:-build} scripts/build.sh -DQE_WERROR=ON -DQE_DEFAULT_PASSWORD="$QE_EXPECTED_DEFAULT_PASSWORD"
export QT_QPA_PLATFORM=offscreen
counts=$(mktemp)
# A failure that ends the script leaves no Windows build behind it.
clean_up() {
    rm -f "$counts"
    [ -z "$windows_build" ] || kill "$windows_build" 2>/dev/null || true
}
trap clean_up EXIT
# run_leg SERVER CTEST-ARGS...: one server started once, the tests on it, and
# its line of the closing note.
run_leg() {
    local server=$1 log status
    shift
    log=$(mktemp)
    set +e
    QE_TEST_SERVER=$server scripts/test-db-server.sh ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure \
        --timeout 600 "$@" | tee "$log"
    status=${PIPESTATUS[0]}
    set -e
    echo "$server: $(grep -E 'tests passed, [0-9]+ tests failed out of' "$log" | tail -n 1)" >> "$counts"
    rm -f "$log"
    return "$status"
}
failed=0
run_leg mariadb-10.11 "$@" || failed=1
if [ -z "${QE_SKIP_EXTRA_SERVERS:-}" ]; then
    # Only what talks to the server (the server tests and the demo end to
    # end): the rest is the same program whatever the server.
    for server in mysql-9.7 mariadb-11.8; do
        run_leg "$server" -L '^(server|e2e)$' "$@" || failed=1
    done
fi
# The unit and server tests under ASan + UBSan, the threads' under TSan.
# (An if, not an || list: set -e does not stop on a failure inside one.)
if [ -z "${QE_SKIP_SANITIZERS:-}" ]; then
    scripts/test-sanitizers.sh asan || failed=1
    scripts/test-sanitizers.sh tsan || failed=1
fi
# The Windows programs and tests under Wine, once their build is done.
if [ -n "$windows_build" ]; then
    if wait "$windows_build"; then
        windows_build=""
        log=$(mktemp)
        QE_SKIP_WINDOWS_BUILD=1 QE_LINUX_BUILD_DIR=${BUILD_DIR:-build} scripts/test-windows.sh | tee "$log" || failed=1
        echo "windows (Wine): $(grep -E 'tests passed, [0-9]+ tests failed out of' "$log" | tail -n 1)" >> "$counts"
        rm -f "$log"
    else
        windows_build=""
        echo "test: the Windows build failed:" >&2
        tail -n 60 build-windows.log >&2
        failed=1
    fi
fi
echo
echo "Tests per leg (the first server every label, the others the labels server and e2e):"
cat "$counts"
[ "$failed" -eq 0 ] || exit 1
# The parsers of outside text under the sanitizers, a bounded run of each.
[ -n "${QE_SKIP_FUZZ:-}" ] || scripts/fuzz.sh 20
