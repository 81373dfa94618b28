#!/bin/sh
# Configures and builds, with compiler warnings as errors. Usage: scripts/build.sh [KIND]
#   release   RelWithDebInfo in build/ (the default; what scripts/run.sh runs)
#   test      Debug with the sanitizers and the tests in build-test/
#   hardened  Release with Debian's compiler and hardening flags (dpkg-buildflags) and the
#             tests built, in build-hardened/: the build a packager makes
set -eu
cd "$(dirname "$0")/.."

kind="${1:-release}"
case "$kind" in
    release) dir=build; flags="-DCMAKE_BUILD_TYPE=RelWithDebInfo -DVORN_SANITIZE=OFF -DBUILD_TESTING=OFF" ;;
    test) dir=build-test; flags="-DCMAKE_BUILD_TYPE=Debug -DVORN_SANITIZE=ON -DBUILD_TESTING=ON" ;;
    hardened)
        dir=build-hardened
        flags="-DCMAKE_BUILD_TYPE=Release -DVORN_SANITIZE=OFF -DBUILD_TESTING=ON"
        # Taken from the environment at the first configuration, as CMake does with CXXFLAGS.
        CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
        LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
        export CXXFLAGS LDFLAGS
        ;;
    *) echo "usage: $0 [release|test|hardened]" >&2; exit 2 ;;
esac
# shellcheck disable=SC2086
cmake -S . -B "$dir" -G Ninja $flags -DVORN_WERROR=ON
cmake --build "$dir" --parallel
