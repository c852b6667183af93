# Sourced by the release tests: runs from the top of the tree with a temporary folder that goes
# at exit, and with the pass/fail tally (tests/common/tally.sh).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
: "${BUILD:=build}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source tests/common/tally.sh
# What the guide of an unsigned package says of its exe.
unsigned_wording="CertSetup.exeには、デジタル署名がありません"
