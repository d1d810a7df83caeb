#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a private
# MariaDB server, runs every test, stops the server, and fuzzes the parsers
# (scripts/fuzz.sh). Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/check-format.sh
scripts/check-layers.sh
# The tests' build has a default password made of what could break its way
# into the code; the tests expect exactly these bytes in the window and the
# connection.
export QE_EXPECTED_DEFAULT_PASSWORD='p"w\d)"ção'
BUILD_DIR=${BUILD_DIR:-build} scripts/build.sh -DQE_DEFAULT_PASSWORD="$QE_EXPECTED_DEFAULT_PASSWORD"
export QT_QPA_PLATFORM=offscreen
scripts/test-db-server.sh ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --timeout 600 "$@"
[ -n "${QE_SKIP_WINDOWS:-}" ] || scripts/test-windows.sh  # the Windows programs and tests under Wine
# The parsers of outside text under the sanitizers, a bounded run of each.
[ -n "${QE_SKIP_FUZZ:-}" ] || scripts/fuzz.sh 20
