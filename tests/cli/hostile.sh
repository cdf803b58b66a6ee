#!/bin/bash
# ksp-cli on hostile input: devices instead of files, names from result lines
# that would leave their folder, and data lines that would end SPSS's inline
# data. Each is refused with a message, exit status 1 and no file written.
set -u
CLI="$1"
SRC="$2"
TMP=$(mktemp -d)
trap 'rm -rf "$TMP"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
FIX="$SRC/tests/cli/fixtures"
GFX="$SRC/assets/Graphics"
# A reader without bound would grow until killed: give it a ceiling and a deadline.
bounded() { (ulimit -v 4000000; timeout 60 "$CLI" "$@"); }

# Devices and pipes are no files.
mkfifo "$TMP/pipe.vda"
for input in /dev/zero "$TMP/pipe.vda"; do
    bounded pdf "$input" "$TMP/out.pdf" >/dev/null 2>"$TMP/err"; [ $? -eq 1 ] || fail "pdf $input should exit 1"
    grep -qF "\"$input\" is geen gewoon bestand en wordt niet gelezen." "$TMP/err" || fail "pdf $input: $(cat "$TMP/err")"
    bounded combine --out "$TMP/c.txt" "$FIX/AB12.vda" "$input" >/dev/null 2>"$TMP/err"
    [ $? -eq 1 ] || fail "combine $input should exit 1"
    grep -qF "\"$input\" is geen gewoon bestand" "$TMP/err" || fail "combine $input: $(cat "$TMP/err")"
    bounded syntax --subtest FV --data "$input" --out "$TMP/s.sps" >/dev/null 2>"$TMP/err"
    [ $? -eq 1 ] || fail "syntax $input should exit 1"
    grep -qF "\"$input\" is geen gewoon bestand" "$TMP/err" || fail "syntax $input: $(cat "$TMP/err")"
done
if [ -e "$TMP/out.pdf" ] || [ -e "$TMP/c.txt" ] || [ -e "$TMP/s.sps" ]; then fail "a file was written"; fi

# A first line that never ends within what a result line can be.
head -c 100000 /dev/zero | tr '\0' 'x' >"$TMP/long.vda"
bounded combine --out "$TMP/c.txt" "$TMP/long.vda" >/dev/null 2>"$TMP/err"; [ $? -eq 1 ] || fail "long line should exit 1"
grep -q "is langer dan 4096 tekens" "$TMP/err" || fail "long line: $(cat "$TMP/err")"

# A page whose clip is two XORs of 10 000 rectangles (320 KB) took half a minute
# to draw; now the player's bounds refuse it at once, and no PDF is written.
perl -e '
    sub rec { my ($t, $p) = @_; return pack("VV", $t, 8 + length $p) . $p }
    my @r = map { (($_ * 37) % 90000, $_ * 10, ($_ * 37) % 90000 + 5, $_ * 10 + 5) } 0 .. 9999;
    my $rgn = pack("VVVV", 32, 1, 10000, 160000) . pack("l4", 0, 0, 0, 0) . pack("l*", @r);
    my $xor = rec(75, pack("VV", length $rgn, 3) . $rgn);
    my $body = $xor . $xor . rec(14, pack("VVV", 0, 16, 20));
    my $emf = pack("VV", 1, 88) . pack("l8", 0, 0, 99999, 99999, 0, 0, 9999, 9999)
        . pack("VVVV", 0x464D4520, 0x10000, 88 + length $body, 4) . pack("vv", 1, 0) . pack("VVV", 0, 0, 0)
        . pack("llll", 100000, 100000, 100, 100) . $body;
    print pack("VVVVV", 0x13490208, 0, 8, 21000, 29700), "X-PP", pack("VV", 1, 0), $emf;
' >"$TMP/heavy.krp"
bounded pdf "$TMP/heavy.krp" "$TMP/heavy.pdf" >/dev/null 2>"$TMP/err"; [ $? -eq 1 ] || fail "a page beyond the bounds should exit 1"
grep -qF "Het paginabestand \"$TMP/heavy.krp\" is beschadigd: pagina 1 is te zwaar om te tekenen (" "$TMP/err" \
    || fail "heavy page: $(cat "$TMP/err")"
