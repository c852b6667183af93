#!/usr/bin/env bash
# Every benchmark; each prints its figure as a ratio against a baseline measured in the same run.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/native.sh bench
