#!/usr/bin/env bash
# Fails when a file reaches past its layer. Each library is a folder of its
# own, and the rules are written over folders, never over file names:
#   src/calc (no Qt) <- src/db <- src/audit (the read side) <- src/audit_write
#   (the write side) <- src/app (the window); src/exports (the gap list's files,
#   no window) and src/batch sit over the read side only, so that the batch
#   program cannot write to a station database.
# The db layer's internal/ headers are for the layer itself (and its tests).
#
#   check-layers.sh [ROOT]   checks the tree at ROOT (default: this checkout)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"
status=0

# The C++ files below a folder of the tree, tracked or not (ignored ones aside).
sources() {
    local patterns=()
    for dir in "$@"; do patterns+=("$dir/*.cpp" "$dir/*.h"); done
    if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
        git ls-files -co --exclude-standard -- "${patterns[@]}"
    else
        for dir in "$@"; do [ -d "$dir" ] && find "$dir" -name '*.cpp' -o -name '*.h'; done
    fi
}

# forbid MESSAGE PATTERN FOLDER...: no file below the folders matches PATTERN.
forbid() {
    local message=$1 pattern=$2
    shift 2
    local files hits
    mapfile -t files < <(sources "$@")
    [ ${#files[@]} -gt 0 ] || return 0
    hits=$(grep -nE "$pattern" "${files[@]}" 2>/dev/null || true)
    if [ -n "$hits" ]; then
        echo "$message:" >&2
        echo "$hits" >&2
        status=1
    fi
}

widgets='#include *<(QtWidgets|QWidget|QApplication|QMessageBox|QAction|QMenu|QDialog)'
forbid "calc includes Qt or a layer above it" \
    '#include *<Q|#include "(db|audit|audit_write|exports|app|batch)/' src/calc
forbid "db includes a layer above it" \
    '#include "(audit|audit_write|exports|app|batch)/' src/db
forbid "the audit's read side includes its write side, the exports, the window or the batch program" \
    "#include \"(audit_write|exports|app|batch)/|$widgets" src/audit
forbid "the audit's write side includes the window, the exports or the batch program" \
    "#include \"(exports|app|batch)/|$widgets" src/audit_write
forbid "the gap list's files include the write side, the window or the batch program" \
    "#include \"(audit_write|app|batch)/|$widgets" src/exports
forbid "the batch program includes the write side or the window" \
    "#include \"(audit_write|app)/|$widgets" src/batch
forbid "the window includes the batch program" '#include "batch/' src/app
forbid "only the db layer and its tests include db/internal" '#include "db/internal/' \
    src/audit src/audit_write src/exports src/app src/batch tools bench \
    tests/audit tests/app tests/batch tests/e2e tests/support
exit $status
