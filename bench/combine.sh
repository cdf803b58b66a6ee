#!/usr/bin/env bash
# How long ksp-cli combine takes over many result files, next to reading the
# same first lines with head -qn1, alternating the two in every run. Prints,
# for each number of files, the median times, the ratio combine / head, and
# the cost per file, so that growth beyond linear shows.
# Usage: bench/combine.sh [path-to-ksp-cli] [runs] [numbers of files...]
#        (defaults: build/bin/ksp-cli, 7 runs, 10000 and 50000 files)
# Build Release for measuring: cmake -B build-rel -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel --target ksp-cli
set -euo pipefail
cli=$(realpath "${1:-build/bin/ksp-cli}")
runs=${2:-7}
shift $(($# > 2 ? 2 : $#))
counts=("$@")
((${#counts[@]})) || counts=(10000 50000)
[ -x "$cli" ] || { echo "ksp-cli not found at $cli (build it, or pass its path)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

printf '%8s %6s %14s %14s %7s %16s\n' files runs "combine (ms)" "head (ms)" ratio "combine/file (us)"
for count in "${counts[@]}"; do
    data="$work/Data$count"
    mkdir "$data"
    # Complete phoneme-exchange result files as the administration program writes them.
    for ((i = 1; i <= count; i++)); do
        printf 'L%05d;FV;jongen;15;03;2003;10;05;2011;School %d;5;TL1;12;3;23;1;41;0;18;1;25;1;30;1;22;0;31;1;27;1;20;1;33;0;29;1;27;1;9,4\r\n' \
            "$i" $((i % 40)) >"$data/L$(printf %05d "$i")_10-05-2011_FV.vda"
    done
    # Relative names: 50 000 full paths would not fit on one command line.
    cd "$data"
    files=(*.vda)
    : >"$work/cli.times"
    : >"$work/head.times"
    for ((r = 1; r <= runs; r++)); do
        start=$(now_ns)
        "$cli" combine --out "$work/combined.txt" "${files[@]}" >/dev/null
        echo $(($(now_ns) - start)) >>"$work/cli.times"
        start=$(now_ns)
        head -qn1 "${files[@]}" >"$work/head.txt"
        echo $(($(now_ns) - start)) >>"$work/head.times"
    done
    cd "$work"
    # Both must have read the same lines (head keeps each CR LF as it was).
    cmp -s "$work/combined.txt" "$work/head.txt" || { echo "ksp-cli combine and head disagree" >&2; exit 1; }
    c=$(median <"$work/cli.times")
    h=$(median <"$work/head.times")
    awk -v n="$count" -v runs="$runs" -v c="$c" -v h="$h" \
        'BEGIN { printf "%8d %6d %14.1f %14.1f %7.2f %16.2f\n", n, runs, c / 1e6, h / 1e6, c / h, c / 1e3 / n }'
    rm -rf "$data"
done
