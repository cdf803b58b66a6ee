#!/usr/bin/env bash
# How long ksp-cli combine takes over many result files, next to reading the
# same first lines with a plain shell command in the same run.
# Usage: bench/combine.sh [path-to-ksp-cli] [number-of-files] [runs]
set -euo pipefail
cli=${1:-build/bin/ksp-cli}
count=${2:-10000}
runs=${3:-3}
[ -x "$cli" ] || { echo "ksp-cli not found at $cli (build it, or pass its path)" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
mkdir "$work/Data"

# Complete phoneme-exchange result files as the administration program writes them.
for ((i = 1; i <= count; i++)); do
    printf 'L%05d;FV;jongen;15;03;2003;10;05;2011;School %d;5;TL1;12;3;23;1;41;0;18;1;25;1;30;1;22;0;31;1;27;1;20;1;33;0;29;1;27;1;9,4\r\n' \
        "$i" $((i % 40)) >"$work/Data/L$(printf %05d "$i")_10-05-2011_FV.vda"
done
files=("$work"/Data/*.vda)

now_ns() { date +%s%N; }
best_cli=
best_head=
for ((r = 1; r <= runs; r++)); do
    start=$(now_ns)
    "$cli" combine --out "$work/combined.txt" "${files[@]}" >/dev/null
    t_cli=$(($(now_ns) - start))
    start=$(now_ns)
    head -qn1 "${files[@]}" >"$work/head.txt"
    t_head=$(($(now_ns) - start))
    [ -z "$best_cli" ] || [ "$t_cli" -lt "$best_cli" ] && best_cli=$t_cli
    [ -z "$best_head" ] || [ "$t_head" -lt "$best_head" ] && best_head=$t_head
done

# Both must have read the same lines (head keeps each CR LF as it was).
cmp -s "$work/combined.txt" "$work/head.txt" || { echo "ksp-cli combine and head disagree" >&2; exit 1; }

awk -v n="$count" -v runs="$runs" -v c="$best_cli" -v h="$best_head" 'BEGIN {
    printf "%d result files, best of %d runs\n", n, runs
    printf "ksp-cli combine : %8.1f ms\n", c / 1e6
    printf "head -qn1       : %8.1f ms\n", h / 1e6
    printf "ratio           : %8.2f\n", c / h
}'
