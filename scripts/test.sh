#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a private
# MariaDB server, runs every test, stops the server; then runs the server
# and demo tests again on Oracle MySQL 9.7 and MariaDB 11.8 (fetched into the cache
# folder by scripts/fetch-servers.sh; QE_SKIP_EXTRA_SERVERS=1 leaves them
# out), runs the sanitizer legs (scripts/test-sanitizers.sh) and fuzzes the
# parsers (scripts/fuzz.sh). Exits non-zero on any failure, and closes with
# the count of server tests per server.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/check-format.sh
scripts/check-layers.sh
# The tests' build has a default password made of what could break its way
# into the code; the tests expect exactly these bytes in the window and the
# connection.
export QE_EXPECTED_DEFAULT_PASSWORD='p"w\d)"ção'
BUILD_DIR=${BUILD_DIR:-build} scripts/build.sh -DQE_WERROR=ON -DQE_DEFAULT_PASSWORD="$QE_EXPECTED_DEFAULT_PASSWORD"
export QT_QPA_PLATFORM=offscreen
counts=$(mktemp)
trap 'rm -f "$counts"' EXIT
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
    scripts/fetch-servers.sh mysql-9.7 mariadb-11.8 >/dev/null
    # Only what talks to the server (the server tests and the demo end to
    # end): the rest is the same program whatever the server.
    for server in mysql-9.7 mariadb-11.8; do
        run_leg "$server" -L '^(server|e2e)$' "$@" || failed=1
    done
fi
# The Windows programs and tests under Wine.
if [ -z "${QE_SKIP_WINDOWS:-}" ]; then
    scripts/test-windows.sh || failed=1
fi
# The unit and server tests under ASan + UBSan, the threads' under TSan.
# (An if, not an || list: set -e does not stop on a failure inside one.)
if [ -z "${QE_SKIP_SANITIZERS:-}" ]; then
    scripts/test-sanitizers.sh asan || failed=1
    scripts/test-sanitizers.sh tsan || failed=1
fi
echo
echo "Tests per server (the first run every label, the others the labels server and e2e):"
cat "$counts"
[ "$failed" -eq 0 ] || exit 1
# The parsers of outside text under the sanitizers, a bounded run of each.
[ -n "${QE_SKIP_FUZZ:-}" ] || scripts/fuzz.sh 20
