#!/usr/bin/env bash
# Sound under Wine, on a speaker of the tests' own (tools/sound-server.sh): a
# PulseAudio null sink whose monitor records what the Windows programs play.
#   1. a fresh Wine prefix whose only audio driver is PulseAudio, so that a
#      missing server cannot fall back to a driver that plays to nothing;
#   2. the real-player tests (tst_realplayer.exe) on Windows' own audio
#      output (WASAPI, driven by the player itself): no recording reported ended
#      early, a speaker found, taken away mid-recording (told at once) and
#      brought back; the sink must have heard the recordings;
#   3. what the sink heard of whole recordings, one by one, against their
#      own lengths (tools/windows/sound-heard.py), played by the same back end.
# Needs the test programs of build-windows (tools/windows/test.sh builds them).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
bw=${KSP_WINDOWS_BUILD:-$root/build-windows}
W=/usr/lib/wine/wine64
WS=/usr/lib/wine/wineserver
start=$(date +%s)
failures=0
fail() { echo "MISLUKT: $*" >&2; failures=$((failures + 1)); }
step() { echo "== geluid: $* ($(( $(date +%s) - start )) s)"; }
windows_path() { local p=$1; echo "Z:${p//\//\\}"; }

set_dir=$(bash "$here/deps.sh" --check)
mapfile -t prefixes < "$set_dir/prefixes.txt"
scratch=$(mktemp -d /tmp/ksp-windows-sound.XXXXXX)
sound=$scratch/sound
cleanup() {
  if [[ -d $scratch/prefix ]]; then WINEPREFIX=$scratch/prefix "$WS" -k 2> /dev/null || true; fi
  bash "$root/tools/sound-server.sh" stop "$sound" 2> /dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT
unset DISPLAY WAYLAND_DISPLAY

step "1/3 geluidsserver en Wine-prefix"
mkdir -p "$sound"
PULSE_SERVER=$(bash "$root/tools/sound-server.sh" start "$sound")
export PULSE_SERVER
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
timeout 300 "$W" wineboot -i > /dev/null 2>&1
timeout 60 "$W" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d pulse /f > /dev/null
timeout 60 "$WS" -w
dll_path=()
for p in "${prefixes[@]}"; do dll_path+=("$(windows_path "$p/bin")"); done
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
dll_path+=("$(windows_path "$gcc_dir")" "$(windows_path /usr/x86_64-w64-mingw32/lib)")
WINEPATH=$(IFS=';'; echo "${dll_path[*]}")
export WINEPATH
# The test programs ask the helper through files; under Wine they reach the
# scratch folder through drive Z:.
KSP_TEST_SOUND_CONTROL=$(windows_path "$sound/control")
export KSP_TEST_SOUND_CONTROL

step "2/3 tst_realplayer.exe op de luidspreker"
bash "$root/tools/sound-server.sh" record "$sound"
if ! QT_QPA_PLATFORM=offscreen timeout 600 "$here/wine-run.sh" "$bw/bin/tst_realplayer.exe" \
     > "$scratch/realplayer.log" 2>&1; then
  fail "tst_realplayer.exe met geluid"
fi
grep -E '^(PASS|FAIL|SKIP|QWARN|QINFO|Totals)|Loc:' "$scratch/realplayer.log" | sed 's/^/   /' || true
# The one test for a machine without any output is the only one to skip here.
if grep '^SKIP' "$scratch/realplayer.log" | grep -qv withoutAnOutputNoRecordingCountsAsHeard; then
  fail "tst_realplayer.exe sloeg een geluidstest over"
fi
kill "$(cat "$sound/recorder.pid")" 2> /dev/null || true
sleep 0.3
heard=$(bash "$root/tools/sound-server.sh" heard "$sound")
echo "   de luidspreker hoorde $heard s geluid"
awk -v h="$heard" 'BEGIN { exit !(h >= 1) }' || fail "tst_realplayer.exe speelde, maar de luidspreker hoorde bijna niets"

step "3/3 wat de luidspreker van hele opnames hoorde"
# A fresh recording of the monitor for the one test whose plays are known.
bash "$root/tools/sound-server.sh" stop "$sound"
rm -f "$sound/monitor.raw"
PULSE_SERVER=$(bash "$root/tools/sound-server.sh" start "$sound")
bash "$root/tools/sound-server.sh" record "$sound"
sleep 2 # the monitor's recording takes a moment to begin
if ! QT_QPA_PLATFORM=offscreen timeout 600 "$here/wine-run.sh" "$bw/bin/tst_realplayer.exe" \
     aSequenceOfRecordingsEachPlaysToItsEnd > "$scratch/sequence.log" 2>&1; then
  fail "tst_realplayer.exe: een reeks opnames"
fi
grep -E '^(FAIL|QINFO)|Loc:' "$scratch/sequence.log" | sed 's/^/   /' || true
sleep 1
kill "$(cat "$sound/recorder.pid")" 2> /dev/null || true
sleep 0.3
audio=$root/assets/Audio
echo "   opname, lengte (ms), met geluid (ms), gehoord (ms), waar, oordeel:"
if ! python3 "$here/sound-heard.py" "$sound/monitor.raw" "$audio/FV/FVi01.wav" "$audio/FW/FWi04a.wav" \
     "$audio/FW/FWi04b.wav" "$audio/Tstop.wav" | sed 's/^/   /'; then
  fail "de luidspreker hoorde niet elke opname helemaal"
fi

echo "Windows-geluidstests: $(( $(date +%s) - start )) s"
if [[ $failures -gt 0 ]]; then
  echo "Windows-geluidstests: $failures mislukt" >&2
  exit 1
fi
