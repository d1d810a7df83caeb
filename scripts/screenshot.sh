#!/usr/bin/env bash
# Renders the main window under Brazilian regional settings, with a sample
# gap list, to docs/screenshot.png, and the first page of the PDF report of
# the same list to docs/report.png (Qt's offscreen platform: no display
# needed; pdftoppm from poppler-utils turns the page into a picture).
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build}
output=${1:-docs/screenshot.png}
report=${2:-docs/report.png}

BUILD_DIR=$build_dir BUILD_TARGET=window_screenshot scripts/build.sh
mkdir -p "$(dirname "$output")" "$(dirname "$report")"
pdf="$build_dir/report.pdf"
env LC_ALL=pt_BR.UTF-8 LANG=pt_BR.UTF-8 TZ=America/Sao_Paulo QT_QPA_PLATFORM=offscreen \
    "$build_dir/bin/window_screenshot" "$output" "$pdf"
echo "Wrote $output"
pdftoppm -png -r 80 -f 1 -l 1 -singlefile "$pdf" "${report%.png}"
echo "Wrote $report"
