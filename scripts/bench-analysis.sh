#!/usr/bin/env bash
# The analysis on a large station database, against the stock client, on four
# sets of indexes of `vendas`.
#
#   scripts/bench-analysis.sh [SALES] [ROUNDS] [INDEX SET...]
#
# Builds analysis_bench (BUILD_DIR, default build), starts a private server
# (scripts/test-db-server.sh; QE_TEST_SERVER chooses MariaDB 10.11, MySQL 9.7
# or MariaDB 11.8) and fills a station database once with SALES
# sales (default 1 000 000) on 16 nozzles over 2023 and 2024, a totalizer gap
# every 1000 sales of a nozzle (scripts/bench-station.sh). Then, for each
# index set (default all four, in this order; ALTER TABLE between them):
#   chain   the station schema's: dtVenda and (idBico, encerranteFinal, idVenda)
#   idbico  dtVenda and idBico alone (what a foreign key to bicos leaves)
#   date    dtVenda alone
#   none    the primary key alone
# it times ROUNDS rounds (default 5) of one loop that alternates, for an
# empty period (1990), June 2024 (the middle of the history), December 2024
# (the data's last month) and the two years:
#   - the tool's whole analysis (analysis_bench run: load the libraries,
#     connect, every statement, walk, fill),
#   - the stock `mariadb --compress` running the analysis query alone, its
#     output discarded;
# and prints the medians and the marginal ratio of each period:
#   (tool - tool on the empty period) / (client - client on the empty period),
# each term a median: what the tool adds to the rows' cost over the bare query;
# then both programs' peak memory over the two years on the first set.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/bench-common.sh
usage="[SALES>=16] [ROUNDS>=1] [chain|idbico|date|none ...]"
sales=${1:-1000000}
rounds=${2:-5}
check_count "$sales" 16 "$usage"
check_count "$rounds" 1 "$usage"
sets=("${@:3}")
[ ${#sets[@]} -gt 0 ] || sets=(chain idbico date none)
for set in "${sets[@]}"; do
    [[ "$set" =~ ^(chain|idbico|date|none)$ ]] || { echo "usage: $0 $usage" >&2; exit 2; }
done
bench_on_private_server analysis_bench "$@"

echo "filling $database with $sales sales ..."
fill_start=$(date +%s)
scripts/bench-station.sh "$database" "$sales" | "${client[@]}" >/dev/null
echo "filled in $(( $(date +%s) - fill_start )) s"

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
periods=(empty june december all)
declare -A caption=([chain]="dtVenda + (idBico, encerranteFinal, idVenda)" [idbico]="dtVenda + idBico"
    [date]="dtVenda only" [none]="primary key only")
declare -A query
for period in "${periods[@]}"; do query[$period]=$("${bench[@]}" query "$period"); done

# use_indexes SET: gives vendas exactly that set's secondary indexes. Only
# the changes the table needs are sent: MySQL knows no IF [NOT] EXISTS on
# an index.
use_indexes() {
    local wanted have changes=() name
    case $1 in
        chain) wanted="ix_vendas_data ix_vendas_bico" ;;
        idbico) wanted="ix_vendas_data ix_vendas_idbico" ;;
        date) wanted="ix_vendas_data" ;;
        none) wanted="" ;;
    esac
    have=" $("${client[@]}" -N -D "$database" -e "SELECT GROUP_CONCAT(DISTINCT INDEX_NAME SEPARATOR ' ')
        FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = '$database' AND TABLE_NAME = 'vendas'
        AND INDEX_NAME <> 'PRIMARY'") "
    for name in ix_vendas_data ix_vendas_bico ix_vendas_idbico; do
        if [[ " $wanted " == *" $name "* ]]; then
            [[ $have == *" $name "* ]] || changes+=("ADD KEY $name (${index_columns[$name]})")
        else
            [[ $have != *" $name "* ]] || changes+=("DROP KEY $name")
        fi
    done
    if [ ${#changes[@]} -gt 0 ]; then
        local IFS=,
        "${client[@]}" -D "$database" -e "ALTER TABLE vendas ${changes[*]}" >/dev/null
    fi
    "${client[@]}" -D "$database" -e "ANALYZE TABLE vendas" >/dev/null
    "${client[@]}" -N -D "$database" -e "SELECT IFNULL(GROUP_CONCAT(INDEX_NAME, '(', cols, ')' SEPARATOR ', '), '')
        FROM (SELECT INDEX_NAME, GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) cols
              FROM information_schema.STATISTICS WHERE TABLE_SCHEMA = '$database' AND TABLE_NAME = 'vendas'
              GROUP BY INDEX_NAME) i"
}
declare -A index_columns=([ix_vendas_data]="dtVenda" [ix_vendas_bico]="idBico, encerranteFinal, idVenda"
    [ix_vendas_idbico]="idBico")

