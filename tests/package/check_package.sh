#!/usr/bin/env bash
# Checks of the Debian package, one step per call (see CMakeLists.txt here):
#
#   check_package.sh build WORK CPACK_CONFIG   make the .deb into WORK/out, unpack it into WORK/root
#   check_package.sh desktop-entry WORK        desktop-file-validate on the packaged desktop entry
#   check_package.sh metainfo WORK             appstreamcli validate on the packaged metainfo
#   check_package.sh lintian WORK              lintian: no error and no warning (the rest is printed)
#   check_package.sh contents WORK LIBRARY     the files, links and dependencies the package declares
#                                              (the batch program's among them)
#   check_package.sh starts WORK               the unpacked program starts and stays up until closed
#   check_package.sh scheduling WORK           the batch program's systemd units and cron line, as
#                                              systemd-analyze and the program itself take them
set -euo pipefail

step=$1
work=$2
root=$work/root
program_dir=$root/usr/lib/quebra-encerrante

fail() {
    echo "FAIL: $*" >&2
    exit 1
}

the_deb() {
    local debs=("$work"/out/quebra-encerrante_*.deb)
    [ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package in $work/out, found: ${debs[*]}"
    echo "${debs[0]}"
}

case $step in
build)
    config=$3
    rm -rf "$work"
    mkdir -p "$work/out"
    cpack --config "$config" -G DEB -B "$work/out" > "$work/cpack.log" 2>&1 || {
        cat "$work/cpack.log"
        fail "cpack did not make the package"
    }
    deb=$(the_deb)
    dpkg-deb -x "$deb" "$root"
    echo "made $(basename "$deb"):"
    dpkg-deb -f "$deb" Package Version Architecture Depends Recommends
    ;;

desktop-entry)
    entry=$root/usr/share/applications/quebra-encerrante.desktop
    [ -f "$entry" ] || fail "no desktop entry in the package"
    # desktop-file-validate exits 0 on warnings too: any remark fails here.
    remarks=$(desktop-file-validate "$entry" 2>&1) || fail "desktop-file-validate: $remarks"
    [ -z "$remarks" ] || fail "desktop-file-validate: $remarks"
    echo "desktop entry valid"
    ;;

