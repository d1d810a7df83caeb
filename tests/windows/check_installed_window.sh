#!/usr/bin/env bash
# The installed Windows window against the Linux one, both driven as an
# operator drives them, by key presses and a double-click on the leg's X
# server:
#
#   tests/windows/check_installed_window.sh INSTALLED_FOLDER LINUX_WINDOW_PROGRAM
#
# INSTALLED_FOLDER is the Windows path the setup program installed into.
# Each window gets a twin of the demo station (made for a fixed day), has
# its login and period typed in, analyses with F5, copies its whole list
# (Ctrl+A Ctrl+C in the grid), writes the last row's lost fueling by a
# double-click and OK, and copies the list read again after the write.
# Then: the two first lists are equal but for Wine's own grouping of
# currency amounts (Wine's pt-BR settings group only the last three digits,
# "R$ 1622.500,00"); the lists after the write are equal the same way; the
# two databases hold the same written sale and item, those of the last
# row (a product named with an accent); and the statements each window sent, session by session, are the
# same but for the database's name. The installed window then ends with 0
# once closed (WM_CLOSE, as the title bar's X sends it).
# tests/windows/check_setup.sh runs it in the leg's Wine prefix
# (QE_WINE_ROOT) under its private server (QE_TEST_DB_*) and X server.
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
installed_win=$1
linux_window=$2
: "${QE_WINE_ROOT:?scripts/test-windows.sh sets QE_WINE_ROOT}"
: "${QE_TEST_DB_PORT:?run under scripts/test-db-server.sh}"
: "${DISPLAY:?scripts/test-windows.sh starts the X server}"
work=$QE_WINE_ROOT/window-check
title='Analisar quebra de Encerrante ABS'
# The demo station as it is made on this day: the same data on every run.
demo_date=2026-06-30
first_day=01/04/2026
last_day=30/06/2026
started=$(date +%s)
rm -rf "$work"
mkdir -p "$work/linux-home"

fail() {
    echo "check-window: FAIL: $*" >&2
    exit 1
}
client=(mariadb --no-defaults --socket="$QE_TEST_DB_SOCKET" -u"$QE_TEST_DB_USER" -p"$QE_TEST_DB_PASSWORD")

# wait_for SECONDS WHAT COMMAND...: until COMMAND succeeds.
wait_for() {
    local seconds=$1 what=$2
    shift 2
    for _ in $(seq 1 $((seconds * 5))); do
        "$@" && return 0
        sleep 0.2
    done
    fail "$what: not within $seconds s"
}
window_id() { xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -1; }
window_shown() { [ -n "$(window_id "$1")" ]; }
clipboard() { xclip -o -selection clipboard 2>/dev/null || true; }
# The clipboard set to a text no window copies, so that a copy that never
# came is not mistaken for one.
clear_clipboard() { printf 'nothing copied yet' | xclip -i -selection clipboard; }
copied_other_than() { local now; now=$(clipboard); [ -n "$now" ] && [ "$now" != "nothing copied yet" ] && [ "$now" != "$1" ]; }
written_once() { [ "$("${client[@]}" -N -B "$1" -e "SELECT COUNT(*) FROM vendas WHERE tipo = 'ABS'")" = 1 ]; }

# copy_list WINDOW PREVIOUS: Ctrl+A Ctrl+C in the grid, again until the
# clipboard holds a list other than PREVIOUS twice in a row; prints it. An
# analysis still running copies nothing yet, and one that ends between the
# two keys copies the current row alone: so the clipboard starts empty of
# any earlier copy (the row search leaves one row in it), and a copy counts
# once the next one is the same.
copy_list() {
    local window=$1 previous=$2 text last=""
    clear_clipboard
    for _ in $(seq 1 120); do
        xdotool key --clearmodifiers ctrl+a ctrl+c
        sleep 0.5
        text=$(clipboard)
        if copied_other_than "$previous" && [ "$(wc -l <<< "$text")" -gt 1 ]; then
            if [ "$text" = "$last" ]; then
                printf '%s\n' "$text"
                return 0
            fi
            last=$text
        fi
    done
    fail "no list was copied from the window within 60 s"
}

# row_y WINDOW LINE: how far down WINDOW a click lands on the row
# copied as LINE. Each system draws the grid's rows at its own height, so
# the rows are clicked down from the first (120 px: under the group box,
# 95 px, and the header on both), one at a time, each copied (Ctrl+C
# copies the heading and the row clicked), until that row. The
# steps (6 px, 0.6 s) are wider than a double-click's on either system.
row_y() {
    local window=$1 line=$2 y
    for y in $(seq 120 6 700); do
        xdotool mousemove --window "$window" 150 "$y" click 1
        sleep 0.3
        xdotool key --clearmodifiers ctrl+c
        sleep 0.3
        if [ "$(clipboard | grep -c .)" -eq 2 ] && [ "$(clipboard | tail -n 1)" = "$line" ]; then
            # A few pixels on, well inside the row.
            echo $((y + 4))
            return 0
        fi
    done
    fail "no click on the grid lands on the row $line"
}

