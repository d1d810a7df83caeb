#!/usr/bin/env bash
# Fetches the extra database servers the tests also run on, from Debian's
# newer suites, into a cache folder outside the clone:
#
#   scripts/fetch-servers.sh [NAME...]      NAME: mysql-9.7, mariadb-11.8 (default: both)
#
# Each server comes with its whole package closure, downloaded by a private
# apt configuration (its own source list, lists and cache, an empty dpkg
# status so that nothing of this machine counts as installed, no
# recommends) and unpacked with dpkg -x into
# ${QE_CACHE_DIR:-/var/cache/quebra-encerrante}/servers/NAME. Nothing is
# installed into the system. The tree runs with its own dynamic loader
# (scripts/test-db-server.sh does that). A tree already there is kept; its
# folder name and the stamp file inside say which package version it holds.
# Prints each tree's folder.
set -euo pipefail

readonly cache_root=${QE_CACHE_DIR:-/var/cache/quebra-encerrante}/servers
readonly mirror=${QE_DEBIAN_MIRROR:-http://deb.debian.org/debian}
readonly keyring=/usr/share/keyrings/debian-archive-keyring.gpg

# NAME -> suite, package, the versions accepted (a newer major in the
# suite must be a decision, not a surprise).
server_suite() { case $1 in mysql-9.7) echo sid ;; mariadb-11.8) echo trixie ;; *) return 1 ;; esac; }
server_package() { case $1 in mysql-9.7) echo mysql-server-core ;; mariadb-11.8) echo mariadb-server-core ;; esac; }
server_version_glob() { case $1 in mysql-9.7) echo '9.7.*' ;; mariadb-11.8) echo '1:11.8.*' ;; esac; }

[ -r "$keyring" ] || { echo "fetch-servers: $keyring missing (install debian-archive-keyring)" >&2; exit 2; }
for tool in apt-get apt-cache dpkg; do
    command -v "$tool" >/dev/null || { echo "fetch-servers: $tool not found" >&2; exit 2; }
done

fetch_one() {
    local name=$1 suite package glob
    suite=$(server_suite "$name") || { echo "fetch-servers: unknown server '$name' (mysql-9.7 or mariadb-11.8)" >&2; return 2; }
    package=$(server_package "$name")
    glob=$(server_version_glob "$name")
    local tree=$cache_root/$name
    if [ -f "$tree/.fetched" ]; then
        echo "$tree"
        return 0
    fi

    local apt_dir=$cache_root/.apt-$name
    rm -rf "$apt_dir"
    mkdir -p "$apt_dir"/{lists/partial,cache/archives/partial,etc/apt.conf.d,etc/preferences.d,etc/sources.list.d}
    : > "$apt_dir/status"
    echo "deb [signed-by=$keyring] $mirror $suite main" > "$apt_dir/etc/sources.list"
    local apt_opts=(
        -o "Dir::Etc::SourceList=$apt_dir/etc/sources.list"
        -o "Dir::Etc::SourceParts=$apt_dir/etc/sources.list.d"
        -o "Dir::Etc::Preferences=$apt_dir/etc/preferences"
        -o "Dir::Etc::PreferencesParts=$apt_dir/etc/preferences.d"
        -o "Dir::State=$apt_dir"
        -o "Dir::State::Lists=$apt_dir/lists"
        -o "Dir::State::status=$apt_dir/status"
        -o "Dir::Cache=$apt_dir/cache"
        -o "Dir::Cache::Archives=$apt_dir/cache/archives"
        -o "Dir::Cache::pkgcache=" -o "Dir::Cache::srcpkgcache="
        -o "APT::Architecture=amd64" -o "APT::Architectures=amd64"
        -o "APT::Install-Recommends=false" -o "APT::Install-Suggests=false"
        -o "Debug::NoLocking=true"
    )
    echo "fetch-servers: $name: $package from $suite..." >&2
    apt-get "${apt_opts[@]}" -qq update >&2
    local version
    version=$(apt-cache "${apt_opts[@]}" policy "$package" | sed -n 's/^ *Candidate: //p')
    # shellcheck disable=SC2053  # the glob is meant
    if [ -z "$version" ] || [ "$version" = "(none)" ] || [[ $version != $glob ]]; then
        echo "fetch-servers: $suite offers $package '${version:-none}', not $glob" >&2
        return 1
    fi
    DEBIAN_FRONTEND=noninteractive apt-get "${apt_opts[@]}" -qq -y --download-only \
        install "$package=$version" >&2

    local staging=$cache_root/.unpack-$name
    rm -rf "$staging"
    mkdir -p "$staging"
    local deb
    for deb in "$apt_dir"/cache/archives/*.deb; do
        dpkg -x "$deb" "$staging"
    done
    [ -x "$staging/usr/lib/x86_64-linux-gnu/ld-linux-x86-64.so.2" ] ||
        [ -x "$staging/lib64/ld-linux-x86-64.so.2" ] ||
        { echo "fetch-servers: $name: no dynamic loader in the closure" >&2; return 1; }
    local bytes
    bytes=$(du -sb "$apt_dir/cache/archives" | cut -f1)
    printf '%s %s %s debs=%s\n' "$package" "$version" "$suite" "$bytes" > "$staging/.fetched"
    rm -rf "$tree"
    mv "$staging" "$tree"
    # The .debs are no longer needed once unpacked; the lists go too.
    rm -rf "$apt_dir"
    echo "$tree"
}

names=("$@")
[ ${#names[@]} -gt 0 ] || names=(mysql-9.7 mariadb-11.8)
mkdir -p "$cache_root"
for n in "${names[@]}"; do
    fetch_one "$n"
done
