#!/usr/bin/env bash
# Times composing a report page and writing its page file and PDF (ksp-cli report),
# writing the PDF of a stored page (ksp-cli pdf), and writing the reports of many
# administrations in one run (ksp-cli reports, per report), each as a ratio to
# Inkscape converting the same EMF page to PDF; the four run alternately, and the
# medians are compared. Run by hand, not in CI:
#   bash bench/report.sh [path/to/ksp-cli] [runs] [administrations for reports]
set -euo pipefail
cd "$(dirname "$0")/.."
CLI="${1:-build/bin/ksp-cli}"
RUNS="${2:-11}"
MANY="${3:-100}"
command -v inkscape >/dev/null || {
  echo "Inkscape installeren (eenmalig)..."
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends inkscape >/dev/null
}

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export XDG_RUNTIME_DIR="$TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir -p "$TMP/data/Data" "$TMP/rep/PDF" "$TMP/many/Data" "$TMP/manyrep/PDF"
cp tests/cli/fixtures/AB12.vda "$TMP/data/Data/AB12_10-05-2011_FV.vda"
cp tests/cli/fixtures/AB12.wda "$TMP/data/Data/AB12_10-05-2011_FW.wda"
# MANY children with the same answers, each an administration of its own.
for ((i = 1; i <= MANY; i++)); do
  code=$(printf 'R%04d' "$i")
  sed "s/^AB12;/$code;/" tests/cli/fixtures/AB12.vda >"$TMP/many/Data/${code}_10-05-2011_FV.vda"
  sed "s/^AB12;/$code;/" tests/cli/fixtures/AB12.wda >"$TMP/many/Data/${code}_10-05-2011_FW.wda"
done
report() {
  "$CLI" report --data-folder "$TMP/data" --report-folder "$TMP/rep" --graphics assets/Graphics \
    --name AB12_10-05-2011 --today 10-05-2011
}
reports() {
  "$CLI" reports --data-folder "$TMP/many" --report-folder "$TMP/manyrep" --graphics assets/Graphics \
    --today 10-05-2011
}
report >/dev/null
KRP="$TMP/rep/AB12 - 10-05-2011.krp"
# One page: 20-byte header, "X-PP", the count and one offset, then the EMF.
tail -c +33 "$KRP" >"$TMP/page.emf"
pdfcmd() { "$CLI" pdf "$KRP" "$TMP/again.pdf"; }
inkscapecmd() { inkscape "$TMP/page.emf" --export-filename="$TMP/ink.pdf"; }
reports >/dev/null
[ "$(find "$TMP/manyrep/PDF" -maxdepth 1 -name '*.pdf' | wc -l)" -eq "$MANY" ] || { echo "ksp-cli reports did not write $MANY PDFs" >&2; exit 1; }

# Nanoseconds one command takes.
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
    echo "pdf $(ns pdfcmd)"
    echo "inkscape $(ns inkscapecmd)"
    echo "reports $(ns reports)"
  } >>"$TMP/times"
done

python3 - "$TMP/times" "$RUNS" "$MANY" <<'PY'
import statistics, sys
times = {}
for line in open(sys.argv[1]):
    key, value = line.split()
    times.setdefault(key, []).append(int(value) / 1e6)
runs, many = int(sys.argv[2]), int(sys.argv[3])
med = {k: statistics.median(v) for k, v in times.items()}
per = med["reports"] / many
ink = med["inkscape"]
print(f"runs: {runs}, alternating; medians")
print(f"inkscape EMF -> PDF (one page):         {ink:9.1f} ms")
print(f"ksp-cli report (page, .krp, PDF):       {med['report']:9.1f} ms   ratio {med['report'] / ink:.3f}")
print(f"ksp-cli pdf (stored page):              {med['pdf']:9.1f} ms   ratio {med['pdf'] / ink:.3f}")
print(f"ksp-cli reports, {many} administrations: {med['reports']:9.1f} ms")
print(f"  per report (page, .krp, PDF):         {per:9.1f} ms   ratio {per / ink:.3f}  (goal <= 0.1)")
PY