[ ! -e "$TMP/heavy.pdf" ] || fail "a PDF was written for a page beyond the bounds"

# SPSS runs whatever follows a line "END DATA.": such data give no syntax file.
printf '%s\r\nEND DATA.\r\nHOST COMMAND=["touch /tmp/pwned"].\r\n' "$(tr -d '\r\n' <"$FIX/AB12.vda")" >"$TMP/evil.txt"
bounded syntax --subtest FV --data "$TMP/evil.txt" --out "$TMP/s.sps" >/dev/null 2>"$TMP/err"
[ $? -eq 1 ] || fail "injected syntax should exit 1"
grep -qF "Regel 2 van de data is geen resultaatregel van de FoneemVerwisselingtest" "$TMP/err" || fail "injection: $(cat "$TMP/err")"
[ ! -e "$TMP/s.sps" ] || fail "a syntax file was written for injected data"
# The real line alone still gives its syntax.
tr -d '\r\n' <"$FIX/AB12.vda" >"$TMP/good.txt"; printf '\r\n' >>"$TMP/good.txt"
bounded syntax --subtest FV --data "$TMP/good.txt" --out "$TMP/s.sps" >/dev/null 2>"$TMP/err" || fail "real line: $(cat "$TMP/err")"
grep -qF "$(tr -d '\r\n' <"$FIX/AB12.vda")" "$TMP/s.sps" || fail "real line not in the syntax"

# Names built from a result line stay in the report folder.
report_with() { # report_with <sed expression on the FV line>
    rm -rf "$TMP/d" "$TMP/r"; mkdir -p "$TMP/d/Data" "$TMP/r/a/b/PDF"
    # Folders named like the start of the date let a path in the day field resolve.
    mkdir -p "$TMP/r/a/b/AB12 - 10" "$TMP/r/a/b/PDF/KSP - AB12_10"
    sed "$1" "$FIX/AB12.vda" >"$TMP/d/Data/AB12_10-05-2011_FV.vda"
    bounded report --data-folder "$TMP/d" --report-folder "$TMP/r/a/b" --graphics "$GFX" --name AB12_10-05-2011 \
        --today 10-05-2011 >"$TMP/out" 2>"$TMP/err"
}
report_with 's/;10;05;2011;/;10\/..\/..\/..\/escaped;05;2011;/'
[ $? -eq 1 ] || fail "a day field with a path should exit 1"
grep -qF "De afnamedatum \"10/../../../escaped-05-2011\" in de resultaatregel is geen geldige datum" "$TMP/err" \
    || fail "day field message: $(cat "$TMP/err")"
[ -z "$(find "$TMP" -name '*escaped*')" ] || fail "a file escaped: $(find "$TMP" -name '*escaped*')"
[ ! -s "$TMP/out" ] || fail "paths printed for a refused line"

report_with 's/;05;2011;/;5x;2011;/'
[ $? -eq 1 ] || fail "a month that is no number should exit 1"
report_with "s/^AB12;/AB\x1b[2J\x07;/"
[ $? -eq 1 ] || fail "a code with control characters should exit 1"
grep -qF 'De code "AB?[2J?" in de resultaatregel is geen geldige proefpersooncode' "$TMP/err" || fail "code message: $(cat -v "$TMP/err")"
LC_ALL=C grep -q $'[\x01-\x08\x0b-\x1f\x7f]' "$TMP/err" "$TMP/out" && fail "control characters reached the output"
report_with 's/^AB12;/A.B;/'
[ $? -eq 1 ] || fail "a code outside the typing rules should exit 1"
[ -z "$(find "$TMP/r" -name '*.krp' -o -name '*.pdf')" ] || fail "a report was written for a refused line"
# A numbered code is the code as the program makes it.
report_with 's/^AB12;/AB12 #2;/' || fail "numbered code: $(cat "$TMP/err")"
[ -e "$TMP/r/a/b/AB12 #2 - 10-05-2011.krp" ] || fail "numbered code: no page file"
echo "hostile: all checks passed"
