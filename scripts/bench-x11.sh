#!/bin/sh
# Side by side on one private Xvfb under openbox: the launcher and a peer dock from Debian
# (tint2, installed here with apt-get when missing). For each: the time from start to its
# window mapped, resident memory 3 s after start, and wake-ups per second over 10 s of idling
# (context switches of all its threads). Usage: scripts/bench-x11.sh  (VORNBAR=path chooses
# the binary; default: a release build in build/).
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)

for tool in Xvfb openbox xdotool xdpyinfo; do
    command -v "$tool" >/dev/null || { echo "bench-x11.sh: $tool is missing" >&2; exit 1; }
done
if ! command -v tint2 >/dev/null; then
    apt-get install -y tint2 >/dev/null || { echo "bench-x11.sh: cannot install tint2" >&2; exit 1; }
fi
if [ -z "${VORNBAR:-}" ]; then
    scripts/build.sh release >/dev/null
    VORNBAR="$root/build/vornbar"
fi
basic="$(dirname "$VORNBAR")/run/VORNBasic.Cfg"
[ -f "$basic" ] || basic="$root/build/run/VORNBasic.Cfg"

work=$(mktemp -d)
mkdir -m 0700 "$work/session"
# A data file already made: no first start, no configuration window.
cp "$basic" "$work/"
cp "$basic" "$work/VORNData.Cfg"
[ -d "$(dirname "$basic")/Media" ] && cp -r "$(dirname "$basic")/Media" "$work/"

number=99
while [ -e "/tmp/.X11-unix/X$number" ] || [ -e "/tmp/.X$number-lock" ]; do
    number=$((number + 1))
done
export DISPLAY=":$number"
export XDG_RUNTIME_DIR="$work/session"

pids=""
stop() {
    # Only what this script started, newest first.
    for pid in $pids; do kill "$pid" 2>/dev/null || true; done
    for pid in $pids; do wait "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap stop EXIT INT TERM

Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
pids="$!"
tries=0
until xdpyinfo >/dev/null 2>&1; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || { echo "bench-x11.sh: Xvfb did not come up" >&2; exit 1; }
    sleep 0.1
done
openbox >"$work/openbox.log" 2>&1 &
pids="$! $pids"
sleep 1

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Whether a window of WM_CLASS class $1 (and, when given, window name $2) is mapped.
mapped() {
    for window in $(xdotool search --onlyvisible --class "^$1\$" 2>/dev/null); do
        [ -z "$2" ] || [ "$(xdotool getwindowname "$window" 2>/dev/null)" = "$2" ] && return 0
    done
    return 1
}

# Starts a program in $work and waits, for at most 20 s, until its window is mapped (class and
# name as for mapped). Sets pid and mapped_ms.
start_and_wait() {
    class=$1
    name=$2
    shift 2
    begin=$(now_ms)
    (cd "$work" && exec "$@" >"$work/$class.log" 2>&1) &
    pid=$!
    pids="$pid $pids"
    until mapped "$class" "$name"; do
        if [ $(($(now_ms) - begin)) -gt 20000 ]; then
            echo "bench-x11.sh: no $class window mapped" >&2
            exit 1
        fi
        sleep 0.005
    done
    mapped_ms=$(($(now_ms) - begin))
}

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$1/status"; }

switches() {
    total=0
    for status in /proc/"$1"/task/*/status; do
        n=$(awk '/ctxt_switches:/ { s += $2 } END { print s + 0 }' "$status" 2>/dev/null || echo 0)
        total=$((total + n))
    done
    echo "$total"
}

# The pointer stays away from both docks.
xdotool mousemove 640 400

# The toolbar: the program's class, and the name it shows.
start_and_wait Vornbar Vornbar env VORN_HOST=x11 "$VORNBAR"
vorn_pid=$pid
vorn_map=$mapped_ms
start_and_wait Tint2 "" tint2
tint2_pid=$pid
tint2_map=$mapped_ms

sleep 3
vorn_rss=$(rss_kb "$vorn_pid")
tint2_rss=$(rss_kb "$tint2_pid")

vorn_before=$(switches "$vorn_pid")
tint2_before=$(switches "$tint2_pid")
sleep 10
vorn_wakeups=$(echo "$(switches "$vorn_pid") $vorn_before" | awk '{ printf "%.1f", ($1 - $2) / 10 }')
tint2_wakeups=$(echo "$(switches "$tint2_pid") $tint2_before" | awk '{ printf "%.1f", ($1 - $2) / 10 }')

for pid in "$vorn_pid" "$tint2_pid"; do
    kill -0 "$pid" 2>/dev/null || { echo "bench-x11.sh: process $pid ended while idling" >&2; exit 1; }
done

ratio() { echo "$1 $2" | awk '{ if ($2 > 0) printf "%.2f", $1 / $2; else print "-" }'; }

printf '%-24s %12s %12s %14s\n' "" vornbar tint2 "vornbar/tint2"
printf '%-24s %12s %12s %14s\n' "start to mapped (ms)" "$vorn_map" "$tint2_map" \
    "$(ratio "$vorn_map" "$tint2_map")"
printf '%-24s %12s %12s %14s\n' "resident after 3 s (kB)" "$vorn_rss" "$tint2_rss" \
    "$(ratio "$vorn_rss" "$tint2_rss")"
printf '%-24s %12s %12s %14s\n' "idle wake-ups per s" "$vorn_wakeups" "$tint2_wakeups" \
    "$(ratio "$vorn_wakeups" "$tint2_wakeups")"
