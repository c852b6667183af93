#!/usr/bin/env bash
# Compares base64_stream ($1) byte for byte with coreutils `base64 -w0` and Python's base64 on random files.
set -euo pipefail

if [[ $# -ne 1 || ! -x $1 ]]; then
    echo "usage: $0 PATH_TO_BASE64_STREAM" >&2
    exit 2
fi
encoder=$1

work_dir=$(mktemp -d)
trap 'rm -rf "$work_dir"' EXIT

source "$(dirname "$0")/../tests/common/tally.sh"

# Sizes around group and block boundaries, plus a few random ones, printed so a failing one can be retried.
sizes=(0 1 2 3 254 255 256 510 1000 65536 100003)
for _ in 1 2 3; do
    sizes+=($(( (RANDOM << 15 | RANDOM) % 400000 )))
done
echo "random sizes: ${sizes[*]: -3}"

for size in "${sizes[@]}"; do
    input=$work_dir/input_$size
    head -c "$size" /dev/urandom > "$input"
    "$encoder" < "$input" > "$work_dir/ours" || { fail "size $size: base64_stream exits with 0"; continue; }
    base64 -w0 < "$input" > "$work_dir/coreutils"
    check "size $size: the same as base64 -w0" -- cmp -s "$work_dir/coreutils" "$work_dir/ours"
done

python_input=$work_dir/input_100003
python3 -c 'import base64, sys; sys.stdout.buffer.write(base64.b64encode(open(sys.argv[1], "rb").read()))' \
    "$python_input" > "$work_dir/python"
"$encoder" < "$python_input" > "$work_dir/ours" || true
check "size 100003: the same as Python's base64.b64encode" -- cmp -s "$work_dir/python" "$work_dir/ours"
tally_exit
