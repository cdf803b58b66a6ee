#!/usr/bin/env bash
# Runs shellcheck over every shell script of the checkout (found by its #!
# line: tools/, .ci/, tests/, bench/, packaging/) and fails on any finding.
set -euo pipefail
cd "$(dirname "$0")/.."

command -v shellcheck >/dev/null || { echo "shellcheck is needed (tools/setup.sh --tests installs it)" >&2; exit 2; }
mapfile -t scripts < <(find tools .ci tests bench packaging -type f ! -path 'tests/fuzz/regressions/*' \
    -exec awk 'FNR == 1 { if (/^#!.*[/ ](ba)?sh([ \t]|$)/) print FILENAME; nextfile }' {} + | LC_ALL=C sort)
((${#scripts[@]})) || { echo "no shell scripts found" >&2; exit 1; }
if ! shellcheck "${scripts[@]}"; then
    echo "shellcheck found the faults above in the shell scripts." >&2
    exit 1
fi
echo "shellcheck: ${#scripts[@]} scripts clean."
