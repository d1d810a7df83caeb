#!/usr/bin/env bash
# Fails when a file reaches past its layer: calc (no Qt) <- db <- audit <- app.
# The db layer's internal/ headers are for the layer itself (and its tests).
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
mapfile -t above_db < <(git ls-files -co --exclude-standard -- 'src/audit/*' 'src/app/*' 'tools/*' 'bench/*' \
    'tests/audit/*' 'tests/app/*' 'tests/e2e/*' 'tests/support/*' | grep -E '\.(cpp|h)$')
offend '#include *<Q|#include "(db|audit|app)/' "${calc[@]}" "calc includes Qt or a layer above it"
offend '#include "(audit|app)/' "${db[@]}" "db includes a layer above it"
offend '#include "app/|#include *<QtWidgets|#include *<QWidget' "${audit[@]}" "audit includes the window"
offend '#include "db/internal/' "${above_db[@]}" "only the db layer and its tests include db/internal"
exit $status
