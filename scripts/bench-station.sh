#!/usr/bin/env bash
# Prints the SQL that fills the benchmark station database:
#
#   scripts/bench-station.sh DATABASE SALES [DAYS FIRST_DAY]
#
# SALES sales on 16 nozzles over DAYS days from FIRST_DAY (default: 731 days
# from 2023-01-01, two years), three-decimal
# totalizers that chain from sale to sale, and a break of 1.237 every 1000
# sales of a nozzle. The tables only: no getId. Used by bench-analysis.sh and
# bench-generation.sh, which send it to their private server.
set -euo pipefail
cd "$(dirname "$0")/.."
database=$1
sales=$2
days=${3:-731}
first_day=${4:-2023-01-01}
[[ "$days" =~ ^[0-9]+$ && "$first_day" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || { echo "usage: $0 DATABASE SALES [DAYS FIRST_DAY]" >&2; exit 2; }

# One join of the digits table a decimal digit of SALES - 1.
last=$((sales - 1))
numbers="d0.d" digit_tables="bench_digits d0" scale=1
for ((i = 1; i < ${#last}; i++)); do
    scale=$((scale * 10))
    numbers+=" + d$i.d * $scale"
    digit_tables+=", bench_digits d$i"
done

echo "CREATE DATABASE $database; USE $database;"
sed '/^CREATE FUNCTION/,$d' tests/fixtures/station_schema.sql
cat <<SQL
INSERT INTO produtos (idProduto, descricao, valVenda) VALUES
  (1, 'Gasolina comum', 5.679), (2, 'Gasolina aditivada', 5.899), (3, 'Etanol', 3.999), (4, 'Diesel S10', 4.879);
INSERT INTO tanques (idTanque, idProduto) VALUES (1, 1), (2, 2), (3, 3), (4, 4);
INSERT INTO bicos (idBico, idTanque) VALUES
  (1, 1), (2, 2), (3, 3), (4, 4), (5, 1), (6, 2), (7, 3), (8, 4),
  (9, 1), (10, 2), (11, 3), (12, 4), (13, 1), (14, 2), (15, 3), (16, 4);
-- The numbers 0 to SALES - 1, from a table of the ten digits joined with
-- itself once a digit, so that MySQL and MariaDB alike take it.
CREATE TABLE bench_digits (d INT NOT NULL PRIMARY KEY);
INSERT INTO bench_digits VALUES (0), (1), (2), (3), (4), (5), (6), (7), (8), (9);
-- Sale s is the i-th of nozzle b (s = 16 i + b - 1). A nozzle's totalizer runs
-- from 10^5 + b x 55 000 upwards by about 18 litres a sale; every 1000th sale
-- of a nozzle starts 1.237 above the previous end (a gap), and starts up to
-- 0.004 above it otherwise (no gap). The dates run evenly over the days.
INSERT INTO vendas (idVenda, idBico, dtVenda, hrVenda, encerranteInicial, encerranteFinal)
SELECT s.seq + 1,
       1 + s.seq % 16,
       DATE_ADD('$first_day', INTERVAL s.seq * $days DIV $sales DAY),
       SEC_TO_TIME(s.seq * $days * 86400 DIV $sales % 86400),
       100000 + (s.seq % 16) * 55000 + (s.seq DIV 16) * 18 + ((s.seq DIV 16) % 7) * 0.123
         + ((s.seq DIV 16) DIV 1000) * 1.237 + ((s.seq DIV 16) % 3) * 0.002,
       100000 + (s.seq % 16) * 55000 + (s.seq DIV 16 + 1) * 18 + ((s.seq DIV 16 + 1) % 7) * 0.123
         + ((s.seq DIV 16) DIV 1000) * 1.237
FROM (SELECT $numbers AS seq FROM $digit_tables) s
WHERE s.seq < $sales
ORDER BY s.seq;
DROP TABLE bench_digits;
ANALYZE TABLE vendas;
SQL
