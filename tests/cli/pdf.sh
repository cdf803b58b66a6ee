#!/bin/bash
# ksp-cli pdf: a stored page file becomes a PDF; bad input gives a message and
# a non-zero exit status.
set -u
CLI="$1"
SRC="$2"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$CLI" pdf >/dev/null 2>"$TMP/err"; [ $? -eq 2 ] || fail "no arguments should exit 2"
grep -q "Gebruik: ksp-cli pdf" "$TMP/err" || fail "usage not shown"

"$CLI" pdf "$TMP/missing.krp" "$TMP/out.pdf" 2>"$TMP/err"; [ $? -eq 1 ] || fail "missing file should exit 1"
grep -q "Kan bestand \"$TMP/missing.krp\" niet openen." "$TMP/err" || fail "missing file message: $(cat "$TMP/err")"

printf 'AB12;Meisje\r\n' >"$TMP/text.krp"
"$CLI" pdf "$TMP/text.krp" "$TMP/out.pdf" 2>"$TMP/err"; [ $? -eq 1 ] || fail "text file should exit 1"
grep -q "The content is not Print Preview data" "$TMP/err" || fail "not-PP message: $(cat "$TMP/err")"

# Cut inside the page list, then inside the page itself.
for length in 30 40; do
    head -c $length "$SRC/tests/report/fixtures/a4-report.krp" >"$TMP/cut.krp"
    "$CLI" pdf "$TMP/cut.krp" "$TMP/out.pdf" 2>"$TMP/err"; [ $? -eq 1 ] || fail "file cut at $length should exit 1"
    grep -q "is beschadigd" "$TMP/err" || fail "damaged message: $(cat "$TMP/err")"
    [ ! -e "$TMP/out.pdf" ] || fail "no PDF for a file cut at $length"
done

TODAY=$(date +%Y%m%d)
"$CLI" pdf "$SRC/tests/report/fixtures/a4-report.krp" "$TMP/out.pdf" >"$TMP/out" 2>"$TMP/err" || fail "good file: $(cat "$TMP/err")"
head -c 5 "$TMP/out.pdf" | grep -q '%PDF-' || fail "not a PDF"
grep -aq "KSP-testrapport" "$TMP/out.pdf" || fail "no title"
grep -aq "D:${TODAY}000000" "$TMP/out.pdf" || fail "creation date is not today"
grep -aq "/FontFile2" "$TMP/out.pdf" || fail "font not embedded"
grep -aEq "/MediaBox \[ *0 0 595(\.0+)? 842(\.0+)? *\]" "$TMP/out.pdf" || fail "page is not A4 in points"
echo "ok"
