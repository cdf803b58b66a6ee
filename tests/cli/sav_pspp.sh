#!/usr/bin/env bash
# ksp-cli sav and csv, checked against the syntax they stand in for: GNU PSPP
# runs the generated syntax on a combined file and, separately, reads the
# .sav of the same file; the two dictionaries and listings must agree. The
# CSV must hold the same values as that listing.
# Usage: sav_pspp.sh <path-to-ksp-cli> <source-dir>
set -u
cli=${1:?path to ksp-cli}
command -v pspp >/dev/null || { echo "pspp is needed to run the syntax and read the data file" >&2; exit 2; }
command -v perl >/dev/null || { echo "perl is needed to compare the CSV" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Combined files as Setbouwer saves them: Windows-1252, CR LF, scores with a
# decimal comma. Born on 29 February; administered on the last day of a
# month, on a leap day and on the day of the month of the birthday; an
# administration stopped after four items, one stopped in the examples, an
# empty item time, and a score written with a point, which the syntax run
# (decimal comma) cannot read either.
fv=(
  'Jos\xe9;FV;jongen;15;03;2003;10;05;2011;Zuid;5;TL1;12;3;23;1;41;0;18;1;25;1;30;1;22;0;31;1;27;1;20;1;33;0;29;1;27;1;9,4'
  'Els;FV;meisje;30;11;2003;31;05;2011;De Linde, Noord;4;TL2;12;3;20;1;21;1;22;1;23;1;24;1;25;1;26;1;27;1;28;1;29;0;30;1;31;1;11,2'
  'Bram;FV;jongen;29;02;2004;28;02;2011;De Linde;3;TL1;12;3;25;1;20;1;20;1;20;1;20;1;20;1;20;1;20;1;20;1;20;1;20;1;20;1;19'
  'Lotte;FV;meisje;31;01;2004;30;04;2011;Zuid;3;TL2;4;1;30;1;35;0;28;1;40;1'
  'Sem;FV;;28;02;2003;29;02;2012;Oost;7;TL3;12;3;15;1;17;1;;0;19;1;21;1;23;1;25;1;27;1;29;1;31;1;33;1;35;1;8.5'
)
fw=(
  'Jos\xe9;FW;jongen;15;03;2003;15;05;2011;Zuid;5;TL1;15;3;40;1;35;0;30;1;23;1;41;0;18;1;25;1;30;1;22;0;31;1;27;1;20;1;33;0;29;1;27;1;12,3'
  'Els;FW;meisje;30;11;2003;31;05;2011;De Linde, Noord;4;TL2;vb2;2;90;1;85;0'
  'Bram;FW;jongen;29;02;2004;01;03;2011;De Linde;3;TL1;15;7;90;1;90;1;90;1;10;1;10;1;10;1;10;1;10;1;10;1;10;1;10;1;10;1;10;1;10;1;15;1;0'
)
printf '%b\r\n' "${fv[@]}" >"$work/fv.txt"
printf '%b\r\n' "${fw[@]}" >"$work/fw.txt"

# The dictionary and the listing, from the line "Table: Variables" on.
tables() { sed -n '/^Table: Variables/,$p' "$1" | tr -d '\r'; }

# check <subtest> <name> <expected ages>
check() {
    local subtest=$1 name=$2 ages=$3
    "$cli" syntax --subtest "$subtest" --data "$work/$name.txt" --out "$work/$name.sps" >/dev/null 2>"$work/err" ||
        { fail "syntax $subtest exit $?"; cat "$work/err"; return; }
    "$cli" sav --subtest "$subtest" --data "$work/$name.txt" --out "$work/$name.sav" >/dev/null 2>"$work/$name.sav.err" ||
        { fail "sav $subtest exit $?"; cat "$work/$name.sav.err"; return; }
    "$cli" csv --subtest "$subtest" --data "$work/$name.txt" --out "$work/$name.csv" >/dev/null 2>"$work/err" ||
        { fail "csv $subtest exit $?"; cat "$work/err"; return; }

    # The syntax as SPSS runs it with a decimal comma. SPSS gives a variable
    # made by COMPUTE the format of the last SET FORMAT; PSPP keeps F8.2, so
    # the rule is applied by hand to the one variable made after "Set format F4.0.".
    { printf 'SET DECIMAL=COMMA.\r\n'; cat "$work/$name.sps"
      printf 'FORMATS %sta (F4.0).\r\nDISPLAY DICTIONARY.\r\nLIST.\r\n' "$subtest"; } >"$work/$name.run.sps"
    # Interactive mode, as SPSS reads syntax: the templates continue commands in column 1.
    pspp --interactive --syntax-encoding=windows-1252 "$work/$name.run.sps" -o "$work/$name.run.csv" \
        >"$work/$name.run.log" 2>&1 || fail "pspp syntax run $name exit $?"
    if grep -i 'error' "$work/$name.run.log"; then fail "pspp reported errors running the $name syntax"; fi

    printf 'SET DECIMAL=COMMA.\nGET FILE="%s".\nDISPLAY DICTIONARY.\nLIST.\n' "$work/$name.sav" >"$work/$name.get.sps"
    pspp "$work/$name.get.sps" -o "$work/$name.get.csv" >"$work/$name.get.log" 2>&1 || fail "pspp GET FILE $name exit $?"
    if grep -iE '(error|warning)' "$work/$name.get.log"; then fail "pspp reported errors or warnings reading $name.sav"; fi

    tables "$work/$name.run.csv" >"$work/$name.run.tables"
    tables "$work/$name.get.csv" >"$work/$name.get.tables"
    [ -s "$work/$name.run.tables" ] || fail "$name: the syntax run listed nothing"
    if ! diff "$work/$name.run.tables" "$work/$name.get.tables" >"$work/$name.diff"; then
        fail "$name: dictionary or listing of the .sav differs from the syntax run (< syntax, > .sav)"
        cat "$work/$name.diff"
    fi
    # Not two empty agreements: the ages in months, as Datediff counts them.
    local actual
    actual=$(sed -n '/^Table: Data List/,/^$/p' "$work/$name.get.tables" | sed '1,2d;/^$/d' |
        perl -ne 's/\n$//; my @f; while (/\G("[^"]*"|[^,]*)(,|$)/g) { push @f, $1; last if $2 eq "" }
            print "$f[0]:$f[-4]\n"' | tr -d '"')
    [ "$actual" = "$ages" ] || { fail "$name ages differ"; echo "expected: $ages"; echo "actual: $actual"; }

    # The CSV against the same listing: ISO dates, decimal point, empty for missing.
    sed -n '/^Table: Data List/,/^$/p' "$work/$name.run.tables" | sed '1d;/^$/d' >"$work/$name.listing"
    perl -e '
        my %mon = (JAN=>1,FEB=>2,MAR=>3,APR=>4,MAY=>5,JUN=>6,JUL=>7,AUG=>8,SEP=>9,OCT=>10,NOV=>11,DEC=>12);
        sub cells { my $l = shift; $l =~ s/\r?\n$//; my @c;
            while ($l =~ /\G("(?:[^"]|"")*"|[^,]*)(,|$)/g) { my $c = $1; my $end = $2;
                if ($c =~ /^"(.*)"$/s) { $c = $1; $c =~ s/""/"/g } push @c, $c; last if $end eq "" }
            return @c }
        sub canon { my $c = shift; $c =~ s/\s+$//;
            return "" if $c =~ /^\.$/;
            return sprintf("%04d-%02d-%02d", $3, $mon{$2}, $1) if $c =~ /^(\d\d)-([A-Z]{3})-(\d{4})$/;
            if ($c =~ /^-?\d*,\d+$|^-?\d+$/) { $c =~ tr/,/./; return 0 + $c }
            return $c }
        open my $l, "<", $ARGV[0] or die; open my $c, "<", $ARGV[1] or die;
        my @listing = <$l>; my @csv = <$c>; my $bad = 0;
        if (@listing != @csv) { print "row count: listing ", scalar @listing, ", csv ", scalar @csv, "\n"; exit 1 }
        for my $i (0 .. $#listing) {
            my @a = cells($listing[$i]); my @b = cells($csv[$i]);
            @a = map { canon($_) } @a if $i > 0;
            @b = map { my $v = $_; $v =~ /^-?[\d.]+(e-?\d+)?$/ ? 0 + $v : $v } @b if $i > 0;
            my $x = join("|", @a); my $y = join("|", @b);
            if ($x ne $y) { print "row $i\n  listing: $x\n  csv:     $y\n"; $bad = 1 }
        }
        exit $bad' "$work/$name.listing" "$work/$name.csv" || fail "$name: the CSV differs from the listing"
}

check FV fv 'José:97,00
Els:90,00
Bram:83,00
Lotte:86,00
Sem:108,00'
check FW fw 'José:98,00
Els:90,00
Bram:84,00'

# The score written with a point is missing in both runs, and said so.
grep -q 'Regel 5, FVss: "8.5" is geen getal' "$work/fv.sav.err" || fail "no warning for the unreadable score"
# The CSV is UTF-8 with a header row.
head -c 5 "$work/fv.csv" | grep -q '^Naam,' || fail "the CSV does not start with its header row"
grep -q "$(printf 'Jos\xc3\xa9,FV')" "$work/fv.csv" || fail "the CSV is not UTF-8"

# An empty combined file gives a data file without cases, which PSPP reads.
: >"$work/empty.txt"
"$cli" sav --subtest FV --data "$work/empty.txt" --out "$work/empty.sav" >/dev/null 2>&1 || fail "sav of an empty file"
printf 'GET FILE="%s".\nDISPLAY DICTIONARY.\n' "$work/empty.sav" >"$work/empty.sps"
pspp "$work/empty.sps" -o "$work/empty.csv" >"$work/empty.log" 2>&1 || fail "pspp could not read empty.sav"
grep -q '^FVssSnelh,36,' "$work/empty.csv" || fail "empty.sav lacks its dictionary"

# Bad input: exit status 1, a message, and the output file untouched (absent,
# or the earlier file unchanged).
printf '%b\r\n' "${fv[0]}" "${fw[0]}" >"$work/mixed.txt"
printf '%b\r\n' "${fv[0]}" 'Kees;FV;jongen;01;01;2004;10;05;2011;Zuid;5;TL1;1' >"$work/short.txt"
printf '%b\r\n' "${fv[0]}" '' >"$work/blank.txt"
echo "earlier file" >"$work/earlier.sav"
expect_refusal() {
    local what=$1 out=$2 message=$3
    shift 3
    local before=""
    [ -e "$out" ] && before=$(cat "$out")
    "$cli" "$@" --out "$out" >/dev/null 2>"$work/err"
    local rc=$?
    [ "$rc" -eq 1 ] || fail "$what: exit $rc, not 1"
    grep -q -- "$message" "$work/err" || { fail "$what: message lacks \"$message\""; cat "$work/err"; }
    if [ -n "$before" ]; then
        [ "$(cat "$out")" = "$before" ] || fail "$what: $out was changed"
    else
        [ ! -e "$out" ] || fail "$what: $out was written"
    fi
    # No temporary file is left beside it either.
    if [ -d "$(dirname "$out")" ] && find "$(dirname "$out")" -mindepth 1 -maxdepth 1 -name '.*' | grep -q .; then
        fail "$what: a temporary file was left behind"
    fi
}
mkdir "$work/out"
expect_refusal "sav of a mixed file" "$work/out/m.sav" 'Regel 2 van het combinatiebestand is niet van de Foneemverwisselingtest' \
    sav --subtest FV --data "$work/mixed.txt"
expect_refusal "csv of a mixed file" "$work/out/m.csv" 'Regel 2 van het combinatiebestand is niet van de Foneemverwisselingtest' \
    csv --subtest FV --data "$work/mixed.txt"
expect_refusal "sav of FV lines as FW" "$work/out/w.sav" 'Regel 1 van het combinatiebestand is niet van de Foneemweglatingtest' \
    sav --subtest FW --data "$work/fv.txt"
expect_refusal "sav with a short line" "$work/out/s.sav" 'Regel 2 van het combinatiebestand heeft 13 velden' \
    sav --subtest FV --data "$work/short.txt"
expect_refusal "csv with a blank line" "$work/out/b.csv" 'Regel 2 van het combinatiebestand is leeg' \
    csv --subtest FV --data "$work/blank.txt"
expect_refusal "sav of a missing file" "$work/out/x.sav" 'Kan bestand' \
    sav --subtest FV --data "$work/missing.txt"
expect_refusal "sav over an earlier file" "$work/earlier.sav" 'niet van de Foneemverwisselingtest' \
    sav --subtest FV --data "$work/mixed.txt"
expect_refusal "sav into a missing folder" "$work/nofolder/x.sav" 'Kan bestand' \
    sav --subtest FV --data "$work/fv.txt"

# The combined file itself is never the output.
cp "$work/fv.txt" "$work/same.txt"
"$cli" sav --subtest FV --data "$work/same.txt" --out "$work/./same.txt" >/dev/null 2>"$work/err" &&
    fail "sav over its own combined file: exit 0"
cmp -s "$work/fv.txt" "$work/same.txt" || fail "sav over its own combined file changed it"

if [ "$failures" -ne 0 ]; then
    echo "sav_pspp: $failures check(s) failed"
    exit 1
fi
echo "sav_pspp: all checks passed"
