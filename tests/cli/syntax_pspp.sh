#!/usr/bin/env bash
# ksp-cli combine and syntax, checked end to end: result files are combined,
# the syntax is generated and run through GNU PSPP, which must read every case
# without an error or warning and derive the expected dates, age and totals.
# Usage: syntax_pspp.sh <path-to-ksp-cli> <source-dir>
set -u
cli=${1:?path to ksp-cli}
command -v pspp >/dev/null || { echo "pspp is needed to run the generated syntax" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Result files as the administration program writes them: Windows-1252, CR LF.
# Item times in tenths of a second; the score with a decimal comma.
mkdir "$work/Data"
fv1='Jos\xe9;FV;jongen;15;03;2003;10;05;2011;Zuid;5;TL1;12;3;23;1;41;0;18;1;25;1;30;1;22;0;31;1;27;1;20;1;33;0;29;1;27;1;9,4'
fv2='Els;FV;meisje;01;02;2004;10;05;2011;Noord;4;TL2;12;3;20;1;21;1;22;1;23;1;24;1;25;1;26;1;27;1;28;1;29;0;30;1;31;1;11,2'
fv3='Bram;FV;jongen;29;02;2004;28;02;2011;De Linde;3;TL1;12;3;25;1;20;1;20;1;20;1;20;1;20;1;20;1;20;1;20;1;20;1;20;1;20;1;19'
fw1='Jos\xe9;FW;jongen;15;03;2003;10;05;2011;Zuid;5;TL1;15;3;40;1;35;0;30;1;23;1;41;0;18;1;25;1;30;1;22;0;31;1;27;1;20;1;33;0;29;1;27;1;12,3'
fw2='Els;FW;meisje;01;02;2004;10;05;2011;Noord;4;TL2;15;7;90;1;90;1;90;1;10;1;10;1;10;1;10;1;10;1;10;1;10;1;10;1;10;1;10;1;10;1;15;1;0'
printf '%b\r\n' "$fv1" >"$work/Data/Jose_10-05-2011_FV.vda"
printf '%b\r\nsecond line is never read\r\n' "$fv2" >"$work/Data/Els_10-05-2011_FV.vda"
printf '%b\r\n' "$fv3" >"$work/Data/Bram_28-02-2011_FV.vda"
printf '%b\r\n' "$fw1" >"$work/Data/Jose_10-05-2011_FW.wda"
printf '%b\r\n' "$fw2" >"$work/Data/Els_10-05-2011_FW.wda"

# combine: the first lines in the given order, nothing else.
"$cli" combine --out "$work/fv.txt" "$work/Data/Els_10-05-2011_FV.vda" "$work/Data/Jose_10-05-2011_FV.vda" \
    "$work/Data/Bram_28-02-2011_FV.vda" >"$work/out" 2>"$work/err" || { fail "combine FV exit $?"; cat "$work/err"; }
printf '%b\r\n' "$fv2" "$fv1" "$fv3" >"$work/fv.expected"
cmp -s "$work/fv.txt" "$work/fv.expected" || fail "combined FV file differs from the three first lines in order"
"$cli" combine --out "$work/fw.txt" "$work/Data/Jose_10-05-2011_FW.wda" "$work/Data/Els_10-05-2011_FW.wda" \
    >/dev/null 2>"$work/err" || { fail "combine FW exit $?"; cat "$work/err"; }

# The syntax must never be written over the combined file it is made from.
cp "$work/fv.txt" "$work/fv.keep"
"$cli" syntax --subtest FV --data "$work/fv.txt" --out "$work/fv.txt" >/dev/null 2>&1
[ $? -eq 2 ] || fail "syntax over its own combined file should exit 2"
cmp -s "$work/fv.txt" "$work/fv.keep" || fail "syntax over its own combined file changed it"

# run_pspp <subtest> <combined> <name>: syntax, then PSPP on a copy set to decimal commas.
run_pspp() {
    local subtest=$1 combined=$2 name=$3
    "$cli" syntax --subtest "$subtest" --data "$combined" --out "$work/$name.sps" >/dev/null 2>"$work/err" ||
        { fail "syntax $subtest exit $?"; cat "$work/err"; return; }
    { printf 'SET DECIMAL=COMMA.\r\n'; cat "$work/$name.sps"; printf 'LIST Naam Leeftijd %stt %sta %sssSnelh.\r\n' \
        "$subtest" "$subtest" "$subtest"; } >"$work/$name.run.sps"
    # Interactive mode, as SPSS reads syntax: the templates continue commands in column 1.
    pspp --interactive --syntax-encoding=windows-1252 "$work/$name.run.sps" -o "$work/$name.csv" \
        >"$work/$name.log" 2>&1 || fail "pspp $name exit $?"
    if grep -iE '(error|warning)' "$work/$name.log" "$work/$name.csv"; then
        fail "pspp reported errors or warnings for $name"
    fi
}

# check_cases <name> <expected rows>: the LIST table, one "Naam,Leeftijd,tt,ta,ss" row per case.
check_cases() {
    local name=$1 expected=$2 actual
    actual=$(sed -n '/^Table: Data List/,/^$/p' "$work/$name.csv" | sed '1,2d;/^$/d')
    if [ "$actual" != "$expected" ]; then
        fail "$name cases differ"
        echo "expected:"; echo "$expected"; echo "actual:"; echo "$actual"
    fi
}

run_pspp FV "$work/fv.txt" fv
# Age in whole months (97, 87, 83: 29 Feb to 28 Feb is one month short of 7 years);
# totals over the item times in seconds, rounded (24.5 s gives 25), and over the accuracies.
check_cases fv 'Els,"87,00","31,00","11,00","11,2"
José,"97,00","33,00","9,00","9,4"
Bram,"83,00","25,00","12,00","19,0"'

run_pspp FW "$work/fw.txt" fw
# The examples (40, 35, 30 and 90, 90, 90 tenths) count in neither total (12.5 s gives 13);
# F4.1 shows a score of 0 as ",0".
check_cases fw 'José,"97,00","33,00","9,00","12,3"
Els,"87,00","13,00","12,00",",0"'

# An empty combined file still gives a syntax PSPP reads without complaint.
: >"$work/empty.txt"
run_pspp FV "$work/empty.txt" empty

# Bad input: a clear message and a non-zero exit, and nothing written.
expect_refusal() {
    local what=$1 out=$2
    shift 2
    "$cli" "$@" >/dev/null 2>"$work/err"
    local rc=$?
    [ "$rc" -ne 0 ] || fail "$what: exit 0"
    [ -s "$work/err" ] || fail "$what: no message"
    [ ! -e "$out" ] || fail "$what: $out was written"
}
expect_refusal "combine without --out" "$work/none" combine "$work/Data/Els_10-05-2011_FV.vda"
expect_refusal "combine without result files" "$work/c1.txt" combine --out "$work/c1.txt"
expect_refusal "combine with an unreadable file" "$work/c2.txt" combine --out "$work/c2.txt" \
    "$work/Data/Els_10-05-2011_FV.vda" "$work/Data/missing.vda"
expect_refusal "combine with an unknown option" "$work/c3.txt" combine --uit "$work/c3.txt" "$work/fv.txt"
expect_refusal "syntax with an unknown subtest" "$work/s1.sps" syntax --subtest FX --data "$work/fv.txt" --out "$work/s1.sps"
expect_refusal "syntax without a subtest" "$work/s2.sps" syntax --data "$work/fv.txt" --out "$work/s2.sps"
expect_refusal "syntax with a missing data file" "$work/s3.sps" syntax --subtest FV --data "$work/missing.txt" --out "$work/s3.sps"
expect_refusal "syntax into a missing folder" "$work/nofolder/s4.sps" syntax --subtest FV --data "$work/fv.txt" --out "$work/nofolder/s4.sps"

if [ "$failures" -ne 0 ]; then
    echo "syntax_pspp: $failures check(s) failed"
    exit 1
fi
echo "syntax_pspp: all checks passed"
