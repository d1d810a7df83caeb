#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, and
# only those that are missing. Non-interactive; needs root (or sudo).
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    # Qt's own texts (buttons, file dialogs) in the user's language.
    qt6-translations-l10n
    libmariadb-dev mariadb-server mariadb-client
    libgtest-dev libbenchmark-dev
    fonts-wine fonts-dejavu-core
    python3 tzdata clang-format git
    poppler-utils
    # The CSV test opens the file in LibreOffice Calc (headless); about 1.5 min to install.
    libreoffice-calc-nogui
    # The Debian package and its checks; Xvfb opens the window without a display.
    dpkg-dev file lintian desktop-file-utils appstream man-db xvfb xauth
    # systemd-analyze verify checks the scheduling examples' service and timer.
    systemd
    # The fuzz targets: clang with libFuzzer and the sanitizers.
    clang libclang-rt-14-dev
)

# shellcheck source=scripts/lib/install-missing.sh
source "$(dirname "$0")/lib/install-missing.sh"
install_missing "${packages[@]}"
