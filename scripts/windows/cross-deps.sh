#!/usr/bin/env bash
# Cross-builds what the Windows programs need and Debian does not ship for
# MinGW: qtbase (Core, Gui, Widgets, Test, the windows platform plugin and
# the vista style) and MariaDB Connector/C (one DLL, Schannel TLS, the
# client auth plugins built in). Sources come from Debian's source packages
# through a private apt configuration (the machine's apt sources are not
# touched).
#
#   scripts/windows/cross-deps.sh            builds what is missing, prints the
#                                            folder that holds qt/ and mariadb/
#   scripts/windows/cross-deps.sh --prefix   only prints that folder
#
# The results live in ${QE_CACHE_DIR:-/var/cache/quebra-encerrante}/windows/<key>,
# the key made of the source versions, the build options, the patch, the
# toolchain file and the compiler's version: a later run with the same key
# reuses them, any change builds them anew. JOBS (default 4) jobs at a time.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${QE_CACHE_DIR:-/var/cache/quebra-encerrante}/windows
jobs=${JOBS:-4}
toolchain=$root/cmake/mingw-w64-x86_64.cmake
qt_patch=$here/qtbase-mingw-regexp-tls.patch
readonly qt_source_version=6.4.2+dfsg-10
readonly host_qt_dir=/usr/lib/x86_64-linux-gnu/cmake

log() { echo "cross-deps: $*" >&2; }

# qtbase: only what the window, the batch program and the tests use.
# Debian's tarball lacks src/3rdparty/wintab, hence no tablet events. The
# bundled third-party libraries are used, never the host's. FreeType is
# kept for the offscreen platform (the batch program's report, the tests),
# which takes its fonts from QT_QPA_FONTDIR. Without Direct2D, Qt 6.4 lacks
# the DirectWrite font database, so DirectWrite 3 is off too (GDI fonts).
qt_options=(
    -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF
    -DFEATURE_opengl=OFF -DINPUT_opengl=no -DFEATURE_vulkan=OFF
    -DFEATURE_printsupport=OFF -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF
    -DFEATURE_zstd=OFF -DFEATURE_tabletevent=OFF -DFEATURE_icu=OFF
    -DFEATURE_freetype=ON -DFEATURE_system_freetype=OFF -DFEATURE_fontconfig=OFF -DFEATURE_jpeg=OFF
    -DFEATURE_gif=OFF -DFEATURE_glib=OFF -DFEATURE_direct2d=OFF -DFEATURE_directwrite3=OFF
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_harfbuzz=OFF -DFEATURE_system_png=OFF
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF
)
# Connector/C: one DLL that needs only system DLLs.
cc_options=(
    -DCMAKE_BUILD_TYPE=Release -DWITH_SSL=SCHANNEL -DWITH_UNIT_TESTS=OFF
    -DWITH_CURL=OFF -DWITH_EXTERNAL_ZLIB=OFF -DWITH_ICONV=OFF
    -DCLIENT_PLUGIN_CACHING_SHA2_PASSWORD=STATIC
    -DCLIENT_PLUGIN_SHA256_PASSWORD=STATIC -DCLIENT_PLUGIN_CLIENT_ED25519=STATIC
    -DCLIENT_PLUGIN_DIALOG=STATIC -DCLIENT_PLUGIN_MYSQL_CLEAR_PASSWORD=STATIC
    -DCLIENT_PLUGIN_AUTH_GSSAPI_CLIENT=OFF -DCLIENT_PLUGIN_REMOTE_IO=OFF
    -DCLIENT_PLUGIN_PVIO_NPIPE=STATIC -DCLIENT_PLUGIN_PVIO_SHMEM=STATIC
)

# The private apt configuration: its own source list, lists and cache.
apt_dir=$cache/apt
apt_opts=(-o Dir::Etc::SourceList="$apt_dir/sources.list" -o Dir::Etc::SourceParts=/nonexistent
          -o Dir::State::Lists="$apt_dir/lists" -o Dir::Cache="$apt_dir/cache"
          -o APT::Sandbox::User=root)
mkdir -p "$apt_dir/lists/partial" "$apt_dir/cache/archives/partial" "$cache/src"
keyring=/usr/share/keyrings/debian-archive-keyring.gpg
cat > "$apt_dir/sources.list" <<EOF
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm main
deb-src [signed-by=$keyring] http://deb.debian.org/debian bookworm-updates main
deb-src [signed-by=$keyring] http://deb.debian.org/debian-security bookworm-security main
EOF

