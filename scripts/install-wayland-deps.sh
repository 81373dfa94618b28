#!/bin/sh
# Installs what the Wayland end-to-end tests need: sway (its headless backend is the compositor
# the tests run), wtype (keys through a virtual keyboard) and grim (pictures of the output). Sway
# refuses to run as root, so on a machine where the tests run as root (CI) this also makes the
# unprivileged system user "vorntest" the tests start sway as.
set -eu

PACKAGES="sway wtype grim"

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
if [ -n "$missing" ]; then
    export DEBIAN_FRONTEND=noninteractive
    $SUDO apt-get update -q
    # shellcheck disable=SC2086
    $SUDO apt-get install -y -q --no-install-recommends $missing
fi

if [ "$(id -u)" -eq 0 ] && ! getent passwd vorntest >/dev/null; then
    useradd --system --no-create-home --home-dir /nonexistent --shell /usr/sbin/nologin vorntest
fi
