#!/usr/bin/env bash
# ksp-cli score and age: sample lines piped through the subcommands and
# compared with answers worked out independently (exact fractions in python3).
# Usage: score_age.sh <path-to-ksp-cli> <source-dir>
set -u
cli=${1:?path to ksp-cli}
command -v python3 >/dev/null || { echo "python3 is needed to compare JSON lines" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# compare <name> <actual-file> <expected-file>: same number of lines; per line the
# same keys in the same order, equal texts and integers, other numbers within
# 1e-12 relative; an expected {"error": "*"} matches any non-empty error text.
compare() {
    python3 - "$@" <<'PY' || failures=$((failures + 1))
import json, sys
name, actual_path, expected_path = sys.argv[1:4]
actual = open(actual_path, encoding="utf-8").read().splitlines()
expected = open(expected_path, encoding="utf-8").read().splitlines()
ok = True
def fail(msg):
    global ok
    ok = False
    print(f"{name}: {msg}")
if len(actual) != len(expected):
    fail(f"{len(actual)} lines, expected {len(expected)}")
for n, (a, e) in enumerate(zip(actual, expected), 1):
    try:
        av = json.loads(a, object_pairs_hook=list)
    except ValueError:
        fail(f"line {n} is not JSON: {a}")
        continue
    ev = json.loads(e, object_pairs_hook=list)
    if [k for k, _ in av] != [k for k, _ in ev]:
        fail(f"line {n} keys {[k for k, _ in av]}, expected {[k for k, _ in ev]}")
        continue
    for (k, x), (_, y) in zip(av, ev):
        if k == "error" and y == "*":
            good = isinstance(x, str) and x != ""
        elif isinstance(y, float):
            good = isinstance(x, (int, float)) and not isinstance(x, bool) and abs(x - y) <= 1e-12 * abs(y)
        else:
            good = type(x) is type(y) and x == y
        if not good:
            fail(f"line {n} {k} = {x!r}, expected {y!r}")
sys.exit(0 if ok else 1)
PY
}

# run <name> <expected-status> <subcommand>: input on fd 3, expected output on fd 4.
run() {
    local name=$1 status=$2 sub=$3
    cat <&3 >"$work/$name.in"
    cat <&4 >"$work/$name.expected"
    "$cli" "$sub" <"$work/$name.in" >"$work/$name.out" 2>"$work/$name.err"
    local rc=$?
    if [ "$rc" -ne "$status" ]; then
        echo "$name: exit status $rc, expected $status"
        cat "$work/$name.err"
        failures=$((failures + 1))
    fi
    compare "$name" "$work/$name.out" "$work/$name.expected"
}

run score-good 0 score 3<<'IN' 4<<'OUT'
{"FVtt": 60, "FWtt": 30, "FVta": 10, "FWta": 10, "Leeftijd": 119}
{"FVtt": 60, "FWtt": 20, "FVta": 10, "FWta": 12, "Leeftijd": 83, "birthDateComplete": true}

{"FVtt": 60, "FWtt": 30, "FVta": 10, "FWta": 10, "Leeftijd": 119, "birthDateComplete": false}
{"FVtt": 100, "FWtt": 30, "FVta": 10, "FWta": 10, "Leeftijd": 95}
{"FVtt": 143, "FWtt": 10, "FVta": 12, "FWta": 12, "Leeftijd": 167}
{"FVtt": 60, "FWtt": 999, "FVta": 10, "FWta": 10, "Leeftijd": 107}
{"FVtt": 999, "FWtt": 30, "FVta": 10, "FWta": 10, "Leeftijd": 107}
{"FVtt": 60, "FWtt": 1199, "FVta": 10, "FWta": 11988, "Leeftijd": 83}
IN
{"NormGroup": 4, "FVss": 12.234464446, "FWss": 7.682839063, "SpeedSSFW": 7.682839063, "SpeedSSFV": 12.234464446, "AccuracySSFW": 0, "IndexG1": 0, "SpeedSS": 9.95310555068373, "AccuracySS": 9.158511568, "IndexSS": 9.47583859163848, "SpeedBand": "[ 9 - 11]", "AccuracyBand": "[ 8 - 11]", "IndexBand": "[ 8 - 10]"}
{"NormGroup": 1, "FVss": 0, "FWss": 15.348388549, "SpeedSSFW": 15.348388549, "SpeedSSFV": 0, "AccuracySSFW": 15.418026042, "IndexG1": 16.6646035421442, "SpeedSS": 0, "AccuracySS": 0, "IndexSS": 16.6646035421442, "SpeedBand": "[14 - 16]", "AccuracyBand": "[13 - 16]", "IndexBand": "[16 - 17]"}
{"NormGroup": 0, "FVss": 0, "FWss": 0, "SpeedSSFW": 0, "SpeedSSFV": 0, "AccuracySSFW": 0, "IndexG1": 0, "SpeedSS": 0, "AccuracySS": 0, "IndexSS": 0, "SpeedBand": "[ n.v.t. ]", "AccuracyBand": "[ n.v.t. ]", "IndexBand": "[ n.v.t. ]"}
{"NormGroup": 2, "FVss": 13.105642434, "FWss": 10.916303039, "SpeedSSFW": 10.916303039, "SpeedSSFV": 13.105642434, "AccuracySSFW": 0, "IndexG1": 0, "SpeedSS": 12.3232801564666, "AccuracySS": 12.354146704, "IndexSS": 12.6404132997629, "SpeedBand": "[11 - 13]", "AccuracyBand": "[10 - 13]", "IndexBand": "[12 - 14]"}
{"NormGroup": 8, "FVss": 1.139480041648, "FWss": 12.520116571, "SpeedSSFW": 12.520116571, "SpeedSSFV": 1.139480041648, "AccuracySSFW": 0, "IndexG1": 0, "SpeedSS": 6.33967029707347, "AccuracySS": 0, "IndexSS": 6.33967029707347, "SpeedBand": "[ 5 - 7 ]", "AccuracyBand": "[ n.v.t. ]", "IndexBand": "[ 5 - 7 ]"}
{"NormGroup": 3, "FVss": 13.739906583, "FWss": 0, "SpeedSSFW": 0, "SpeedSSFV": 13.739906583, "AccuracySSFW": 0, "IndexG1": 0, "SpeedSS": 0, "AccuracySS": 11.215620539, "IndexSS": 0, "SpeedBand": "[ n.v.t. ]", "AccuracyBand": "[ n.v.t. ]", "IndexBand": "[ n.v.t. ]"}
{"NormGroup": 3, "FVss": 1, "FWss": 9.262136171, "SpeedSSFW": 9.262136171, "SpeedSSFV": 1, "AccuracySSFW": 0, "IndexG1": 0, "SpeedSS": 4.37784889253407, "AccuracySS": 11.215620539, "IndexSS": 7.47551128856505, "SpeedBand": "[ 4 - 6 ]", "AccuracyBand": "[ 9 - 12]", "IndexBand": "[ 6 - 8 ]"}
{"NormGroup": 1, "FVss": 0, "FWss": 0, "SpeedSSFW": 0, "SpeedSSFV": 0, "AccuracySSFW": 0, "IndexG1": 0, "SpeedSS": 0, "AccuracySS": 0, "IndexSS": 0, "SpeedBand": "[ n.v.t. ]", "AccuracyBand": "[ n.v.t. ]", "IndexBand": "[ n.v.t. ]"}
OUT

# Bad lines answer with an error in their place; the good lines around them
# are still answered, and the run ends with status 1.
run score-bad 1 score 3<<'IN' 4<<'OUT'
{"FVtt": 60, "FWtt": 30, "FVta": 10, "FWta": 10, "Leeftijd": 119, "birthDateComplete": false}
not json
[60, 30, 10, 10, 119]
{"FVtt": 60.5, "FWtt": 30, "FVta": 10, "FWta": 10, "Leeftijd": 119}
{"FWtt": 30, "FVta": 10, "FWta": 10, "Leeftijd": 119}
{"FVtt": "60", "FWtt": 30, "FVta": 10, "FWta": 10, "Leeftijd": 119}
{"FVtt": 60, "FWtt": 30, "FVta": 10, "FWta": 10, "Leeftijd": 119, "birthDateComplete": "nee"}
{"FVtt": 60, "FWtt": 30, "FVta": 10, "FWta": 10, "Leeftijd": 119, "birthdatecomplete": false}
{"FVtt": 60, "FWtt": 30, "FVta": 10, "FWta": 10, "Leeftijd": 174}
IN
{"NormGroup": 0, "FVss": 0, "FWss": 0, "SpeedSSFW": 0, "SpeedSSFV": 0, "AccuracySSFW": 0, "IndexG1": 0, "SpeedSS": 0, "AccuracySS": 0, "IndexSS": 0, "SpeedBand": "[ n.v.t. ]", "AccuracyBand": "[ n.v.t. ]", "IndexBand": "[ n.v.t. ]"}
{"error": "*"}
{"error": "*"}
{"error": "*"}
{"error": "*"}
{"error": "*"}
{"error": "*"}
{"error": "*"}
{"NormGroup": 0, "FVss": 0, "FWss": 0, "SpeedSSFW": 0, "SpeedSSFV": 0, "AccuracySSFW": 0, "IndexG1": 0, "SpeedSS": 0, "AccuracySS": 0, "IndexSS": 0, "SpeedBand": "[ n.v.t. ]", "AccuracyBand": "[ n.v.t. ]", "IndexBand": "[ n.v.t. ]"}
OUT

run age-good 0 age 3<<'IN' 4<<'OUT'
{"birth": "15-03-2003", "on": "10-05-2011"}
{"birth": "31-01-2003", "on": "28-02-2011"}

{"birth": "31-03-2011", "on": "31-05-2011"}
{"birth": "29-02-2004", "on": "29-02-2012"}
{"birth": "11-05-2011", "on": "10-05-2011"}
IN
{"text": "8;1", "Leeftijd": 97}
{"text": "8;0", "Leeftijd": 96}
{"text": "0;1", "Leeftijd": 1}
{"text": "7;11", "Leeftijd": 95}
{"text": "0;0", "Leeftijd": 0}
OUT

run age-bad 1 age 3<<'IN' 4<<'OUT'
{"birth": "31-04-2003", "on": "10-05-2011"}
{"birth": "5-03-2003", "on": "10-05-2011"}
{"birth": "15-03-2003", "on": "2011-05-10"}
{"birth": "15-03-2003"}
{"birth": 15032003, "on": "10-05-2011"}
{"birth": "15-03-2003", "on": "10-05-2011"}
IN
{"error": "*"}
{"error": "*"}
{"error": "*"}
{"error": "*"}
{"error": "*"}
{"text": "8;1", "Leeftijd": 97}
OUT

if [ "$failures" -ne 0 ]; then
    echo "score_age: $failures check(s) failed"
    exit 1
fi
echo "score_age: all checks passed"
