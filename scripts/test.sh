#!/usr/bin/env bash
# The test command: installs what is missing, builds, starts a private
# MariaDB server, runs every test, and stops the server. Exits non-zero on
# any failure.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/check-format.sh
BUILD_DIR=${BUILD_DIR:-build} scripts/build.sh
export QT_QPA_PLATFORM=offscreen
scripts/test-db-server.sh ctest --test-dir "${BUILD_DIR:-build}" --output-on-failure --timeout 600 "$@"
