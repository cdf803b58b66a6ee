#!/usr/bin/env bash
# What checking every recording at start costs, next to the least a check of
# the files' contents costs (open each, read its first bytes), the two
# interleaved in one run. The goal: a few milliseconds, and no more than a
# few times the reference.
# Usage: bench/recordings-check.sh [build-folder]
set -euo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$src/build-bench}
cmake -S "$src" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKSP_BUILD_BENCH=ON -DKSP_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" --target bench_recordings_check >/dev/null
out=$(mktemp)
trap 'rm -f "$out"' EXIT
"$build/bin/bench_recordings_check" --benchmark_repetitions=10 \
    --benchmark_enable_random_interleaving=true --benchmark_format=json >"$out"
python3 - "$out" <<'PY'
import json, sys
runs = json.load(open(sys.argv[1]))["benchmarks"]
def median(name):
    return next(r["real_time"] for r in runs
                if r.get("run_name", "").split("/")[0] == name and r.get("aggregate_name") == "median")
check, plain = median("RecordingsCheckAtStart"), median("OpenAndReadEveryRecordingsFirstBytes")
print(f"check of every recording at start (median of 10): {check:.0f} us")
print(f"opening each and reading its first bytes:         {plain:.0f} us")
print(f"ratio: {check / plain:.2f}")
PY
