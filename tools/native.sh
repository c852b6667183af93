#!/usr/bin/env bash
# Host build of the Base64 encoder: `test`, `fuzz [SECONDS]` or `bench`, all building into build/native.
set -euo pipefail

repo=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
# Inside the same build folder as the Windows build (make BUILD=...).
case "${BUILD:-build}" in /*) build_dir=${BUILD}/native ;; *) build_dir=$repo/${BUILD:-build}/native ;; esac

usage() {
    echo "usage: $0 test | fuzz [SECONDS] | bench" >&2
    exit 2
}

build() {
    # clang for everything, because libFuzzer comes only with clang.
    cmake -S "$repo/native" -B "$build_dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ > /dev/null
    cmake --build "$build_dir" --parallel "$(nproc)"
}

run_tests() {
    build
    (cd "$build_dir" && ctest --output-on-failure)
}

run_fuzz() {
    local seconds=${1:-60}
    [[ $seconds =~ ^[0-9]+$ ]] || usage
    build
    local corpus=$build_dir/fuzz-corpus
    local log=$build_dir/fuzz.log
    mkdir -p "$corpus"
    cp "$repo"/fuzz/corpus/* "$corpus"/
    local before
    before=$(find "$corpus" -type f | wc -l)

    local status=0
    "$build_dir/base64_fuzz" -max_total_time="$seconds" -print_final_stats=1 \
        -artifact_prefix="$build_dir/" "$corpus" > "$log" 2>&1 || status=$?

    local after
    after=$(find "$corpus" -type f | wc -l)
    grep -E '^Done [0-9]+ runs|^stat::(number_of_executed_units|peak_rss_mb)' "$log" || true
    echo "corpus $corpus: $before -> $after files (not committed; copy useful ones to fuzz/corpus by hand)"
    if [[ $status -ne 0 ]]; then
        tail -n 40 "$log"
        echo "fuzzer failed (exit $status); crash input saved under $build_dir, full log in $log" >&2
        return "$status"
    fi
    echo "no failure in $seconds s; full log in $log"
}

run_bench() {
    build
    local input=$build_dir/bench-input.bin
    local size=$((64 * 1024 * 1024))
    if [[ ! -f $input || $(stat -c %s "$input") -ne $size ]]; then
        head -c "$size" /dev/urandom > "$input"
    fi
    # Whole processes, best of 5, input bytes per second; warm page cache from the first run.
    python3 - "$input" "$build_dir/base64_stream" <<'PY'
import os, subprocess, sys, time

input_path, encoder = sys.argv[1], sys.argv[2]
size = os.path.getsize(input_path)

def best_throughput(command):
    best = float("inf")
    for _ in range(5):
        with open(input_path, "rb") as source, open(os.devnull, "wb") as sink:
            start = time.perf_counter()
            subprocess.run(command, stdin=source, stdout=sink, check=True)
            best = min(best, time.perf_counter() - start)
    return size / best / 1e6

subprocess.run(["cat", input_path], stdout=subprocess.DEVNULL, check=True)
ours = best_throughput([encoder])
coreutils = best_throughput(["base64", "-w0"])
print(f"{'base64_stream:':22}{ours:6.0f} MB/s")
print(f"{'coreutils base64 -w0:':22}{coreutils:6.0f} MB/s")
print(f"encoder vs coreutils base64 -w0: {ours / coreutils:.2f}x (goal >= 1.5)")
PY
}

case ${1:-} in
    test) [[ $# -eq 1 ]] || usage; run_tests ;;
    fuzz) [[ $# -le 2 ]] || usage; run_fuzz "${2:-}" ;;
    bench) [[ $# -eq 1 ]] || usage; run_bench ;;
    *) usage ;;
esac
