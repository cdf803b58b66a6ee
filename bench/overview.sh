#!/usr/bin/env bash
# Times the group overview (ksp-cli overview: reading the result files, scoring
# every administration, drawing the pages and writing the PDF) for a group of
# 35 children and for 1000 children, next to the report of one child (ksp-cli
# report: page, .krp and PDF) as the reference; the three run alternately in
# one run and the medians are compared. Goals: 35 children under 1 s, 1000
# under 10 s; the ratios to the one report make the figures comparable across
# machines. Run by hand, not in CI:
#   bash bench/overview.sh [path/to/ksp-cli] [runs]
# Build Release for measuring: cmake -B build-rel -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel --target ksp-cli
set -euo pipefail
cd "$(dirname "$0")/.."
CLI="${1:-build/bin/ksp-cli}"
RUNS="${2:-7}"
[ -x "$CLI" ] || { echo "ksp-cli not found at $CLI (build it, or pass its path)" >&2; exit 2; }

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export XDG_RUNTIME_DIR="$TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
# make_group.py tests every other child twice, so the overviews hold half as
# many rows again as children (52 and 1500); the counts are printed as made.
python3 tests/cli/make_group.py "$TMP/g35/Data" 35 1
python3 tests/cli/make_group.py "$TMP/g1000/Data" 1000 2
mkdir -p "$TMP/rep/PDF"
name=$(basename "$(find "$TMP/g35/Data" -name '*_FV.vda' | sort | head -1)" _FV.vda)

overview35() { "$CLI" overview --out "$TMP/o35.pdf" --graphics assets/Graphics --today 20-06-2026 "$TMP/g35/Data"; }
overview1000() { "$CLI" overview --out "$TMP/o1000.pdf" --graphics assets/Graphics --today 20-06-2026 "$TMP/g1000/Data"; }
report() {
  "$CLI" report --data-folder "$TMP/g35" --report-folder "$TMP/rep" --graphics assets/Graphics \
    --name "$name" --today 20-06-2026
}
echo "groepen: $(overview35 2>/dev/null) / $(overview1000 2>/dev/null)"
report >/dev/null

ns() {
  local start
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  echo $(($(date +%s%N) - start))
}
: >"$TMP/times"
for ((r = 0; r < RUNS; r++)); do
  {
    echo "report $(ns report)"
    echo "o35 $(ns overview35)"
    echo "o1000 $(ns overview1000)"
  } >>"$TMP/times"
done

python3 - "$TMP/times" "$RUNS" <<'PY'
import statistics, sys
times = {}
for line in open(sys.argv[1]):
    key, value = line.split()
    times.setdefault(key, []).append(int(value) / 1e6)
med = {k: statistics.median(v) for k, v in times.items()}
ref = med["report"]
print(f"runs: {sys.argv[2]}, alternating; medians")
print(f"ksp-cli report, one child (reference): {ref:9.1f} ms")
print(f"ksp-cli overview, 35 children:         {med['o35']:9.1f} ms   ratio {med['o35'] / ref:6.2f}   goal < 1000 ms: {'ja' if med['o35'] < 1000 else 'NEE'}")
print(f"ksp-cli overview, 1000 children:       {med['o1000']:9.1f} ms   ratio {med['o1000'] / ref:6.2f}   goal < 10000 ms: {'ja' if med['o1000'] < 10000 else 'NEE'}")
PY
