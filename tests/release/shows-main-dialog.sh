#!/usr/bin/env bash
# Starts $1 under Wine in the current display and waits until its main dialog is on screen.
# The window list comes from X itself, so this needs nothing of the program but its caption.
set -euo pipefail
source "$(dirname "$0")/../../tools/wine-env.sh"
caption="クライアント証明書設定ツール for ホルネッタ"
wine "$1" &
shown=false
for _ in $(seq 150); do
  if xwininfo -root -tree 2>/dev/null | grep -qF "\"$caption\""; then shown=true; break; fi
  sleep 0.2
done
wine_stop
wait 2>/dev/null || true
$shown || { echo "FAILED: $1 showed no window captioned $caption" >&2; exit 1; }
echo "$1 shows its main dialog"
