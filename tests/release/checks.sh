# Sourced by the release tests: runs from the top of the tree with a temporary folder that goes
# at exit; check NAME CONDITION counts a failed condition in $failed.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
: "${BUILD:=build}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failed=0
check() {
  if eval "$2"; then echo "ok: $1"; else failed=1; echo "FAILED: $1"; fi
}
