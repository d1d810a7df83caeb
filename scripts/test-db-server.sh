#!/usr/bin/env bash
# Throwaway database server for the tests: a fresh data folder, loopback only,
# its own socket and a free port. It never touches a server it did not start.
#
#   [QE_TEST_SERVER=NAME] scripts/test-db-server.sh COMMAND [ARGS...]
#
# NAME: mariadb-10.11 (the default: Debian 12's own mariadbd), mysql-9.7 or
# mariadb-11.8 (from Debian's newer suites, unpacked by
# scripts/fetch-servers.sh into the cache folder and fetched there when
# missing; each runs with its tree's own dynamic loader and libraries).
# Starts the server, runs COMMAND with QE_TEST_DB_HOST, QE_TEST_DB_PORT,
# QE_TEST_DB_USER, QE_TEST_DB_PASSWORD, QE_TEST_DB_SOCKET,
# QE_TEST_DB_GENERAL_LOG, QE_TEST_DB_SERVER (NAME) and QE_TEST_DB_FAMILY
# (mariadb or mysql, for a test only one family can run) exported, and
# stops the server and removes its folder whatever COMMAND does. The exit
# status is COMMAND's. QE_TEST_DB_EXPORT_PREFIX names the variables otherwise
# (QE_TEST_DB2 gives QE_TEST_DB2_HOST, ...): so a test that needs a second
# server runs under a second call inside the first (of the same NAME).
# QE_TEST_DB_SERVER_OPTIONS
# adds server options, separated by blanks (e.g. "--log-bin
# --binlog-format=STATEMENT"), for a test of a server set up otherwise; the
# later of two options wins, so they may undo the defaults below.
set -euo pipefail

readonly startup_timeout=${QE_TEST_DB_TIMEOUT:-60}
readonly password=${QE_TEST_DB_PASSWORD:-test-secret}
readonly prefix=${QE_TEST_DB_EXPORT_PREFIX:-QE_TEST_DB}
[[ $prefix =~ ^[A-Z][A-Z0-9_]*$ ]] || { echo "test-db-server: bad QE_TEST_DB_EXPORT_PREFIX" >&2; exit 2; }

readonly server_name=${QE_TEST_SERVER:-mariadb-10.11}
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

# The server's command (server_cmd), its family and the options only its
# family knows.
server_tree=""
case $server_name in
    mariadb-10.11)
        family=mariadb
        mariadbd_bin=$(command -v mariadbd || echo /usr/sbin/mariadbd)
        [ -x "$mariadbd_bin" ] || { echo "test-db-server: mariadbd not found (install mariadb-server)" >&2; exit 2; }
        server_cmd=("$mariadbd_bin")
        ;;
    mysql-9.7 | mariadb-11.8)
        server_tree=$("$(dirname "$0")/fetch-servers.sh" "$server_name" | tail -n 1)
        lib_dir=$server_tree/usr/lib/x86_64-linux-gnu
        daemon=$server_tree/usr/sbin/mysqld
        family=mysql
        if [ "$server_name" = mariadb-11.8 ]; then
            daemon=$server_tree/usr/sbin/mariadbd
            family=mariadb
        fi
        # The tree's own loader, so that its newer C library serves it and
        # nothing of this machine's libraries is mixed in.
        server_cmd=("$lib_dir/ld-linux-x86-64.so.2" --library-path "$lib_dir" "$daemon")
        ;;
    *)
        echo "test-db-server: unknown QE_TEST_SERVER '$server_name' (mariadb-10.11, mysql-9.7 or mariadb-11.8)" >&2
        exit 2
        ;;
esac
# The system's client serves every server: MariaDB's, or else MySQL's.
client_bin=$(command -v mariadb || command -v mysql || true)
[ -n "$client_bin" ] || { echo "test-db-server: no mariadb or mysql client (install mariadb-client)" >&2; exit 2; }

workdir=$(mktemp -d "${TMPDIR:-/tmp}/qe-test-db.XXXXXX")
chmod 755 "$workdir"
server_pid=""

stop_server() {
    if [ -n "$server_pid" ] && kill -0 "$server_pid" 2>/dev/null; then
        kill -TERM "$server_pid" 2>/dev/null || true
        for _ in $(seq 1 100); do
            kill -0 "$server_pid" 2>/dev/null || break
            sleep 0.1
        done
        kill -KILL "$server_pid" 2>/dev/null || true
        wait "$server_pid" 2>/dev/null || true
    fi
    rm -rf "$workdir"
}
trap stop_server EXIT
trap 'exit 130' INT TERM

free_port() {
    python3 - <<'PY' 2>/dev/null && return 0
import socket
s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1]); s.close()
PY
    # Without python: probe from a random high port upwards.
    local p=$(( 20000 + RANDOM % 20000 ))
    while (echo > /dev/tcp/127.0.0.1/$p) 2>/dev/null; do p=$((p + 1)); done
    echo "$p"
}

user_args=()
[ "$(id -u)" -eq 0 ] && user_args=(--user=root)

datadir="$workdir/data"
socket="$workdir/mysqld.sock"
port=$(free_port)

