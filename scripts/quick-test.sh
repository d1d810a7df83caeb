#!/usr/bin/env bash
# The quick loop: builds the test programs that need nothing but the code and
# runs their labels (calc, db, audit, app, batch) on Qt's offscreen platform. Needs
# no root, no apt, no clang and no database server, and installs nothing; the
# packages of scripts/install-deps.sh must be there already. scripts/test.sh
# stays the command that checks and runs everything.
#
#   scripts/quick-test.sh [CTEST ARGS...]     e.g. scripts/quick-test.sh -R Rounding
#
# BUILD_DIR (default: build) as for scripts/build.sh.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
BUILD_DIR=$build_dir BUILD_TARGET=unit_tests scripts/build.sh
# The unit labels must not reach a server, even one left running.
unset QE_TEST_DB_HOST QE_TEST_DB_PORT QE_TEST_DB_USER QE_TEST_DB_PASSWORD QE_TEST_DB_SOCKET QE_TEST_DB_SERVER QE_TEST_DB_FAMILY \
    QE_TEST_DB_GENERAL_LOG
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build_dir" -L '^(calc|db|audit|app|batch)$' --output-on-failure "$@"
