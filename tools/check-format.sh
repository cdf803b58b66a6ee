#!/usr/bin/env bash
# Lists the C++ files whose formatting differs from .clang-format (clang-format
# 14) and fails when there is one. Reformat one with: clang-format-14 -i FILE
#   tools/check-format.sh [FILE...]   (default: every .cpp and .h of src, tests, bench)
set -euo pipefail
cd "$(dirname "$0")/.."

command -v clang-format-14 >/dev/null || { echo "clang-format-14 is needed (tools/setup.sh --tests installs it)" >&2; exit 2; }
if [ $# -gt 0 ]; then
    files=("$@")
else
    mapfile -t files < <(find src tests bench -type f \( -name '*.cpp' -o -name '*.h' \) | LC_ALL=C sort)
fi
# --dry-run names every place that would change; one line per file is enough here.
report=$(clang-format-14 --style=file --dry-run "${files[@]}" 2>&1) || { echo "$report" >&2; exit 2; }
mapfile -t differ < <(sed -n 's/^\(.*\):[0-9]*:[0-9]*: warning: code should be clang-formatted.*/\1/p' <<<"$report" | uniq)
if ((${#differ[@]})); then
    printf '%s\n' "${differ[@]}"
    echo "${#differ[@]} of ${#files[@]} files differ from .clang-format." >&2
    exit 1
fi
echo "Formatting: ${#files[@]} files as .clang-format says."
