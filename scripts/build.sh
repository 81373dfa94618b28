#!/bin/sh
# Configures and builds. Usage: scripts/build.sh [release|test]  (test: with the sanitizers)
set -eu
cd "$(dirname "$0")/.."

kind="${1:-release}"
case "$kind" in
    release) dir=build; flags="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_SANITIZE=OFF -DVORN_TESTS=OFF" ;;
    test) dir=build-test; flags="-DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON" ;;
    *) echo "usage: $0 [release|test]" >&2; exit 2 ;;
esac
# shellcheck disable=SC2086
cmake -S . -B "$dir" -G Ninja $flags
cmake --build "$dir" --parallel
