#!/usr/bin/env bash
# Fails when a file reaches past its layer: calc (no Qt) <- db <- audit <- app,
# and audit <- batch. The db layer's internal/ headers are for the layer itself
# (and its tests). The audit's read side never reaches its write side (the
# open-gap check, the lost-fueling command); the gap list's files in src/app
# (library gap_exports) need no window; the batch program reaches only those
# and the read side, so that it cannot write to a station database.
set -euo pipefail
cd "$(dirname "$0")/.."
status=0
offend() { # pattern, files..., message last
    local message=${*: -1} pattern=$1
    shift
    local hits
    hits=$(grep -nE "$pattern" "${@:1:$#-1}" 2>/dev/null || true)
    if [ -n "$hits" ]; then
        echo "$message:" >&2
        echo "$hits" >&2
        status=1
    fi
}
mapfile -t calc < <(git ls-files -co --exclude-standard -- 'src/calc/*.cpp' 'src/calc/*.h')
mapfile -t db < <(git ls-files -co --exclude-standard -- 'src/db/*.cpp' 'src/db/*.h')
mapfile -t audit < <(git ls-files -co --exclude-standard -- 'src/audit/*.cpp' 'src/audit/*.h')
mapfile -t above_db < <(git ls-files -co --exclude-standard -- 'src/audit/*' 'src/app/*' 'src/batch/*' 'tools/*' \
    'bench/*' 'tests/audit/*' 'tests/app/*' 'tests/batch/*' 'tests/e2e/*' 'tests/support/*' | grep -E '\.(cpp|h)$')
audit_write='(gap_check|lost_fueling)'
mapfile -t audit_read < <(printf '%s\n' "${audit[@]}" | grep -vE "/${audit_write}[^/]*$")
exports='(display_format|error_text|file_size_limit|gap_export|gap_report|grid_columns|report_glyphs|report_page_flow|whole_save_file)'
mapfile -t gap_exports < <(git ls-files -co --exclude-standard -- 'src/app/*.cpp' 'src/app/*.h' | grep -E "/${exports}\.(cpp|h)$")
mapfile -t batch < <(git ls-files -co --exclude-standard -- 'src/batch/*.cpp' 'src/batch/*.h')
mapfile -t below_batch < <(git ls-files -co --exclude-standard -- 'src/calc/*' 'src/db/*' 'src/audit/*' 'src/app/*' |
    grep -E '\.(cpp|h)$')
widgets='#include *<(QtWidgets|QWidget|QApplication|QMessageBox|QAction|QMenu|QDialog)'
offend '#include *<Q|#include "(db|audit|app)/' "${calc[@]}" "calc includes Qt or a layer above it"
offend '#include "(audit|app)/' "${db[@]}" "db includes a layer above it"
offend '#include "app/|#include *<QtWidgets|#include *<QWidget' "${audit[@]}" "audit includes the window"
offend '#include "db/internal/' "${above_db[@]}" "only the db layer and its tests include db/internal"
offend "#include \"audit/${audit_write}" "${audit_read[@]}" "the audit's read side includes its write side"
offend "$widgets|#include \"audit/${audit_write}" "${gap_exports[@]}" "the gap list's files include the window or the write side"
offend "$widgets|#include \"audit/${audit_write}" "${batch[@]}" "the batch program includes the window or the write side"
offend '#include "batch/' "${below_batch[@]}" "a layer below the batch program includes it"
# The batch program's app headers are the gap list's files only.
hits=$(grep -nE '#include "app/' "${batch[@]}" "${gap_exports[@]}" | grep -vE "#include \"app/${exports}\.h\"" || true)
if [ -n "$hits" ]; then
    echo "the batch program or the gap list's files include the window:" >&2
    echo "$hits" >&2
    status=1
fi
exit $status
