#!/usr/bin/env bash
# The tests again under the sanitizers, each leg a build of its own made
# lean (-O1, line tables only, no benchmarks, no fuzzers, only the test
# programs it runs):
#
#   scripts/test-sanitizers.sh asan [CTEST ARGS...]   the unit and server labels under
#                                                     AddressSanitizer + UndefinedBehaviorSanitizer
#   scripts/test-sanitizers.sh tsan [CTEST ARGS...]   the tests of the threads under ThreadSanitizer
#
# Needs the packages of scripts/install-deps.sh and starts its own private
# server (scripts/test-db-server.sh). Fails on a failed test and on any
# sanitizer report, even one from a program whose exit status nobody reads
# (the batch program under its test): every report goes to a file, and the
# files are shown at the end. UndefinedBehaviorSanitizer beside
# AddressSanitizer writes to standard error whatever log_path says, so its
# reports are also looked for in ctest's log, and it ends a program with a
# status of its own (87) that no test takes for a normal end.
# Suppressions: tests/sanitizers/*.supp.
# BUILD_DIR defaults to build-asan or build-tsan. QE_DELIBERATE_RACE=1 adds
# the test with a data race on purpose, which the tsan leg must fail on.
set -euo pipefail
cd "$(dirname "$0")/.."

leg=${1:-}
shift || true
supp=$PWD/tests/sanitizers
race=OFF
[ -n "${QE_DELIBERATE_RACE:-}" ] && race=ON
case "$leg" in
    asan)
        sanitizer=address
        targets="unit_tests server_tests"
        # The unit labels and the server's; not the demo end to end or the package.
        tests=(-L '^(calc|db|audit|app|batch|server)$')
        ;;
    tsan)
        sanitizer=thread
        # The four owners of threads and a cancel: the second session and the
        # client library on its thread (BackgroundSession), the statement
        # wait (StatementWait), both in an analysis and its cancelling
        # (AnalysisCancel, WindowWaiting), the batch program's workers
        # (BatchOnTwoServers).
        targets="db_server_tests audit_server_tests app_server_tests batch_server_tests"
        pattern='^(BackgroundSession|StatementWait|AnalysisCancel|WindowWaiting)\.|^BatchOnTwoServers$'
        if [ "$race" = ON ]; then
            targets+=" deliberate_race_tests"
            pattern+='|^DeliberateRace\.'
        fi
        tests=(-R "$pattern")
        ;;
    *)
        echo "usage: $0 asan|tsan [CTEST ARGS...]" >&2
        exit 2
        ;;
esac

build_dir=${BUILD_DIR:-build-$leg}
# The test build's default password, as scripts/test.sh makes it.
export QE_EXPECTED_DEFAULT_PASSWORD='p"w\d)"ção'
BUILD_DIR=$build_dir BUILD_TYPE=None BUILD_TARGET=$targets scripts/build.sh \
    -DQE_SANITIZE="$sanitizer" -DCMAKE_CXX_FLAGS="-O1 -g1" -DQE_WERROR=ON \
    -DQE_BUILD_BENCHMARKS=OFF -DQE_BUILD_FUZZERS=OFF -DQE_DELIBERATE_RACE_TEST="$race" \
    -DQE_DEFAULT_PASSWORD="$QE_EXPECTED_DEFAULT_PASSWORD"

reports=$(mktemp -d "${TMPDIR:-/tmp}/qe-$leg.XXXXXX")
trap 'rm -rf "$reports"' EXIT
common="halt_on_error=1:log_path=$reports/report"
export ASAN_OPTIONS="$common:detect_leaks=1:strict_init_order=1:check_initialization_order=1"
export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="$common:print_stacktrace=1:exitcode=87"
# die_after_fork=0: the batch program's test starts it with QProcess from a
# process that already has threads; the child only sets up and runs exec.
export TSAN_OPTIONS="$common:second_deadlock_stack=1:die_after_fork=0:suppressions=$supp/tsan.supp:print_suppressions=0"
export QT_QPA_PLATFORM=offscreen

status=0
scripts/test-db-server.sh ctest --test-dir "$build_dir" --output-on-failure --timeout 900 "${tests[@]}" "$@" ||
    status=$?
found=0
if compgen -G "$reports/report*" > /dev/null; then
    for report in "$reports"/report*; do
        echo "== $leg: $(basename "$report")" >&2
        cat "$report" >&2
    done
    found=1
fi
log=$build_dir/Testing/Temporary/LastTest.log
markers='runtime error:|ERROR: (AddressSanitizer|LeakSanitizer)|WARNING: ThreadSanitizer'
if [ -f "$log" ] && grep -qE "$markers" "$log"; then
    echo "== $leg: reports in $log" >&2
    grep -E -A12 "$markers" "$log" >&2
    found=1
fi
if [ "$found" -ne 0 ]; then
    echo "test-sanitizers: $leg reported the faults above" >&2
    [ "$status" -ne 0 ] || status=1
fi
exit "$status"
