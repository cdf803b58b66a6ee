#!/usr/bin/env bash
# Runs one Windows program under Wine: ctest's emulator for the test programs
# of build-windows, and the helper of tools/windows/test.sh. The caller sets
# WINEPREFIX (test.sh makes a fresh one per run) and WINEPATH (the folders
# holding the Qt and MinGW DLLs); Wine's own chatter is silenced.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX is not set; run the Windows tests through tools/windows/test.sh}"
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko prompts: the programs need neither.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
exec /usr/lib/wine/wine64 "$@"
