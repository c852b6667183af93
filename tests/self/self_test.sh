#!/usr/bin/env bash
# The test run's own parts, run on stand-ins in a temporary folder: the step runner
# (tools/step-runner.sh), the run of a GoogleTest program (tools/googletest-run.sh), the scripts'
# tally (tests/common/tally.sh) and the format check (tools/check-format.sh). Whatever fails in them,
# a step, a CTest entry, a test program, a check or a file, must show as FAILED, be counted as failed
# and give a non-zero exit. The tally is not used here: it is one of the things under test.
set -euo pipefail
cd "$(dirname "$0")/../.."
repo=$PWD
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
ok=0
bad=0

# $1: the exit it must give (0 or failure), $2: an outcome, what a run printed with the exit it gave
# on the last line; the rest: extended regular expressions that each match a line of it. Says what
# is amiss when the outcome is not that.
meets() {
  local exit=$1 output=$2 pattern missing=()
  shift 2
  for pattern; do grep -qE -- "$pattern" <<<"$output" || missing+=("$pattern"); done
  local status=${output##*exit }  # the last line's
  [ "${#missing[@]}" -eq 0 ] && [[ $exit == "$status" || ($exit == failure && $status != 0) ]] && return 0
  echo "exit $status where $exit was expected${missing[*]:+; no line matches:}"
  [ "${#missing[@]}" -eq 0 ] || printf '  %s\n' "${missing[@]}"
  return 1
}

# $1: the case, then what meets takes. Counts the case, and shows the output of one that fails.
expect() {
  local name=$1 why
  shift
  if why=$(meets "$@"); then
    ok=$((ok + 1))
    echo "ok: $name"
    return
  fi
  bad=$((bad + 1))
  echo "FAILED: $name: $why"
  mapfile -t lines <<<"$2"
  printf '  | %s\n' "${lines[@]}"
}

# The check itself must refuse these made-up outcomes: the exit counts as much as the lines.
# case | the exit wanted | the outcome, \n between its lines | a line it must have
while IFS='|' read -r -u 3 name exit output pattern; do
  if meets "$exit" "${output//\\n/$'\n'}" "$pattern" >/dev/null; then
    bad=$((bad + 1))
    echo "FAILED: own check: $name passes"
  else
    ok=$((ok + 1))
    echo "ok: own check: $name"
  fi
done 3<<'EOF'
an exit of 1 where 0 is wanted|0|1 passed, 0 failed\nexit 1|^1 passed, 0 failed$
an exit of 0 where a failure is wanted|failure|0 passed, 1 failed\nexit 0|^0 passed, 1 failed$
a line that is not there|0|1 passed, 0 failed\nexit 0|^2 passed
EOF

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
add_test(skipped "sh" "-c" "exit 77")
set_tests_properties(skipped PROPERTIES SKIP_RETURN_CODE "77")
EOF
: >"$tmp/no-ctest/CTestTestfile.cmake"
printf 'source tests/common/tally.sh\ncheck right -- true\ncheck wrong -- false\ntally_exit\n' >"$tmp/checks.sh"
# case | the steps | the lines the run must print; its summary's counts come last
while IFS='|' read -r -u 3 name steps lines; do
  read -r -a patterns <<<"$lines"
  output=$(outcome "set -euo pipefail; source tools/step-runner.sh; steps_begin '$tmp/logs'; $steps; steps_end")
  expect "runner: $name" "$([[ ${patterns[-1]} == *_0_failed[,\$]* ]] && echo 0 || echo failure)" "$output" \
    "${patterns[@]//_/ }"
done 3<<EOF
a step that passes|step fine 10 true|^test:_passed_.*_fine\$ ^1_passed,_0_failed\$
a step that fails|step fine 10 true; step wrong 10 sh -c 'echo why it failed; exit 1'|^test:_FAILED_.*_wrong_\(exit_1\)\$ ^test:_its_log,_.*/wrong\.log:\$ ^why_it_failed\$ ^1_passed,_1_failed\$
a step started beside the others|step_start beside 10 false; step fine 10 true; step_wait beside|^test:_FAILED_.*_beside_\(exit_1\)\$ ^1_passed,_1_failed\$
a step started beside that is killed|step_start gone 10 sleep 2; kill \${beside[gone]}; step_wait gone|^test:_FAILED_.*_gone_\(ended_without_saying_how\)\$ ^0_passed,_1_failed\$
a step started beside whose end goes unreported|step_start beside 10 true; step fine 10 true|^test:_FAILED_.*_beside_\(started,_but_its_end_was_never_reported\)\$ ^1_passed,_1_failed\$
a step that runs out of time|step slow 1 sleep 30|^test:_FAILED_.*_slow_\(timed_out_after_1_s\)\$ ^0_passed,_1_failed\$
a script whose check fails|step checks 10 bash $tmp/checks.sh|_checks_\(exit_1;_1_of_2_checks_failed\)\$ ^0_passed,_1_failed\$
CTest entries that pass, fail, run out of time and are skipped|ctest_steps ctest --test-dir $tmp/ctest --output-on-failure|_passed_.*_ctest:quick\$ _FAILED_.*_ctest:broken_\(Failed;_1_failed:_Suite\.Case\)\$ _FAILED_.*_ctest:slow_\(timed_out _skipped_.*_ctest:skipped\$ ^test:_its_log,_.*/ctest\.log:\$ ^1_passed,_2_failed,_1_skipped\$
CTest that runs no test|ctest_steps ctest --test-dir $tmp/no-ctest|_FAILED_.*_ctest_\(read_0_entries ^0_passed,_1_failed\$
EOF

# The run of a GoogleTest program, on a stand-in for Wine whose program's name says how its run goes.
mkdir "$tmp/bin"
cat >"$tmp/bin/wine" <<'EOF'
#!/usr/bin/env bash
report=${*: -1}
report=${report#--gtest_output=xml:Z:}
reports() { echo "<testsuites tests=\"$1\" failures=\"$2\" disabled=\"0\" errors=\"0\" time=\"0\">" >"$report"; }
echo '[ RUN      ] Suite.First'
echo '[       OK ] Suite.First (1 ms)'
case ${1##*/} in
  whole.exe) reports 1 0 ;;
  dies-in-a-case.exe) echo '[ RUN      ] Suite.Second'; echo 'wine: Unhandled stack overflow'; exit 0 ;;
  exits-between-cases.exe) exit 0 ;;
  selects-none.exe) reports 0 0 ;;
  fails-with-0.exe) reports 2 1 ;;
esac
EOF
chmod +x "$tmp/bin/wine"
# case | the program | the lines the run must print, the last one if it must fail
while IFS='|' read -r -u 3 name program lines; do
  read -r -a patterns <<<"$lines"
  output=$(outcome "PATH='$tmp/bin':\$PATH tools/googletest-run.sh '$tmp/$program'")
  expect "googletest: $name" "$([[ ${patterns[-1]} == *googletest-run:* ]] && echo failure || echo 0)" "$output" \
    "${patterns[@]//_/ }"
done 3<<'EOF'
a whole run|whole.exe|Suite\.First
a program that dies in a case with 0|dies-in-a-case.exe|^\[__FAILED__\]_Suite\.Second_\(the_program_ended_in_it\)$ ^googletest-run:_dies-in-a-case.exe_ended_with_0_before
a program that exits between cases with 0|exits-between-cases.exe|^googletest-run:_exits-between-cases.exe_ended_with_0_before
a filter that selects no test|selects-none.exe|^googletest-run:_selects-none.exe_ran_no_test
a failed case and an exit of 0|fails-with-0.exe|^googletest-run:_fails-with-0.exe_exited_with_0_although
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
