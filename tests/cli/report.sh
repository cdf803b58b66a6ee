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

"$CLI" report --out "$TMP/x.krp" >/dev/null 2>"$TMP/err"; [ $? -eq 2 ] || fail "no result file should exit 2"
grep -q "Gebruik: ksp-cli report" "$TMP/err" || fail "usage not shown"

"$CLI" report --fv "$TMP/missing.vda" --out "$TMP/x.krp" --graphics "$GFX" 2>"$TMP/err"; [ $? -eq 1 ] || fail "missing file should exit 1"
[ ! -e "$TMP/x.krp" ] || fail "no page file for a missing result file"

# An FW file given as FV is refused with the reader's own message.
"$CLI" report --fv "$FIX/AB12.wda" --out "$TMP/x.krp" --graphics "$GFX" 2>"$TMP/err"; [ $? -eq 1 ] || fail "wrong subtest should exit 1"
grep -q "Data foutief of niet van de Foneemverwisselingtest!" "$TMP/err" || fail "wrong-subtest message: $(cat "$TMP/err")"

"$CLI" report --fv "$FIX/AB12.vda" --fw "$FIX/AB12.wda" --out "$TMP/r.krp" --pdf "$TMP/r.pdf" --graphics "$GFX" \
    >"$TMP/out" 2>"$TMP/err" || fail "good files: $(cat "$TMP/err")"
[ "$(head -c 28 "$TMP/r.krp" | od -An -tx1 | tr -d ' \n')" = "0802491300000000080000000852000004740000582d505001000000" ] \
    || fail "page file header: $(head -c 28 "$TMP/r.krp" | od -An -tx1)"
pdftotext -layout "$TMP/r.pdf" "$TMP/r.txt" || fail "pdftotext"
for want in "TESTRAPPORT" "AB12" "Datum afdruk : 10-05-2011" "8;1" "De Klimop" "FoneemWeglating" "FoneemVerwisseling" \
    "36" "60" "11 goed" "10 goed" "[12 - 14]" "[11 - 14]" "[13 - 14]" "Uitgeverij Klankspoor"; do
    grep -qF -- "$want" "$TMP/r.txt" || fail "PDF lacks \"$want\""
done
# Born 15-03-2003, administered 10-05-2011: group 2; speed 13, accuracy 13,3, Index 13,5.
grep -qE "13[.,]3" "$TMP/r.txt" || fail "accuracy score missing"
grep -qE "13[.,]5" "$TMP/r.txt" || fail "Index missing"

# Only the deletion file: the exchange row shows no totals when Testfase is 4.
sed 's/;7;/;4;/' "$FIX/AB12.wda" >"$TMP/fw4.wda"
"$CLI" report --fw "$TMP/fw4.wda" --out "$TMP/f.krp" --pdf "$TMP/f.pdf" --graphics "$GFX" >/dev/null 2>"$TMP/err" \
    || fail "FW only: $(cat "$TMP/err")"
pdftotext -layout "$TMP/f.pdf" "$TMP/f.txt"
grep -q "n.v.t." "$TMP/f.txt" || fail "FW only should show n.v.t."
grep -E "FoneemVerwisseling" "$TMP/f.txt" | grep -q "goed" && fail "FW only: exchange row shows goed"
echo "ok"
