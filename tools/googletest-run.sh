#!/usr/bin/env bash
# Runs a GoogleTest program of the build under Wine, in the Wine environment that the caller set up,
# and passes only when GoogleTest itself reports the whole run: a program that dies mid-run may still
# exit with 0 (Wine ends one with "Unhandled stack overflow" so), and one that calls exit() does.
# GoogleTest writes its XML report only once the last test has ended.
set -euo pipefail
program=$1
shift
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
report=$tmp/report.xml
status=0
wine "$program" "$@" "--gtest_output=xml:Z:$report" 2>&1 | tee "$tmp/output" || status=$?

# The report's root element: <testsuites tests="N" failures="N" disabled="N" errors="N" ...>.
read -r tests failures errors < <(sed -n 's/^<testsuites tests="\([0-9]*\)" failures="\([0-9]*\)" disabled="[0-9]*" errors="\([0-9]*\)".*/\1 \2 \3/p' \
  "$report" 2>/dev/null) || true
if [ -z "${tests:-}" ]; then
  # The case it died in, if it died in one: the last one started, with no result after it. Named in
  # GoogleTest's own words, so that the run's summary names it as it names a failed case.
  running=$(awk '/^\[ RUN      \] / { name = substr($0, 14); open = 1 }
                 /^\[ *(OK|FAILED|SKIPPED) *\] / { open = 0 }
                 END { if (open) print name }' "$tmp/output")
  [ -z "$running" ] || echo "[  FAILED  ] $running (the program ended in it)"
  echo "googletest-run: ${program##*/} ended with $status before GoogleTest reported the run's end"
  exit $((status == 0 ? 1 : status))
fi
if [ "$tests" -eq 0 ]; then
  echo "googletest-run: ${program##*/} ran no test: $* selects none"
  exit 1
fi
if [ "$status" -eq 0 ] && [ $((failures + errors)) -ne 0 ]; then
  echo "googletest-run: ${program##*/} exited with 0 although GoogleTest reports $failures failures, $errors errors"
  exit 1
fi
exit "$status"