# The Connector/C that goes with the host's client library, so that both
# sides of the tests speak the same version.
host_mariadb_version=$(dpkg-query -W -f='${Version}' libmariadb-dev)

fetch() { # PACKAGE VERSION: the source package's .dsc in $cache/src
    local package=$1 version=$2 dsc
    dsc=$cache/src/${package}_${version#*:}.dsc
    if [ ! -f "$dsc" ]; then
        log "fetching the source package $package $version"
        apt-get "${apt_opts[@]}" update -qq
        (cd "$cache/src" && apt-get "${apt_opts[@]}" source --download-only -qq "$package=$version")
    fi
    echo "$dsc"
}
qt_dsc=$(fetch qt6-base "$qt_source_version")
mariadb_dsc=$(fetch mariadb "$host_mariadb_version")

key=$( {
    sha256sum "$qt_dsc" "$mariadb_dsc" "$qt_patch" "$toolchain" | cut -d' ' -f1
    printf '%s\n' "${qt_options[@]}" "${cc_options[@]}"
    x86_64-w64-mingw32-g++-posix --version | head -1
    dpkg-query -W -f='${Version}\n' qt6-base-dev
} | sha256sum | cut -c1-16)
prefix=$cache/$key
if [ "${1:-}" = --prefix ]; then echo "$prefix"; exit 0; fi
mkdir -p "$prefix"

unpack() { # DSC DIR: the source tree with Debian's patches applied
    local dsc=$1 dir=$2
    rm -rf "$dir"
    mkdir -p "$(dirname "$dir")"
    dpkg-source --no-check -x "$dsc" "$dir" >/dev/null
}

if [ ! -f "$prefix/qt/.complete" ]; then
    log "cross-building qtbase into $prefix/qt ($jobs jobs)"
    work=$prefix/work-qt
    unpack "$qt_dsc" "$work/src"
    patch -d "$work/src" -p1 --quiet < "$qt_patch"
    rm -rf "$prefix/qt"
    cmake -S "$work/src" -B "$work/build" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix/qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_qt_dir" \
        "${qt_options[@]}" > "$work/configure.log" 2>&1 \
        || { tail -40 "$work/configure.log" >&2; exit 1; }
    cmake --build "$work/build" --parallel "$jobs" > "$work/build.log" 2>&1 \
        || { tail -40 "$work/build.log" >&2; exit 1; }
    cmake --install "$work/build" > "$work/install.log" 2>&1
    rm -rf "$work"
    touch "$prefix/qt/.complete"
fi

if [ ! -f "$prefix/mariadb/.complete" ]; then
    log "cross-building Connector/C into $prefix/mariadb"
    work=$prefix/work-mariadb
    # Only its libmariadb/ folder is needed from the server's source.
    rm -rf "$work" && mkdir -p "$work"
    upstream=${host_mariadb_version#*:}
    tarball=$(ls "$cache/src/mariadb_${upstream%%-*}".orig.tar.* | grep -v '\.asc$')
    top=mariadb-${upstream%%-*}
    tar xf "$tarball" -C "$work" "$top/libmariadb"
    rm -rf "$prefix/mariadb"
    cmake -S "$work/$top/libmariadb" -B "$work/build" -G Ninja -Wno-dev \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DCMAKE_INSTALL_PREFIX="$prefix/mariadb" \
        "${cc_options[@]}" > "$work/configure.log" 2>&1 \
        || { tail -40 "$work/configure.log" >&2; exit 1; }
    cmake --build "$work/build" --parallel "$jobs" > "$work/build.log" 2>&1 \
        || { tail -40 "$work/build.log" >&2; exit 1; }
    cmake --install "$work/build" > "$work/install.log" 2>&1
    rm -rf "$work"
    touch "$prefix/mariadb/.complete"
fi

# Qt's own texts are not part of qtbase: Debian's platform-independent
# catalogues, every language of them as on Linux, beside the cross-built
# Qt's, where the test programs and the installed folder take them.
if [ ! -f "$prefix/qt/translations/qtbase_de.qm" ]; then
    mkdir -p "$prefix/qt/translations"
    cp /usr/share/qt6/translations/qtbase_*.qm "$prefix/qt/translations/"
fi

echo "$prefix"