common_args=(
    --no-defaults "${user_args[@]}" --datadir="$datadir"
    --socket="$socket" --port="$port" --bind-address=127.0.0.1
    --pid-file="$workdir/mysqld.pid" --log-error="$workdir/error.log"
    --skip-name-resolve --open-files-limit=4096 --innodb-buffer-pool-size=256M
    --innodb-flush-log-at-trx-commit=2 --skip-log-bin
    --general-log=0 --general-log-file="$workdir/general.log"
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci
    --tmpdir="$workdir/tmp"
)
# The server's own temporary files stay in its folder, away from what else
# cleans the machine's.
mkdir -p "$workdir/tmp"
case $server_name in
    mariadb-10.11)
        family_args=(--log-warnings=1)
        mariadb-install-db --no-defaults "${user_args[@]}" --datadir="$datadir" \
            --auth-root-authentication-method=normal --skip-test-db --tmpdir="$workdir/tmp" \
            > "$workdir/install.log" 2>&1 || { cat "$workdir/install.log" >&2; exit 2; }
        ;;
    mariadb-11.8)
        share=$server_tree/usr/share/mariadb
        family_args=(--log-warnings=1 --basedir="$server_tree/usr" --lc-messages-dir="$share"
            --plugin-dir="$server_tree/usr/lib/mysql/plugin")
        # What the tree's mariadb-install-db feeds the bootstrap (it cannot
        # run from an unpacked tree: it wants the client's my_print_defaults).
        mkdir -p "$datadir"
        {
            echo "CREATE DATABASE IF NOT EXISTS mysql;"
            echo "USE mysql;"
            echo "SET @auth_root_socket=NULL;"
            cat "$share/mariadb_system_tables.sql" "$share/mariadb_performance_tables.sql" \
                "$share/mariadb_system_tables_data.sql" "$share/maria_add_gis_sp_bootstrap.sql" \
                "$share/mariadb_sys_schema.sql"
        } | "${server_cmd[@]}" --no-defaults "${user_args[@]}" --datadir="$datadir" "${family_args[@]}" \
            --bootstrap --log-warnings=0 --enforce-storage-engine="" --max_allowed_packet=8M --tmpdir="$workdir/tmp" \
            > "$workdir/install.log" 2>&1 || { cat "$workdir/install.log" >&2; exit 2; }
        ;;
    mysql-9.7)
        mkdir -p "$workdir/files"
        # No X protocol (it would take port 33060 for every server);
        # getId is a function, which binary logging would refuse to create
        # without the trust setting.
        family_args=(--basedir="$server_tree/usr" --lc-messages-dir="$server_tree/usr/share/mysql"
            --plugin-dir="$server_tree/usr/lib/mysql/plugin" --secure-file-priv="$workdir/files"
            --mysqlx=OFF --log-bin-trust-function-creators=1 --log-error-verbosity=2)
        "${server_cmd[@]}" --no-defaults "${user_args[@]}" --datadir="$datadir" "${family_args[@]}" \
            --log-error="$workdir/install.log" --initialize-insecure --tmpdir="$workdir/tmp" \
            > "$workdir/install-stdout.log" 2>&1 || { cat "$workdir/install.log" "$workdir/install-stdout.log" >&2; exit 2; }
        ;;
esac

"${server_cmd[@]}" "${common_args[@]}" "${family_args[@]}" ${QE_TEST_DB_SERVER_OPTIONS:-} 2>"$workdir/stderr.log" &
server_pid=$!

deadline=$(( $(date +%s) + startup_timeout ))
until "$client_bin" --no-defaults --socket="$socket" -uroot -e 'SELECT 1' >/dev/null 2>&1; do
    if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "test-db-server: $server_name exited during start-up:" >&2
        cat "$workdir/error.log" "$workdir/stderr.log" >&2
        exit 2
    fi
    if [ "$(date +%s)" -ge "$deadline" ]; then
        echo "test-db-server: no answer within ${startup_timeout}s" >&2
        cat "$workdir/error.log" >&2
        exit 2
    fi
    sleep 0.2
done

# Root may log in over TCP from the loopback address with a password.
"$client_bin" --no-defaults --socket="$socket" -uroot <<SQL
DROP USER IF EXISTS 'root'@'127.0.0.1';
CREATE USER 'root'@'127.0.0.1' IDENTIFIED BY '$password';
GRANT ALL PRIVILEGES ON *.* TO 'root'@'127.0.0.1' WITH GRANT OPTION;
ALTER USER 'root'@'localhost' IDENTIFIED BY '$password';
FLUSH PRIVILEGES;
SQL

export "${prefix}_HOST=127.0.0.1"
export "${prefix}_PORT=$port"
export "${prefix}_USER=root"
export "${prefix}_PASSWORD=$password"
export "${prefix}_SOCKET=$socket"
export "${prefix}_GENERAL_LOG=$workdir/general.log"
export "${prefix}_SERVER=$server_name"
export "${prefix}_FAMILY=$family"

set +e
"$@"
status=$?
set -e
exit "$status"
