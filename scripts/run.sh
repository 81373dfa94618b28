#!/bin/sh
# Installs what is needed, builds the launcher and runs it from the run directory.
# Until the X11 display host exists the launcher runs on the headless host; its transcript,
# one recorded effect per line, is printed at the end.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/build.sh release

run=build/run
mkdir -p "$run"
cd "$run"
script="${VORN_SCRIPT:-}"
if [ -z "$script" ]; then
    script=$(mktemp)
    printf 'screen 1024 768\nwait 1000\n' > "$script"
fi
status=0
VORN_HOST=headless VORN_SCRIPT="$script" VORN_TRANSCRIPT=transcript.jsonl ../vornbar || status=$?
cat transcript.jsonl
exit $status
