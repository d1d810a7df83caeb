#!/usr/bin/env bash
# The batch program over many stations on one private server.
#
#   scripts/bench-batch.sh [STATIONS] [SALES] [ROUNDS]
#
# Builds quebra-encerrante-lote (BUILD_DIR, default build), starts a private
# server (scripts/test-db-server.sh) and makes STATIONS station databases
# (default 20) of SALES sales each (default 100 000), all in May 2024 with
# the chain index (scripts/bench-station.sh, then copies). Then, after one
# untimed run, times ROUNDS runs (default 3) of --paralelo 1 and --paralelo 4
# over that month, alternating, and prints the median wall time and the peak
# memory of each (/usr/bin/time), their ratio, and what one station found.
set -euo pipefail
cd "$(dirname "$0")/.."
# shellcheck source=scripts/bench-common.sh
source scripts/bench-common.sh

stations=${1:-20}
sales=${2:-100000}
rounds=${3:-3}
for n in "$stations" "$sales" "$rounds"; do
    [[ "$n" =~ ^[0-9]+$ && "$n" -ge 1 ]] || { echo "usage: $0 [STATIONS] [SALES] [ROUNDS]" >&2; exit 2; }
done
bench_on_private_server quebra-encerrante-lote "$@"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

started=$(date +%s)
scripts/bench-station.sh "${database}_1" "$sales" 31 2024-05-01 | "${client[@]}"
mapfile -t tables < <("${client[@]}" -N -D "${database}_1" -e "SHOW TABLES")
for i in $(seq 2 "$stations"); do
    copy="CREATE DATABASE ${database}_$i;"
    for table in "${tables[@]}"; do
        copy+=" CREATE TABLE ${database}_$i.$table LIKE ${database}_1.$table;"
        copy+=" INSERT INTO ${database}_$i.$table SELECT * FROM ${database}_1.$table;"
    done
    "${client[@]}" -e "$copy ANALYZE TABLE ${database}_$i.vendas" >/dev/null
done
echo "made $stations stations of $sales sales in $(( $(date +%s) - started )) s"

# The password reaches the program through the variable the client reads too.
for i in $(seq 1 "$stations"); do
    printf '[posto-%02d]\nhost = %s\nporta = %s\nbanco = %s\nusuario = %s\nsenha_env = MYSQL_PWD\n\n' \
        "$i" "$QE_TEST_DB_HOST" "$QE_TEST_DB_PORT" "${database}_$i" "$QE_TEST_DB_USER"
done > "$tmp/postos.ini"

run() {  # run PARALLEL: "seconds peak-KiB exit-status" of one run
    local status=0
    rm -rf "$tmp/out"
    /usr/bin/time -f '%e %M' -o "$tmp/time" "${bench[@]}" --postos "$tmp/postos.ini" --de 2024-05-01 \
        --ate 2024-05-31 --paralelo "$1" --saida "$tmp/out" >/dev/null 2>"$tmp/err" || status=$?
    [ "$status" -le 1 ] || { cat "$tmp/err" >&2; echo "the batch program failed ($status)" >&2; exit 1; }
    # time puts a line of its own before the figures when the exit status is not 0.
    echo "$(tail -n1 "$tmp/time") $status"
}

run 4 >/dev/null
for round in $(seq 1 "$rounds"); do
    run 1 >> "$tmp/p1.runs"
    run 4 >> "$tmp/p4.runs"
    echo "round $round: --paralelo 1 $(tail -n1 "$tmp/p1.runs" | cut -d' ' -f1,2)," \
        "--paralelo 4 $(tail -n1 "$tmp/p4.runs" | cut -d' ' -f1,2) (seconds, peak KiB)"
done

p1_s=$(cut -d' ' -f1 "$tmp/p1.runs" | median)
p4_s=$(cut -d' ' -f1 "$tmp/p4.runs" | median)
p1_kib=$(cut -d' ' -f2 "$tmp/p1.runs" | sort -n | tail -n1)
p4_kib=$(cut -d' ' -f2 "$tmp/p4.runs" | sort -n | tail -n1)
echo
echo "stations:     $stations of $sales sales each, one month"
echo "--paralelo 1: median ${p1_s} s, peak $(mib "$p1_kib") MiB"
echo "--paralelo 4: median ${p4_s} s, peak $(mib "$p4_kib") MiB"
awk -v a="$p1_s" -v b="$p4_s" 'BEGIN { printf "speed-up:     %.2f\n", a / b }'
echo "one station:  $(sed -n 2p "$tmp/out/resumo.csv")"
echo "load average: $(cut -d' ' -f1-3 /proc/loadavg)"
