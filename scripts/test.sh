#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a private
# MariaDB server, runs every test, stops the server, runs the sanitizer legs
# (scripts/test-sanitizers.sh) and fuzzes the parsers (scripts/fuzz.sh).
# Exits non-zero on any failure.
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
scripts/test-db-server.sh ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --timeout 600 "$@"
# The unit and server tests under ASan + UBSan, the threads' under TSan.
# (An if, not an || list: set -e does not stop on a failure inside one.)
if [ -z "${QE_SKIP_SANITIZERS:-}" ]; then
    scripts/test-sanitizers.sh asan
    scripts/test-sanitizers.sh tsan
fi
# The parsers of outside text under the sanitizers, a bounded run of each.
[ -n "${QE_SKIP_FUZZ:-}" ] || scripts/fuzz.sh 20
