# shellcheck shell=bash
# Sourced by the scripted checks. check NAME [FILE...] -- COMMAND [ARG...] runs the command with its
# output held back and prints "ok: NAME" when it exits with 0, or "FAILED: NAME" with that output and
# the files (what a tool wrote elsewhere) when it exits with 1. Any other status means the check
# itself could not run (a command not found, a bad expression, grep's error), and is reported as such
# rather than as a fault of the product; a command under timeout that runs out of time fails.
# Compound conditions are functions that keep these statuses; not COMMAND inverts one without
# turning an error into a pass. pass NAME and fail NAME [FILE...] count a result found another way;
# tally_exit prints the counts and exits with 1 if anything failed. A command outside any check that
# stops the script (set -e) is named with its line, so that no failure goes without a name.
passed=0
failed=0
trap 'echo "FAILED: $0 stopped at line $LINENO, where this exited with $?: $BASH_COMMAND"' ERR
check() {
  local name=$1 files=() status=0 output
  shift
  while [ $# -gt 0 ] && [ "$1" != -- ]; do
    files+=("$1")
    shift
  done
  [ $# -gt 1 ] || { fail "$name: the check names no command after --"; return 0; }
  shift
  output=$("$@" 2>&1) || status=$?
  case $1:$status in
    *:0) pass "$name"; return 0 ;;
    *:1) fail "$name" ;;
    timeout:124) fail "$name: timed out" ;;
    *) fail "$name: the check itself broke: $1 exited with $status" ;;
  esac
  [ -z "$output" ] || indent <<<"$output"
  show "${files[@]}"
}
not() {
  local status=0
  "$@" || status=$?
  case $status in
    0) return 1 ;;
    1) return 0 ;;
    *) return "$status" ;;
  esac
}
pass() {
  passed=$((passed + 1))
  echo "ok: $1"
}
fail() {
  failed=$((failed + 1))
  echo "FAILED: $1"
  shift
  show "$@"
}
show() {  # the files that tell why a check failed, each under its name
  local file
  for file in "$@"; do
    echo "  $file:"
    if [ -r "$file" ]; then indent <"$file"; else echo "  | (missing)"; fi
  done
}
indent() { sed 's/^/  | /'; }  # a tool's output under its check
tally_exit() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ] || exit 1
  exit 0
}
