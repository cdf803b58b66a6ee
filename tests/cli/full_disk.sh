#!/usr/bin/env bash
# Every file ksp-cli writes, on a disk that is full: exit status 1, a message,
# and the file it was to replace untouched, never emptied. Needs root for a
# small tmpfs (as in CI); elsewhere it is skipped.
# Usage: full_disk.sh <path-to-ksp-cli> <source-dir>
set -u
cli=${1:?path to ksp-cli}
src=${2:?source dir}
[ "$(id -u)" = 0 ] || { echo "SKIP: a small tmpfs needs root"; exit 77; }
export QT_QPA_PLATFORM=offscreen
work=$(mktemp -d)
disk="$work/disk"
mkdir -p "$disk"
trap 'umount "$disk" 2>/dev/null; rm -rf "$work"' EXIT
mount -t tmpfs -o size=64k tmpfs "$disk" 2>/dev/null || { echo "SKIP: cannot mount a tmpfs here"; exit 77; }
export XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$XDG_RUNTIME_DIR"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

fixture="$src/tests/cli/fixtures/AB12.vda"
"$cli" combine --out "$disk/c.txt" "$fixture" >/dev/null || fail "first combine"
"$cli" syntax --subtest FV --data "$disk/c.txt" --out "$disk/s.sps" >/dev/null || fail "first syntax"
cp "$disk/c.txt" "$work/c.before"
cp "$disk/s.sps" "$work/s.before"
# Take every free byte.
dd if=/dev/zero of="$disk/filler" bs=512 2>/dev/null
dd if=/dev/zero of="$disk/filler" bs=1 oflag=append conv=notrunc 2>/dev/null

check() { # what, status, stderr file, target, before
    [ "$2" = 1 ] || fail "$1: exit status $2, not 1"
    grep -q 'niet schrijven' "$3" || fail "$1: no message ($(cat "$3"))"
    cmp -s "$4" "$5" || fail "$1: $(basename "$4") changed ($(stat -c %s "$4") bytes)"
    find "$disk" -mindepth 1 -maxdepth 1 ! -name filler ! -name c.txt ! -name s.sps | grep . \
        && fail "$1: a temporary was left"
}
"$cli" combine --out "$disk/c.txt" "$fixture" "$fixture" "$fixture" >/dev/null 2>"$work/err"
check combine $? "$work/err" "$disk/c.txt" "$work/c.before"
cp "$fixture" "$work/more.txt"; for _ in $(seq 40); do cat "$fixture" >>"$work/more.txt"; done
"$cli" syntax --subtest FV --data "$work/more.txt" --out "$disk/s.sps" >/dev/null 2>"$work/err"
check syntax $? "$work/err" "$disk/s.sps" "$work/s.before"

[ "$failures" = 0 ] && echo "all full-disk checks passed"
exit $((failures > 0))
