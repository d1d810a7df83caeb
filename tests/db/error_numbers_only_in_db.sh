#!/usr/bin/env bash
# Server errors are told apart once, in the database layer: above it nothing
# takes an error's number (ErrorCode()), and none of the numbers the layer
# classifies is compared, switched on or named as a constant.
#
#   error_numbers_only_in_db.sh SOURCE_ROOT
set -euo pipefail
cd "$1"
classifier=src/db/server_error.cpp
numbers=$(grep -oE '= [0-9]{4},' "$classifier" | grep -oE '[0-9]{4}' | paste -sd'|')
[ -n "$numbers" ] || { echo "no error numbers found in $classifier" >&2; exit 1; }
mapfile -t files < <(find src -path src/db -prune -o \( -name '*.cpp' -o -name '*.h' \) -print)
status=0
if hits=$(grep -nE 'ErrorCode *\(' "${files[@]}"); then
    echo "an error's number taken outside src/db:" >&2
    echo "$hits" >&2
    status=1
fi
if hits=$(grep -nE "(==|!=|case|=) *($numbers)\b|\b($numbers) *(==|!=)" "${files[@]}"); then
    echo "a server error number compared outside src/db:" >&2
    echo "$hits" >&2
    status=1
fi
exit $status
