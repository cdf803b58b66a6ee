#!/bin/bash
# ksp-cli report: a test report from result files, as page file and PDF; bad
# input gives a message and a non-zero exit status.
set -u
CLI="$1"
SRC="$2"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
FIX="$SRC/tests/cli/fixtures"
GFX="$SRC/assets/Graphics"

DATA="$TMP/data"; REP="$TMP/rapporten"
mkdir -p "$DATA/Data" "$REP/PDF"
cp "$FIX/AB12.vda" "$DATA/Data/AB12_10-05-2011_FV.vda"
cp "$FIX/AB12.wda" "$DATA/Data/AB12_10-05-2011_FW.wda"
run() { "$CLI" report --data-folder "$DATA" --report-folder "$REP" --graphics "$GFX" "$@"; }

"$CLI" report --name AB12_10-05-2011 >/dev/null 2>"$TMP/err"; [ $? -eq 2 ] || fail "missing folders should exit 2"
grep -q "Gebruik: ksp-cli report" "$TMP/err" || fail "usage not shown"

run --name Niemand_01-01-2011 >/dev/null 2>"$TMP/err"; [ $? -eq 1 ] || fail "missing files should exit 1"
[ -z "$(find "$REP" -mindepth 1 -maxdepth 1 ! -name PDF)" ] || fail "no page file for missing result files"

run --name "../AB12_10-05-2011" >/dev/null 2>"$TMP/err"; [ $? -eq 1 ] || fail "a name leaving the data folder should exit 1"
run --name AB12_10-05-2011 --today 31-02-2011 >/dev/null 2>"$TMP/err"; [ $? -eq 1 ] || fail "a bad --today should exit 1"

# An FW line in the FV file is refused with the reader's own message.
mkdir -p "$TMP/bad/Data"; cp "$FIX/AB12.wda" "$TMP/bad/Data/X_01-01-2011_FV.vda"
"$CLI" report --data-folder "$TMP/bad" --report-folder "$REP" --graphics "$GFX" --name X_01-01-2011 2>"$TMP/err"
[ $? -eq 1 ] || fail "wrong subtest should exit 1"
grep -q "Data foutief of niet van de Foneemverwisselingtest!" "$TMP/err" || fail "wrong-subtest message: $(cat "$TMP/err")"

run --name AB12_10-05-2011 --today 10-05-2011 >"$TMP/out" 2>"$TMP/err" || fail "good files: $(cat "$TMP/err")"
[ "$(sed -n 1p "$TMP/out")" = "$REP/AB12 - 10-05-2011.krp" ] || fail "page file path: $(cat "$TMP/out")"
[ "$(sed -n 2p "$TMP/out")" = "$REP/PDF/KSP - AB12_10-05-2011.pdf" ] || fail "PDF path: $(cat "$TMP/out")"
[ "$(head -c 28 "$REP/AB12 - 10-05-2011.krp" | od -An -tx1 | tr -d ' \n')" = "0802491300000000080000000852000004740000582d505001000000" ] \
    || fail "page file header: $(head -c 28 "$REP/AB12 - 10-05-2011.krp" | od -An -tx1)"
pdftotext -layout "$REP/PDF/KSP - AB12_10-05-2011.pdf" "$TMP/r.txt" || fail "pdftotext"
for want in "TESTRAPPORT" "AB12" "Datum afdruk : 10-05-2011" "8;1" "De Klimop" "FoneemWeglating" "FoneemVerwisseling" \
    "36" "60" "11 goed" "10 goed" "[12 - 14]" "[11 - 14]" "[13 - 14]" "Uitgeverij Klankspoor"; do
    grep -qF -- "$want" "$TMP/r.txt" || fail "PDF lacks \"$want\""
done
# Born 15-03-2003, administered 10-05-2011: group 2; speed 13, accuracy 13,3, Index 13,5.
grep -qE "13[.,]3" "$TMP/r.txt" || fail "accuracy score missing"
grep -qE "13[.,]5" "$TMP/r.txt" || fail "Index missing"

# The age follows --today: a year later the child is 9;1 and in group 3.
run --name AB12_10-05-2011 --today 10-05-2012 >/dev/null 2>"$TMP/err" || fail "later today: $(cat "$TMP/err")"
pdftotext -layout "$REP/PDF/KSP - AB12_10-05-2011.pdf" "$TMP/later.txt"
grep -qF "9;1" "$TMP/later.txt" || fail "age against --today"

# Only the deletion subtest given (Testfase 4): no exchange totals, "n.v.t." scores.
mkdir -p "$TMP/fw/Data"
sed 's/;7;/;4;/' "$FIX/AB12.wda" >"$TMP/fw/Data/AB12_10-05-2011_FW.wda"
"$CLI" report --data-folder "$TMP/fw" --report-folder "$REP" --graphics "$GFX" --name AB12_10-05-2011 \
    --today 10-05-2011 >/dev/null 2>"$TMP/err" || fail "FW only: $(cat "$TMP/err")"
pdftotext -layout "$REP/PDF/KSP - AB12_10-05-2011.pdf" "$TMP/f.txt"
grep -q "n.v.t." "$TMP/f.txt" || fail "FW only should show n.v.t."
grep -E "FoneemVerwisseling" "$TMP/f.txt" | grep -q "goed" && fail "FW only: exchange row shows goed"

# ksp-cli pdf of the stored page gives the same page.
"$CLI" pdf "$REP/AB12 - 10-05-2011.krp" "$TMP/again.pdf" >/dev/null 2>"$TMP/err" || fail "pdf: $(cat "$TMP/err")"
pdftotext -layout "$TMP/again.pdf" "$TMP/again.txt"
grep -qF "AB12" "$TMP/again.txt" || fail "ksp-cli pdf lost the page"
echo "ok"
