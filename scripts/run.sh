#!/usr/bin/env bash
# The main job: installs what is missing, builds a release build, makes sure
# a local MariaDB server holds the demo station database, and opens the
# window.
#
# The window starts pointed at host "localhost", port 3306, user root and the
# password configured at build time (QE_DEFAULT_PASSWORD, empty unless set):
# exactly where this script puts the demo database.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build-release}

scripts/install-deps.sh
BUILD_DIR="$build_dir" BUILD_TYPE=Release scripts/build.sh \
    -DQE_BUILD_TESTS=OFF -DQE_BUILD_BENCHMARKS=OFF -DQE_DEFAULT_PASSWORD="${QE_DEFAULT_PASSWORD:-}"

# The window connects to "localhost", which the client library reaches through
# the server's local socket; so does this check.
client=(mariadb --no-defaults --host=localhost --protocol=socket --user=root)
# The client takes the password from its environment, never from the command line.
[ -n "${QE_DEFAULT_PASSWORD:-}" ] && export MYSQL_PWD="$QE_DEFAULT_PASSWORD"

server_answers() { "${client[@]}" -e 'SELECT 1' >/dev/null 2>&1; }

if ! server_answers; then
    echo "No MariaDB server answers on localhost; starting Debian's server..."
    sudo_cmd=()
    [ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
    if [ -x /etc/init.d/mariadb ]; then
        "${sudo_cmd[@]}" /etc/init.d/mariadb start >/dev/null || true
    fi
    if ! server_answers; then
        # Without an init script (or when it failed): the server's own wrapper, detached.
        "${sudo_cmd[@]}" install -d -o mysql -g mysql /run/mysqld
        "${sudo_cmd[@]}" nohup mysqld_safe >/dev/null 2>&1 &
    fi
    for _ in $(seq 1 60); do
        server_answers && break
        sleep 0.5
    done
    if ! server_answers; then
        echo "The MariaDB server did not answer on localhost:3306 as root." >&2
        echo "Check /var/log/mysql/error.log, or start it yourself and run this command again." >&2
        exit 1
    fi
fi

QE_DEMO_DATABASE=$(sed -n 's/^QE_DEFAULT_DATABASE:STRING=//p' "$build_dir/CMakeCache.txt") \
    scripts/demo-database.sh --host=localhost --protocol=socket --user=root
unset MYSQL_PWD

binary="$build_dir/bin/quebra-encerrante"

if [ -z "${QT_QPA_PLATFORM:-}" ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    cat >&2 <<MSG
Everything is ready, but this session has no display to open the window on.
Either run it on Qt's built-in VNC server and connect a VNC viewer to 127.0.0.1:5900:

    QT_QPA_PLATFORM=vnc:addr=127.0.0.1:port=5900 $0

or start it under an X server, for example a virtual one:

    xvfb-run -a $binary
MSG
    exit 2
fi

echo "Opening the window..."
exec "$binary"
