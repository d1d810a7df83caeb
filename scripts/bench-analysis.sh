#!/usr/bin/env bash
# The analysis on a large station database, against the stock client.
#
#   scripts/bench-analysis.sh [SALES] [ROUNDS]
#
# Builds analysis_bench (BUILD_DIR, default build), starts a private MariaDB
# (scripts/test-db-server.sh), fills a station database with SALES sales
# (default 1 000 000) on 16 nozzles over two years, with a totalizer gap every
# 1000 sales of a nozzle, then times ROUNDS times (default 5), alternating:
#   - the whole analysis through the project's code (connect, query, walk, fill),
#   - the stock `mariadb` client running the same query text with --compress,
#     its output discarded,
# and prints both medians, their ratio, the peak memory of both, and the walk
# alone on rows already in memory.
set -euo pipefail
cd "$(dirname "$0")/.."

sales=${1:-1000000}
rounds=${2:-5}
[[ "$sales" =~ ^[0-9]+$ && "$sales" -ge 16 ]] || { echo "usage: $0 [SALES>=16] [ROUNDS]" >&2; exit 2; }
[[ "$rounds" =~ ^[0-9]+$ && "$rounds" -ge 1 ]] || { echo "usage: $0 [SALES>=16] [ROUNDS]" >&2; exit 2; }

source scripts/bench-common.sh
bench_on_private_server analysis_bench "$sales" "$rounds"

echo "filling $database with $sales sales ..."
fill_start=$(date +%s)
scripts/bench-station.sh "$database" "$sales" | "${client[@]}" >/dev/null
echo "filled in $(( $(date +%s) - fill_start )) s"

query=$("${bench[@]}" query)
measure() {  # measure OUTPUT_FILE COMMAND...: "seconds peak-KiB" of one run
    local out=$1
    shift
    /usr/bin/time -f '%e %M' -o "$out.time" "$@" >/dev/null
    cat "$out.time"
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
# One untimed run of each warms the server's buffer pool and the page cache.
"${bench[@]}" run "$database" >/dev/null
"${client[@]}" --compress -D "$database" -e "$query" >/dev/null

for round in $(seq 1 "$rounds"); do
    measure "$tmp/tool" "${bench[@]}" run "$database" >> "$tmp/tool.runs"
    measure "$tmp/client" "${client[@]}" --compress -D "$database" -e "$query" >> "$tmp/client.runs"
    echo "round $round: tool $(tail -n1 "$tmp/tool.runs"), client $(tail -n1 "$tmp/client.runs") (seconds, peak KiB)"
done

median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
tool_s=$(cut -d' ' -f1 "$tmp/tool.runs" | median)
client_s=$(cut -d' ' -f1 "$tmp/client.runs" | median)
tool_kib=$(cut -d' ' -f2 "$tmp/tool.runs" | sort -n | tail -n1)
client_kib=$(cut -d' ' -f2 "$tmp/client.runs" | sort -n | tail -n1)
gaps=$("${bench[@]}" run "$database" | awk '{ print $2 }')
# The same programs on a period without sales: what each needs before any row.
tool_base_kib=$(measure "$tmp/tool-empty" "${bench[@]}" run "$database" empty | cut -d' ' -f2)
client_base_kib=$(measure "$tmp/client-empty" "${client[@]}" --compress -D "$database" -e "$("${bench[@]}" query empty)" |
    cut -d' ' -f2)

echo
echo "sales:              $sales on 16 nozzles, $gaps gaps"
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
echo "analysis (tool):    median ${tool_s} s, peak $(mib "$tool_kib") MiB ($(mib "$tool_base_kib") MiB without rows)"
echo "mariadb --compress: median ${client_s} s, peak $(mib "$client_kib") MiB ($(mib "$client_base_kib") MiB without rows)"
awk -v t="$tool_s" -v c="$client_s" -v tm="$tool_kib" -v cm="$client_kib" -v tb="$tool_base_kib" -v cb="$client_base_kib" \
    'BEGIN { printf "ratio tool/client:  time %.2f, memory %.3f, memory for the rows %.3f\n", t / c, tm / cm, (tm - tb) / (cm - cb) }'
echo "walk alone:         $("${bench[@]}" walk "$database" 5)"
