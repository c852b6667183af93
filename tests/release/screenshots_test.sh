#!/usr/bin/env bash
# The committed pictures (docs/screenshots) are what the program shows now: the walk-through of
# tools/run.sh makes them anew, and they must come out as the same files, byte for byte, no more and
# no fewer. The walk-through gives the same files for the same screens (CONTRIBUTING.md,
# Screenshots), so a difference is a change of the program's looks that the pictures have not
# caught up with.
source "$(dirname "$0")/checks.sh"
made=$(realpath -m --relative-to=. "$BUILD/screenshots-check")
rm -rf "$made"

check "the walk-through makes its pictures" -- timeout 240 env BUILD="$BUILD" tools/run.sh --screenshots "$made"
# Without the walk-through's pictures, a check of each would only repeat that.
[ "$failed" -eq 0 ] || tally_exit
names() { find "$1" -maxdepth 1 -name '*.png' -printf '%f\n' | LC_ALL=C sort; }  # $1: a folder
check "the walk-through makes exactly the pictures of docs/screenshots (make screenshots remakes them)" -- \
  diff <(names docs/screenshots) <(names "$made")
for picture in docs/screenshots/*.png; do
  check "${picture#docs/screenshots/} shows what the program shows now (make screenshots remakes it)" -- \
    cmp "$picture" "$made/${picture##*/}"
done
tally_exit
