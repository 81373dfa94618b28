#!/bin/sh
# Builds the Debian package of the launcher with dpkg-buildpackage in a private copy of the
# tree and checks it with lintian. Usage: scripts/package.sh [OUTPUT_DIR]  (default
# build-package). The maintainer is DEBFULLNAME <DEBEMAIL>, else the last commit's author.
set -eu
cd "$(dirname "$0")/.."
root=$(pwd)
out=${1:-build-package}
mkdir -p "$out"
out=$(cd "$out" && pwd)

scripts/install-deps.sh
tools="debhelper dpkg-dev lintian fakeroot"
missing=""
for package in $tools; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" ||
        missing="$missing $package"
done
if [ -n "$missing" ]; then
    if [ "$(id -u)" -eq 0 ]; then SUDO=""; else SUDO="sudo"; fi
    # shellcheck disable=SC2086
    DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends $missing
fi

version=$(sed -n 's/^project(Vornbar VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
if [ -n "${DEBEMAIL:-}" ]; then
    maintainer="${DEBFULLNAME:-Vornbar developers} <$DEBEMAIL>"
else
    maintainer=$(git log -1 --format='%an <%ae>')
fi
year=$(git log -1 --format=%ad --date=format:%Y)
date=$(git log -1 --format=%aD)
commit=$(git rev-parse --short HEAD)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
tree=$work/vornbar-$version
mkdir "$tree"
# The files of the repository as they stand in the worktree, changed or not yet committed.
git ls-files -z --cached --others --exclude-standard |
    xargs -0 sh -c 'for f; do [ -e "$f" ] && printf "%s\0" "$f"; done' sh |
    tar --null -T - -cf - | tar -xf - -C "$tree"
cp -r packaging/debian "$tree/debian"
sed "s|@MAINTAINER@|$maintainer|" "$tree/debian/control.in" >"$tree/debian/control"
sed -e "s|@MAINTAINER@|$maintainer|" -e "s|@YEAR@|$year|" "$tree/debian/copyright.in" \
    >"$tree/debian/copyright"
rm "$tree/debian/control.in" "$tree/debian/copyright.in"
cat >"$tree/debian/changelog" <<END
vornbar ($version) unstable; urgency=medium

  * Built from commit $commit.

 -- $maintainer  $date
END

(cd "$tree" && dpkg-buildpackage -us -uc -b) >"$out/build.log" 2>&1 ||
    { tail -40 "$out/build.log" >&2; echo "package.sh: the build failed; see $out/build.log" >&2; exit 1; }
rm -f "$out"/vornbar_*.deb "$out"/vornbar-dbgsym_*.deb
cp "$work"/*.deb "$work"/*.changes "$out/"
deb=$(ls "$out"/vornbar_"$version"_*.deb)
echo "package.sh: $deb"
dpkg-deb --field "$deb" Depends
# Errors fail the script; warnings and notes are shown.
lintian --fail-on error --info "$work"/*.changes | tee "$out/lintian.log"
echo "package.sh: lintian found no errors"
