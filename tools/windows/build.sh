#!/usr/bin/env bash
# Builds KSP.exe, Setbouwer.exe and ksp-cli.exe for 64-bit Windows here, with
# everything they load beside them, and the setup program
# KSP-<version>-setup.exe and the Windows Installer package KSP-<version>.msi
# (build-windows/).
#
# The first run also builds the Windows dependencies from Debian's source
# packages into /var/cache/klankspoor-windows (about an hour and a half on two
# cores); later runs find them there and build only the project.
#
#   KSP_WINDOWS_BUILD   build folder (default: build-windows in the checkout)
#   KSP_WINDOWS_CACHE   dependency cache (default: /var/cache/klankspoor-windows)
#   KSP_WINDOWS_DEPS_ARCHIVES  folder of ready dependency archives, unpacked
#                       instead of built where they fit (tools/windows/deps.sh)
#   KSP_WINDOWS_TESTS=1 also build the test programs (tools/windows/test.sh does)
#   KSP_SIGN_PKCS12, KSP_SIGN_PASSWORD, KSP_SIGN_TIMESTAMP_URL
#                       sign programs, DLLs, setup program, uninstaller and
#                       package (tools/windows/sign.sh); unsigned without them
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
bw=${KSP_WINDOWS_BUILD:-$root/build-windows}
triplet=x86_64-w64-mingw32
start=$(date +%s)

# --- tools -------------------------------------------------------------------
# The Linux build's packages bring the host Qt (moc, rcc, uic, Qt's CMake files)
# that the cross build runs.
bash "$root/tools/setup.sh" > /dev/null
packages=(g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64
          libz-mingw-w64-dev wine64 nsis xvfb xauth dpkg-dev cmake ninja-build
          qt6-translations-l10n fonts-crosextra-carlito fonts-comfortaa fonts-liberation
          fonts-liberation2 msitools wixl osslsigncode openssl x11-apps netpbm xdotool)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2> /dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installeren: ${missing[*]}"
  apt-get -o DPkg::Lock::Timeout=900 update -qq
  DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=900 install -y -qq --no-install-recommends \
    "${missing[@]}" > /dev/null
fi

# --- dependencies ------------------------------------------------------------
set_dir=$(bash "$here/deps.sh")
mapfile -t prefixes < "$set_dir/prefixes.txt"
qt=${prefixes[0]}
deps_done=$(date +%s)

# --- the programs ------------------------------------------------------------
# pkg-config stays out of the cross build: it knows only the host's libraries.
if [[ ! -f $bw/CMakeCache.txt ]] || ! grep -q "^KSP_WINDOWS_SET:STRING=$set_dir\$" "$bw/CMakeCache.txt"; then
  rm -rf "$bw"
  "$qt/bin/qt-cmake" -S "$root" -B "$bw" -G Ninja -Wno-dev \
    -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_PREFIX_PATH="$(IFS=';'; echo "${prefixes[*]}")" \
    -DKSP_WINDOWS_SET:STRING="$set_dir" \
    -DPKG_CONFIG_EXECUTABLE=/bin/false \
    -DKSP_WARNINGS_AS_ERRORS="$([[ ${CI:-} == true ]] && echo ON || echo OFF)" \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$here/wine-run.sh" > "$bw.configure.log" 2>&1 \
    || { cat "$bw.configure.log" >&2; exit 1; }
  mv "$bw.configure.log" "$bw/configure.log"
fi
targets=(KSP Setbouwer ksp-cli ksp_pdfinfo)
if [[ ${KSP_WINDOWS_TESTS:-0} == 1 ]]; then targets=(all); fi
cmake --build "$bw" --parallel "${KSP_WINDOWS_JOBS:-2}" --target "${targets[@]}"

# --- the program folder ------------------------------------------------------
# Everything the programs load, found by following the DLL imports from the
# programs and plugins, so nothing is forgotten and nothing extra travels.
deploy=$bw/deploy
rm -rf "$deploy"
mkdir -p "$deploy"
cp "$bw"/bin/{KSP,Setbouwer,ksp-cli}.exe "$deploy/"
# The PDF export loads its document-information module from plugins/ when the
# first PDF is made; the import walk below brings qpdf's DLLs along with it.
mkdir -p "$deploy/plugins"
cp "$bw/bin/plugins/ksp_pdfinfo.dll" "$deploy/plugins/"
cp -r "$bw/bin/Graphics" "$bw/bin/Audio" "$bw"/bin/help.* "$deploy/"
for plugin in platforms/qwindows styles/qwindowsvistastyle imageformats/qgif imageformats/qjpeg \
              imageformats/qico; do
  mkdir -p "$deploy/$(dirname "$plugin")"
  cp "$qt/plugins/$plugin.dll" "$deploy/$plugin.dll"
