# shellcheck shell=bash
# Sourced by the release tests: runs from the top of the tree with a temporary folder that goes
# at exit, and with the pass/fail tally (tests/common/tally.sh).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/../.."
: "${BUILD:=build}"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
source tests/common/tally.sh
# $1: the folder to run the command in, then the command.
in_folder() { (cd "$1" && "${@:2}"); }
# What the guide of an unsigned package says of its exe.
# shellcheck disable=SC2034 # read by the scripts that source this file
unsigned_wording="CertSetup.exeには、デジタル署名がありません"
