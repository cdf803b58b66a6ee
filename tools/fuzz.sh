#!/usr/bin/env bash
# Builds one libFuzzer target per reader with clang 14 (-fsanitize=fuzzer,
# address,undefined) and runs each of them.
#   tools/fuzz.sh [seconds]   fuzz every target for that many seconds (default 60),
#                             starting from the seeds and the corpus kept in build-fuzz/
#   tools/fuzz.sh 0           replay the seeds and the saved regressions once
#                             through every target, as CI does
# Seeds: the test fixtures, small generated pages (make_fuzz_seeds) and every
# input kept in tests/fuzz/regressions/<target>/ (add a crash there once fixed).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=${KSP_FUZZ_BUILD:-build-fuzz}
targets=(fuzz_resultfile fuzz_resume fuzz_combined fuzz_pagefile fuzz_settings fuzz_keyfile)

command -v clang++-14 >/dev/null || { echo "clang++-14 is needed (tools/setup.sh --tests installs it)" >&2; exit 2; }
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_COMPILER=clang++-14 \
    -DCMAKE_CXX_FLAGS="-O1 -g" -DKSP_FUZZ=ON -DKSP_BUILD_TESTS=OFF >/dev/null
cmake --build "$build" -j"$(nproc)" --target fuzz_all

export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}
# Qt keeps font and settings caches for the whole run; they are no leaks of ours.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}

seeds="$build/fuzz-seeds"
rm -rf "$seeds"
for t in "${targets[@]}"; do mkdir -p "$seeds/$t"; done
fix=tests/cli/fixtures
cp "$fix"/*.vda "$fix"/*.wda "$seeds/fuzz_resultfile/"
cp "$fix"/*.vda "$fix"/*.wda "$seeds/fuzz_combined/"
cat "$fix/AB12.vda" "$fix/AB12.vda" >"$seeds/fuzz_combined/two-lines.txt"
for name in AB12_10-05-2011 "AB12 #2_10-05-2011"; do
    { printf '%s\r\n0\r\n\n----\n' "$name"; cat "$fix/AB12.wda"; printf '\n----\n'; cat "$fix/AB12.vda"; } \
        >"$seeds/fuzz_resume/${name// /_}.kta"
done
printf '[SETTINGS]\r\ndatapath=C:\\\\KSP\\\\Data\r\ntrpath=/home/x/Testrapporten\r\n' >"$seeds/fuzz_settings/ini"
printf '[SETTINGS]\ndatapath="/a, b"\ntrpath=@Variant(\\0\\0\\0\\x7f)\n' >"$seeds/fuzz_settings/odd"
cp tests/report/fixtures/*.krp "$seeds/fuzz_pagefile/"
printf 'Soort,Pseudoniem,Origineel\r\nNaam,PK7M2QX9D,Jos\xc3\xa9\r\nSchool,S1,"De Linde, ""Noord"""\r\nTestleider,T1,Mevr. Bakker\r\n' \
    >"$seeds/fuzz_keyfile/key.csv"
printf '\xef\xbb\xbfSoort,Pseudoniem,Origineel\nSchool,S12,Zuid' >"$seeds/fuzz_keyfile/bom-lf"
printf 'Soort,Pseudoniem,Origineel,Geboortedatum\r\nNaam,PK7M2QX9D,Sam,15-03-2003\r\nNaam,PK7M2QX9E,Sam,\r\nSchool,S1,Zuid,\r\n' \
    >"$seeds/fuzz_keyfile/birth-dates.csv"
"$build/bin/make_fuzz_seeds" "$seeds"

status=0
for t in "${targets[@]}"; do
    dict=tests/fuzz/text.dict
    [ "$t" = fuzz_pagefile ] && dict=tests/fuzz/emf.dict
    inputs=("$seeds/$t")
    [ -d "tests/fuzz/regressions/$t" ] && inputs+=("tests/fuzz/regressions/$t")
    start=$(date +%s)
    if [ "$seconds" = 0 ]; then
        "$build/bin/$t" -runs=0 -timeout=30 -rss_limit_mb=2048 "${inputs[@]}" >"$build/$t.log" 2>&1 || status=1
    else
        corpus="$build/fuzz-corpus/$t"
        mkdir -p "$corpus" "$build/fuzz-artifacts"
        "$build/bin/$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 -dict="$dict" \
            -artifact_prefix="$build/fuzz-artifacts/$t-" -print_final_stats=1 "$corpus" "${inputs[@]}" \
            >"$build/$t.log" 2>&1 || status=1
    fi
    runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$build/$t.log" | grep -o '[0-9]*$' || true)
    [ -n "$runs" ] || runs=$(grep -Eo '^#[0-9]+' "$build/$t.log" | tail -1 | tr -d '#' || true)
    result=ok
    grep -qE 'ERROR: (AddressSanitizer|libFuzzer|LeakSanitizer)|runtime error:|==ERROR' "$build/$t.log" && result=FAILED
    printf '%-16s %5ss  %10s runs  %s\n' "$t" "$(($(date +%s) - start))" "${runs:-?}" "$result"
    [ "$result" = ok ] || { tail -40 "$build/$t.log"; status=1; }
done
exit $status