done
if [[ -d $qt/plugins/multimedia ]]; then
  mkdir -p "$deploy/multimedia"
  cp "$qt"/plugins/multimedia/*.dll "$deploy/multimedia/"
fi
mkdir -p "$deploy/translations" "$bw/bin/translations"
cp /usr/share/qt6/translations/qtbase_nl.qm "$deploy/translations/"
# The test programs run from bin/ and look for it beside them, as KSP does.
cp /usr/share/qt6/translations/qtbase_nl.qm "$bw/bin/translations/"

# The faces the screens and pages are drawn in on Linux, with their licences.
mkdir -p "$deploy/fonts"
cp /usr/share/fonts/truetype/crosextra/Carlito-*.ttf /usr/share/fonts/truetype/comfortaa/Comfortaa-*.ttf \
   /usr/share/fonts/truetype/liberation2/Liberation{Sans,Serif,Mono}-*.ttf \
   /usr/share/fonts/truetype/liberation/LiberationSansNarrow-*.ttf "$deploy/fonts/"
cp /usr/share/doc/fonts-crosextra-carlito/copyright "$deploy/fonts/Carlito-licentie.txt"
cp /usr/share/doc/fonts-comfortaa/copyright "$deploy/fonts/Comfortaa-licentie.txt"
cp /usr/share/doc/fonts-liberation2/copyright "$deploy/fonts/Liberation-licentie.txt"

dll_dirs=("$qt/bin")
for p in "${prefixes[@]:1}"; do dll_dirs+=("$p/bin"); done
dll_dirs+=("$(dirname "$($triplet-g++-posix -print-libgcc-file-name)")"
           "$(dirname "$($triplet-g++-posix -print-file-name=libstdc++-6.dll)")"
           "/usr/$triplet/lib" "/usr/$triplet/bin")
imports() { $triplet-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'; }
find_dll() {
  local d
  for d in "${dll_dirs[@]}"; do
    [[ -f $d/$1 ]] && { echo "$d/$1"; return 0; }
  done
  return 1
}
# Windows' own DLLs are there on every machine.
system_dll() {
  local lower=${1,,}
  [[ $lower == api-ms-win-* || $lower == ext-ms-* ]] && return 0
  [[ -f /usr/lib/x86_64-linux-gnu/wine/x86_64-windows/$lower ]]
}
declare -A seen
queue=()
while IFS= read -r -d '' f; do queue+=("$f"); done < <(find "$deploy" -name '*.exe' -print0 -o -name '*.dll' -print0)
missing=()
while [[ ${#queue[@]} -gt 0 ]]; do
  f=${queue[0]}; queue=("${queue[@]:1}")
  while IFS= read -r dll; do
    dll=${dll%$'\r'}
    key=${dll,,}
    [[ -n ${seen[$key]:-} ]] && continue
    seen[$key]=1
    if found=$(find_dll "$dll"); then
      cp "$found" "$deploy/"
      queue+=("$deploy/$dll")
    elif ! system_dll "$dll"; then
      missing+=("$dll (needed by ${f#"$deploy"/})")
    fi
  done < <(imports "$f")
done
if [[ ${#missing[@]} -gt 0 ]]; then
  printf 'Programmamap onvolledig, niet gevonden: %s\n' "${missing[@]}" >&2
  exit 1
fi

# --- signed, the setup program and the Windows Installer package -----------
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$bw/CMakeCache.txt")
bash "$here/package.sh" "$deploy" "$version" "$bw"
setup=$bw/KSP-$version-setup.exe
msi=$bw/KSP-$version.msi

end=$(date +%s)
echo "Windows-build klaar: $setup, $msi"
echo "  afhankelijkheden: $((deps_done - start)) s, project en setup: $((end - deps_done)) s"