# drive SIDE DATABASE COMMAND...: starts the window, logs in to DATABASE,
# analyses the period, copies the list to SIDE.list, writes the last row
# by a double-click and OK, copies the list again to SIDE.after; leaves the
# window running (its pid in SIDE.pid).
drive() {
    local side=$1 database=$2 window dialog y
    shift 2
    clear_clipboard
    "$@" </dev/null >"$work/$side.log" 2>&1 &
    echo $! > "$work/$side.pid"
    wait_for 60 "the $side window showing" window_shown "$title"
    window=$(window_id "$title")
    # Focus starts in Host Name. A window just shown may not take keys yet:
    # the host typed there is copied back until it is there.
    for _ in $(seq 1 20); do
        xdotool windowfocus --sync "$window"
        xdotool key --clearmodifiers ctrl+a
        xdotool type --delay 20 "$QE_TEST_DB_HOST"
        xdotool key --clearmodifiers ctrl+a ctrl+c
        sleep 0.3
        [ "$(clipboard)" = "$QE_TEST_DB_HOST" ] && break
    done
    [ "$(clipboard)" = "$QE_TEST_DB_HOST" ] || fail "the $side window takes no keys"
    xdotool key Tab
    # Each box emptied first (Ctrl+A), then typed into.
    for text in "$database" "$QE_TEST_DB_PORT" "$QE_TEST_DB_USER" "$QE_TEST_DB_PASSWORD"; do
        xdotool key --clearmodifiers ctrl+a
        xdotool type --delay 20 "$text"
        xdotool key Tab
    done
    # The first date; Bico stays 0 (every nozzle); the button; the last date.
    xdotool type --delay 20 "$first_day"
    xdotool key Tab Tab Tab
    xdotool type --delay 20 "$last_day"
    xdotool key F5
    # Into the grid, the next in the tab order.
    xdotool key Tab
    copy_list "$window" "" > "$work/$side.list"

    y=$(row_y "$window" "$(tail -n 1 "$work/$side.list")")
    xdotool mousemove --window "$window" 150 "$y" click --repeat 2 --delay 80 1
    wait_for 30 "the $side window's confirmation (Gerar ABS)" window_shown "Gerar ABS"
    dialog=$(window_id "Gerar ABS")
    xdotool windowfocus --sync "$dialog"
    # OK is the box's default button.
    xdotool key Return
    wait_for 60 "the lost fueling written by the $side window" written_once "$database"
    xdotool windowfocus --sync "$window"
    copy_list "$window" "$(cat "$work/$side.list")" > "$work/$side.after"
}

# The twin stations, and the server's general log from here on.
for database in qe_window_linux qe_window_windows; do
    "${client[@]}" -e "DROP DATABASE IF EXISTS $database"
    QE_DEMO_DATABASE=$database QE_DEMO_DATE=$demo_date scripts/demo-database.sh \
        --socket="$QE_TEST_DB_SOCKET" -u"$QE_TEST_DB_USER" -p"$QE_TEST_DB_PASSWORD" >/dev/null
done
# Into the file: the test programs before may have left the log in a table.
"${client[@]}" -e "SET GLOBAL log_output = 'FILE'"
log_from=$(stat -c %s "$QE_TEST_DB_GENERAL_LOG" 2>/dev/null || echo 0)
"${client[@]}" -e 'SET GLOBAL general_log = 1'

# The Linux window: the platform of an X desktop, the leg's regional settings.
drive linux qe_window_linux env -u QT_QPA_PLATFORM -u QT_QPA_FONTDIR HOME="$work/linux-home" \
    LOCPATH="$QE_WINE_ROOT/locales" LC_ALL=pt_BR.UTF-8 LANG=pt_BR.UTF-8 TZ=America/Sao_Paulo \
    QT_QPA_PLATFORM=xcb "$linux_window"
kill "$(cat "$work/linux.pid")"
wait "$(cat "$work/linux.pid")" 2>/dev/null || true
wait_for 30 "the Linux window closing" bash -c "! xdotool search --name '^$title\$' >/dev/null 2>&1"

