#!/usr/bin/env bash
# The batch program holds none of the code that writes to a station database:
# no function that the audit's write side defines is in its executable.
#
#   holds_no_write_side.sh PROGRAM WRITE_SIDE_LIBRARY
set -euo pipefail
program=$1
write_side=$2
mapfile -t written < <(nm --defined-only --extern-only "$write_side" 2>/dev/null |
    awk 'NF == 3 && $2 == "T" { print $3 }' | sort -u)
[ ${#written[@]} -gt 0 ] || { echo "FAIL: no functions found in $write_side" >&2; exit 1; }
found=$(nm --defined-only "$program" | awk 'NF == 3 { print $3 }' | sort -u |
    comm -12 - <(printf '%s\n' "${written[@]}"))
if [ -n "$found" ]; then
    echo "FAIL: the batch program holds the write side:" >&2
    c++filt <<< "$found" >&2
    exit 1
fi
echo "none of the write side's ${#written[@]} functions is in $(basename "$program")"
