#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite.
set -euo pipefail
cd "$(dirname "$0")/.."

# Includes only go down the layers of src/; cheap, so it runs first.
bash tools/check-layers.sh
# Building and running need less; the tests also need their tools.
bash tools/setup.sh --tests
bash tools/check-scripts.sh
# Every C++ file as our .clang-format lays it out.
bash tools/check-format.sh
# The run command first, as a check run: it builds only what the run command
# builds, so a program that would start without its full program folder, or
# with an error box on the way to the main menu, fails here.
KSP_SMOKE_TEST=1 bash tools/run-ksp.sh
# Everything else, with the link check of every layer (layer_check).
cmake --build build -j"$(nproc)"
# Every fuzz target replays its seeds and saved regressions under ASan and UBSan.
bash tools/fuzz.sh 0
export QT_QPA_PLATFORM=offscreen
cd build
ctest --output-on-failure -j"$(nproc)" --timeout 600 --no-tests=error
