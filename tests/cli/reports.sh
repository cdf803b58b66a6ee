#!/bin/bash
# ksp-cli reports: the reports of every administration in a data folder, or of
# the names given, in one run, each as "ksp-cli report" writes it; a bad
# administration is named and the others are still written. Corrected data
# give the corrected report and leave the uncorrected one alone.
set -u
CLI="$1"
SRC="$2"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
export XDG_RUNTIME_DIR="$TMP/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
fail() { echo "FAIL: $*" >&2; exit 1; }
FIX="$SRC/tests/cli/fixtures"
GFX="$SRC/assets/Graphics"

DATA="$TMP/data"; REP="$TMP/rapporten"
mkdir -p "$DATA/Data" "$REP/PDF"
cp "$FIX/AB12.vda" "$DATA/Data/AB12_10-05-2011_FV.vda"
cp "$FIX/AB12.wda" "$DATA/Data/AB12_10-05-2011_FW.wda"
# A second child, deletion subtest only.
sed 's/^AB12;/CD34;/; s/;7;/;4;/; s/De Klimop/De Linde/' "$FIX/AB12.wda" >"$DATA/Data/CD34_10-05-2011_FW.wda"
# AB12's corrected data: another school.
sed 's/De Klimop/De Gecorrigeerde School/' "$FIX/AB12.vda" >"$DATA/Data/AB12_10-05-2011_gecorrigeerd_FV.vda"
sed 's/De Klimop/De Gecorrigeerde School/' "$FIX/AB12.wda" >"$DATA/Data/AB12_10-05-2011_gecorrigeerd_FW.wda"
# A broken one: a deletion line in the exchange file.
cp "$FIX/AB12.wda" "$DATA/Data/EF56_10-05-2011_FV.vda"
run() { "$CLI" reports --data-folder "$DATA" --report-folder "$REP" --graphics "$GFX" --today 10-05-2011 "$@"; }
pdf() { pdftotext -layout "$REP/PDF/$1" - 2>/dev/null; }

"$CLI" reports --data-folder "$DATA" >/dev/null 2>"$TMP/err"; [ $? -eq 2 ] || fail "a missing report folder should exit 2"
grep -q "Gebruik: ksp-cli reports" "$TMP/err" || fail "usage not shown"
run --names >/dev/null 2>&1; [ $? -eq 2 ] || fail "--names without names should exit 2"
"$CLI" reports --data-folder "$TMP/nergens" --report-folder "$REP" --graphics "$GFX" >/dev/null 2>"$TMP/err"
[ $? -eq 1 ] || fail "a data folder without Data should exit 1"

# The whole folder: the broken administration is named, the other three are written.
run >"$TMP/out" 2>"$TMP/err"; [ $? -eq 1 ] || fail "a broken administration should make the exit status 1"
[ "$(grep -c . "$TMP/err")" -eq 1 ] || fail "exactly one error expected: $(cat "$TMP/err")"
grep -q "^EF56_10-05-2011: Data foutief of niet van de Foneemverwisselingtest!" "$TMP/err" \
    || fail "the broken administration is not named with the reader's message: $(cat "$TMP/err")"
cat >"$TMP/want" <<EOT
$REP/AB12 - 10-05-2011.krp
$REP/PDF/KSP - AB12_10-05-2011.pdf
$REP/AB12 - 10-05-2011_gecorrigeerd.krp
$REP/PDF/KSP - AB12_10-05-2011_gecorrigeerd.pdf
$REP/CD34 - 10-05-2011.krp
$REP/PDF/KSP - CD34_10-05-2011.pdf
EOT
diff "$TMP/want" "$TMP/out" >&2 || fail "written paths differ"
for f in "AB12 - 10-05-2011.krp" "AB12 - 10-05-2011_gecorrigeerd.krp" "CD34 - 10-05-2011.krp"; do
    [ -s "$REP/$f" ] || fail "$f not written"
done
[ "$(find "$REP" -maxdepth 1 -name '*krp' | wc -l)" -eq 3 ] || fail "unexpected page files: $(ls "$REP")"
pdf "KSP - AB12_10-05-2011.pdf" | grep -q "De Klimop" || fail "the uncorrected report lost its school"
pdf "KSP - AB12_10-05-2011.pdf" | grep -q "Gecorrigeerde" && fail "the corrected data overwrote the uncorrected report"
pdf "KSP - AB12_10-05-2011_gecorrigeerd.pdf" | grep -q "De Gecorrigeerde School" || fail "corrected report lacks its data"
pdf "KSP - CD34_10-05-2011.pdf" | grep -q "De Linde" || fail "CD34's report lacks its school"
pdf "KSP - CD34_10-05-2011.pdf" | grep -q "n.v.t." || fail "CD34 (deletion only) should show n.v.t."

# Each page is the page "ksp-cli report" writes for the same administration.
mkdir -p "$TMP/one/PDF"
for name in AB12_10-05-2011 AB12_10-05-2011_gecorrigeerd CD34_10-05-2011; do
    "$CLI" report --data-folder "$DATA" --report-folder "$TMP/one" --graphics "$GFX" --today 10-05-2011 \
        --name "$name" >/dev/null 2>"$TMP/err" || fail "report $name: $(cat "$TMP/err")"
done
for f in "AB12 - 10-05-2011.krp" "AB12 - 10-05-2011_gecorrigeerd.krp" "CD34 - 10-05-2011.krp"; do
    cmp -s "$TMP/one/$f" "$REP/$f" || fail "reports and report wrote different pages for $f"
done

# Only the names given; a name that would leave the data folder is refused by name.
rm -rf "$REP"; mkdir -p "$REP/PDF"
run --names CD34_10-05-2011 ../AB12_10-05-2011 >"$TMP/out" 2>"$TMP/err"; [ $? -eq 1 ] || fail "an unsafe name should exit 1"
grep -q "^\.\./AB12_10-05-2011: " "$TMP/err" || fail "the unsafe name is not named: $(cat "$TMP/err")"
[ "$(find "$REP" -maxdepth 1 -name '*krp' -printf '%f\n')" = "CD34 - 10-05-2011.krp" ] || fail "only CD34 expected: $(ls "$REP")"
run --names CD34_10-05-2011 AB12_10-05-2011 >"$TMP/out" 2>"$TMP/err" || fail "two good names: $(cat "$TMP/err")"
[ "$(grep -c 'krp$' "$TMP/out")" -eq 2 ] || fail "two reports expected: $(cat "$TMP/out")"
echo "ok"
