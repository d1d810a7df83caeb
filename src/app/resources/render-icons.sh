#!/usr/bin/env bash
# Renders the program icon to the PNG sizes the window and the desktop use.
# Needs rsvg-convert (Debian: librsvg2-bin); the PNGs are kept in the repo.
set -euo pipefail
cd "$(dirname "$0")"
for size in 16 24 32 48 256; do
    rsvg-convert -w "$size" -h "$size" quebra-encerrante.svg -o "icons/$size.png"
done
