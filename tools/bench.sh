#!/usr/bin/env bash
# Every benchmark; each prints its figure as a ratio against a baseline measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/wine-env.sh
wine_prefix_ready

echo "== Base64 encoder, natively, as a whole process"
tools/native.sh bench

echo "== Base64 command's reading step under Wine"
wine "$build_dir/win32/base64_read_bench.exe"
wine_stop

echo "== Placeholder search under Wine"
bench/placement_bench.sh
