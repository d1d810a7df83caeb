#!/usr/bin/env bash
# The PDF report of a long gap list against LibreOffice making a PDF of the
# same list's CSV file.
#
#   scripts/bench-report.sh [GAPS] [ROUNDS]
#
# Builds report_bench (BUILD_DIR, default build), makes the CSV file of a list
# of GAPS gaps (default 5104, one in a hundred a discontinuity) through the
# window's command, then times ROUNDS times (default 5), alternating:
#   - the tool: the PDF report through the window's command (report_bench pdf),
#   - LibreOffice: soffice --headless --convert-to pdf of that CSV file, read
#     as Calc's first-run import reads it (its profile made by an untimed run),
# and prints both medians (whole processes: the tool's fills its list first),
# their ratio, the peak memory of both, the pages and the file sizes, the
# report command's own time, and how far the report raised the tool's memory
# for GAPS and for 4 x GAPS gaps, beside the size of each file.
set -euo pipefail
cd "$(dirname "$0")/.."

source scripts/bench-common.sh
gaps=${1:-5104}
rounds=${2:-5}
check_count "$gaps" 1 "[GAPS>=1] [ROUNDS>=1]"
check_count "$rounds" 1 "[GAPS>=1] [ROUNDS>=1]"
command -v soffice >/dev/null || { echo "soffice not found (libreoffice-calc-nogui)" >&2; exit 1; }

build_dir=${BUILD_DIR:-build}
BUILD_DIR=$build_dir BUILD_TARGET=report_bench scripts/build.sh >/dev/null
# The list's date-time texts and numbers follow the locale: the station's own.
bench=(env LC_ALL=pt_BR.UTF-8 LANG=pt_BR.UTF-8 TZ=America/Sao_Paulo QT_QPA_PLATFORM=offscreen
    "$PWD/$build_dir/bin/report_bench")

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
mkdir "$tmp/lo"
"${bench[@]}" csv "$gaps" "$tmp/quebras.csv" >/dev/null 2>&1
libreoffice=(soffice --headless --norestore "-env:UserInstallation=file://$tmp/profile"
    "--infilter=Text - txt - csv (StarCalc):9/44/59,34,76,1,,1046,false,false"
    --convert-to pdf --outdir "$tmp/lo" "$tmp/quebras.csv")

# One untimed run of each: LibreOffice makes its profile, both warm the page cache.
"${libreoffice[@]}" >/dev/null 2>&1
"${bench[@]}" pdf "$gaps" "$tmp/quebras.pdf" >/dev/null 2>&1

for round in $(seq 1 "$rounds"); do
    measure "$tmp/out" "${bench[@]}" pdf "$gaps" "$tmp/quebras.pdf" >> "$tmp/tool.runs"
    # "pdf of N gaps: S s, memory +M MiB"
    awk '{ print $5, $8 }' "$tmp/out" | tr -d '+' >> "$tmp/command.runs"
    measure "$tmp/out" "${libreoffice[@]}" >> "$tmp/lo.runs"
    echo "round $round: tool $(tail -n1 "$tmp/tool.runs"), LibreOffice $(tail -n1 "$tmp/lo.runs") (seconds, peak KiB)"
done

pages() { pdfinfo "$1" | awk '/^Pages:/ { print $2 }'; }
size_kib() { echo $(( $(stat -c %s "$1") / 1024 )); }

tool_s=$(cut -d' ' -f1 "$tmp/tool.runs" | median)
lo_s=$(cut -d' ' -f1 "$tmp/lo.runs" | median)
tool_kib=$(cut -d' ' -f2 "$tmp/tool.runs" | sort -n | tail -n1)
lo_kib=$(cut -d' ' -f2 "$tmp/lo.runs" | sort -n | tail -n1)

command_s=$(cut -d' ' -f1 "$tmp/command.runs" | median)
command_mib=$(cut -d' ' -f2 "$tmp/command.runs" | sort -n | tail -n1)
# Memory against the number of pages: the same report of four times the list.
more=$(( gaps * 4 ))
measure "$tmp/out" "${bench[@]}" pdf "$more" "$tmp/more.pdf" >/dev/null
read -r more_s more_mib < <(awk '{ print $5, $8 }' "$tmp/out" | tr -d '+')

echo
echo "list:        $gaps gaps ($(size_kib "$tmp/quebras.csv") KiB of CSV)"
echo "tool:        median ${tool_s} s, peak $(mib "$tool_kib") MiB, $(pages "$tmp/quebras.pdf") pages, $(size_kib "$tmp/quebras.pdf") KiB"
echo "LibreOffice: median ${lo_s} s, peak $(mib "$lo_kib") MiB, $(pages "$tmp/lo/quebras.pdf") pages, $(size_kib "$tmp/lo/quebras.pdf") KiB"
awk -v t="$tool_s" -v l="$lo_s" 'BEGIN { printf "ratio tool/LibreOffice: time %.3f\n", t / l }'
echo "report command alone: median ${command_s} s; memory it added:"
echo "  $gaps gaps: +${command_mib} MiB for a $(size_kib "$tmp/quebras.pdf") KiB file"
echo "  $more gaps: +${more_mib} MiB for a $(size_kib "$tmp/more.pdf") KiB file ($(pages "$tmp/more.pdf") pages, ${more_s} s)"
