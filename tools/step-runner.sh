# shellcheck shell=bash
# Sourced by tools/test.sh: runs each step under its time limit with its output in a log of its own,
# shown only when the step fails, and prints one line per step as it ends and the summary at the
# end. steps_begin DIR starts the logs in DIR; steps_end prints the summary and fails if any step did,
# or if a step that was started never had its end reported.
steps_begin() {
  logs=$1
  rm -rf "$logs"
  mkdir -p "$logs"
  trap 'kill "${beside[@]}" 2>/dev/null || true' EXIT
}
summary=()
passed=0
failed=0
skipped=0
started=()
declare -A ended=() beside=()

now() { local t=$EPOCHREALTIME; echo "${t//[!0-9]/}"; }  # in microseconds, whatever the locale's point

# $1: passed, FAILED or skipped, $2: the time in microseconds, $3: the step, $4: what more to say.
record() {
  local line
  line=$(printf '%-6s %4d.%d s  %s%s' "$1" $(($2 / 1000000)) $(($2 / 100000 % 10)) "$3" "${4:+ ($4)}")
  summary+=("$line")
  echo "test: $line"
  case $1 in
    passed) passed=$((passed + 1)) ;;
    FAILED) failed=$((failed + 1)) ;;
    skipped) skipped=$((skipped + 1)) ;;
  esac
}

# $1: the log of a step that failed, shown whole.
show_log() {
  echo "test: its log, ${1#"$PWD/"}:"
  cat "$1" 2>/dev/null || echo "(none: the step ended before it began one)"
}

# $1: the step's name, $2: its time limit in seconds, then the command. Its time limit makes a fault
# fail the run instead of hanging it. Prints what step_ended takes after the name: the limit, when
# the step started, its exit status and when it ended.
run_step() {
  local name=$1 limit=$2 status=0 start
  shift 2
  start=$(now)
  timeout --kill-after=10 "$limit" "$@" >"$logs/$name.log" 2>&1 </dev/null || status=$?
  echo "$limit $start $status $(now)"
}

# The same arguments: runs the step and reports it.
step() {
  local ran
  started+=("$1")
  read -r -a ran < <(run_step "$@")
  step_ended "$1" "${ran[@]}"
}

# The same arguments: starts the step beside the ones that follow; step_wait NAME reports it.
step_start() {
  started+=("$1")
  run_step "$@" >"$logs/$1.ran" &
  beside[$1]=$!
}

step_wait() {
  local ran=()
  wait "${beside[$1]}" || true
  read -r -a ran 2>/dev/null <"$logs/$1.ran" || true
  if [ "${#ran[@]}" -eq 4 ]; then
    step_ended "$1" "${ran[@]}"
  else
    ended[$1]=1
    record FAILED 0 "$1" "ended without saying how"
    show_log "$logs/$1.log"
  fi
}

# $1: the step's name, $2: its time limit, $3: when it started, $4: its exit status, $5: when it
# ended. A script of checks (tests/common/tally.sh) has its counts shown.
step_ended() {
  local name=$1 limit=$2 status=$4 took=$(($5 - $3)) log=$logs/$1.log ok bad detail=
  ended[$name]=1
  if read -r ok bad < <(sed -n 's/^\([0-9]\+\) passed, \([0-9]\+\) failed$/\1 \2/p' "$log" | tail -n 1); then
    detail="$((ok + bad)) checks"
    [ "$bad" -eq 0 ] || detail="$bad of $detail failed"
  fi
  case $status in
    0) record passed "$took" "$name" "$detail" ;;
    124 | 137) record FAILED "$took" "$name" "timed out after $limit s${detail:+; $detail}" ;;
    *) record FAILED "$took" "$name" "exit $status${detail:+; $detail}" ;;
  esac
  [ "$status" -eq 0 ] || show_log "$log"
}

# $1: the GoogleTest cases that failed, one per line; what the summary says of them: their count and
# the first few names.
failed_cases() {
  local count first more=
  count=$(grep -c . <<<"$1" || true)
  [ "$count" -gt 0 ] || return 0
  first=$(head -n 3 <<<"$1")
  [ "$count" -le 3 ] || more=" and $((count - 3)) more"
  printf '%d failed: %s%s' "$count" "${first//$'\n'/, }" "$more"
}

# $@: the CTest command. Its entries, each a step of its own with the time limit that CTest gives
# it, read from CTest's lines such as "1/7 Test #1: unit ....   Passed    5.82 sec". A failed
# entry's output follows its line, and the GoogleTest cases that failed in it are named in its
# summary line.
ctest_steps() {
  local log=$logs/ctest.log status=0 start total line i
  local names=() results=() times=() cases=() current=-1
  start=$(now)
  "$@" >"$log" 2>&1 </dev/null || status=$?
  local pattern='^ *[0-9]+/[0-9]+ +Test +#[0-9]+: ([^ ]+) \.* *(\*\*\*)?(.*[^ ]) +([0-9]+)\.([0-9]+) sec'
  local failed_case='^\[  FAILED  \] ([^ ,]+)'
  while IFS= read -r line; do
    if [[ $line =~ $pattern ]]; then
      names+=("ctest:${BASH_REMATCH[1]}")
      results+=("${BASH_REMATCH[3]}")
      times+=($((10#${BASH_REMATCH[4]} * 1000000 + 10#${BASH_REMATCH[5]}0000)))
      cases+=("")
      current=$((${#names[@]} - 1))
    elif [[ $line =~ ^\ *Start\ [0-9]+: ]]; then
      current=-1
    elif [ "$current" -ge 0 ] && [[ $line =~ $failed_case ]] && [[ ${BASH_REMATCH[1]} == *[!0-9]* ]] &&
      ! grep -qxF -- "${BASH_REMATCH[1]}" <<<"${cases[current]}"; then
      cases[current]+="${BASH_REMATCH[1]}"$'\n'
    fi
  done <"$log"
  for i in "${!names[@]}"; do
    case ${results[i]} in
      Passed) record passed "${times[i]}" "${names[i]}" ;;
      Skipped) record skipped "${times[i]}" "${names[i]}" ;;
      Timeout) record FAILED "${times[i]}" "${names[i]}" "timed out at its limit in tests/CMakeLists.txt" ;;
      *) record FAILED "${times[i]}" "${names[i]}" "${results[i]}${cases[i]:+; $(failed_cases "${cases[i]}")}" ;;
    esac
  done
  # CTest's own count, so that lines it writes in another shape do not go missing from the summary.
  total=$(sed -n 's/.* tests failed out of \([0-9]\+\)$/\1/p' "$log")
  if [ "${#names[@]}" -eq 0 ] || [ "${#names[@]}" != "$total" ]; then
    record FAILED "$(($(now) - start))" ctest "read ${#names[@]} entries of CTest's ${total:-unknown} count, exit $status"
    status=1
  fi
  [ "$status" -eq 0 ] || show_log "$log"
}

steps_end() {
  local name
  for name in "${started[@]}"; do
    [ -n "${ended[$name]:-}" ] || record FAILED 0 "$name" "started, but its end was never reported"
  done
  echo "test: summary (logs in ${logs#"$PWD/"}):"
  printf '  %s\n' "${summary[@]}"
  local counts="$passed passed, $failed failed"
  [ "$skipped" -eq 0 ] || counts+=", $skipped skipped"
  echo "$counts"
  [ "$failed" -eq 0 ]
}
