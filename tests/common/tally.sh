# Sourced by the scripted checks: check NAME CONDITION evaluates the condition and prints "ok: NAME"
# or "FAILED: NAME"; fail NAME counts a failure found another way; tally_exit prints the counts and
# exits with 1 if anything failed.
passed=0
failed=0
check() {
  if eval "$2"; then
    passed=$((passed + 1))
    echo "ok: $1"
  else
    fail "$1"
  fi
}
fail() {
  failed=$((failed + 1))
  echo "FAILED: $1"
}
tally_exit() {
  echo "$passed passed, $failed failed"
  [ "$failed" -eq 0 ] || exit 1
  exit 0
}
