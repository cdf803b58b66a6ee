#!/bin/bash
# ksp-cli overview: the group overview of a folder of result files as a PDF,
# its rows equal to the children's own reports, and what is left out on stderr.
set -u
CLI="$1"
SRC="$2"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
GFX="$SRC/assets/Graphics"
export XDG_RUNTIME_DIR="$TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"

"$CLI" overview >/dev/null 2>"$TMP/err"; [ $? -eq 2 ] || fail "no arguments should exit 2"
grep -q "Gebruik: ksp-cli overview" "$TMP/err" || fail "usage not shown"
"$CLI" overview --out "$TMP/x.pdf" --graphics "$GFX" "$TMP/nothing" >/dev/null 2>"$TMP/err"
[ $? -eq 1 ] || fail "no administrations should exit 1"
grep -q "Geen afnamen gevonden" "$TMP/err" || fail "no-administrations message: $(cat "$TMP/err")"
[ ! -e "$TMP/x.pdf" ] || fail "a PDF without administrations"

# 30 children, half of them tested twice: 45 administrations, two pages.
python3 "$SRC/tests/cli/make_group.py" "$TMP/data/Data" 30
printf 'geen resultaat\r\n' >"$TMP/data/Data/kapot_FW.wda"
"$CLI" overview --out "$TMP/groep.pdf" --graphics "$GFX" --today 20-06-2026 "$TMP/data/Data" \
    "$TMP/data/Data/Noah_08-09-2025_FV.vda" >"$TMP/out" 2>"$TMP/err" || fail "overview: $(cat "$TMP/err")"
grep -qF "(45 afnamen, 2 pagina's)" "$TMP/out" || fail "summary: $(cat "$TMP/out")"
grep -q "^Overgeslagen: .*kapot_FW.wda" "$TMP/err" || fail "broken file not reported: $(cat "$TMP/err")"
[ "$(grep -c "^Overgeslagen" "$TMP/err")" -eq 1 ] || fail "only the broken file is left out: $(cat "$TMP/err")"
[ "$(pdfinfo "$TMP/groep.pdf" | sed -n 's/^Pages: *//p')" = 2 ] || fail "page count"
pdfinfo "$TMP/groep.pdf" | grep -q "^Title: *KSP-groepsoverzicht" || fail "PDF title"
pdftotext -layout "$TMP/groep.pdf" "$TMP/g.txt" || fail "pdftotext"
grep -q "pagina 1 van 2" "$TMP/g.txt" || fail "page number 1"
grep -q "pagina 2 van 2" "$TMP/g.txt" || fail "page number 2"
[ "$(grep -c "GROEPSOVERZICHT" "$TMP/g.txt")" -eq 2 ] || fail "the header on every page"
grep -q "08-09-2025 t/m 16-06-2026" "$TMP/g.txt" || fail "span of dates"
grep -q "De Klimop" "$TMP/g.txt" || fail "school"

# Each child's row says what its report says: Bram's second administration.
mkdir -p "$TMP/rep/PDF"
"$CLI" report --data-folder "$TMP/data" --report-folder "$TMP/rep" --graphics "$GFX" \
    --name Bram_16-06-2026 --today 16-06-2026 >/dev/null 2>"$TMP/err" || fail "report: $(cat "$TMP/err")"
pdftotext -layout "$TMP/rep/PDF/KSP - Bram_16-06-2026.pdf" "$TMP/r.txt"
row=$(grep -E "^ *Bram +jongen +[0-9;]+ +16-06-2026" "$TMP/g.txt") || fail "Bram's second row missing"
age=$(sed -n 's/.*Leeftijd \[jaar;maand\] *: *\([0-9;]*\).*/\1/p' "$TMP/r.txt")
[ -n "$age" ] || fail "no age on the report"
grep -qE " $age +16-06-2026" <<<"$row" || fail "age $age not in row: $row"
for subtest in FoneemWeglating FoneemVerwisseling; do
    read -r time correct < <(grep -E "^ *$subtest " "$TMP/r.txt" | awk '{print $2, $3}')
    grep -qE " $time +$correct " <<<"$row" || fail "$subtest $time $correct not in row: $row"