# The installed window, with nothing from the build: no Qt on the DLL
# search path, no font folder, no platform chosen for it.
drive windows qe_window_windows env -u QT_QPA_FONTDIR -u QT_QPA_PLATFORM QE_WINE_PATH= \
    "$root/scripts/windows/wine-run.sh" "$installed_win\\quebra-encerrante.exe"
"${client[@]}" -e 'SET GLOBAL general_log = 0'

# What the Windows regional settings make of an amount, put as Linux's
# (CLDR's) settings make it: Wine's grouping of the last three digits only,
# and Windows' plain space after the symbol where CLDR has a no-break space;
# and Windows' line ends (CR LF, as Qt puts text on Windows' clipboard).
regroup() { tr -d '\r' | sed -E ':a; s/(R\$ [0-9]+)([0-9]{3})([.,])/\1.\2\3/; ta; s/R\$ /R$\xc2\xa0/g'; }
for list in list after; do
    diff -u "$work/linux.$list" <(regroup < "$work/windows.$list") >&2 ||
        fail "the installed window's $list differs from the Linux window's"
done
rows=$(( $(wc -l < "$work/linux.list") - 1 ))
[ "$rows" -gt 1 ] || fail "the Linux window listed $rows rows"
[ "$(wc -l < "$work/linux.after")" -eq "$rows" ] ||
    fail "after the write the list has not one row fewer: $(cat "$work/linux.after")"
echo "check-window: the installed window listed the $rows rows the Linux window listed, and the same $((rows - 1)) after the write" \
    "(amounts of R\$ 1.000 or more: $(grep -c 'R\$ [0-9]\{4,\}' "$work/windows.list" || true), in Wine's grouping)"

# The same sale and item in both databases: the last row's lost fueling.
written() {
    "${client[@]}" -N -B "$1" -e "SELECT v.*, i.* FROM vendas v JOIN itens_vendas i USING (idVenda)
                                   WHERE v.tipo = 'ABS' ORDER BY v.idVenda, i.idItem"
}
written qe_window_linux > "$work/linux.rows"
written qe_window_windows > "$work/windows.rows"
[ "$(wc -l < "$work/linux.rows")" -eq 1 ] || fail "the Linux window wrote: $(cat "$work/linux.rows")"
diff -u "$work/linux.rows" "$work/windows.rows" >&2 || fail "the installed window wrote another sale than the Linux window"
last_row=$(tail -n 1 "$work/linux.list")
readings=$("${client[@]}" -N -B qe_window_linux -e \
    "SELECT CONCAT(idBico, ' ', encerranteInicial, ' ', encerranteFinal) FROM vendas WHERE tipo = 'ABS'")
listed=$(awk -F'\t' '{ gsub(/\./, "", $3); gsub(/\./, "", $4); sub(/,/, ".", $3); sub(/,/, ".", $4);
                       printf "%s %s0 %s0", $1, $3, $4 }' <<< "$last_row")
[ "$readings" = "$listed" ] || fail "the sale written ($readings) is not the last row's lost fueling ($listed)"
echo "check-window: both windows wrote the same sale and item, the last row's ($readings, $(cut -f 19 "$work/linux.rows"))"

# Session by session, what each window sent, but for the database's name.
statements() {
    tail -c +"$((log_from + 1))" "$QE_TEST_DB_GENERAL_LOG" | python3 "$root/tests/windows/logged_sessions.py" "$1"
}
statements qe_window_linux > "$work/linux.sent"
statements qe_window_windows | sed 's/qe_window_windows/qe_window_linux/g' > "$work/windows.sent"
[ -s "$work/linux.sent" ] || fail "the general log holds no statement of the Linux window"
diff -u "$work/linux.sent" "$work/windows.sent" >&2 || fail "the installed window sent other statements than the Linux window"
echo "check-window: both windows sent the same $(grep -c . "$work/linux.sent") statements, session by session"

# Closed as the title bar's X closes it, the installed window ends by itself with 0.
pid=$(cat "$work/windows.pid")
"$root/scripts/windows/wine-run.sh" taskkill.exe /im quebra-encerrante.exe </dev/null >"$work/taskkill.log" 2>&1 ||
    { cat "$work/taskkill.log" >&2; kill "$pid"; fail "taskkill could not close the installed window"; }
for _ in $(seq 1 300); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
done
kill -0 "$pid" 2>/dev/null && { kill "$pid"; fail "the installed window did not end once closed"; }
status=0
wait "$pid" || status=$?
[ "$status" -eq 0 ] || { cat "$work/windows.log" >&2; fail "the installed window ended with status $status once closed"; }
for database in qe_window_linux qe_window_windows; do "${client[@]}" -e "DROP DATABASE $database"; done
echo "check-window: the installed window ended with 0 once closed; checked in $(( $(date +%s) - started )) s"
