#!/usr/bin/env bash
# From a deployed program folder: signs every program and DLL in it (when
# KSP_SIGN_PKCS12 names a certificate, see sign.sh), then makes the setup
# program KSP-<version>-setup.exe (with its uninstaller, both signed as
# makensis makes them) and the Windows Installer package KSP-<version>.msi
# (signed), in OUTDIR. tools/windows/build.sh calls it; test.sh calls it again
# on a copy with a throwaway certificate.
# Usage: package.sh PROGRAM_FOLDER VERSION OUTDIR
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
deploy=$1 version=$2 out=$3

# Signed one by one, the whole folder: application control then trusts all
# that KSP loads, the Qt and MinGW DLLs too.
mapfile -d '' -t binaries < <(find "$deploy" \( -name '*.exe' -o -name '*.dll' \) -print0 | LC_ALL=C sort -z)
bash "$here/sign.sh" "${binaries[@]}"

bash "$here/make-setup.sh" "$deploy" "$version" "$out/KSP-$version-setup.exe"
bash "$here/make-msi.sh" "$deploy" "$version" "$out/KSP-$version.msi"
[[ -z ${KSP_SIGN_PKCS12:-} ]] || bash "$here/sign.sh" "$out/KSP-$version.msi"
