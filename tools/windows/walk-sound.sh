#!/usr/bin/env bash
# A test leader's administration by mouse, on the installed KSP.exe under
# Wine, with a speaker of the tests' own whose monitor is recorded: every
# example and item of phoneme deletion to the end, then one item of phoneme
# exchange. Afterwards it lists, per recording, its length and what the
# speaker heard of it (sound-heard.py), and per item the time stored against
# the time the leader's clicks imply. Screenshots of each step go to OUT.
#   tools/windows/walk-sound.sh OUT
# Needs build-windows with its setup program (tools/windows/build.sh).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
bw=${KSP_WINDOWS_BUILD:-$root/build-windows}
out=$(mkdir -p "$1" && cd "$1" && pwd)
W=/usr/lib/wine/wine64
WS=/usr/lib/wine/wineserver
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$bw/CMakeCache.txt")
scratch=$(mktemp -d /tmp/ksp-walk.XXXXXX)
sound=$scratch/sound
display=:$((90 + RANDOM % 9))
xvfb_pid=
# shellcheck disable=SC2317 # run by the EXIT trap
cleanup() {
  WINEPREFIX=$scratch/prefix "$WS" -k 2> /dev/null || true
  bash "$root/tools/sound-server.sh" stop "$sound" 2> /dev/null || true
  if [[ -n $xvfb_pid ]]; then kill "$xvfb_pid" 2> /dev/null || true; fi
  rm -rf "$scratch"
}
trap cleanup EXIT
export WINEPREFIX=$scratch/prefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="

mkdir -p "$sound"
PULSE_SERVER=$(bash "$root/tools/sound-server.sh" start "$sound")
export PULSE_SERVER
timeout 300 "$W" wineboot -i > /dev/null 2>&1
timeout 60 "$W" reg add 'HKCU\Software\Wine\Drivers' /v Audio /d pulse /f > /dev/null
timeout 300 "$W" "$bw/KSP-$version-setup.exe" /S
timeout 120 "$WS" -w
data=$(timeout 60 "$W" reg query 'HKLM\SOFTWARE\ORT\KSP\SETTINGS' /v datapath /reg:32 2> /dev/null \
  | tr -d '\r' | sed -n 's/^ *datapath *REG_SZ *//p')
data_unix=$(timeout 60 "$W" winepath -u "$data" 2> /dev/null | tr -d '\r')

Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp > /dev/null 2>&1 &
xvfb_pid=$!
export DISPLAY=$display
sleep 2
bash "$root/tools/sound-server.sh" record "$sound"
"$W" "$WINEPREFIX/drive_c/Program Files/Klankspoor/KSP.exe" > "$out/ksp.log" 2>&1 &
# The main menu is the program's 800 x 600 window (a full-screen backdrop
# and the loading screen come first).
ox='' oy=''
for _ in $(seq 90); do
  sleep 2
  for window in $(xdotool search --name 'Klankspoor' 2> /dev/null); do
    eval "$(xdotool getwindowgeometry --shell "$window" 2> /dev/null)" || continue
    if [[ ${WIDTH:-0} == 800 && ${HEIGHT:-0} == 600 ]]; then ox=$X oy=$Y; fi
  done
  [[ -n $ox ]] && break
done
[[ -n $ox ]] || { echo "walk-sound.sh: KSP.exe showed no main menu" >&2; exit 1; }
sleep 3
n=0
shot() { sleep "${2:-1}"; n=$((n + 1)); import -window root "$out/$(printf %02d $n)-$1.png"; }
now_ms() { date +%s%3N; }
clicks=$out/clicks.txt
: > "$clicks"
click() { xdotool mousemove $((ox + $1)) $((oy + $2)) click 1; echo "$(now_ms) $3" >> "$clicks"; }
len_s() { python3 -c "import wave,sys; w=wave.open(sys.argv[1]); print(w.getnframes()/w.getframerate())" "$1"; }
audio=$root/assets/Audio

