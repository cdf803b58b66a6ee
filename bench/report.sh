#!/usr/bin/env bash
# Times composing a report page and writing its page file and PDF (ksp-cli report),
# and writing the PDF of a stored page (ksp-cli pdf), each as a ratio to Inkscape
# converting the same EMF page to PDF in the same run. Run by hand, not in CI:
#   bash bench/report.sh [path/to/ksp-cli] [runs]
set -euo pipefail
cd "$(dirname "$0")/.."
CLI="${1:-build/bin/ksp-cli}"
RUNS="${2:-20}"
command -v inkscape >/dev/null || {
  echo "Inkscape installeren (eenmalig)..."
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends inkscape >/dev/null
}

TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
mkdir -p "$TMP/data/Data" "$TMP/rep/PDF"
cp tests/cli/fixtures/AB12.vda "$TMP/data/Data/AB12_10-05-2011_FV.vda"
cp tests/cli/fixtures/AB12.wda "$TMP/data/Data/AB12_10-05-2011_FW.wda"
report() {
  "$CLI" report --data-folder "$TMP/data" --report-folder "$TMP/rep" --graphics assets/Graphics \
    --name AB12_10-05-2011 --today 10-05-2011 >/dev/null
}
report
KRP="$TMP/rep/AB12 - 10-05-2011.krp"
# One page: 20-byte header, "X-PP", the count and one offset, then the EMF.
tail -c +33 "$KRP" >"$TMP/page.emf"

# Seconds for RUNS runs of a command.
timed() {
  local start end
  start=$(date +%s%N)
  for ((i = 0; i < RUNS; i++)); do "$@" >/dev/null 2>&1; done
  end=$(date +%s%N)
  echo "scale=3; ($end - $start) / 1000000000" | bc
}

t_report=$(timed report)
t_pdf=$(timed "$CLI" pdf "$KRP" "$TMP/again.pdf")
t_ink=$(timed inkscape "$TMP/page.emf" --export-filename="$TMP/ink.pdf")

printf 'runs: %d\n' "$RUNS"
printf 'ksp-cli report (page, .krp, PDF): %8.3f s\n' "$t_report"
printf 'ksp-cli pdf (stored page):        %8.3f s\n' "$t_pdf"
printf 'inkscape EMF -> PDF:              %8.3f s\n' "$t_ink"
printf 'ratio report / inkscape: %.2f\n' "$(echo "scale=4; $t_report / $t_ink" | bc)"
printf 'ratio pdf / inkscape:    %.2f\n' "$(echo "scale=4; $t_pdf / $t_ink" | bc)"
