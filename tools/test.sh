#!/usr/bin/env bash
# Every test: the code style and the shell scripts, the Windows unit and end-to-end tests under Wine
# in a private display, the user guide against the program's texts and the release package, then the
# native ones.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/wine-env.sh
wine_prefix_ready
status=0
# Every step has its time limit, so that a fault fails the run instead of hanging it; the CTest
# entries have theirs in tests/CMakeLists.txt.
bounded() { timeout --kill-after=10 "$@"; }
bounded 120 tools/check-format.sh || status=$?
bounded 120 tools/check-shell.sh || status=$?
tools/with-display.sh ctest --test-dir "$build_dir/win32-tests" --output-on-failure || status=$?
wine_stop
bounded 120 python3 tests/release/guide_test.py . "$build_dir/win32/CertSetup.exe" || status=$?
bounded 660 tests/release/guide_browser_test.py "$build_dir" || status=$?
bounded 600 tests/release/package_test.sh || status=$?
bounded 1200 tests/release/sign_test.sh || status=$?
bounded 900 tests/release/planted_dll_test.sh || status=$?
bounded 900 tools/native.sh test || status=$?
exit $status
