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
exit 0
