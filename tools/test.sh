#!/usr/bin/env bash
# Every test: the code style and the shell scripts, the Windows unit and end-to-end tests under Wine
# in a private display, the user guide against the program's texts and the release package, and
# beside them the native ones. Each step writes to its log in build/test-logs, shown only when the
# step fails; the run ends with one line per step, its result and its time, then the counts.
set -euo pipefail
cd "$(dirname "$0")/.."
source tools/wine-env.sh
wine_prefix_ready
source tools/step-runner.sh
steps_begin "$build_dir/test-logs"
# The native tests need neither Wine nor a display, so they build and run beside the others, and
# are reported last.
step_start native 900 tools/native.sh test

step self_test.sh 60 tests/self/self_test.sh
step format 120 tools/check-format.sh
step shellcheck 120 tools/check-shell.sh
ctest_steps tools/with-display.sh ctest --test-dir "$build_dir/win32-tests" --output-on-failure
wine_stop
# The pictures' walk-through has a Wine prefix and a display of its own, and spends most of its time
# waiting for Wine, so it runs beside the release tests and is reported after them.
step_start screenshots_test.sh 300 tests/release/screenshots_test.sh
step guide_test.py 120 python3 tests/release/guide_test.py . "$build_dir/win32/CertSetup.exe"
step program_version_test.py 120 python3 tests/release/program_version_test.py
step guide_checks_test.py 120 tests/release/guide_checks_test.py
step guide_browser_test.py 660 tests/release/guide_browser_test.py "$build_dir"
step package_test.sh 600 tests/release/package_test.sh
step sign_test.sh 1200 tests/release/sign_test.sh
step planted_dll_test.sh 900 tests/release/planted_dll_test.sh
step_wait screenshots_test.sh
step_wait native

steps_end
