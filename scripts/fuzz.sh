#!/usr/bin/env bash
# Fuzzes the parsers of outside text: builds the libFuzzer targets of
# tests/fuzz with clang, AddressSanitizer and UndefinedBehaviorSanitizer into
# FUZZ_BUILD_DIR (default: build-fuzz; the calc and db libraries only), and
# runs each for SECONDS (default 20) over a copy of its seed corpus
# tests/fuzz/corpus/<target>/.
#
#   scripts/fuzz.sh [SECONDS] [TARGET...]
#
# Fails on the first crash, leak or undefined behaviour; the input that
# caused it is kept in FUZZ_BUILD_DIR/crashes/ (copy it into the target's
# corpus once the fault is mended, so that every later run tries it again).
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-20}
[[ "$seconds" =~ ^[0-9]+$ && "$seconds" -ge 1 ]] || { echo "usage: $0 [SECONDS] [TARGET...]" >&2; exit 2; }
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(cell_parser decimal_integer decimal_text statement)

build_dir=${FUZZ_BUILD_DIR:-build-fuzz}
sanitizers="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer"
work=$(mktemp -d "${TMPDIR:-/tmp}/qe-fuzz.XXXXXX")
trap 'rm -rf "$work"' EXIT
if ! BUILD_DIR=$build_dir BUILD_TARGET="${targets[*]/%/_fuzzer}" scripts/build.sh \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_CXX_FLAGS="$sanitizers" \
    -DQE_BUILD_FUZZERS=ON -DQE_BUILD_APP=OFF -DQE_BUILD_TESTS=OFF -DQE_BUILD_BENCHMARKS=OFF > "$work/build.log" 2>&1; then
    cat "$work/build.log" >&2
    exit 1
fi
grep -A4 'warning:' "$work/build.log" >&2 || true
mkdir -p "$build_dir/crashes"
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for target in "${targets[@]}"; do
    corpus="$work/$target"
    mkdir -p "$corpus"
    cp tests/fuzz/corpus/"$target"/* "$corpus"/
    echo "fuzzing $target for $seconds s ($(ls "$corpus" | wc -l) seeds)"
    if ! "$build_dir/bin/${target}_fuzzer" -max_total_time="$seconds" -timeout=10 -print_final_stats=1 \
        -artifact_prefix="$PWD/$build_dir/crashes/$target-" "$corpus" > "$work/$target.log" 2>&1; then
        # The sanitizer's report closes the log; the lines before it are the search's progress.
        tail -n 100 "$work/$target.log" >&2
        echo "fuzz: $target failed; the input is in $build_dir/crashes/" >&2
        exit 1
    fi
    grep -E '^stat::number_of_executed_units|^#[0-9]+.*DONE' "$work/$target.log" || true
done
