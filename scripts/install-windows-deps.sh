#!/bin/sh
# Installs what the Windows build and its check need: Debian's MinGW-w64 cross compiler for
# 32-bit Windows, and Wine with its 32-bit half (the i386 architecture) to run the result.
set -eu

PACKAGES="g++-mingw-w64-i686-posix binutils-mingw-w64-i686 wine wine32:i386"

missing=""
for package in $PACKAGES; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing="$missing $package"
    fi
done
[ -z "$missing" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
if ! dpkg --print-foreign-architectures | grep -qx i386; then
    $SUDO dpkg --add-architecture i386
fi
$SUDO apt-get update -q
# shellcheck disable=SC2086
$SUDO apt-get install -y -q $missing
