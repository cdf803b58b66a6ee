#!/usr/bin/env bash
# Installs what is missing, builds, sets up default folders and starts KSP.
set -euo pipefail
cd "$(dirname "$0")/.."

bash tools/setup.sh
cmake -S . -B build-release -G Ninja -DCMAKE_BUILD_TYPE=Release -DKSP_BUILD_TESTS=OFF
cmake --build build-release --target KSP Setbouwer ksp-cli
bash tools/install-settings.sh

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "Geen beeldscherm gevonden: KSP start in een virtueel X-scherm (xvfb-run)."
  exec xvfb-run -a -s "-screen 0 1280x800x24" build-release/bin/KSP "$@"
fi
exec build-release/bin/KSP "$@"
