#!/usr/bin/env bash
# How long ksp-cli sav takes to write the data without names of many result
# files, next to the ordinary data file of the same files, alternating them
# in every run. Two cases: a new key (every child drawn a pseudonym, the key
# written whole) and the key of the run before (every child looked up, the
# key left as it is). Prints the medians and the ratios to the ordinary
# file; the goal is a ratio of at most 1.5.
# Usage: bench/pseudonymise.sh [path-to-ksp-cli] [runs] [number of files]
#        (defaults: build/bin/ksp-cli, 7 runs, 10000 files)
# Build Release for measuring: cmake -B build-rel -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel --target ksp-cli
set -euo pipefail
cli=$(realpath "${1:-build/bin/ksp-cli}")
runs=${2:-7}
count=${3:-10000}
[ -x "$cli" ] || { echo "ksp-cli not found at $cli (build it, or pass its path)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Complete phoneme-exchange result files of as many children, in 40 schools
# with 25 test leaders, combined as Setbouwer combines them.
mkdir "$work/Data" "$work/data" "$work/keys"
for ((i = 1; i <= count; i++)); do
    printf 'L%05d;FV;jongen;15;03;2003;10;05;2011;School %d;5;Testleider %d;12;3;23;1;41;0;18;1;25;1;30;1;22;0;31;1;27;1;20;1;33;0;29;1;27;1;9,4\r\n' \
        "$i" $((i % 40)) $((i % 25)) >"$work/Data/L$(printf %05d "$i")_10-05-2011_FV.vda"
done
(cd "$work/Data" && "$cli" combine --out "$work/combined.txt" ./*.vda >/dev/null)

: >"$work/plain.times"
: >"$work/new.times"
: >"$work/reused.times"
for ((r = 1; r <= runs; r++)); do
    start=$(now_ns)
    "$cli" sav --subtest FV --data "$work/combined.txt" --out "$work/data/plain.sav" >/dev/null
    echo $(($(now_ns) - start)) >>"$work/plain.times"

    rm -f "$work/keys/new.csv"
    start=$(now_ns)
    "$cli" sav --subtest FV --data "$work/combined.txt" --out "$work/data/new.sav" --pseudonymise "$work/keys/new.csv" >/dev/null
    echo $(($(now_ns) - start)) >>"$work/new.times"

    # The first run's key serves every later run.
    [ -f "$work/keys/reused.csv" ] || cp "$work/keys/new.csv" "$work/keys/reused.csv"
    start=$(now_ns)
    "$cli" sav --subtest FV --data "$work/combined.txt" --out "$work/data/reused.sav" --pseudonymise "$work/keys/reused.csv" >/dev/null
    echo $(($(now_ns) - start)) >>"$work/reused.times"
done

# All three hold every child; the key one pseudonym each, with the 40 schools and 25 test leaders.
[ "$(grep -c '^Naam,P' "$work/keys/new.csv")" -eq "$count" ] || { echo "the key lacks children" >&2; exit 1; }
[ "$(wc -l <"$work/keys/new.csv")" -eq $((1 + count + 40 + 25)) ] || { echo "the key has other rows" >&2; exit 1; }

p=$(median <"$work/plain.times")
n=$(median <"$work/new.times")
u=$(median <"$work/reused.times")
printf '%8s %6s %14s %14s %7s %14s %7s\n' files runs "sav (ms)" "new key (ms)" ratio "same key (ms)" ratio
awk -v c="$count" -v runs="$runs" -v p="$p" -v n="$n" -v u="$u" \
    'BEGIN { printf "%8d %6d %14.1f %14.1f %7.2f %14.1f %7.2f\n", c, runs, p / 1e6, n / 1e6, n / p, u / 1e6, u / p
             printf "goal: both ratios at most 1.5: %s\n", (n / p <= 1.5 && u / p <= 1.5) ? "met" : "NOT met" }'
