#!/usr/bin/env bash
# Installs what is missing, builds, sets up default folders and starts KSP.
#
# With KSP_SMOKE_TEST=1 (the test command does this) it is a check run instead:
# after the same build it checks that the program folder beside the programs
# is complete, writes settings and folders into a scratch place, starts KSP
# offscreen up to its main menu and lets it leave; any message box on the way,
# or a program that does not get there, makes it fail.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
bash tools/configure.sh
cmake --build build --target KSP Setbouwer ksp-cli

if [ "${KSP_SMOKE_TEST:-0}" != "0" ]; then
  faults=0
  while IFS= read -r -d '' file; do
    copy="build/bin/${file#assets/}"
    if ! cmp -s "$file" "$copy"; then
      echo "Programmamap onvolledig: $copy ontbreekt of wijkt af van $file" >&2
      faults=1
    fi
  done < <(find assets/Graphics assets/Audio assets/help.* -type f -print0)
  [ "$faults" = 0 ] || exit 1

  scratch=$(mktemp -d)
  trap 'rm -rf "$scratch"' EXIT
  export XDG_CONFIG_HOME="$scratch/config" XDG_CONFIG_DIRS="$scratch/geen"
  bash tools/install-settings.sh "$scratch/KSP-data" "$scratch/Testrapporten"
  KSP_SMOKE_TEST=1 QT_QPA_PLATFORM=offscreen timeout 300 build/bin/KSP
  exit
fi

bash tools/install-settings.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Geen beeldscherm gevonden: KSP start in een virtueel X-scherm (xvfb-run)."
  echo "Stoppen: druk hier op Ctrl+C (op een echt scherm: de rode knop met het kruis rechtsboven in KSP)."
  exec xvfb-run -a -s "-screen 0 1280x800x24" build/bin/KSP "$@"
fi
exec build/bin/KSP "$@"
