#!/usr/bin/env bash
# The Windows setup program, as an operator runs it, under Wine:
#
#   tests/windows/check_setup.sh WINDOWS_BUILD_DIR LINUX_BATCH_PROGRAM LINUX_WINDOW_PROGRAM
#
# Installs BUILD/dist/quebra-encerrante-<version>-setup.exe silently, first
# into the 64-bit Program Files (its default), then into a folder of the
# operator's (/S /D=); each time checks that the installed folder holds
# exactly the files of BUILD/dist/quebra-encerrante (byte for byte) beside
# the uninstaller, the Start-menu entry and the uninstall entry in the 64-bit
# registry. Runs the INSTALLED batch program (its own DLLs, plugins and
# fonts only) on a station and compares its CSV files byte for byte, its
# report word for word, with the Linux batch program's on the same
# database, and stops it by Ctrl+C in the middle of a run; drives the installed window and the Linux one on the leg's X
# server, each on a twin station, and compares what they list and write
# (tests/windows/check_installed_window.sh).
# Each uninstall.exe /S must leave nothing it installed.
# scripts/test-windows.sh runs it in its Wine prefix (QE_WINE_ROOT) under
# its private server (QE_TEST_DB_*).
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
build=$(cd "$1" && pwd)
linux_batch=$2
linux_window=$3
: "${QE_WINE_ROOT:?scripts/test-windows.sh sets QE_WINE_ROOT}"
: "${QE_TEST_DB_PORT:?run under scripts/test-db-server.sh}"
prefix=$QE_WINE_ROOT/prefix
dist=$build/dist
folder=$dist/quebra-encerrante
version=$(sed -n 's/^project(quebra-encerrante VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
setup=$dist/quebra-encerrante-$version-setup.exe
work=$QE_WINE_ROOT/setup-check
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\quebra-encerrante'
shortcut="$prefix/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Analisar quebra de Encerrante ABS.lnk"
started=$(date +%s)

fail() {
    echo "check-setup: FAIL: $*" >&2
    exit 1
}
wine_run() { "$root/scripts/windows/wine-run.sh" "$@" </dev/null; }
# The installed programs get nothing from the build: no Qt on the DLL
# search path, no font folder, no platform chosen for them.
installed_run() { env -u QT_QPA_FONTDIR -u QT_QPA_PLATFORM QE_WINE_PATH= "$root/scripts/windows/wine-run.sh" "$@" </dev/null; }
reg_query() { wine_run reg.exe query "$key" "$@" 2>/dev/null | tr -d '\r'; }

[ -f "$setup" ] || fail "no $setup"
[ -d "$folder" ] || fail "no $folder"
[ -x "$linux_batch" ] || fail "no Linux batch program $linux_batch"
[ -x "$linux_window" ] || fail "no Linux window program $linux_window"
# A 64-bit program: the PE header's machine is x86-64 (0x8664).
pe=$(od -An -t u4 -j 60 -N 4 "$setup" | tr -d ' ')
machine=$(od -An -t x2 -j $((pe + 4)) -N 2 "$setup" | tr -d ' ')
[ "$machine" = 8664 ] || fail "the setup program is not a 64-bit program (machine $machine)"
rm -rf "$work" "$prefix/drive_c/Testes" "$prefix/drive_c/Program Files/quebra-encerrante"
mkdir -p "$work"

# linux_path 'C:\A\B': where the prefix keeps it.
linux_path() {
    local p=${1#C:\\}
    echo "$prefix/drive_c/${p//\\//}"
}

# install TARGET [ARGS...]: setup.exe /S ARGS puts the build's folder
# exactly into TARGET (a Windows path), with its uninstaller, the Start-menu
# entry and the uninstall entry in the 64-bit registry view only.
install() {
    local target_win=$1 target status=0 entry value
    shift
    target=$(linux_path "$target_win")
    wine_run "$setup" /S "$@" >"$work/setup.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || { cat "$work/setup.log" >&2; fail "setup.exe /S $* exited $status"; }
    [ -d "$target" ] || fail "setup.exe /S $* installed nothing in $target_win"
    (cd "$target" && find . -mindepth 1 -type d | sort) > "$work/installed-dirs"
    (cd "$target" && find . -type f ! -path ./uninstall.exe | sort) > "$work/installed-files"
    diff -u "$work/dist-dirs" "$work/installed-dirs" >&2 || fail "the folders in $target_win differ from $folder's"
    diff -u "$work/dist-files" "$work/installed-files" >&2 || fail "the files in $target_win differ from $folder's"
    while read -r f; do
        cmp -s "$folder/$f" "$target/$f" || fail "installed $f differs from $folder/$f"
    done < "$work/dist-files"
    [ -f "$target/uninstall.exe" ] || fail "no uninstall.exe in $target_win"
    [ -f "$shortcut" ] || fail "no Start-menu entry"
    entry=$(reg_query /reg:64) || fail "no uninstall entry $key in the 64-bit registry"
    for value in "DisplayName    REG_SZ    quebra-encerrante $version" "DisplayVersion    REG_SZ    $version" \
        "InstallLocation    REG_SZ    $target_win" "UninstallString    REG_SZ    \"$target_win\\uninstall.exe\"" \
        "QuietUninstallString    REG_SZ    \"$target_win\\uninstall.exe\" /S"; do
        grep -qxF "    $value" <<< "$entry" || fail "the uninstall entry lacks \"$value\": $entry"
    done
    ! reg_query /reg:32 >/dev/null || fail "the uninstall entry is in the 32-bit registry view"
    echo "check-setup: setup.exe /S${*:+ $*} installed $(wc -l < "$work/dist-files") files into $target_win, the Start-menu entry and the uninstall entry"
}

# uninstall TARGET: uninstall.exe /S leaves nothing of what was installed.
# It runs a copy of itself from the temporary folder and returns at once:
# the uninstall entry, removed last, tells when the copy is done.
uninstall() {
    local target_win=$1 target status=0
    target=$(linux_path "$target_win")
    wine_run "$target_win\\uninstall.exe" /S >"$work/uninstall.log" 2>&1 || status=$?
    [ "$status" -eq 0 ] || { cat "$work/uninstall.log" >&2; fail "uninstall.exe /S exited $status"; }
    for _ in $(seq 1 600); do
        reg_query /reg:64 >/dev/null || break
        sleep 0.1
    done
    ! reg_query /reg:64 >/dev/null || fail "the uninstall entry is still there after uninstall.exe /S"
    if [ -e "$target" ]; then
        find "$target" >&2
        fail "the uninstaller left $target_win behind"
    fi
    [ ! -e "$shortcut" ] || fail "the uninstaller left the Start-menu entry"
    echo "check-setup: uninstall.exe /S removed $target_win, the Start-menu entry and the uninstall entry"
}

(cd "$folder" && find . -mindepth 1 -type d | sort) > "$work/dist-dirs"
(cd "$folder" && find . -type f | sort) > "$work/dist-files"
# The 64-bit Program Files by default; then a folder of the operator's.
install 'C:\Program Files\quebra-encerrante'
uninstall 'C:\Program Files\quebra-encerrante'
target_win='C:\Testes\quebra-encerrante'
install "$target_win" "/D=$target_win"

# One station with a gap, for the installed batch program and the Linux one.
client=(mariadb --no-defaults --socket="$QE_TEST_DB_SOCKET" -u"$QE_TEST_DB_USER" -p"$QE_TEST_DB_PASSWORD")
"${client[@]}" -e 'DROP DATABASE IF EXISTS qe_setup_check; CREATE DATABASE qe_setup_check'
# The schema is one multi-statement script (its function has no DELIMITER lines).
{ cat tests/fixtures/station_schema.sql; printf '\n//\n'; } | "${client[@]}" --delimiter=// qe_setup_check
"${client[@]}" qe_setup_check < tests/fixtures/window_station.sql
printf '[posto-1]\nhost = %s\nporta = %s\nbanco = qe_setup_check\nusuario = %s\nsenha_env = QE_TEST_DB_PASSWORD\n' \
    "$QE_TEST_DB_HOST" "$QE_TEST_DB_PORT" "$QE_TEST_DB_USER" > "$work/postos.ini"
period=(--de 2018-09-01 --ate 2018-09-30)
status=0
(cd "$work" && env TZ=America/Sao_Paulo "$linux_batch" --postos postos.ini "${period[@]}" --saida linux) \
    >"$work/linux.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || { cat "$work/linux.log" >&2; fail "the Linux batch program exited $status, not 1 (a lost fueling)"; }
status=0
installed_run "$target_win\\quebra-encerrante-lote.exe" --postos "Z:$work/postos.ini" "${period[@]}" \
    --saida "Z:$work/windows" >"$work/windows.log" 2>&1 || status=$?
[ "$status" -eq 1 ] || { cat "$work/windows.log" >&2; fail "the installed batch program exited $status, not 1 (a lost fueling)"; }
for f in posto-1.csv resumo.csv; do
    [ -s "$work/linux/$f" ] || fail "the Linux batch program wrote no $f"
    cmp "$work/linux/$f" "$work/windows/$f" >&2 || {
        diff <(od -c "$work/linux/$f") <(od -c "$work/windows/$f") >&2 || true
        fail "the installed batch program's $f differs from the Linux one's"
    }
done
# The report: the same words (its glyphs' spacing is each system's font
# engine's), but for the time it was made.
words() { pdftotext -raw "$1" - | grep -v '^Gerado em: ' | tr ' ' '\n' | grep -v '^$'; }
[ -s "$work/windows/posto-1.pdf" ] || fail "the installed batch program wrote no report"
diff <(words "$work/linux/posto-1.pdf") <(words "$work/windows/posto-1.pdf") >&2 ||
    fail "the installed batch program's report says otherwise than the Linux one's"
echo "check-setup: the installed batch program's posto-1.csv and resumo.csv are the Linux one's byte for byte, its report word for word"

# Ctrl+C in the installed batch program's console (Wine hands SIGINT to the
# console's control handlers as CTRL_C_EVENT) while the second of three
# stations waits on a port that never answers: what finished stays,
# resumo.csv marks the rest, and the exit code is 2.
python3 -c '
import select, socket, time
s = socket.socket()
s.bind(("127.0.0.1", 0))
s.listen(5)
print(s.getsockname()[1], flush=True)
select.select([s], [], [])  # a connection queued, never taken
print("called", flush=True)
time.sleep(600)' >"$work/silent" &
silent=$!
for _ in $(seq 1 100); do [ -s "$work/silent" ] && break; sleep 0.1; done
silent_port=$(head -n 1 "$work/silent")
{
    printf '[bom]\n'
    sed -n '2,$p' "$work/postos.ini"
    for name in mudo depois; do
        printf '\n[%s]\nhost = 127.0.0.1\nporta = %s\nbanco = x\nusuario = u\nsenha_env = QE_TEST_DB_PASSWORD\n' \
            "$name" "$silent_port"
    done
} >"$work/interrupted.ini"
env -u QT_QPA_FONTDIR -u QT_QPA_PLATFORM QE_WINE_PATH= "$root/scripts/windows/wine-run.sh" \
    "$target_win\\quebra-encerrante-lote.exe" --postos "Z:$work/interrupted.ini" "${period[@]}" --paralelo 1 \
    --saida "Z:$work/interrupted" </dev/null >"$work/interrupted.log" 2>&1 &
batch=$!
for _ in $(seq 1 600); do grep -q called "$work/silent" && break; sleep 0.1; done
grep -q called "$work/silent" || { kill "$batch" "$silent"; fail "the installed batch program never reached the silent station"; }
kill -INT "$batch"
for _ in $(seq 1 300); do kill -0 "$batch" 2>/dev/null || break; sleep 0.1; done
kill -0 "$batch" 2>/dev/null && { kill "$batch" "$silent"; fail "the installed batch program did not end on Ctrl+C"; }
kill "$silent"
status=0
wait "$batch" || status=$?
[ "$status" -eq 2 ] || { cat "$work/interrupted.log" >&2; fail "the installed batch program exited $status on Ctrl+C, not 2"; }
[ -s "$work/interrupted/bom.csv" ] && [ ! -e "$work/interrupted/mudo.csv" ] && [ ! -e "$work/interrupted/depois.csv" ] ||
    fail "after Ctrl+C the output folder holds: $(ls "$work/interrupted")"
stopped="127.0.0.1:$silent_port;2018-09-01 a 2018-09-30;;;;;Erro:"
printf '%s\r\n' "mudo;$stopped interrompido: a execução foi interrompida." \
    "depois;$stopped não analisado: a execução foi interrompida." >"$work/interrupted.expected"
diff <(tail -n 2 "$work/interrupted/resumo.csv") "$work/interrupted.expected" >&2 ||
    fail "after Ctrl+C resumo.csv does not mark the stations stopped"
echo "check-setup: Ctrl+C stopped the installed batch program with 2, the station done kept, the others marked in resumo.csv"

# The installed window against the Linux one, driven by keys and the mouse.
tests/windows/check_installed_window.sh "$target_win" "$linux_window"

uninstall "$target_win"
"${client[@]}" -e 'DROP DATABASE qe_setup_check'
echo "check-setup: the setup program ($(du -h "$setup" | cut -f1)) checked in $(( $(date +%s) - started )) s"
