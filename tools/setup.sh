#!/usr/bin/env bash
# Installs the Debian packages Klankspoor needs. Safe to run again: it
# installs only what is missing.
#   tools/setup.sh             what building and running the programs need
#   tools/setup.sh --package   also what making the Debian package needs (tools/package.sh)
#   tools/setup.sh --tests     also what only the test command needs (tools/test.sh)
set -euo pipefail

# Building: the compiler, CMake and the libraries the programs link.
BUILD=(
  g++ cmake ninja-build pkg-config
  qt6-base-dev qt6-multimedia-dev libgl-dev
  libqpdf-dev libreadstat-dev
)
# Running (tools/run-ksp.sh): Qt Multimedia's sound back end plays the
# recordings through GStreamer; the screens and reports name these fonts;
# Qt's own dialogs speak Dutch with its translations; without a display the
# run command starts KSP on a virtual X screen.
RUN=(
  gstreamer1.0-plugins-base gstreamer1.0-plugins-good
  fonts-crosextra-carlito fonts-comfortaa fonts-liberation fonts-dejavu-core
  qt6-translations-l10n
  xvfb xauth
)
# The Debian package: cpack finds its library dependencies with dpkg-shlibdeps.
PACKAGE=(dpkg-dev)
# Only the test command: GoogleTest (its CMake files name gmock too) and
# Google Benchmark for bench/, clang for the fuzz targets, PSPP, R's haven
# and poppler to read back what ksp-cli writes (haven is how researchers
# open a .sav in R), lintian and AppStream for the package test, the script
# and format checkers, and PulseAudio: the sound tests run a server of their
# own with a null sink whose monitor they record.
TESTS=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev
  pspp r-cran-haven poppler-utils
  lintian appstream
  shellcheck clang-format-14
  pulseaudio pulseaudio-utils
)

PACKAGES=("${BUILD[@]}" "${RUN[@]}")
for arg in "$@"; do
  case "$arg" in
  --package) PACKAGES+=("${PACKAGE[@]}") ;;
  --tests) PACKAGES+=("${PACKAGE[@]}" "${TESTS[@]}") ;;
  *) echo "Gebruik: tools/setup.sh [--package] [--tests]" >&2; exit 2 ;;
  esac
done

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  # Another install may hold apt's lock for a while: wait for it.
  $SUDO apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get -o DPkg::Lock::Timeout=900 install -y -qq \
    --no-install-recommends "${missing[@]}"
fi
