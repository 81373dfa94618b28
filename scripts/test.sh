#!/bin/sh
# Installs what is needed, builds the test configuration and runs every test.
set -eu
cd "$(dirname "$0")/.."

scripts/install-deps.sh
scripts/install-wayland-deps.sh
scripts/install-windows-deps.sh
scripts/build.sh test
cd build-test
ctest --output-on-failure --parallel "$(nproc)" --timeout 300
