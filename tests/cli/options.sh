#!/usr/bin/env bash
# ksp-cli's arguments, good and bad, for every subcommand: the exit status,
# the exact bytes on stdout and stderr and the files written must stay as
# recorded in fixtures/options.expected. Scripts depend on those words and
# statuses, so any change to them must be deliberate: rerun with --write as
# the third argument and review the difference.
# Usage: options.sh <path-to-ksp-cli> <source-dir> [--write]
set -u
cli=${1:?path to ksp-cli}
src=${2:?source dir}
# Every case runs in a folder of its own.
cli=$(cd "$(dirname "$cli")" && pwd)/$(basename "$cli")
src=$(cd "$src" && pwd)
expected="$src/tests/cli/fixtures/options.expected"
export QT_QPA_PLATFORM=offscreen LC_ALL=C.UTF-8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# Without it Qt warns on stderr, which would then differ between machines.
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
fix="$src/tests/cli/fixtures"

# Every case starts from this folder, and names its files relative to it so
# the record holds no temporary paths.
base="$work/base"
mkdir -p "$base/data/Data" "$base/rep/PDF" "$base/empty/Data"
cp "$fix/AB12.vda" "$base/AB12.vda"
cp "$fix/AB12.wda" "$base/AB12.wda"
cp "$fix/AB12.vda" "$base/data/Data/AB12_10-05-2011_FV.vda"
cp "$fix/AB12.wda" "$base/data/Data/AB12_10-05-2011_FW.wda"
cp "$fix/AB12.wda" "$base/data/Data/Fout_10-05-2011_FV.vda"
{ head -n1 "$fix/AB12.vda" | tr -d '\r\n'; printf '\r\n'; } >"$base/fv.txt"
{ head -n1 "$fix/AB12.wda" | tr -d '\r\n'; printf '\r\n'; } >"$base/fw.txt"
cp "$src/tests/report/fixtures/a4-report.krp" "$base/page.krp"
ln -s "$src/assets/Graphics" "$base/gfx"
printf '{"birth": "15-03-2003", "on": "10-05-2011"}\n{"birth": "x", "on": "10-05-2011"}\n' >"$base/age.in"
printf '{"FVtt": 60, "FWtt": 36, "FVta": 11, "FWta": 10, "Leeftijd": 97}\n' >"$base/score.in"
(cd "$base" && find . -type f | sort) >"$work/base.list"

esc=$'\033'
record="$work/actual"
: >"$record"

# c <name> <stdin-file or -> <arguments...>
c() {
    local name=$1 input=$2
    shift 2
    rm -rf "$work/run"
    cp -a "$base" "$work/run"
    local in=/dev/null
    [ "$input" != - ] && in="$work/run/$input"
    (cd "$work/run" && "$cli" "$@" <"$in" >"$work/out" 2>"$work/err")
    local status=$?
    {
        printf '=== %s:' "$name"
        printf ' [%s]' "$@"
        printf '\nstatus %d\n' "$status"
        printf -- '--- stdout, %d bytes\n' "$(wc -c <"$work/out")"
        cat "$work/out"
        printf -- '--- stderr, %d bytes\n' "$(wc -c <"$work/err")"
        cat "$work/err"
        printf -- '--- files written\n'
        (cd "$work/run" && find . -type f | sort | comm -13 "$work/base.list" - | while read -r f; do
            case $f in
            *.csv | *.sps | *.txt) printf '%s %s\n' "$f" "$(sha256sum <"$f" | cut -c1-16)" ;;
            *) printf '%s\n' "$f" ;;
            esac
        done)
    } >>"$record"
}

# The dispatcher.
c main-none -
c main-help - --help
c main-h - -h
c main-help-word - help
c main-unknown - bogus
c main-unknown-dash - --bogus

# Line-oriented subcommands take no arguments but --help alone.
for sub in age score; do
    c $sub-good $sub.in $sub
    c $sub-help - $sub --help
    c $sub-h - $sub -h
    c $sub-help-twice - $sub --help --help
    c $sub-help-then-more - $sub --help x
    c $sub-word - $sub x y
    c $sub-option - $sub --out x
    c $sub-control - $sub "a${esc}[2Jb"
done

