#!/usr/bin/env bash
# Lays out the installed folder of the Windows programs and packs it:
#
#   scripts/windows/make-dist.sh BUILD_DIR DEPS_PREFIX
#
# BUILD_DIR/dist/quebra-encerrante/   the programs, the Qt, MinGW and client
#                                     DLLs, the plugins, translations, qt.conf,
#                                     the report's fonts and the guides
# BUILD_DIR/dist/quebra-encerrante-<version>-setup.exe   (NSIS)
# BUILD_DIR/dist/quebra-encerrante-<version>.zip         the same files
set -euo pipefail
cd "$(dirname "$0")/../.."
root=$(pwd)
build=$(cd "$1" && pwd)
deps=$2
qt=$deps/qt
version=$(sed -n 's/^project(quebra-encerrante VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
dist=$build/dist
folder=$dist/quebra-encerrante
gcc_dlls=/usr/lib/gcc/x86_64-w64-mingw32/12-posix
mingw_dlls=/usr/x86_64-w64-mingw32/lib

rm -rf "$dist"
mkdir -p "$folder"/{platforms,styles,translations,lib/fonts,docs}
cp "$build/bin/quebra-encerrante.exe" "$build/bin/quebra-encerrante-lote.exe" "$build/bin/libmysql55.dll" "$folder/"
cp "$qt/bin/Qt6Core.dll" "$qt/bin/Qt6Gui.dll" "$qt/bin/Qt6Widgets.dll" "$folder/"
cp "$gcc_dlls/libstdc++-6.dll" "$gcc_dlls/libgcc_s_seh-1.dll" "$mingw_dlls/libwinpthread-1.dll" "$folder/"
# The window's platform; the batch program paints its report offscreen.
cp "$qt/plugins/platforms/qwindows.dll" "$qt/plugins/platforms/qoffscreen.dll" "$folder/platforms/"
cp "$qt/plugins/styles/qwindowsvistastyle.dll" "$folder/styles/"
# Qt's own texts in the user's language (Debian's qt6-translations-l10n).
cp "$qt/translations/"qtbase_*.qm "$folder/translations/"
# The offscreen platform reads its fonts from lib/fonts.
cp /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf \
    "$folder/lib/fonts/"
cp docs/operator.md docs/operator.pt_BR.md "$folder/docs/"
printf '[Paths]\r\nPrefix = .\r\nPlugins = .\r\nTranslations = translations\r\nLibraries = lib\r\n' > "$folder/qt.conf"
cp "$build/packaging/quebra-encerrante.ico" "$dist/"

# The setup program's file lists: what it installs, and exactly that to remove.
(
    cd "$folder"
    find . -type d | sort | sed 's|^\./\?||' | while read -r d; do
        win=${d//\//\\}
        printf 'SetOutPath "$INSTDIR%s"\n' "${win:+\\$win}"
        find "./$d" -maxdepth 1 -type f | sort | while read -r f; do
            printf 'File "%s\\%s"\n' '${DIST}' "$(echo "${f#./}" | sed 's|^/||; s|/|\\|g')"
        done
    done
    echo 'SetOutPath "$INSTDIR"'
) > "$dist/install-files.nsh"
(
    cd "$folder"
    find . -type f | sort | sed 's|^\./||; s|/|\\|g' | while read -r f; do printf 'Delete "$INSTDIR\\%s"\n' "$f"; done
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g' | while read -r d; do printf 'RMDir "$INSTDIR\\%s"\n' "$d"; done
) > "$dist/uninstall-files.nsh"

setup=quebra-encerrante-$version-setup.exe
makensis -V2 -DVERSION="$version" -DDIST="$folder" -DOUTFILE="$dist/$setup" \
    "$root/packaging/windows/setup.nsi" >/dev/null
(cd "$dist" && rm -f "quebra-encerrante-$version.zip" && zip -qr "quebra-encerrante-$version.zip" quebra-encerrante)
echo "build-windows: $dist/$setup ($(du -h "$dist/$setup" | cut -f1)), $dist/quebra-encerrante-$version.zip"
