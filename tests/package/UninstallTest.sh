#!/usr/bin/env bash
# make uninstall takes away everything make install put there: the tree is
# installed into a scratch root (DESTDIR), uninstalled from the list the
# install wrote, and no file is left in the scratch root, nor any of the
# game's own folders. A manifest of an earlier real install is kept.
#
#   UninstallTest.sh <build tree> <source tree>
set -euo pipefail

build=$(cd "$1" && pwd)
source=$(cd "$2" && pwd)
fail() {
    echo "UninstallTest: $*" >&2
    exit 1
}

work=$(mktemp -d "${TMPDIR:-/tmp}/gf-uninstall.XXXXXX")
manifest="$build/install_manifest.txt"
kept=""
if [ -f "$manifest" ]; then
    kept="$work/kept_manifest.txt"
    cp -p "$manifest" "$kept"
fi
cleanup() {
    if [ -n "$kept" ]; then cp -p "$kept" "$manifest"; else rm -f "$manifest"; fi
    rm -rf "$work"
}
trap cleanup EXIT

stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr/local > "$work/install.log" 2>&1 ||
    { cat "$work/install.log"; fail "the install failed"; }
installed=$(find "$stage" -type f -o -type l | wc -l)
[ "$installed" -gt 10 ] || fail "the install put only $installed files in the scratch root"
[ -x "$stage/usr/local/games/glimmerfall" ] || fail "no game in the scratch root"
cp "$manifest" "$work/this_manifest.txt"

DESTDIR="$stage" "$source/scripts/uninstall" "$build" "$work/this_manifest.txt"

left=$(find "$stage" -type f -o -type l)
[ -z "$left" ] || fail "files left after uninstalling: $left"
ours=$(find "$stage" -type d -name glimmerfall)
[ -z "$ours" ] || fail "the game's folders left after uninstalling: $ours"
echo "UninstallTest: $installed files installed and taken away again"