metainfo)
    shopt -s nullglob
    metainfo=("$root"/usr/share/metainfo/*.metainfo.xml)
    [ ${#metainfo[@]} -eq 1 ] || fail "expected one metainfo file, found: ${metainfo[*]}"
    appstreamcli validate --no-net "${metainfo[0]}"
    ;;

lintian)
    deb=$(the_deb)
    # Errors and warnings fail the check; the rest is listed. Overrides, if
    # ever needed, live in the package with a comment that says why.
    lintian --fail-on error,warning --display-level '>=pedantic' "$deb" ||
        fail "lintian reported errors or warnings"
    echo "lintian: no errors, no warnings"
    ;;

contents)
    system_library=$3
    deb=$(the_deb)
    depends=$(dpkg-deb -f "$deb" Depends)
    # The client library is loaded at run time, so nothing computes it; the
    # Qt libraries are linked, so dpkg-shlibdeps must have found them.
    for package in libmariadb3 libqt6widgets6 libqt6gui6 libqt6core6 libc6; do
        [[ ", $depends," == *", $package"[\ ,]* ]] || fail "Depends lacks $package: $depends"
    done
    [ "$(dpkg-deb -f "$deb" Recommends)" = "fonts-wine" ] || fail "Recommends is not fonts-wine"
    # Qt's own texts in the user's language: the catalogs the program loads
    # from Qt's translations folder come with a dependency.
    [[ ", $depends," == *", qt6-translations-l10n"[\ ,]* ]] || fail "Depends lacks qt6-translations-l10n: $depends"
    catalog=$(qtpaths6 --query QT_INSTALL_TRANSLATIONS)/qtbase_pt_BR.qm
    owner=$(dpkg -S "$catalog" | cut -d: -f1)
    [ "$owner" = qt6-translations-l10n ] || fail "$catalog belongs to $owner, not qt6-translations-l10n"

    # The client library is looked for beside the executable: the link there
    # names the system's library, which the dependency brings.
    link=$program_dir/libmysql55.so
    [ -L "$link" ] || fail "no client-library link beside the executable"
    # Relative, as Debian wants it, and leading to the system's library once installed.
    target=$(readlink "$link")
    [[ "$target" != /* ]] || fail "libmysql55.so is an absolute link: $target"
    installed=$(realpath -m "/usr/lib/quebra-encerrante/$target")
    [ "$installed" = "$system_library" ] || fail "libmysql55.so -> $target leads to $installed, not $system_library"
    [ -f "$installed" ] || fail "libmysql55.so does not resolve to a file"
    owner=$(dpkg -S "$system_library" | cut -d: -f1)
    [ "$owner" = libmariadb3 ] || fail "$system_library belongs to $owner, not libmariadb3"

    # The command is a relative link to the executable, within the package.
    command=$root/usr/bin/quebra-encerrante
    [ -L "$command" ] || fail "/usr/bin/quebra-encerrante is not a link"
    [[ "$(readlink "$command")" != /* ]] || fail "/usr/bin/quebra-encerrante is an absolute link"
    [ "$(readlink -f "$command")" = "$(readlink -f "$program_dir/quebra-encerrante")" ] ||
        fail "/usr/bin/quebra-encerrante does not lead to the executable"
    [ -x "$program_dir/quebra-encerrante" ] && [ ! -L "$program_dir/quebra-encerrante" ] ||
        fail "the executable is not in /usr/lib/quebra-encerrante"

    # The batch program beside it, with its command link and its manual
    # pages in English and Brazilian Portuguese; it starts from the package.
    batch=$root/usr/bin/quebra-encerrante-lote
    [ -L "$batch" ] && [[ "$(readlink "$batch")" != /* ]] || fail "/usr/bin/quebra-encerrante-lote is not a relative link"
    [ "$(readlink -f "$batch")" = "$(readlink -f "$program_dir/quebra-encerrante-lote")" ] ||
        fail "/usr/bin/quebra-encerrante-lote does not lead to the executable"
    [ -x "$program_dir/quebra-encerrante-lote" ] && [ ! -L "$program_dir/quebra-encerrante-lote" ] ||
        fail "the batch executable is not in /usr/lib/quebra-encerrante"
    "$batch" --help | grep -q -- '--mes-anterior' || fail "the unpacked batch program does not tell its usage"
    for page in man1 pt_BR/man1; do
        text=$(MANWIDTH=200 man -l "$root/usr/share/man/$page/quebra-encerrante-lote.1.gz" 2>/dev/null)
        [[ "$text" == *"senha_arquivo"* ]] || fail "the manual page $page/quebra-encerrante-lote.1.gz is not the batch program's"
    done

    for file in usr/share/applications/quebra-encerrante.desktop \
        usr/share/icons/hicolor/{16x16,24x24,32x32,48x48,256x256}/apps/quebra-encerrante.png \
        usr/share/icons/hicolor/scalable/apps/quebra-encerrante.svg \
        usr/share/man/man1/quebra-encerrante.1.gz \
        usr/share/doc/quebra-encerrante/copyright usr/share/doc/quebra-encerrante/changelog.gz \
        usr/share/doc/quebra-encerrante/operator.md.gz usr/share/doc/quebra-encerrante/operator.pt_BR.md.gz \
        usr/share/man/pt_BR/man1/quebra-encerrante.1.gz; do
        [ -f "$root/$file" ] || fail "/$file missing from the package"
    done
    # The manual page says where the client library comes from.
    man_text=$(MANWIDTH=200 man -l "$root/usr/share/man/man1/quebra-encerrante.1.gz" 2>/dev/null)
    [[ "$man_text" == *"$system_library"* ]] || fail "the manual page does not name $system_library"
    # ... and tells of the ways out of the list.
    for exit_name in Copiar "Exportar CSV" PDF; do
        [[ "$man_text" == *"$exit_name"* ]] || fail "the manual page does not tell of $exit_name"
    done
    # The menu entry's name under Brazilian settings.
    grep -qx 'Name\[pt_BR\]=Quebra de encerrante' "$root/usr/share/applications/quebra-encerrante.desktop" ||
        fail "the desktop entry has no Brazilian Portuguese name"
    # It points at the operator's guide, which the package carries.
    [[ "$man_text" == *"/usr/share/doc/quebra-encerrante/operator.md.gz"* ]] ||
        fail "the manual page does not point at the operator's guide"
    zcat "$root/usr/share/doc/quebra-encerrante/operator.md.gz" | grep -q "Deseja gerar o ABS perdido?" ||
        fail "the operator's guide in the package is not the guide"
    zcat "$root/usr/share/doc/quebra-encerrante/operator.pt_BR.md.gz" | grep -q "guia do operador" ||
        fail "the Portuguese guide in the package is not the guide"
    # The Portuguese manual page, as man shows it under Brazilian settings.
    man_pt=$(MANWIDTH=200 man -l "$root/usr/share/man/pt_BR/man1/quebra-encerrante.1.gz" 2>/dev/null)
    [[ "$man_pt" == *"Gerar ABS"* && "$man_pt" == *"operator.pt_BR.md.gz"* ]] ||
        fail "the Portuguese manual page does not read as it should"
    echo "contents as expected"
    ;;

starts)
    # Started through the command link, as the menu entry starts it. Still
    # running after a few seconds means the window is up and the event loop
    # runs: a missing library or platform plugin ends the program at once.
    log=$work/program.log
    "$root/usr/bin/quebra-encerrante" > "$log" 2>&1 &
    pid=$!
    for _ in $(seq 1 50); do
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done
    if ! kill -0 "$pid" 2>/dev/null; then
        status=0
        wait "$pid" || status=$?
        cat "$log"
        fail "the unpacked program ended by itself with status $status"
    fi
    # Closed from outside: it must end by that signal, not by anything else.
    kill -TERM "$pid"
    status=0
    wait "$pid" || status=$?
    cat "$log"
    [ "$status" -eq 143 ] || fail "the program ended with status $status after SIGTERM"
    echo "the unpacked program ran until it was closed"
    ;;

scheduling)
    examples=$root/usr/share/doc/quebra-encerrante/examples
    for file in quebra-encerrante-lote.service quebra-encerrante-lote.timer quebra-encerrante-lote.cron postos.ini; do
        [ -f "$examples/$file" ] || fail "/usr/share/doc/quebra-encerrante/examples/$file missing from the package"
    done
    service=$examples/quebra-encerrante-lote.service
    # Exit 1 is "lost fuelings found": an audit that ran, not a failed unit.
    grep -qx 'SuccessExitStatus=1' "$service" || fail "the service does not take exit 1 for success"
    grep -qx 'Type=oneshot' "$service" || fail "the service is not a oneshot"
    grep -qx 'OnCalendar=\*-\*-01 06:00:00' "$examples/quebra-encerrante-lote.timer" ||
        fail "the timer does not start on the first of each month"
    # What systemd makes of the units: no error and no remark (an unknown key
    # is only a remark). The program they start is the package's, looked for
    # where the package was unpacked.
    units=$work/units
    rm -rf "$units" && mkdir -p "$units"
    sed "s|^ExecStart=/usr/bin/|ExecStart=$root/usr/bin/|" "$service" > "$units/quebra-encerrante-lote.service"
    cp "$examples/quebra-encerrante-lote.timer" "$units/"
    # The manual page they point at is looked for in the package too.
    remarks=$(MANPATH=$root/usr/share/man systemd-analyze verify "$units/quebra-encerrante-lote.service" \
        "$units/quebra-encerrante-lote.timer" 2>&1) ||
        fail "systemd-analyze verify: $remarks"
    [ -z "$remarks" ] || fail "systemd-analyze verify: $remarks"

    # The cron line: five time fields, the user, the command; no % left
    # unescaped (cron would cut the command there).
    line=$(grep -v -e '^#' -e '^$' "$examples/quebra-encerrante-lote.cron")
    [ "$(printf '%s\n' "$line" | wc -l)" -eq 1 ] || fail "the cron example holds more than one line: $line"
    [[ "$line" == "0 6 1 * * auditoria /usr/bin/quebra-encerrante-lote "* ]] ||
        fail "the cron line does not run the program on the first of the month at 6: $line"
    [[ "$(printf '%s' "$line" | sed 's/\\%//g')" != *%* ]] || fail "the cron line has an unescaped %: $line"

    # Both commands as the program reads them: the options are taken, and
    # it goes on to the station list (missing here).
    exec_start=$(sed -n 's|^ExecStart=||p' "$service")
    cron_command=${line#0 6 1 \* \* auditoria }
    for command in "$exec_start" "$cron_command"; do
        read -ra words <<< "$command"
        [[ "${words[0]}" == /usr/bin/quebra-encerrante-lote ]] || fail "not the batch program: $command"
        [ -x "$root${words[0]}" ] || fail "${words[0]} is not in the package"
        for word in "${words[@]}"; do
            [[ "$word" == /srv/auditoria || "$word" == /etc/quebra-encerrante/postos.ini ]] &&
                [ -e "$word" ] && fail "$word exists on this machine: the check would use it"
        done
        status=0
        told=$("$root${words[0]}" "${words[@]:1}" 2>&1) || status=$?
        [ "$status" -eq 2 ] && [[ "$told" == *'Arquivo de postos "/etc/quebra-encerrante/postos.ini"'* ]] ||
            fail "the program did not take the options of: $command (status $status: $told)"
    done
    # The station list example is one the program reads: its stations reach
    # their logins (the password files are not there). The client library's
    # link leads out of the unpacked tree as it would once installed.
    link_target=$(readlink "$program_dir/libmysql55.so")
    unpacked_library=$(realpath -m "$program_dir/$link_target")
    mkdir -p "$(dirname "$unpacked_library")"
    [ -e "$unpacked_library" ] || ln -s "$(realpath -m "/usr/lib/quebra-encerrante/$link_target")" "$unpacked_library"
    sed 's|^senha_arquivo = .*|senha_env = QE_SEM_SENHA|' "$examples/postos.ini" > "$work/postos.ini"
    status=0
    told=$(env -u QE_SEM_SENHA "$root/usr/bin/quebra-encerrante-lote" --postos "$work/postos.ini" \
        --de 2024-01-01 --ate 2024-01-31 --saida "$work/saida" 2>&1) || status=$?
    [ "$status" -eq 2 ] && [[ "$told" == *'Posto "posto-centro"'*'QE_SEM_SENHA'* ]] &&
        [[ "$told" == *'Posto "posto-rodovia"'* ]] || fail "the example station list is not read: $told"
    # Both manual pages show the scheduling.
    for page in man1 pt_BR/man1; do
        text=$(MANWIDTH=300 man -l "$root/usr/share/man/$page/quebra-encerrante-lote.1.gz" 2>/dev/null)
        for shown in /usr/share/doc/quebra-encerrante/examples/ SuccessExitStatus=1 'OnCalendar=*-*-01 06:00:00' \
            "$cron_command" --pasta-do-periodo --version; do
            [[ "$text" == *"$shown"* ]] || fail "the manual page $page/quebra-encerrante-lote.1.gz does not show $shown"
        done
    done
    # The version the program tells is the package's.
    version=$(dpkg-deb -f "$(the_deb)" Version)
    [ "$("$root/usr/bin/quebra-encerrante-lote" --version)" = "quebra-encerrante-lote $version" ] ||
        fail "quebra-encerrante-lote --version does not tell $version"
    echo "the scheduling examples are as systemd, cron and the program take them"
    ;;

*)
    fail "unknown step $step"
    ;;
esac
