#!/usr/bin/env bash
# Builds the fuzz targets with clang in build-fuzz and runs each for a while.
#   scripts/fuzz.sh [SECONDS [TARGET...]]   (default 60 seconds, every target)
# Seeds are made afresh in Tests/Fuzz/corpus/<format>; inputs the fuzzer finds go to
# build-fuzz/corpus/<format>, crashes and the like to Tests/Fuzz/findings/.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(DataLoadFuzz ShellLinkFuzz HelpFileFuzz AviFileFuzz IconCacheFuzz PhoneBookFuzz
    SplashBitmapFuzz)
build=$root/build-fuzz

# VORN_FUZZ gives the libraries coverage instrumentation too, so the fuzzer sees inside them.
cmake -S "$root" -B "$build" -G Ninja \
    -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DVORN_FUZZ=ON -DBUILD_TESTING=ON -DVORN_BENCHMARKS=OFF
ninja -C "$build" "${targets[@]}" vornmkseeds vornmklink vornmksplash

findings=$root/Tests/Fuzz/findings
mkdir -p "$findings"
"$build/Tools/vornmkseeds" "$root/Tests/Fuzz/corpus/data"
"$build/Tools/vornmkseeds" --phone "$root/Tests/Fuzz/corpus/phonebook"
"$build/Tools/vornmklink" --seeds "$root/Tests/Fuzz/corpus/shelllink"
mkdir -p "$root/Tests/Fuzz/corpus/help"
cp "$root/Resources/Help/Vornbar.hlp" "$root/Tests/Fuzz/corpus/help/Vornbar.hlp"
# The splash screen's own bitmap and clip, and a few tiny ones of the other kinds.
mkdir -p "$root/Tests/Fuzz/corpus/bmp" "$root/Tests/Fuzz/corpus/avi"
"$build/Tools/vornmksplash" --seeds "$root/Tests/Fuzz/corpus/bmp" "$root/Tests/Fuzz/corpus/avi"
# An icon cache of a small theme, as gtk-update-icon-cache writes it.
seedtheme=$(mktemp -d)
mkdir -p "$seedtheme/16x16/apps" "$seedtheme/32x32/apps" "$seedtheme/scalable/apps" \
    "$root/Tests/Fuzz/corpus/iconcache"
printf '[Icon Theme]\nName=Seed\nDirectories=16x16/apps,32x32/apps,scalable/apps\n' \
    >"$seedtheme/index.theme"
for name in editor mail player; do
    : >"$seedtheme/16x16/apps/$name.png"
    : >"$seedtheme/scalable/apps/$name.svg"
done
: >"$seedtheme/32x32/apps/editor.xpm"
gtk-update-icon-cache -f -q -t "$seedtheme" &&
    cp "$seedtheme/icon-theme.cache" "$root/Tests/Fuzz/corpus/iconcache/seed.cache"
rm -rf "$seedtheme"

for target in "${targets[@]}"; do
    case "$target" in
        DataLoadFuzz) format=data ;;
        ShellLinkFuzz) format=shelllink ;;
        HelpFileFuzz) format=help ;;
        AviFileFuzz) format=avi ;;
        IconCacheFuzz) format=iconcache ;;
        PhoneBookFuzz) format=phonebook ;;
        SplashBitmapFuzz) format=bmp ;;
        *) echo "unknown fuzz target $target" >&2; exit 2 ;;
    esac
    work=$build/corpus/$format
    mkdir -p "$work"
    "$build/Tests/$target" "$work" "$root/Tests/Fuzz/corpus/$format" \
        -max_total_time="$seconds" -timeout=5 \
        -malloc_limit_mb=256 -rss_limit_mb=2048 \
        -artifact_prefix="$findings/$target-" -print_final_stats=1
done
