#!/bin/sh
# The installation as a user and a packager meet it: installs the build into a temporary
# prefix, checks what the desktop reads there, and runs the installed programs headless as a
# new user would, started from /, each with a fresh home and session folder.
#   installed-programs.sh CMAKE BUILD_DIR SOURCE_DIR
set -eu
cmake=$1
build=$(cd "$2" && pwd)
source=$(cd "$3" && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
failures=0
fail() {
    echo "FAIL: $*" >&2
    failures=$((failures + 1))
}
expect_file() { [ -f "$1" ] || fail "missing $1"; }
has() { grep -q -- "$2" "$1" || fail "$1 has no $2"; }

"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log"

# The layout.
id=io.github.vornbar.Vornbar
share=$prefix/share
for file in bin/vornbar bin/vornconfig share/vornbar/VORNBasic.Cfg share/vornbar/Vornbar.hlp \
    share/vornbar/Media/Startup.wav.lnk share/vornbar/Media/Sounds/Startup.wav \
    share/vornbar/Media/Splash.bmp share/vornbar/Media/Splash.avi \
    share/applications/$id.desktop share/applications/$id.Config.desktop \
    share/metainfo/$id.metainfo.xml share/icons/hicolor/scalable/apps/$id.svg \
    share/man/man1/vornbar.1 share/man/man1/vornconfig.1; do
    expect_file "$prefix/$file"
done
for size in 16 24 32 48 64 128 256; do
    png=$share/icons/hicolor/${size}x$size/apps/$id.png
    expect_file "$png"
    # The PNG header's width, bytes 16-19.
    width=$(od -An -tu1 -j16 -N4 "$png" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    [ "$width" = "$size" ] || fail "$png is $width pixels wide"
done
[ -x "$prefix/bin/vornbar" ] && [ -x "$prefix/bin/vornconfig" ] || fail "the programs are not executable"

# What the desktop reads holds no path of the build and passes its validators.
if grep -rl -e "$build" -e "$source" "$share/applications" "$share/metainfo" "$share/man"; then
    fail "build paths in the installed files above"
fi
desktop-file-validate "$share/applications/$id.desktop" "$share/applications/$id.Config.desktop" ||
    fail "desktop-file-validate"
appstreamcli validate --no-net "$share/metainfo/$id.metainfo.xml" >"$work/appstream.log" 2>&1 ||
    { cat "$work/appstream.log" >&2; fail "appstreamcli validate"; }
grep -q "^Exec=vornbar$" "$share/applications/$id.desktop" || fail "the launcher's Exec line"
grep -q "^Exec=vornconfig$" "$share/applications/$id.Config.desktop" || fail "the Exec line of vornconfig"

# Nothing is written into the prefix or the folder the programs start in.
snapshot() { (cd "$prefix" && find . -exec ls -ld --time-style=+%s.%N {} + | sort); }
snapshot >"$work/prefix.before"
# The names the programs would write in the folder they start in, if they wrote there.
started_in() {
    for name in VORNData.Cfg VORNBasic.Cfg VORNTool.Cfg VORNData.Bak Media Config.exe \
        Vornbar.hlp import.log; do
        ls -ld --time-style=+%s.%N "/$name" 2>/dev/null || true
    done
}
started_in >"$work/root.before"

# Runs an installed program from / with a fresh environment: run NAME PROGRAM SCRIPT [VAR=VALUE...]
run() {
    name=$1 program=$2 script=$3
    shift 3
    mkdir -p "$work/$name" "$work/$name.session"
    chmod 700 "$work/$name.session"
    printf '%s\n' "$script" >"$work/$name.script"
    code=0
    (cd / && env -i PATH="$PATH" LANG=C.UTF-8 HOME="$work/$name.home" \
        XDG_RUNTIME_DIR="$work/$name.session" XDG_DATA_HOME="$work/$name.home/.local/share" \
        XDG_DATA_DIRS="$work/nothing" VORN_HOST=headless VORN_SCRIPT="$work/$name.script" \
        VORN_TRANSCRIPT="$work/$name.jsonl" "$@" "$prefix/bin/$program" \
        >"$work/$name.log" 2>&1) || code=$?
    [ "$code" -eq 0 ] || { cat "$work/$name.log" >&2; fail "$name: $program ended with $code"; }
}

# A first start without any applications: the sample basic file, in XDG_CONFIG_HOME.
run first vornbar "wait 2000" XDG_CONFIG_HOME="$work/first.config"
folder=$work/first.config/vornbar
has "$work/first.jsonl" '"ev":"window","op":"create","class":"VORNToolWin"'
has "$work/first.jsonl" '"ev":"appbar","msg":"ABM_SETPOS"'
# The sounds it plays are the installed ones.
has "$work/first.jsonl" "\"ev\":\"sound\",\"file\":\"$share/vornbar/Media/Sounds/"
if grep '"ev":"messagebox"' "$work/first.jsonl" | grep -q 'Vornbar Error'; then
    fail "first: an error box"
fi
cmp -s "$folder/VORNBasic.Cfg" "$share/vornbar/VORNBasic.Cfg" || fail "first: the basic file is not the sample"
expect_file "$folder/VORNData.Cfg"
for effect in Startup Application Category Tool DocHist CDButton PhoneButton Hide UnHide Shutdown; do
    expect_file "$folder/Media/$effect.wav.lnk"
done
for splash in Splash.bmp Splash.avi; do
    [ "$(readlink "$folder/Media/$splash")" = "$share/vornbar/Media/$splash" ] || fail "first: $splash"
done
has "$work/first.jsonl" '"ev":"window","op":"destroy","class":"SplashClass"'
[ "$(readlink "$folder/Config.exe")" = "$prefix/bin/vornconfig" ] || fail "first: Config.exe"
[ "$(readlink "$folder/Vornbar.hlp")" = "$share/vornbar/Vornbar.hlp" ] || fail "first: Vornbar.hlp"
# The first start opens the configuration window: the user's Config.exe.
has "$work/first.jsonl" "\"ev\":\"shellexecute\",\"file\":\"Config.exe\""

# The configuration program from its menu entry edits the same folder: Save writes the tool file
# there.
run config vornconfig 'clickwin "Vornbar Configuration" 1061' XDG_CONFIG_HOME="$work/first.config"
expect_file "$folder/VORNTool.Cfg"

# A later start keeps what the user changed and makes again what is missing.
printf 'my help\n' >"$work/my.hlp"
rm "$folder/Vornbar.hlp" "$folder/Media/Hide.wav.lnk"
cp "$work/my.hlp" "$folder/Vornbar.hlp"
cp "$folder/VORNData.Cfg" "$work/data.before"
run again vornbar "wait 500" XDG_CONFIG_HOME="$work/first.config"
cmp -s "$folder/Vornbar.hlp" "$work/my.hlp" || fail "again: the user's help file was replaced"
cmp -s "$folder/VORNData.Cfg" "$work/data.before" || fail "again: the data file changed"
expect_file "$folder/Media/Hide.wav.lnk"

# Without XDG_CONFIG_HOME the folder is ~/.config/vornbar, and the basic file holds the
# applications installed on the machine.
mkdir -p "$work/apps/applications"
printf '[Desktop Entry]\nType=Application\nName=Notes\nExec=true\nCategories=Office;\n' \
    >"$work/apps/applications/notes.desktop"
run home vornbar "wait 500" XDG_DATA_DIRS="$work/apps"
folder=$work/home.home/.config/vornbar
expect_file "$folder/VORNData.Cfg"
"$prefix/bin/vornconfig" show "$folder/VORNBasic.Cfg" >"$work/home.basic.txt"
has "$work/home.basic.txt" '\[category "Office"\]'
has "$work/home.basic.txt" '"notes"'

snapshot >"$work/prefix.after"
cmp -s "$work/prefix.before" "$work/prefix.after" || fail "the programs wrote into the prefix"
started_in >"$work/root.after"
if ! cmp -s "$work/root.before" "$work/root.after"; then
    diff "$work/root.before" "$work/root.after" >&2 || true
    fail "the programs wrote into /"
fi

[ "$failures" -eq 0 ] || { echo "$failures failures; transcripts in $work kept" >&2; trap - EXIT; exit 1; }
echo "installed programs: all checks passed"
