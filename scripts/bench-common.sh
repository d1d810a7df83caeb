# Sourced by the benchmark scripts: the helpers they share.

# check_count VALUE MIN USAGE: VALUE is a whole number of at least MIN;
# otherwise prints "usage: SCRIPT USAGE" and exits 2.
check_count() {
    [[ "$1" =~ ^[0-9]+$ && "$1" -ge "$2" ]] || { echo "usage: $0 $3" >&2; exit 2; }
}

# measure OUTPUT COMMAND...: runs COMMAND once with its output in the file
# OUTPUT (its errors in OUTPUT.err, shown if it fails) and prints
# "seconds peak-KiB" of the run (wall time, peak resident memory).
measure() {
    local out=$1
    shift
    /usr/bin/time -f '%e %M' -o "$out.time" "$@" >"$out" 2>"$out.err" || { cat "$out.err" >&2; return 1; }
    cat "$out.time"
}

# median: the median of the numbers on standard input, one a line.
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# mib KIB: KIB in MiB, one decimal.
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

# bench_on_private_server TARGET ARGS... builds TARGET and runs the calling
# script again, with ARGS, on a private test server (scripts/test-db-server.sh);
# once there it sets `bench` (the benchmark program under Brazilian settings),
# `database` and `client` (the stock client on that server).
bench_on_private_server() {
    local target=$1
    shift
    if [ -z "${QE_TEST_DB_HOST:-}" ]; then
        local build_dir=${BUILD_DIR:-build}
        BUILD_DIR=$build_dir BUILD_TARGET=$target scripts/build.sh >/dev/null
        export QE_BENCH_BINARY="$PWD/$build_dir/bin/$target"
        exec scripts/test-db-server.sh "$0" "$@"
    fi
    # The date-time texts of the gap rows follow the locale: the station's own.
    bench=(env LC_ALL=pt_BR.UTF-8 LANG=pt_BR.UTF-8 "${QE_BENCH_BINARY:?}")
    database=qe_bench
    # The stock client reads the password from here, so it stays off the command line.
    export MYSQL_PWD="$QE_TEST_DB_PASSWORD"
    client=(mariadb --no-defaults -h "$QE_TEST_DB_HOST" -P "$QE_TEST_DB_PORT" -u "$QE_TEST_DB_USER")
}