done
# The standard scores and their bands, in the order the report shows them.
scores=$(grep -E "Standaardscore \(Wechsler\)" "$TMP/r.txt" | sed 's/.*Standaardscore (Wechsler) *//; s/  */ /g')
index=$(grep -E "^ *KSP" "$TMP/r.txt" | grep -E "Index" | sed 's/.*(Wechsler) *//; s/  */ /g')
squeezed=$(tr -s ' ' <<<"$row")
grep -qF -- "$scores $index" <<<"$squeezed" || fail "scores \"$scores $index\" not in row: $row"
# A child is its code with its birth date. Sam born 2017 is tested twice, at
# two schools; another Sam, born 2016, on the day of the first Sam's second
# administration (in a folder of its own: the file names are the same). Kim
# stopped phoneme exchange after item 7.
# result CODE BIRTH(dd;mm;yyyy) DATE(dd-mm-yyyy) SCHOOL STATE FVTENTHS FVITEMS FWTENTHS FOLDER
result() {
    local code=$1 birth=$2 date=$3 school=$4 state=$5 fvt=$6 fvn=$7 fwt=$8 dir=$9
    local d=${date//-/;} name="${code}_$date" pairs="" k score=";9,4"
    mkdir -p "$dir"
    for ((k = 1; k <= fvn; k++)); do pairs+=";$((fvt + k % 3));$((k % 5 ? 1 : 0))"; done
    [ "$fvn" -lt 12 ] && score=""
    printf '%s\r\n' "$code;FV;jongen;$birth;$d;$school;5;J. Smit;$fvn;$state$pairs$score" >"$dir/${name}_FV.vda"
    [ "$fwt" -eq 0 ] && return
    pairs=";30;1;31;1;32;1"
    for ((k = 1; k <= 12; k++)); do pairs+=";$((fwt + k % 3));$((k % 6 ? 1 : 0))"; done
    printf '%s\r\n' "$code;FW;jongen;$birth;$d;$school;5;J. Smit;15;$state$pairs;10" >"$dir/${name}_FW.wda"
}
result Sam "15;03;2017" 08-09-2025 "De Klimop" 7 55 12 34 "$TMP/sams/a"
result Sam "15;03;2017" 16-06-2026 "De Linde" 7 41 12 26 "$TMP/sams/a"
result Sam "15;03;2016" 16-06-2026 "De Klimop" 7 45 12 30 "$TMP/sams/b"
result Kim "01;02;2017" 16-06-2026 "De Klimop" 1 45 7 0 "$TMP/sams/a"
"$CLI" overview --out "$TMP/sams.pdf" --graphics "$GFX" --today 20-06-2026 "$TMP/sams/a" "$TMP/sams/b" \
    >"$TMP/out" 2>"$TMP/err" || fail "overview of the Sams: $(cat "$TMP/err")"
grep -qF "(4 afnamen, 1 pagina)" "$TMP/out" || fail "the Sams' summary: $(cat "$TMP/out") $(cat "$TMP/err")"
pdftotext -layout "$TMP/sams.pdf" "$TMP/s.txt" || fail "pdftotext of the Sams"
# The number of cells in a row, bands ("[ 9 - 11]") one each; a change of both
# speed scores adds two.
cells() { grep -E "^ *Sam +jongen +$1 " "$TMP/s.txt" | sed 's/\[[^]]*\]/band/g' | awk '{ print NF }'; }
older=$(cells "10;3") first=$(cells "8;5") second=$(cells "9;3")
if [ -z "$older" ] || [ -z "$first" ] || [ -z "$second" ]; then
    fail "three Sam rows expected: $(grep Sam "$TMP/s.txt")"
fi
[ "$older" = "$first" ] || fail "the older Sam has a change beside the other Sam: $(grep Sam "$TMP/s.txt")"
[ "$second" = $((first + 2)) ] || fail "the Sam tested twice has no change: $(grep Sam "$TMP/s.txt")"
grep -qE "^ *Kim +jongen +[0-9;]+ +16-06-2026 +- +- +n\.v\.t\. +onvolledig, 7 van 12 +n\.v\.t\." "$TMP/s.txt" ||
    fail "the unfinished subtest: $(grep Kim "$TMP/s.txt")"
exit 0
