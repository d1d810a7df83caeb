#!/usr/bin/env bash
# Throwaway MariaDB server for the tests: a fresh data folder, loopback only,
# its own socket and a free port. It never touches a server it did not start.
#
#   scripts/test-db-server.sh COMMAND [ARGS...]
#
# starts the server, runs COMMAND with QE_TEST_DB_HOST, QE_TEST_DB_PORT,
# QE_TEST_DB_USER, QE_TEST_DB_PASSWORD and QE_TEST_DB_SOCKET exported, and
# stops the server and removes its folder whatever COMMAND does. The exit
# status is COMMAND's. QE_TEST_DB_EXPORT_PREFIX names the variables otherwise
# (QE_TEST_DB2 gives QE_TEST_DB2_HOST, ...): so a test that needs a second
# server runs under a second call inside the first. QE_TEST_DB_SERVER_OPTIONS
# adds server options, separated by blanks (e.g. "--log-bin
# --binlog-format=STATEMENT"), for a test of a server set up otherwise; the
# later of two options wins, so they may undo the defaults below.
set -euo pipefail

readonly startup_timeout=${QE_TEST_DB_TIMEOUT:-60}
readonly password=${QE_TEST_DB_PASSWORD:-test-secret}
readonly prefix=${QE_TEST_DB_EXPORT_PREFIX:-QE_TEST_DB}
[[ $prefix =~ ^[A-Z][A-Z0-9_]*$ ]] || { echo "test-db-server: bad QE_TEST_DB_EXPORT_PREFIX" >&2; exit 2; }

mariadbd_bin=$(command -v mariadbd || echo /usr/sbin/mariadbd)
[ -x "$mariadbd_bin" ] || { echo "test-db-server: mariadbd not found (install mariadb-server)" >&2; exit 2; }
[ $# -gt 0 ] || { echo "usage: $0 COMMAND [ARGS...]" >&2; exit 2; }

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

mariadb-install-db --no-defaults "${user_args[@]}" --datadir="$datadir" \
    --auth-root-authentication-method=normal --skip-test-db \
    > "$workdir/install.log" 2>&1 || { cat "$workdir/install.log" >&2; exit 2; }

"$mariadbd_bin" --no-defaults "${user_args[@]}" --datadir="$datadir" \
    --socket="$socket" --port="$port" --bind-address=127.0.0.1 \
    --pid-file="$workdir/mysqld.pid" --log-error="$workdir/error.log" \
    --skip-name-resolve --open-files-limit=4096 --innodb-buffer-pool-size=256M \
    --innodb-flush-log-at-trx-commit=2 --skip-log-bin \
    --general-log=0 --log-warnings=1 --general-log-file="$workdir/general.log" \
    --character-set-server=utf8mb4 --collation-server=utf8mb4_general_ci \
    ${QE_TEST_DB_SERVER_OPTIONS:-} 2>"$workdir/stderr.log" &
server_pid=$!

deadline=$(( $(date +%s) + startup_timeout ))
until mariadb --no-defaults --socket="$socket" -uroot -e 'SELECT 1' >/dev/null 2>&1; do
    if ! kill -0 "$server_pid" 2>/dev/null; then
        echo "test-db-server: mariadbd exited during start-up:" >&2
        cat "$workdir/error.log" >&2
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
mariadb --no-defaults --socket="$socket" -uroot <<SQL
CREATE OR REPLACE USER 'root'@'127.0.0.1' IDENTIFIED BY '$password';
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

set +e
"$@"
status=$?
set -e
exit "$status"
