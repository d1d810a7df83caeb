#!/usr/bin/env bash
# The generate command, and its check that the gap is still open, on the
# large station of bench-analysis.sh.
#
#   scripts/bench-generation.sh [SALES] [GAPS]
#
# Builds generation_bench (BUILD_DIR, default build), starts a private
# MariaDB (scripts/test-db-server.sh), fills the station with SALES sales
# (default 1 000 000; see bench-station.sh), adds getId and a first item to
# the later sale of every gap, then measures GAPS generations (default 9) on
# three versions of the sales' indexes:
#   chain    the station schema's (idBico, encerranteFinal, idVenda)
#   nozzle   that index replaced by one on idBico alone
#   none     no index on the nozzle at all (primary key and dtVenda only)
# For each it prints the check alone (time, rows the server read) and the
# whole generation (the re-run analysis left out). After the round on the
# chain index, batch_write_bench writes 40 lost fuelings of six weeks with one
# confirmation against 40 double-clicks of another six weeks, each with its
# analysis.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/bench-common.sh
sales=${1:-1000000}
gaps=${2:-9}
check_count "$sales" 32000 "[SALES>=32000] [GAPS>=1]"
check_count "$gaps" 1 "[SALES>=32000] [GAPS>=1]"
if [ -z "${QE_TEST_DB_HOST:-}" ]; then
    BUILD_DIR=${BUILD_DIR:-build} BUILD_TARGET=batch_write_bench scripts/build.sh >/dev/null
fi
bench_on_private_server generation_bench "$sales" "$gaps"
batch_bench=(env LC_ALL=pt_BR.UTF-8 LANG=pt_BR.UTF-8 "$(dirname "$QE_BENCH_BINARY")/batch_write_bench")

echo "filling $database with $sales sales ..."
fill_start=$(date +%s)
{
    scripts/bench-station.sh "$database" "$sales"
    # getId as the test schema has it (the stock client needs a delimiter
    # around its body); the later sale of every gap (the 1000th, 2000th ...
    # sale of a nozzle) gets the first item the command copies.
    echo "DELIMITER //"
    sed -n '/^CREATE FUNCTION/,$p' tests/fixtures/station_schema.sql | sed 's/^END;$/END \/\//'
    echo "DELIMITER ;"
    cat <<SQL
INSERT INTO itens_vendas (idVenda, idItem, tipo, dtInclusao, idEstoque, idProduto, nome, un, cstICMS,
                          pICMS, qtde, custoUn, vAquisicao, valUn, vSubTotal, vTotal)
SELECT v.idVenda, 1, 'C', v.dtVenda, 1, t.idProduto, p.descricao, 'L', '060', 18, 20, 4.1234, 4.05,
       p.valVenda, 100, 100
FROM vendas v JOIN bicos b ON b.idBico = v.idBico JOIN tanques t ON t.idTanque = b.idTanque
  JOIN produtos p ON p.idProduto = t.idProduto
WHERE (v.idVenda - 1) DIV 16 % 1000 = 0 AND v.idVenda > 16;
-- New sales follow the station's own.
UPDATE ids SET ultimo = (SELECT MAX(idVenda) FROM vendas) WHERE tabela = 'vendas';
SQL
} | "${client[@]}" >/dev/null
echo "filled in $(( $(date +%s) - fill_start )) s"

run() {  # run NAME: one round of generations on the current indexes
    echo
    echo "== $1: $("${client[@]}" -N -D "$database" -e \
        "SELECT GROUP_CONCAT(DISTINCT INDEX_NAME, '(', cols, ')' SEPARATOR ', ') FROM (SELECT INDEX_NAME,
           GROUP_CONCAT(COLUMN_NAME ORDER BY SEQ_IN_INDEX) cols FROM information_schema.STATISTICS
           WHERE TABLE_SCHEMA = '$database' AND TABLE_NAME = 'vendas' GROUP BY INDEX_NAME) i")"
    "${bench[@]}" "$database" "$gaps"
}

run chain
echo
echo "== 40 lost fuelings: one confirmation against double-clicks (chain index)"
"${batch_bench[@]}" "$database" 40
"${client[@]}" -D "$database" -e "ALTER TABLE vendas DROP KEY ix_vendas_bico, ADD KEY ix_vendas_idbico (idBico)"
run nozzle
"${client[@]}" -D "$database" -e "ALTER TABLE vendas DROP KEY ix_vendas_idbico"
run none

# How the server runs the check's last statement on each version, for the record.
echo
echo "== plan of the check's search for the sales that could close a gap (none, then chain):"
explain="EXPLAIN SELECT x.idVenda, x.encerranteInicial, x.encerranteFinal
  FROM vendas a, vendas b, vendas x WHERE a.idVenda = 15985 AND b.idVenda = 16001 AND x.idBico = b.idBico
  AND (x.encerranteFinal BETWEEN a.encerranteFinal AND b.encerranteFinal
       OR x.encerranteFinal = 118001.24 AND x.encerranteInicial = 118000
       OR x.encerranteFinal IS NULL AND x.encerranteInicial BETWEEN 117999.99 AND 118001.25)
  ORDER BY x.encerranteFinal, x.idVenda"
"${client[@]}" -D "$database" -e "$explain"
"${client[@]}" -D "$database" -e "ALTER TABLE vendas ADD KEY ix_vendas_bico (idBico, encerranteFinal, idVenda)"
"${client[@]}" -D "$database" -e "$explain"
