#!/usr/bin/env bash
# Builds the Debian package klankspoor_<version>_amd64.deb in build-release/
# (a release build of its own), or from an existing build folder:
#   bash tools/package.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."

if [ $# -ge 1 ]; then
  build=$1
else
  bash tools/setup.sh --package
  build="build-release"
  cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKSP_BUILD_TESTS=OFF
fi
cmake --build "$build" --target KSP Setbouwer ksp-cli
(cd "$build" && cpack -G DEB)
ls "$build"/klankspoor_*_amd64.deb
