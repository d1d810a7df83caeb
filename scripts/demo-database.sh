#!/usr/bin/env bash
# Makes sure the demo station database exists on a MariaDB or MySQL server:
#
#   scripts/demo-database.sh [client options...]
#
# e.g. scripts/demo-database.sh --host=localhost --protocol=socket --user=root
# It creates QE_DEMO_DATABASE, by default the database the window starts with
# (QE_DEFAULT_DATABASE in CMakeLists.txt) (the five tables, getId and three months of sales
# up to today, or up to QE_DEMO_DATE, YYYY-MM-DD, for data that never changes
# with the day it is made on) only when the database is missing, and never
# changes an existing one.
set -euo pipefail
cd "$(dirname "$0")/.."

default_db=$(sed -n 's/^set(QE_DEFAULT_DATABASE "\([A-Za-z0-9_]*\)".*/\1/p' CMakeLists.txt)
readonly demo_db=${QE_DEMO_DATABASE:-$default_db}
[[ "$demo_db" =~ ^[A-Za-z0-9_]+$ ]] || { echo "demo database name must be letters, digits and underscores" >&2; exit 2; }
readonly demo_date=${QE_DEMO_DATE:-$(date +%F)}
[[ "$demo_date" =~ ^[0-9]{4}-[0-9]{2}-[0-9]{2}$ ]] || { echo "QE_DEMO_DATE must be YYYY-MM-DD" >&2; exit 2; }
# Whichever client is there: MariaDB's (it serves MySQL servers too), or MySQL's.
client_bin=$(command -v mariadb || command -v mysql || true)
[ -n "$client_bin" ] || { echo "no mariadb or mysql client (install mariadb-client)" >&2; exit 2; }
client=("$client_bin" --no-defaults "$@")

exists=$("${client[@]}" -N -B -e "SELECT COUNT(*) FROM information_schema.SCHEMATA WHERE SCHEMA_NAME = '$demo_db'")
if [ "$exists" != "0" ]; then
    echo "Database $demo_db already exists; leaving it as it is."
    exit 0
fi

echo "Creating the demo station database $demo_db..."
"${client[@]}" -e "CREATE DATABASE \`$demo_db\` CHARACTER SET utf8mb4"
# The schema goes as one batch (getId's body holds semicolons), the data line by line.
if ! "${client[@]}" --database="$demo_db" --delimiter='$$' < tests/fixtures/station_schema.sql ||
   ! python3 scripts/demo/make_demo_data.py "$demo_date" | "${client[@]}" --database="$demo_db"; then
    # Nothing of a half-made demo stays behind: this script created the database just now.
    "${client[@]}" -e "DROP DATABASE \`$demo_db\`" || true
    echo "Could not create the demo database." >&2
    exit 1
fi
"${client[@]}" -N -B --database="$demo_db" -e \
    "SELECT CONCAT(COUNT(*), ' sales from ', MIN(dtVenda), ' to ', MAX(dtVenda)) FROM vendas"
