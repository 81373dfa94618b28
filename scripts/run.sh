#!/bin/sh
# Installs what is needed, builds the launcher and runs it from the run directory on the user's
# desktop: in a Wayland session ($WAYLAND_DISPLAY) on the compositor, docked through its layer
# shell (a compositor without one, as GNOME's, leaves it on X11 through Xwayland), otherwise on
# $DISPLAY. Without either it starts a virtual display (Xvfb) with an EWMH window manager
# (openbox), runs the launcher there for a few seconds, saves build/run/screenshot.png and stops.
# VORN_RUN_SECONDS sets how long the virtual display runs (default 5).
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh release

run=build/run
cd "$run"

# Before the first start, the basic file is made from the applications installed here, so that
# a new user finds them at once; without any, the build's fixed sample stays.
if [ ! -e VORNData.Cfg ] && ../Tools/vornconfig import --output Imported.Cfg 2>import.log &&
    ! grep -q ': 0 applications' import.log; then
    mv Imported.Cfg VORNBasic.Cfg
fi
rm -f Imported.Cfg

# The launcher takes the session's own display: Wayland when the session is Wayland.
if [ -n "${WAYLAND_DISPLAY:-}" ] || [ -n "${DISPLAY:-}" ]; then
    exec ../vornbar
fi

# The first free display number from 99 on: no socket and no lock file.
number=99
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
    number=$((number + 1))
done
export DISPLAY=":$number"

pids=""
stop() {
    # Only what this script started, newest first.
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    for pid in $pids; do wait "$pid" 2>/dev/null || true; done
}
trap stop EXIT INT TERM

Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >xvfb.log 2>&1 &
pids="$!"
tries=0
until xdpyinfo >/dev/null 2>&1; do
    tries=$((tries + 1))
    if [ "$tries" -gt 100 ]; then
        echo "run.sh: Xvfb did not come up on $DISPLAY (see $run/xvfb.log)" >&2
        exit 1
    fi
    sleep 0.1
done
openbox >openbox.log 2>&1 &
pids="$! $pids"
sleep 1
VORN_TRANSCRIPT=transcript.jsonl ../vornbar &
launcher=$!
pids="$launcher $pids"
sleep "${VORN_RUN_SECONDS:-5}"
xwd -root -silent | convert xwd:- screenshot.png
# A launcher that stopped on an error has said why on standard error; its exit code tells it too.
if ! kill -0 "$launcher" 2>/dev/null; then
    status=0
    wait "$launcher" || status=$?
    echo "run.sh: the launcher ended early with exit code $status" >&2
    exit "$status"
fi
echo "run.sh: the launcher ran on the virtual display $DISPLAY; screenshot: $run/screenshot.png"
