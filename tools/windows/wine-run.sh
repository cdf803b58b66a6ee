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
# Wine keeps every QT_ variable from Windows programs (they would confuse a
# Windows Qt with the host's settings) and passes WINEQT_X on as QT_X: the
# tests' QT_QPA_PLATFORM=offscreen and the like reach the program only so.
for name in $(compgen -e); do
  if [[ $name == QT_* ]]; then export "WINE$name=${!name}"; fi
done
# Qt Test's report does not reach a pipe from a Windows program under Wine:
# a test program writes it to a file, which is shown afterwards.
if [[ $(basename "${1:-}") == tst_*.exe ]]; then
  report=$(mktemp /tmp/ksp-qtest.XXXXXX)
  status=0
  /usr/lib/wine/wine64 "$@" -o "Z:${report//\//\\},txt" || status=$?
  cat "$report"
  rm -f "$report"
  exit "$status"
fi
exec /usr/lib/wine/wine64 "$@"
