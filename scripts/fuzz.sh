#!/usr/bin/env bash
# Builds the data file loader's fuzz target with clang in build-fuzz and runs it.
#   scripts/fuzz.sh [SECONDS]     (default 60)
# Seeds are made afresh in Tests/Fuzz/corpus/data; inputs the fuzzer finds go to
# build-fuzz/corpus/data, crashes and the like to Tests/Fuzz/findings/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
build=$root/build-fuzz

# VORN_FUZZ gives the libraries coverage instrumentation too, so the fuzzer sees inside the loader.
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORN_FUZZ=ON -DVORN_TESTS=ON -DVORN_BENCHMARKS=OFF
ninja -C "$build" DataLoadFuzz vornmkseeds

seeds=$root/Tests/Fuzz/corpus/data
work=$build/corpus/data
findings=$root/Tests/Fuzz/findings
mkdir -p "$work" "$findings"
"$build/Tools/vornmkseeds" "$seeds"

"$build/Tests/DataLoadFuzz" "$work" "$seeds" \
    -max_total_time="$seconds" -timeout=5 \
    -malloc_limit_mb=256 -rss_limit_mb=2048 \
    -artifact_prefix="$findings/" -print_final_stats=1