median_of() { cut -d' ' -f1 "$tmp/$1.runs" | median; }
# marginal SET PERIOD: "ratio tool-seconds client-seconds" over the empty period.
marginal() {
    awk -v t="$(median_of "$1.$2.tool")" -v c="$(median_of "$1.$2.client")" \
        -v te="$(median_of "$1.empty.tool")" -v ce="$(median_of "$1.empty.client")" \
        'BEGIN { if (c - ce > 0) printf "%.2f %.3f %.3f\n", (t - te) / (c - ce), t - te, c - ce;
                 else printf "n/a %.3f %.3f\n", t - te, c - ce }'
}

walk=$("${bench[@]}" walk "$database" 5)
for set in "${sets[@]}"; do
    echo
    echo "== $set: $(use_indexes "$set")"
    # One untimed run of each warms the server's buffer pool and the page cache.
    for period in "${periods[@]}"; do
        "${bench[@]}" run "$database" "$period" >/dev/null
        "${client[@]}" --compress -D "$database" -e "${query[$period]}" >/dev/null
    done
    for round in $(seq 1 "$rounds"); do
        line="round $round:"
        for period in "${periods[@]}"; do
            measure "$tmp/out" "${bench[@]}" run "$database" "$period" >> "$tmp/$set.$period.tool.runs"
            awk '{ print $2 }' "$tmp/out" > "$tmp/$set.$period.gaps"
            measure "$tmp/out" "${client[@]}" --compress -D "$database" -e "${query[$period]}" \
                >> "$tmp/$set.$period.client.runs"
            line+=" $period $(tail -n1 "$tmp/$set.$period.tool.runs" | cut -d' ' -f1)/$(
                tail -n1 "$tmp/$set.$period.client.runs" | cut -d' ' -f1)"
        done
        echo "$line (tool/client seconds)"
    done
    for period in "${periods[@]}"; do
        echo "$period: tool median $(median_of "$set.$period.tool") s, mariadb --compress median" \
            "$(median_of "$set.$period.client") s, $(cat "$tmp/$set.$period.gaps") gaps"
    done
done

peak() { cut -d' ' -f2 "$tmp/${sets[0]}.all.$1.runs" | sort -n | tail -n1; }

echo
echo "server: $("${client[@]}" -N -e 'SELECT VERSION()')"
echo "sales: $sales on 16 nozzles; $rounds rounds; walk alone (two years, chain index): $walk"
echo "peak memory over the two years (${sets[0]}): tool $(mib "$(peak tool)") MiB, mariadb --compress $(mib "$(peak client)") MiB"
echo "marginal ratio (tool - tool on an empty period) / (client - client on an empty period), medians;"
echo "in brackets the two differences in seconds"
echo
echo "| indexes on \`vendas\` | June 2024 | December 2024 | two years |"
echo "|---|---|---|---|"
for set in "${sets[@]}"; do
    row="| ${caption[$set]} |"
    for period in june december all; do
        read -r ratio t c < <(marginal "$set" "$period")
        row+=" $ratio ($t s / $c s) |"
    done
    echo "$row"
done
