#!/usr/bin/env bash
# The one build folder and configuration that the run command and the test
# command share: the test command first builds exactly what the run command
# builds, then the rest, and nothing is ever built twice.
set -euo pipefail
cd "$(dirname "$0")/.."

werror=OFF
[ "${CI:-}" = "true" ] && werror=ON
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKSP_WARNINGS_AS_ERRORS=$werror
