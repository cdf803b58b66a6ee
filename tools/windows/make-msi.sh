#!/usr/bin/env bash
# Makes the Windows Installer package from a deployed program folder, with
# wixl (msitools). The package itself is packaging/windows/ksp.wxs; this adds
# the program folder, file by file, as its component group ProgramFiles.
# Usage: make-msi.sh PROGRAM_FOLDER VERSION MSI
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
deploy=$(cd "$1" && pwd)
version=$2
msi=$3
files=$(dirname "$msi")/msi-files.wxs

# Windows Installer compares only the first three parts of a version, each
# within its range; a fourth part would not make a package newer.
IFS=. read -r major minor build _ <<< "$version"
if ! [[ $major =~ ^[0-9]+$ && $minor =~ ^[0-9]+$ && $build =~ ^[0-9]+$ ]] \
   || ((major > 255 || minor > 255 || build > 65535)); then
  echo "make-msi.sh: versie $version past niet in een Windows Installer-versie" >&2
  exit 1
fi

# One component per file, each with an identifier made from its path, so that
# a file keeps its component (and its component code, which wixl derives from
# the path) from one version to the next, as an upgrade requires.
xml() { local s=${1//&/&amp;}; s=${s//</&lt;}; s=${s//>/&gt;}; echo "${s//\"/&quot;}"; }
id() { echo "$1$(printf '%s' "$2" | md5sum | cut -c1-24)"; }
emit_dir() { # relative folder ("" for the program folder), indentation
  local rel=$1 pad=$2 d f name
  while IFS= read -r -d '' f; do
    name=$(basename "$f")
    printf '%s<Component Id="%s" Guid="*" Win64="yes">\n' "$pad" "$(id c "$rel/$name")"
    printf '%s  <File Id="%s" Name="%s" Source="%s" KeyPath="yes"/>\n' "$pad" "$(id f "$rel/$name")" \
      "$(xml "$name")" "$(xml "${f#"$deploy"/}")"
    printf '%s</Component>\n' "$pad"
    id c "$rel/$name" >> "$files.refs"
  done < <(find "$deploy${rel:+/$rel}" -mindepth 1 -maxdepth 1 -type f -print0 | LC_ALL=C sort -z)
  while IFS= read -r -d '' d; do
    name=$(basename "$d")
    printf '%s<Directory Id="%s" Name="%s">\n' "$pad" "$(id d "$rel/$name")" "$(xml "$name")"
    emit_dir "${rel:+$rel/}$name" "$pad  "
    printf '%s</Directory>\n' "$pad"
  done < <(find "$deploy${rel:+/$rel}" -mindepth 1 -maxdepth 1 -type d -print0 | LC_ALL=C sort -z)
}
: > "$files.refs"
{
  echo '<?xml version="1.0" encoding="utf-8"?>'
  echo '<Wix xmlns="http://schemas.microsoft.com/wix/2006/wi">'
  echo '  <Fragment>'
  echo '    <DirectoryRef Id="INSTALLDIR">'
  emit_dir "" "      "
  echo '    </DirectoryRef>'
  echo '    <ComponentGroup Id="ProgramFiles">'
  while read -r c; do echo "      <ComponentRef Id=\"$c\"/>"; done < "$files.refs"
  echo '    </ComponentGroup>'
  echo '  </Fragment>'
  echo '</Wix>'
} > "$files"
rm -f "$files.refs"

# wixl finds sources only by relative paths, from the folder it runs in.
msi=$(cd "$(dirname "$msi")" && pwd)/$(basename "$msi")
files=$(cd "$(dirname "$files")" && pwd)/$(basename "$files")
rm -f "$msi"
(cd "$deploy" && wixl -a x64 -D Version="$major.$minor.$build" \
   -D Icon="$(realpath --relative-to=. "$root/packaging/windows/ksp.ico")" \
   -o "$msi" "$root/packaging/windows/ksp.wxs" "$files")
echo "Windows Installer-pakket: $msi"
