#!/usr/bin/env bash
# The Windows programs and their setup program, built on this Debian machine:
# installs what is missing (MinGW-w64 with posix threads, Wine, NSIS, zip),
# cross-builds Qt and Connector/C once into the cache
# (scripts/windows/cross-deps.sh), then builds the project for Windows in
# BUILD_DIR (default build-windows) and lays out what is installed:
#
#   build-windows/dist/quebra-encerrante/            the installed folder, unpacked
#   build-windows/dist/quebra-encerrante-<version>-setup.exe
#   build-windows/dist/quebra-encerrante-<version>.zip
#
# Extra arguments go to the project's cmake configure step. JOBS (default 4)
# jobs at a time. Nothing is downloaded but Debian's packages.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
build_dir=${BUILD_DIR:-build-windows}
jobs=${JOBS:-4}

packages=(
    g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
    wine64 nsis zip unzip dpkg-dev xz-utils patch python3 perl locales
    cmake ninja-build qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
    libmariadb-dev googletest fonts-dejavu-core fonts-wine
)
# shellcheck source=scripts/lib/install-missing.sh
source scripts/lib/install-missing.sh
install_missing "${packages[@]}"

deps=$(JOBS=$jobs scripts/windows/cross-deps.sh)
echo "build-windows: Qt and Connector/C from $deps"

cmake -S . -B "$build_dir" -G Ninja -Wno-dev \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_BUILD_TYPE="${BUILD_TYPE:-Release}" \
    -DCMAKE_PREFIX_PATH="$deps/qt" -DCMAKE_FIND_ROOT_PATH="$deps/qt;$deps/mariadb" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQE_CLIENT_PREFIX="$deps/mariadb" -DQE_BUILD_BENCHMARKS=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$root/scripts/windows/wine-run.sh" \
    "$@" >/dev/null
cmake --build "$build_dir" --parallel "$jobs"

scripts/windows/make-dist.sh "$build_dir" "$deps"
