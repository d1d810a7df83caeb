#!/usr/bin/env bash
# Renders the main window under Brazilian regional settings, with a sample
# gap list, to docs/screenshot.png (Qt's offscreen platform: no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
output=${1:-docs/screenshot.png}

BUILD_DIR=$build_dir BUILD_TARGET=window_screenshot scripts/build.sh
mkdir -p "$(dirname "$output")"
env LC_ALL=pt_BR.UTF-8 LANG=pt_BR.UTF-8 TZ=America/Sao_Paulo QT_QPA_PLATFORM=offscreen \
    "$build_dir/bin/window_screenshot" "$output"
echo "Wrote $output"
