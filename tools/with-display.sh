#!/usr/bin/env bash
# Runs a command inside a private Xvfb display and stops that server afterwards.
set -euo pipefail
here=$(dirname "$0")
tmp=$(mktemp -d)
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$tmp/display" 2>"$tmp/xvfb.log" &
xvfb_pid=$!
stop() {
  # Wine's processes go first, so that none of them sees its display vanish. The Wine environment
  # is taken in a subshell: the command runs under the caller's, its locale included.
  (source "$here/wine-env.sh" && wine_stop)
  kill "$xvfb_pid" 2>/dev/null || true
  wait "$xvfb_pid" 2>/dev/null || true
  rm -rf "$tmp"
}
trap stop EXIT
for _ in $(seq 200); do
  [ -s "$tmp/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$tmp/xvfb.log" >&2; exit 1; }
  sleep 0.05
done
[ -s "$tmp/display" ] || { echo "with-display: Xvfb did not start" >&2; exit 1; }
DISPLAY=":$(tr -d '\n' <"$tmp/display")"
export DISPLAY
"$@"
