#!/usr/bin/env bash
# The test run's own parts, run on stand-ins in a temporary folder: the step runner
# (tools/step-runner.sh), the scripts' tally (tests/common/tally.sh) and the format check
# (tools/check-format.sh). Whatever fails in them, a step, a CTest entry, a check or a file, must
# show as FAILED, be counted as failed and give a non-zero exit. The tally is not used here: it is
# one of the things under test.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ok=0
bad=0

# $1: the case, $2: the exit it must give (0 or failure), $3: its output; the rest: extended regular
# expressions that each match a line of the output.
expect() {
  local name=$1 exit=$2 output=$3 pattern missing=()
  shift 3
  for pattern; do grep -qE -- "$pattern" <<<"$output" || missing+=("$pattern"); done
  local status=${output##*exit }  # the last line's
  if [ "${#missing[@]}" -eq 0 ] && [[ $exit == "$status" || ($exit == failure && $status != 0) ]]; then
    ok=$((ok + 1))
    echo "ok: $name"
    return
  fi
  bad=$((bad + 1))
  echo "FAILED: $name: exit $status where $exit was expected${missing[*]:+; no line matches:}"
  [ "${#missing[@]}" -eq 0 ] || printf '  %s\n' "${missing[@]}"
  mapfile -t lines <<<"$output"
  printf '  | %s\n' "${lines[@]}"
}

# $1: shell code run in a fresh shell of its own under a time limit, with the exit it gave on the
# last line of what it prints.
outcome() {
  local status=0
  timeout 60 bash -c "$1" 2>&1 || status=$?
  echo "exit $status"
}

# The step runner, on steps of these cases and on a CTest tree of its own.
mkdir "$tmp/ctest" "$tmp/no-ctest"
cat >"$tmp/ctest/CTestTestfile.cmake" <<'EOF'
add_test(quick "true")
add_test(broken "sh" "-c" "echo '[  FAILED  ] Suite.Case (1 ms)'; exit 1")
add_test(slow "sleep" "30")
set_tests_properties(slow PROPERTIES TIMEOUT "1")
EOF
: >"$tmp/no-ctest/CTestTestfile.cmake"
printf 'source tests/common/tally.sh\ncheck right -- true\ncheck wrong -- false\ntally_exit\n' >"$tmp/checks.sh"
# case | the steps | the lines the run must print; its summary's counts come last
while IFS='|' read -r -u 3 name steps lines; do
  read -r -a patterns <<<"$lines"
  output=$(outcome "set -euo pipefail; source tools/step-runner.sh; steps_begin '$tmp/logs'; $steps; steps_end")
  expect "runner: $name" "$([[ ${patterns[-1]} == *_0_failed\$ ]] && echo 0 || echo failure)" "$output" \
    "${patterns[@]//_/ }"
done 3<<EOF
a step that passes|step fine 10 true|^test:_passed_.*_fine\$ ^1_passed,_0_failed\$
a step that fails|step fine 10 true; step wrong 10 false|^test:_FAILED_.*_wrong_\(exit_1\)\$ ^1_passed,_1_failed\$
a step that runs out of time|step slow 1 sleep 30|^test:_FAILED_.*_slow_\(timed_out_after_1_s\)\$ ^0_passed,_1_failed\$
a script whose check fails|step checks 10 bash $tmp/checks.sh|_checks_\(exit_1;_1_of_2_checks_failed\)\$ ^0_passed,_1_failed\$
CTest entries that pass, fail and run out of time|ctest_steps ctest --test-dir $tmp/ctest --output-on-failure|_passed_.*_ctest:quick\$ _FAILED_.*_ctest:broken_\(Failed;_1_failed:_Suite\.Case\)\$ _FAILED_.*_ctest:slow_\(timed_out ^1_passed,_2_failed\$
CTest that runs no test|ctest_steps ctest --test-dir $tmp/no-ctest|_FAILED_.*_ctest_\(read_0_entries ^0_passed,_1_failed\$
EOF

# The tally, in a script of these checks.
# case | the script's lines after the tally is sourced | the lines it must print; its counts come last
while IFS='|' read -r -u 3 name script lines; do
  read -r -a patterns <<<"$lines"
  output=$(outcome "set -euo pipefail; source tests/common/tally.sh; $script; tally_exit")
  expect "tally: $name" "$([[ ${patterns[-1]} == *_0_failed\$ ]] && echo 0 || echo failure)" "$output" \
    "${patterns[@]//_/ }"
done 3<<'EOF'
a check that passes|check fine -- true|^ok:_fine$ ^1_passed,_0_failed$
a check that fails|check fine -- true; check wrong -- sh -c 'echo why; exit 1'|^FAILED:_wrong$ ^__\|_why$ ^1_passed,_1_failed$
not of a success|check inverted -- not true|^FAILED:_inverted$ ^0_passed,_1_failed$
not of a failure|check inverted -- not false|^ok:_inverted$ ^1_passed,_0_failed$
not of a broken command|check inverted -- not sh -c 'exit 2'|^FAILED:_inverted:_the_check_itself_broke ^0_passed,_1_failed$
a check that runs out of time|check slow -- timeout 1 sleep 30|^FAILED:_slow:_timed_out$ ^0_passed,_1_failed$
a command that stops the script outside a check|check fine -- true; grep -q absent /dev/null|^FAILED:_.*_stopped_at_line_1,_where_this_exited_with_1:_grep_-q_absent_/dev/null$
EOF

# The format check, in a git tree of its own: a misformatted file fails it, added to git or not,
# unless git ignores it.
format_tree() {
  rm -rf "$tmp/tree"
  mkdir -p "$tmp/tree/tools"
  cp .clang-format "$tmp/tree/"
  ln -s "$repo/tools/check-format.sh" "$tmp/tree/tools/"
  printf '/ignored/\n' >"$tmp/tree/.gitignore"
  printf 'int f() { return 0; }\n' >"$tmp/tree/fine.cpp"
  git -C "$tmp/tree" init -q
  git -C "$tmp/tree" add .
}
misformatted='int  f( ){return 0 ;}\n'
# case | what is put in the tree | the lines the check must print
while IFS='|' read -r -u 3 name change lines; do
  read -r -a patterns <<<"$lines"
  format_tree
  output=$(outcome "cd '$tmp/tree' && $change && tools/check-format.sh")
  expect "format: $name" "$([[ $lines == *_match_* ]] && echo 0 || echo failure)" "$output" "${patterns[@]//_/ }"
done 3<<EOF
well formatted files|true|^check-format:_1_files_match_
a misformatted file added to git|printf '$misformatted' >added.h && git add added.h|^__added.h\$
a misformatted file not yet added|mkdir new && printf '$misformatted' >new/new.cpp|^__new/new.cpp\$
a misformatted file that git ignores|mkdir ignored && printf '$misformatted' >ignored/x.cpp|^check-format:_1_files_match_
EOF

echo "$ok passed, $bad failed"
[ "$bad" -eq 0 ]
