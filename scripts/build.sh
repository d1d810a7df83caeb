#!/usr/bin/env bash
# Configures and builds into BUILD_DIR (default: build) with BUILD_TYPE
# (default: RelWithDebInfo); BUILD_TARGET builds those targets (separated by
# blanks) instead of all; BUILD_JOBS (default: the processors this process
# may use) sets how many compile at once.
# Extra arguments go to cmake's configure step. The one configure path of
# the scripts.
set -euo pipefail
cd "$(dirname "$0")/.."
build_dir=${BUILD_DIR:-build}
build_type=${BUILD_TYPE:-RelWithDebInfo}
targets=()
[ -n "${BUILD_TARGET:-}" ] && read -ra names <<< "$BUILD_TARGET" && targets=(--target "${names[@]}")
cmake -S . -B "$build_dir" -G Ninja -DCMAKE_BUILD_TYPE="$build_type" "$@" >/dev/null
cmake --build "$build_dir" --parallel "${BUILD_JOBS:-$(nproc)}" "${targets[@]}"
