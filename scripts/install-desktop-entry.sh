#!/bin/sh
# Puts the launcher's desktop entry (made by the build in build/run) in the user's applications
# menu, so that the desktop can start it, or start it at login with --autostart.
set -eu
cd "$(dirname "$0")/.."

entry=build/run/vornbar.desktop
if [ ! -f "$entry" ]; then
    echo "install-desktop-entry.sh: build first (./scripts/run.sh or scripts/build.sh)" >&2
    exit 1
fi
data="${XDG_DATA_HOME:-$HOME/.local/share}/applications"
mkdir -p "$data"
cp "$entry" "$data/vornbar.desktop"
echo "installed $data/vornbar.desktop"
if [ "${1:-}" = "--autostart" ]; then
    autostart="${XDG_CONFIG_HOME:-$HOME/.config}/autostart"
    mkdir -p "$autostart"
    cp "$entry" "$autostart/vornbar.desktop"
    echo "installed $autostart/vornbar.desktop"
fi
