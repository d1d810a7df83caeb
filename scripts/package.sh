#!/usr/bin/env bash
# Makes the Debian package quebra-encerrante_<version>_<arch>.deb in the
# repository's root: installs what is missing, builds a release tree in
# BUILD_DIR (default build-package) with Debian's hardening flags, and runs
# CPack's DEB generator over it. QE_DEFAULT_PASSWORD, when set, is built in
# as for scripts/run.sh.
set -euo pipefail
cd "$(dirname "$0")/.."

build_dir=${BUILD_DIR:-build-package}

scripts/install-deps.sh
# Debian's compiler and linker flags for packages, all hardening on; the
# build type keeps its own optimization, and the package is stripped anyway.
flags() {
    DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get "$1" |
        tr ' ' '\n' | grep -v -E '^(-g|-O[0-9s]?)$' | tr '\n' ' '
}
BUILD_DIR="$build_dir" BUILD_TYPE=Release scripts/build.sh \
    -DQE_BUILD_TESTS=OFF -DQE_BUILD_BENCHMARKS=OFF -DQE_DEFAULT_PASSWORD="${QE_DEFAULT_PASSWORD:-}" \
    -DCMAKE_CXX_FLAGS="$(flags CPPFLAGS) $(flags CXXFLAGS)" -DCMAKE_EXE_LINKER_FLAGS="$(flags LDFLAGS)"

rm -f "$build_dir"/quebra-encerrante_*.deb
(cd "$build_dir" && cpack -G DEB >/dev/null)
for deb in "$build_dir"/quebra-encerrante_*.deb; do
    mv "$deb" .
    echo "Made $(basename "$deb")"
done