# Subtest commands: --subtest, --data and --out, also as --name=value.
for sub in syntax sav csv; do
    ext=$sub; [ $sub = syntax ] && ext=sps
    c $sub-good - $sub --subtest FV --data fv.txt --out uit.$ext
    c $sub-good-fw - $sub --subtest FW --data fw.txt --out uit.$ext
    c $sub-equals - $sub --subtest=FV --data=fv.txt --out=uit.$ext
    c $sub-help - $sub --help
    c $sub-h - $sub -h
    c $sub-none - $sub
    c $sub-help-after-options - $sub --subtest FV --help
    c $sub-help-after-unknown - $sub --bogus --help
    c $sub-missing-value-subtest - $sub --data fv.txt --out uit.$ext --subtest
    c $sub-missing-value-data - $sub --subtest FV --data
    c $sub-missing-value-out - $sub --subtest FV --data fv.txt --out
    c $sub-value-is-help - $sub --subtest FV --out uit.$ext --data --help
    c $sub-no-subtest - $sub --data fv.txt --out uit.$ext
    c $sub-empty-subtest - $sub --subtest= --data fv.txt --out uit.$ext
    c $sub-bad-subtest - $sub --subtest fv --data fv.txt --out uit.$ext
    c $sub-control-subtest - $sub --subtest "F${esc}V" --data fv.txt --out uit.$ext
    c $sub-no-data - $sub --subtest FV --out uit.$ext
    c $sub-no-out - $sub --subtest FV --data fv.txt
    c $sub-empty-out - $sub --subtest FV --data fv.txt --out ""
    c $sub-repeated - $sub --subtest FW --subtest FV --data fw.txt --data fv.txt --out a.$ext --out uit.$ext
    c $sub-unknown - $sub --subtest FV --data fv.txt --out uit.$ext --bogus
    c $sub-unknown-prefix - $sub --subtestFV --data fv.txt --out uit.$ext
    c $sub-word - $sub --subtest FV --data fv.txt --out uit.$ext extra
    c $sub-short - $sub -s FV --data fv.txt --out uit.$ext
    c $sub-double-dash - $sub -- --subtest FV --data fv.txt --out uit.$ext
    c $sub-control - $sub "--x${esc}[2J"
    c $sub-missing-file - $sub --subtest FV --data geen.txt --out uit.$ext
    c $sub-out-is-data - $sub --subtest FV --data fv.txt --out ./fv.txt
    c $sub-wrong-subtest - $sub --subtest FW --data fv.txt --out uit.$ext
done
# Data without names: the key file is named, and never where the data go.
# (Good runs draw random pseudonyms; pseudonymise_readers.sh checks them.)
for sub in sav csv; do
    c $sub-pseudonymise-missing-value - $sub --subtest FV --data fv.txt --out uit.$sub --pseudonymise
    c $sub-pseudonymise-empty - $sub --subtest FV --data fv.txt --out uit.$sub --pseudonymise=
    c $sub-pseudonymise-beside-data - $sub --subtest FV --data fv.txt --out uit.$sub --pseudonymise sleutel.csv
    c $sub-pseudonymise-not-a-key - $sub --subtest FV --data fv.txt --out data/uit.$sub --pseudonymise fv.txt
done
c syntax-pseudonymise - syntax --subtest FV --data fv.txt --out uit.sps --pseudonymise sleutel.csv

# combine: --out and the result files, in any order; "--" ends the options.
c combine-good - combine --out comb.txt AB12.vda AB12.wda
c combine-equals - combine AB12.wda --out=comb.txt AB12.vda
c combine-help - combine --help
c combine-h - combine AB12.vda -h
c combine-none - combine
c combine-no-out - combine AB12.vda
c combine-no-files - combine --out comb.txt
c combine-empty-out - combine --out= AB12.vda
c combine-missing-value - combine AB12.vda --out
c combine-value-is-help - combine AB12.vda --out --help
c combine-repeated-out - combine --out a.txt --out comb.txt AB12.vda
c combine-unknown - combine --out comb.txt --bogus AB12.vda
c combine-unknown-short - combine --out comb.txt -x AB12.vda
c combine-control - combine --out comb.txt "-${esc}[2J"
c combine-dash-file - combine --out comb.txt -
c combine-double-dash - combine --out comb.txt -- -x --help
c combine-double-dash-twice - combine --out comb.txt -- -- AB12.vda
c combine-options-after-dash - combine -- --out comb.txt AB12.vda
c combine-missing-file - combine --out comb.txt AB12.vda geen.vda

# pdf: exactly a page file and a PDF.
c pdf-good - pdf page.krp uit.pdf
c pdf-help - pdf --help
c pdf-h - pdf -h
c pdf-none - pdf
c pdf-one - pdf page.krp
c pdf-three - pdf page.krp uit.pdf meer.pdf
c pdf-help-and-file - pdf --help uit.pdf
c pdf-option-like - pdf --out uit.pdf
c pdf-double-dash - pdf -- page.krp uit.pdf
c pdf-missing-file - pdf geen.krp uit.pdf

