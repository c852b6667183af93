#!/usr/bin/env bash
# Every test: the code style, the Windows unit and end-to-end tests under Wine in a private display,
# the user guide against the program's texts and the release package, then the native ones.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/wine-env.sh
wine_prefix_ready
status=0
tools/check-format.sh || status=$?
tools/with-display.sh ctest --test-dir "$build_dir/win32-tests" --output-on-failure || status=$?
wine_stop
python3 tests/release/guide_test.py . "$build_dir/win32/CertSetup.exe" || status=$?
tests/release/guide_browser_test.py "$build_dir" || status=$?
tests/release/package_test.sh || status=$?
tests/release/sign_test.sh || status=$?
tests/release/planted_dll_test.sh || status=$?
tools/native.sh test || status=$?
exit $status
