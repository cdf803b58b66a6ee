#!/usr/bin/env bash
# tools/check-layers.sh on a small tree of its own: the clean tree passes, and
# each planted include that breaks a layer rule is refused with its message.
#   check_layers.sh SOURCE_FOLDER
set -u
check="$1/tools/check-layers.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# One file per folder, each including only what its layer may.
clean="$tmp/clean"
put() { mkdir -p "$(dirname "$clean/$1")"; printf '%s\n' "${@:2}" >"$clean/$1"; }
put shell/Paths.h '#pragma once' '#include <QString>' '#include <sys/stat.h>'
put shell/ui/Screen.h '#include "shell/Paths.h"' '#include <QtWidgets/QWidget>'
put scoring/Age.h '#include "shell/Paths.h"'
put participant/Entry.h '#include "scoring/Age.h"' '#include <shell/Paths.h>'
put participant/ui/EntryScreen.h '#include "participant/Entry.h"' '#include "shell/ui/Screen.h"'
put testphase/Stopwatch.h '#include "participant/Entry.h"'
put testphase/ui/TestScreen.h '#include "testphase/Stopwatch.h"' '#include "scoring/Age.h"' \
    '#include <shell/ui/Screen.h>'
put report/Page.h '#include "participant/Entry.h"'
put report/ui/Preview.h '#include "report/Page.h"' '#include "participant/Entry.h"'
put app/MainMenu.h '#include <app/Other.h>' '#include "participant/ui/EntryScreen.h"' \
    '#include "report/ui/Preview.h"' '#include <vector>'
put app/Other.h '#pragma once'
put cli/main.cpp '#include "report/Page.h"' '#include <QCoreApplication>'

out=$(bash "$check" "$clean" 2>&1) || fail "clean tree refused: $out"
grep -q "every include goes down" <<<"$out" || fail "clean tree: no verdict: $out"

# case: file, line to add, message expected
cases=(
    "shell/Paths.h|#include <app/MainMenu.h>|includes app/MainMenu.h from a layer at or above its own (shell -> app)"
    "scoring/Age.h|  #  include <testphase/Stopwatch.h>|includes testphase/Stopwatch.h from a layer at or above its own (scoring -> testphase)"
    "testphase/ui/TestScreen.h|#include \"report/ui/Preview.h\"|the screens of testphase include the screens of report (report/ui/Preview.h)"
    "report/ui/Preview.h|#include <participant/ui/EntryScreen.h>|the screens of report include the screens of participant (participant/ui/EntryScreen.h)"
    "testphase/ui/TestScreen.h|#include \"report/Page.h\"|the screens of testphase include report, a sibling of testphase (report/Page.h)"
    "report/Page.h|#include \"testphase/Stopwatch.h\"|includes testphase/Stopwatch.h from a layer at or above its own (report -> testphase)"
    "participant/Entry.h|#include \"shell/ui/Screen.h\"|logic includes the screens of shell/ui (shell/ui/Screen.h)"
    "cli/main.cpp|#include \"participant/ui/EntryScreen.h\"|logic includes the screens of participant/ui (participant/ui/EntryScreen.h)"
    "scoring/Age.h|#include \"participant/Entry.h\"|folders participant and scoring include each other"
    "participant/Entry.h|#include \"ui/EntryScreen.h\"|includes ui/EntryScreen.h from a folder outside the layers"
)
for c in "${cases[@]}"; do
    IFS='|' read -r file line want <<<"$c"
    rm -rf "$tmp/tree"
    cp -r "$clean" "$tmp/tree"
    printf '%s\n' "$line" >>"$tmp/tree/$file"
    out=$(bash "$check" "$tmp/tree" 2>&1)
    status=$?
    [ "$status" = 1 ] || fail "$file with '$line': exit $status, not 1"
    grep -qF "$want" <<<"$out" || fail "$file with '$line': no '$want' in: $out"
    grep -qF "Layer check failed" <<<"$out" || fail "$file with '$line': no verdict: $out"
done

[ "$failures" = 0 ] || exit 1
echo "check-layers: clean tree passes, ${#cases[@]} planted faults refused"
