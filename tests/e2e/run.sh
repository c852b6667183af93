#!/usr/bin/env bash
# Lays out the test drives in the Wine prefix, then runs the end-to-end driver given as $1.
set -euo pipefail
source "$(dirname "$0")/../../tools/wine-env.sh"
driver=$1
shift
export CERTSETUP_E2E_DIR=$build_dir/e2e
drives=$CERTSETUP_E2E_DIR/drives
rm -rf "$CERTSETUP_E2E_DIR"
mkdir -p "$CERTSETUP_E2E_DIR"

# E: and F: are removable (Wine's floppy type), G: is a fixed disk.
wine_map_drive e "$drives/e" floppy
wine_map_drive f "$drives/f" floppy
wine_map_drive g "$drives/g" hd
# Drive types are read when the wineserver starts.
wineserver -k 2>/dev/null || true
wineserver -w
exec wine "$driver" "$@"
