#!/usr/bin/env bash
# Runs a GoogleTest program of the build in the project's Wine prefix (used by CTest as its emulator).
set -euo pipefail
source "$(dirname "$0")/wine-env.sh"
exec "$(dirname "$0")/googletest-run.sh" "$@"
