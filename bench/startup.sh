#!/usr/bin/env bash
# Start-up of KSP up to its main menu, next to a bare Qt program showing an
# empty 800 x 600 main window, run alternately in one run. KSP's splash second
# and its loading screen's 100 ticks are deliberate; the rest is compared:
#   excess = KSP's time - 1000 ms - the loader's own run
#   ratio  = excess / the bare window's time          (goal: at most 1.5)
# and the peak memory (VmHWM) at the main menu (goal: under 50 MiB).
# Measures a Release build folder; the one the package command makes
# (build-release, from bash tools/package.sh) will do: the two probes are
# switched on and built in it when they are missing. Run by hand:
#   bash bench/startup.sh [build-dir] [runs] [platform: xvfb|x11|offscreen]
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build-release}"
RUNS="${2:-15}"
PLATFORM="${3:-xvfb}"
BIN="$BUILD/bin"
[ -f "$BUILD/CMakeCache.txt" ] || {
    echo "$BUILD is no build folder: make one with bash tools/package.sh" >&2
    exit 2
}
if [ ! -x "$BIN/bench_startup" ] || [ ! -x "$BIN/bench_bare_window" ]; then
    grep -q '^CMAKE_BUILD_TYPE:STRING=Release' "$BUILD/CMakeCache.txt" ||
        echo "note: $BUILD is not a Release build; its figures are not comparable" >&2
    cmake -S . -B "$BUILD" -DKSP_BUILD_BENCH=ON >/dev/null
    cmake --build "$BUILD" --target bench_startup bench_bare_window >/dev/null
fi
cmake --build "$BUILD" --target program_folder >/dev/null
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
export KSP_PROBE_VERBOSE=1

measure() {
    python3 - "$BIN" "$RUNS" <<'PY'
import os, statistics, subprocess, sys, time
bin_dir, runs = sys.argv[1], int(sys.argv[2])

def run(program):
    start = time.perf_counter()
    done = subprocess.run([os.path.join(bin_dir, program)], capture_output=True, text=True, timeout=30)
    wall = (time.perf_counter() - start) * 1000
    marks = {}
    for line in done.stderr.splitlines():
        parts = line.split()
        if len(parts) == 2:
            try:
                marks[parts[0]] = float(parts[1])
            except ValueError:
                pass
    if "shown_ms" not in marks:
        sys.exit(f"{program} did not reach its window: {done.stderr}")
    return wall, marks

bare, ksp, loader, excess, rss_bare, rss_ksp = [], [], [], [], [], []
run("bench_bare_window"); run("bench_startup")  # warm the file cache
for _ in range(runs):
    w, m = run("bench_bare_window")
    bare.append(w); rss_bare.append(m["peak_rss_kib"] / 1024)
    w, m = run("bench_startup")
    ksp.append(w); rss_ksp.append(m["peak_rss_kib"] / 1024)
    loader_ms = m["loader_done_ms"] - m["loader_painted_ms"]
    loader.append(loader_ms)
    excess.append(w - 1000 - loader_ms)

med = statistics.median
print(f"runs: {runs} alternating")
print(f"bare 800x600 window, to first paint : {med(bare):8.1f} ms   peak RSS {med(rss_bare):5.1f} MiB")
print(f"KSP, to the main menu's first paint  : {med(ksp):8.1f} ms   peak RSS {med(rss_ksp):5.1f} MiB")
print(f"  of which splash second (deliberate): {1000:8.1f} ms")
print(f"  of which loader's 100 ticks        : {med(loader):8.1f} ms")
print(f"  the rest (excess)                  : {med(excess):8.1f} ms")
print(f"ratio excess / bare window: {med(excess) / med(bare):.2f}  (goal <= 1.5)")
print(f"peak RSS at the main menu:  {med(rss_ksp):.1f} MiB  (goal < 50)")
PY
}

case "$PLATFORM" in
    xvfb) exec xvfb-run -a -s "-screen 0 1280x1024x24" bash "$0" "$BUILD" "$RUNS" x11 ;;
    x11) export QT_QPA_PLATFORM=xcb; measure ;;
    offscreen) export QT_QPA_PLATFORM=offscreen; measure ;;
    *) echo "platform: xvfb, x11 (a running X server) or offscreen" >&2; exit 2 ;;
esac
