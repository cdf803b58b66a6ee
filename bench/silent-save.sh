#!/usr/bin/env bash
# How long the silent save after each scored item takes, next to the least a
# durable write of the same three files costs (plain write + fsync each), the
# two interleaved in one run. The goal: well under 50 ms.
# Usage: bench/silent-save.sh [build-folder] [data-disk-folder]
# The data folder is made (and removed) inside data-disk-folder, by default
# the build folder: give a folder on the disk that holds the real data.
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-bench}
disk=${2:-$build}
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKSP_BUILD_BENCH=ON -DKSP_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_silent_save >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
(cd "$disk" && "$build/bin/bench_silent_save" --benchmark_repetitions=10 \
    --benchmark_enable_random_interleaving=true --benchmark_format=json >"$out")
python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
def median(name):
    return next(r["real_time"] for r in runs
                if r.get("run_name", "").split("/")[0] == name and r.get("aggregate_name") == "median")
silent, plain = median("SilentSave"), median("PlainWriteAndFsync")
print(f"silent save (median of 10): {silent:.2f} ms")
print(f"plain write + fsync of the same files: {plain:.2f} ms")
print(f"ratio: {silent / plain:.2f}")
PY
