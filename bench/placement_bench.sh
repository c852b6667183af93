#!/usr/bin/env bash
# Runs placement_bench under Wine on a removable drive of its own prefix, so that no other test's
# Start command ever walks the 100,000-file tree.
set -euo pipefail
source "$(dirname "$0")/../tools/wine-env.sh"
bench_dir=$build_dir/bench-placement
export WINEPREFIX=$bench_dir/wineprefix
wine_prefix_ready
wine_map_drives t "$bench_dir/drive" floppy
status=0
wine "$build_dir/win32/placement_bench.exe" "T:\\" || status=$?
wine_stop
exit $status
