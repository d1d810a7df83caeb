#!/usr/bin/env bash
# The analysis on a large station database, against the stock client.
#
#   scripts/bench-analysis.sh [SALES] [ROUNDS]
#
# Builds analysis_bench (BUILD_DIR, default build), starts a private MariaDB
# (scripts/test-db-server.sh), fills a station database with SALES sales
# (default 1 000 000) on 16 nozzles over two years, with a totalizer gap every
# 1000 sales of a nozzle, then times ROUNDS times (default 5), alternating:
#   - the whole analysis through the project's code (connect, the analysis
#     query, the sales of other dates around the period's, walk, fill),
#   - the stock `mariadb` client running the analysis query alone with
#     --compress, its output discarded,
# over the whole two years and over one month, with the chain index and again
# without it; prints the medians, their ratios, the peak memory of both, and
# the walk alone on rows already in memory.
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

measure() {  # measure OUTPUT_FILE COMMAND...: "seconds peak-KiB" of one run
    local out=$1
    shift
    /usr/bin/time -f '%e %M' -o "$out.time" "$@" >/dev/null
    cat "$out.time"
}
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# compare NAME PERIOD [ROUNDS]: alternating runs of the tool's whole analysis
# and of the stock client running the analysis query alone; prints both
# medians and their ratio, and keeps the runs in $tmp/NAME.*.runs.
compare() {
    local name=$1 period=$2 n=${3:-$rounds} query tool_s client_s
    query=$("${bench[@]}" query "$period")
    # One untimed run of each warms the server's buffer pool and the page cache.
    "${bench[@]}" run "$database" "$period" >/dev/null
    "${client[@]}" --compress -D "$database" -e "$query" >/dev/null
    for round in $(seq 1 "$n"); do
        measure "$tmp/tool" "${bench[@]}" run "$database" "$period" >> "$tmp/$name.tool.runs"
        measure "$tmp/client" "${client[@]}" --compress -D "$database" -e "$query" >> "$tmp/$name.client.runs"
        echo "$name, round $round: tool $(tail -n1 "$tmp/$name.tool.runs"), client $(tail -n1 "$tmp/$name.client.runs") (seconds, peak KiB)"
    done
    tool_s=$(cut -d' ' -f1 "$tmp/$name.tool.runs" | median)
    client_s=$(cut -d' ' -f1 "$tmp/$name.client.runs" | median)
    printf '%s\n' "$name: tool median ${tool_s} s, mariadb --compress median ${client_s} s, $(awk -v t="$tool_s" -v c="$client_s" 'BEGIN { printf "ratio %.2f", t / c }')" >> "$tmp/summary"
}

# The whole two years (every sale: the chain never leaves the period) and
# November 2024 (the chain runs on into the sales before and after it): with
# the chain index (idBico, encerranteFinal, idVenda); with an index on idBico
# alone (what a foreign key to bicos leaves); without any index on the nozzle
# (the server then reads the whole table once per nozzle: one round).
compare "chain index, all" all
compare "chain index, month" month
walk_index=$("${bench[@]}" walk "$database" 5)
walk_month_index=$("${bench[@]}" walk "$database" 5 month)
"${client[@]}" -D "$database" -e "ALTER TABLE vendas DROP KEY ix_vendas_bico, ADD KEY ix_vendas_idbico (idBico)"
compare "idBico index, month" month
walk_month_nozzle=$("${bench[@]}" walk "$database" 3 month)
"${client[@]}" -D "$database" -e "ALTER TABLE vendas DROP KEY ix_vendas_idbico"
compare "no nozzle index, all" all
compare "no nozzle index, month" month 1
walk_month_none=$("${bench[@]}" walk "$database" 1 month)

tool_kib=$(cut -d' ' -f2 "$tmp/chain index, all.tool.runs" | sort -n | tail -n1)
client_kib=$(cut -d' ' -f2 "$tmp/chain index, all.client.runs" | sort -n | tail -n1)
gaps=$("${bench[@]}" run "$database" | awk '{ print $2 }')
# The same programs on a period without sales: what each needs before any row.
tool_base=$(measure "$tmp/tool-empty" "${bench[@]}" run "$database" empty)
tool_base_kib=$(cut -d' ' -f2 <<< "$tool_base")
client_base_kib=$(measure "$tmp/client-empty" "${client[@]}" --compress -D "$database" -e "$("${bench[@]}" query empty)" |
    cut -d' ' -f2)

echo
echo "sales:              $sales on 16 nozzles, $gaps gaps"
cat "$tmp/summary"
echo "tool without rows:  $(cut -d' ' -f1 <<< "$tool_base") s (loading the libraries, connecting)"
echo "peak memory (all):  tool $(mib "$tool_kib") MiB ($(mib "$tool_base_kib") MiB without rows), mariadb --compress $(mib "$client_kib") MiB ($(mib "$client_base_kib") MiB without rows)"
awk -v tm="$tool_kib" -v cm="$client_kib" -v tb="$tool_base_kib" -v cb="$client_base_kib" \
    'BEGIN { printf "ratio tool/client:  memory %.3f, memory for the rows %.3f\n", tm / cm, (tm - tb) / (cm - cb) }'
echo "walk alone (all, chain index):      $walk_index"
echo "walk alone (month, chain index):    $walk_month_index"
echo "walk alone (month, idBico index):    $walk_month_nozzle"
echo "walk alone (month, no nozzle index): $walk_month_none"
