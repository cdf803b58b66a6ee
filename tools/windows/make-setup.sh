#!/usr/bin/env bash
# Makes the setup program from a deployed program folder.
# Usage: make-setup.sh PROGRAM_FOLDER VERSION SETUP_EXE
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
deploy=$(cd "$1" && pwd)
version=$2
setup=$3
list=$(dirname "$setup")/setup-files.nsh

# Install and uninstall lists name every file, so the uninstaller removes
# exactly what was installed and never a folder the user filled.
winpath() { local p=${1#./}; echo "${p//\//\\}"; }
{
  (cd "$deploy" && find . -mindepth 1 -type d | LC_ALL=C sort) | while read -r d; do
    echo "CreateDirectory \"\$INSTDIR\\$(winpath "$d")\""
  done
  (cd "$deploy" && find . -type f | LC_ALL=C sort) | while read -r f; do
    echo "File \"/oname=$(winpath "$f")\" \"$deploy/${f#./}\""
  done
} > "$list"
{
  (cd "$deploy" && find . -type f | LC_ALL=C sort) | while read -r f; do
    echo "Delete \"\$INSTDIR\\$(winpath "$f")\""
  done
  (cd "$deploy" && find . -mindepth 1 -type d | LC_ALL=C sort -r) | while read -r d; do
    echo "RMDir \"\$INSTDIR\\$(winpath "$d")\""
  done
} > "$list.un"
# With a certificate the setup program and the uninstaller inside it are
# signed as makensis makes them (sign.sh reads the certificate's variables).
sign=()
[[ -z ${KSP_SIGN_PKCS12:-} ]] || sign=(-DSIGN="bash \"$here/sign.sh\"")
makensis -V2 -DVERSION="$version" -DFILELIST="$list" -DOUTFILE="$setup" "${sign[@]}" \
  "$root/packaging/windows/ksp-setup.nsi"
echo "Setup-programma: $setup"