# overview: files and folders after the options; what cannot be read is said on stderr.
c overview-good - overview --out groep.pdf --graphics gfx --today 10-05-2011 data/Data
c overview-help - overview --help
c overview-none - overview
c overview-no-files - overview --out groep.pdf
c overview-nothing-found - overview --out groep.pdf --graphics gfx empty/Data
c overview-skips - overview --out groep.pdf --graphics gfx --today 10-05-2011 AB12.vda AB12.wda geen.vda page.krp
c overview-bad-today - overview --out groep.pdf --graphics gfx --today 31-02-2011 data/Data

# report: every option takes a separate, non-empty value.
r=(--data-folder data --report-folder rep --graphics gfx)
c report-good - report "${r[@]}" --name AB12_10-05-2011 --today 10-05-2011
c report-default-graphics - report --data-folder data --report-folder rep --name AB12_10-05-2011 --today 10-05-2011
c report-help - report --help
c report-h - report --name x -h
c report-none - report
c report-no-name - report "${r[@]}"
c report-missing-value - report "${r[@]}" --name
c report-empty-value - report "${r[@]}" --name "" --today 10-05-2011
c report-equals - report "${r[@]}" --name=AB12_10-05-2011
c report-unknown - report "${r[@]}" --bogus x
c report-word - report "${r[@]}" AB12_10-05-2011
c report-control - report "${r[@]}" "--x${esc}[2J"
c report-names-option - report "${r[@]}" --names AB12_10-05-2011
c report-value-is-help - report --data-folder data --report-folder rep --name --help
c report-value-is-option - report --data-folder data --report-folder rep --name --today 10-05-2011
c report-repeated - report "${r[@]}" --name Niemand --name AB12_10-05-2011 --today 01-01-2000 --today 10-05-2011
c report-bad-today - report "${r[@]}" --name AB12_10-05-2011 --today 31-02-2011
c report-control-today - report "${r[@]}" --name AB12_10-05-2011 --today "1${esc}[2J"
c report-unsafe-name - report "${r[@]}" --name ../AB12_10-05-2011
c report-missing-files - report "${r[@]}" --name Niemand_01-01-2011 --today 10-05-2011
c report-wrong-subtest - report "${r[@]}" --name Fout_10-05-2011 --today 10-05-2011

# reports: as report, and --names takes the arguments up to the next "--" option.
c reports-good - reports "${r[@]}" --today 10-05-2011
c reports-names - reports "${r[@]}" --names AB12_10-05-2011 --today 10-05-2011
c reports-names-last - reports "${r[@]}" --today 10-05-2011 --names Niemand AB12_10-05-2011
c reports-names-twice - reports "${r[@]}" --names AB12_10-05-2011 --today 10-05-2011 --names Niemand
c reports-names-empty - reports "${r[@]}" --names
c reports-names-then-option - reports "${r[@]}" --names --today 10-05-2011
c reports-names-short - reports "${r[@]}" --today 10-05-2011 --names -h
c reports-names-blank - reports "${r[@]}" --today 10-05-2011 --names ""
c reports-names-help - reports "${r[@]}" --names --help
c reports-help - reports --help
c reports-h - reports -h
c reports-none - reports
c reports-no-report-folder - reports --data-folder data
c reports-missing-value - reports "${r[@]}" --today
c reports-empty-value - reports "${r[@]}" --today ""
c reports-equals - reports "${r[@]}" --today=10-05-2011
c reports-unknown - reports "${r[@]}" -x
c reports-word - reports "${r[@]}" AB12_10-05-2011
c reports-bad-today - reports "${r[@]}" --today 2011-05-10
c reports-no-data - reports --data-folder geen --report-folder rep --graphics gfx --today 10-05-2011
c reports-empty-data - reports --data-folder empty --report-folder rep --graphics gfx --today 10-05-2011
c reports-no-graphics - reports --data-folder data --report-folder rep --graphics geen --today 10-05-2011

if [ "${3:-}" = --write ]; then
    cp "$record" "$expected"
    echo "written: $expected"
    exit 0
fi
if ! cmp -s "$expected" "$record"; then
    echo "ksp-cli's arguments behave otherwise than recorded in $expected:"
    diff -a -u "$expected" "$record" | head -n 200
    exit 1
fi
