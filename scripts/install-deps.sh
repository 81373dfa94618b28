#!/bin/sh
# Installs the Debian packages Vornbar needs to build, test and run.
set -eu

PACKAGES="build-essential cmake ninja-build pkg-config googletest libgtest-dev libbenchmark-dev
    libsndfile1-dev libpulse-dev pulseaudio pulseaudio-utils libcdio-dev libcdio-paranoia-dev
    libfreetype-dev libfontconfig-dev libharfbuzz-dev libpng-dev libglib2.0-dev shared-mime-info
    fonts-dejavu-core fonts-liberation fonts-wqy-microhei fonts-noto-color-emoji
    librsvg2-dev libgdk-pixbuf-2.0-dev gtk-update-icon-cache
    libx11-dev libxext-dev libxrandr-dev xvfb openbox x11-utils x11-xserver-utils x11-apps imagemagick
    xdotool desktop-file-utils appstream libxtst-dev xkb-data x11-xkb-utils
    libwayland-dev wayland-protocols libxkbcommon-dev"

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q --no-install-recommends $missing