shot mainmenu
click 163 494 menu-new; shot subtestchoice 2
click 238 494 choice-fw; shot entry 2
click 517 114 code; xdotool type --delay 60 "Geluid01"
click 390 153 sex; click 380 190 birth; xdotool type --delay 60 "02012017"
click 517 266 school; xdotool type --delay 60 "De Linde"
click 377 304 group; xdotool type --delay 60 "3"
click 517 342 leader; xdotool type --delay 60 "Els"
click 556 494 start; shot after-start 2   # no sound warning may show here
click 556 494 skip-introduction; shot fw-test 3

expected=()
answer=(1.2 1.6 0.9 2.1 1.4 1.0 1.8 1.3 2.4 1.1 1.5 0.8 1.9 1.2 1.7)
entry=0
for name in v01 v02 v03 i01 i02 i03 i04 i05 i06 i07 i08 i09 i10 i11 i12; do
  a=$audio/FW/FW${name}a.wav b=$audio/FW/FW${name}b.wav
  click 289 136 "FW part-a $name"
  sleep "$(python3 -c "print($(len_s "$a") + 0.8)")"
  click 289 178 "FW part-b $name"
  sleep "$(python3 -c "print($(len_s "$b") + ${answer[$entry]})")"
  click 395 266 "FW stop $name"
  sleep 0.7
  if ((entry % 4 == 3)); then click 438 350 "wrong $name"; else click 289 350 "correct $name"; fi
  sleep 0.8
  expected+=("$a" "$b" "$audio/Tstop.wav")
  if [[ $name == v01 || $name == i12 ]]; then shot "fw-$name-scored" 0.2; fi
  entry=$((entry + 1))
done
click 394 494 finish; shot fw-finished 3
click 291 242 follow-on-fv; shot fv-instruction 3
click 556 494 skip-introduction; shot fv-test 3
click 295 154 "FV item i01"
sleep "$(python3 -c "print($(len_s "$audio/FV/FVi01.wav") + 1.5)")"
click 395 251 "FV stop i01"; sleep 0.7
click 312 340 "correct i01"; shot fv-scored 1
expected+=("$audio/FV/FVi01.wav" "$audio/Tstop.wav")
click 394 493 interrupt; shot fv-interrupted 2
sleep 2
kill "$(cat "$sound/recorder.pid")" 2> /dev/null || true
cp "$sound/monitor.raw" "$out/monitor.raw"
"$WS" -k 2> /dev/null || true

echo "== Wat de luidspreker hoorde, in volgorde (lengte, met geluid, gehoord; ms):"
heard=0
python3 "$here/sound-heard.py" "$out/monitor.raw" "${expected[@]}" | tee "$out/heard.txt" || heard=$?
echo "== Bewaarde tijden tegen de klikken (tienden van seconden):"
cp "$data_unix"/Data/*.wda "$data_unix"/Data/*.vda "$out/" 2> /dev/null || true
python3 - "$clicks" "$out" "$audio" << 'PY'
import glob, os, sys, wave
clicks, out, audio = sys.argv[1:]
events = [line.split(None, 1) for line in open(clicks)]
events = [(int(t), what.strip()) for t, what in events]
def length_ms(path):
    w = wave.open(path)
    return 1000 * w.getnframes() / w.getframerate()
implied = []
for i, (t, what) in enumerate(events):
    words = what.split()
    if len(words) == 3 and words[1] == "stop":
        subtest, _, name = words
        started = "part-b" if subtest == "FW" else "item"
        start = next(tt for tt, ww in reversed(events[:i]) if ww == "%s %s %s" % (subtest, started, name))
        suffix = "b" if subtest == "FW" else ""
        rec = os.path.join(audio, subtest, "%s%s%s.wav" % (subtest, name, suffix))
        implied.append((subtest, name, (t - start - length_ms(rec)) / 100.0))
for path in sorted(glob.glob(os.path.join(out, "*.wda")) + glob.glob(os.path.join(out, "*.vda"))):
    print(os.path.basename(path) + ":")
    print("   " + open(path, encoding="latin-1").read().strip().splitlines()[-1][:400])
for subtest, name, tenths in implied:
    print("   %s %s: de klikken geven %.1f tienden (stopklik min klik op de opname min haar lengte)"
          % (subtest, name, tenths))
PY
exit "$heard"
