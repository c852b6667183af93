#!/usr/bin/env bash
# Lays out the test drives in the Wine prefix, then runs the end-to-end driver given as the first
# argument after the options.
set -euo pipefail
source "$(dirname "$0")/../../tools/wine-env.sh"
# --locale NAME: the program and the driver run under that locale instead, as on a Windows of
# another language.
if [ "${1:-}" = --locale ]; then
  export LANG=$2 LC_ALL=$2
  shift 2
fi
driver=$1
shift
export CERTSETUP_E2E_DIR=$build_dir/e2e
drives=$CERTSETUP_E2E_DIR/drives
rm -rf "$CERTSETUP_E2E_DIR"
mkdir -p "$CERTSETUP_E2E_DIR"
# LPT1 leads to a plain file, where a test sees whatever a program sends to the printer port.
: >"$CERTSETUP_E2E_DIR/lpt1"
ln -sfn "$CERTSETUP_E2E_DIR/lpt1" "$WINEPREFIX/dosdevices/lpt1"

# E: and F: are removable (Wine's floppy type), G: is a fixed disk.
wine_map_drives e "$drives/e" floppy f "$drives/f" floppy g "$drives/g" hd
exec "$(dirname "$0")/../../tools/googletest-run.sh" "$driver" "$@"
