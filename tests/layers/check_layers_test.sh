#!/usr/bin/env bash
# The layer check itself: passes on this tree, and fails when a file of the
# write side, named anyhow, is included from the read side, the gap list's
# files or the batch program, or when a layer reaches upwards.
#
#   check_layers_test.sh SOURCE_DIR
set -euo pipefail
source_dir=$1
check=$source_dir/scripts/check-layers.sh
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

fresh_copy() {
    rm -rf "$work/tree"
    mkdir -p "$work/tree"
    cp -r "$source_dir/src" "$source_dir/tools" "$source_dir/bench" "$work/tree/"
    mkdir -p "$work/tree/tests"
    for t in audit app batch e2e support; do
        [ -d "$source_dir/tests/$t" ] && cp -r "$source_dir/tests/$t" "$work/tree/tests/"
    done
    # A write-side file whose name says nothing of writing.
    printf '#pragma once\n' > "$work/tree/src/audit_write/tally.h"
}

failures=0
expect() { # pass|fail, description, file to add the line to, line
    local want=$1 what=$2 file=$3 line=$4
    fresh_copy
    [ -z "$file" ] || printf '%s\n' "$line" >> "$work/tree/$file"
    if "$check" "$work/tree" >/dev/null 2>&1; then got=pass; else got=fail; fi
    if [ "$got" = "$want" ]; then
        echo "ok: $what ($got)"
    else
        echo "FAILED: $what: expected $want, got $got" >&2
        failures=$((failures + 1))
    fi
}

expect pass "the tree as it is" "" ""
expect fail "the read side includes a write-side file" src/audit/analysis.cpp '#include "audit_write/tally.h"'
expect fail "a reading plan includes a write-side file" src/audit/plans/period_rows.cpp '#include "audit_write/tally.h"'
expect fail "the batch program includes a write-side file" src/batch/station_audit.cpp '#include "audit_write/tally.h"'
expect fail "the gap list's files include a write-side file" src/exports/gap_export.cpp '#include "audit_write/tally.h"'
expect fail "the batch program includes the window" src/batch/main.cpp '#include "app/form1.h"'
expect fail "the gap list's files include a widget" src/exports/gap_report.cpp '#include <QWidget>'
expect fail "db includes the read side" src/db/query.cpp '#include "audit/gap.h"'
expect fail "calc includes Qt" src/calc/currency.cpp '#include <QString>'
expect fail "the window includes db/internal" src/app/form1.cpp '#include "db/internal/session.h"'
expect pass "the window includes the write side" src/app/form1.cpp '#include "audit_write/tally.h"'
[ "$failures" -eq 0 ]
