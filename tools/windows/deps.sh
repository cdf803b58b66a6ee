#!/usr/bin/env bash
# Builds the Windows dependencies (Qt, Qt Multimedia, qpdf, libjpeg-turbo,
# GoogleTest, ReadStat) from Debian's own source packages with the MinGW-w64
# cross compiler, once, into a cache outside the checkout. ReadStat comes from
# the next Debian release's source package: the archive no longer serves this
# release's, and serves only the upstream tarball of the next one's, which apt
# checks against the release's signed source index.
# Progress goes to standard error, the set's folder to standard output.
#
#   tools/windows/deps.sh            build what is missing, print the set's folder
#   tools/windows/deps.sh --check    print the set's folder if it is complete, else fail
#   tools/windows/deps.sh --status   say for each dependency whether it is built
#   tools/windows/deps.sh NAME...    build only these dependencies (and what they need)
#   tools/windows/deps.sh --unpack   take ready archives only, build nothing; print the
#                                    set's folder if it is then complete, else fail
#                                    (status 2: an archive this set wants was refused)
#
# Each dependency gets its own folder, named by its Debian version and a hash of
# its recipe (its build function here and the toolchain file), so editing one
# recipe rebuilds only that dependency and what depends on it; Qt's hour is
# not thrown away by a change elsewhere. A folder counts only once its stamp
# file exists, which is written last. The build itself happens in
# build/<name>-<version>, which does not change with the recipe: an edited
# recipe reconfigures it and recompiles only what the edit touches, and a
# build cut off (a session's end, a reboot) goes on where it stopped. The set folder (windows-<hash of all
# keys>) lists the prefixes in prefixes.txt and is complete when its stamp is.
#
# Ready archives: when $KSP_WINDOWS_DEPS_ARCHIVES names a folder, a dependency
# whose folder is missing is unpacked from <folder>.tar.xz there instead of
# being built, once the archive matches that folder's SHA256SUMS; after
# unpacking, its stamp and products are checked as a build's would be. An
# archive made from another recipe has another name and is never looked at,
# so an edited recipe builds its dependency again.
#
# Cache: $KSP_WINDOWS_CACHE, default /var/cache/klankspoor-windows.
set -euo pipefail
shopt -s inherit_errexit

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
cache=${KSP_WINDOWS_CACHE:-/var/cache/klankspoor-windows}
archives=${KSP_WINDOWS_DEPS_ARCHIVES:-}
refused=()
toolchain_src=$root/cmake/WindowsToolchain.cmake
triplet=x86_64-w64-mingw32
jobs=${KSP_WINDOWS_JOBS:-2}

mode=build
wanted=()
if [[ ${1:-} == --check ]]; then mode=check; shift; fi
if [[ ${1:-} == --status ]]; then mode=status; shift; fi
if [[ ${1:-} == --unpack ]]; then mode=unpack; shift; fi
wanted=("$@")

all=(qtbase qtmultimedia libjpeg-turbo qpdf googletest readstat)
declare -A srcpkg=([qtbase]=qt6-base [qtmultimedia]=qt6-multimedia [libjpeg-turbo]=libjpeg-turbo
                   [qpdf]=qpdf [googletest]=googletest [readstat]=readstat)
# Dependencies taken from the next Debian release, by suite name.
declare -A newer_suite=([readstat]=trixie)
declare -A needs=([qtmultimedia]=qtbase [qpdf]=libjpeg-turbo)

# --- Debian source packages through a private apt state ----------------------
# The deb-src entries are derived at run time from the machine's own sources,
# so the machine's apt setup stays untouched and no host is written down here.
apt_dir=$cache/apt
apt_opts=(-o Dir::State::Lists="$apt_dir/lists" -o Dir::Etc::SourceParts="$apt_dir/sources.list.d"
          -o Dir::Etc::SourceList=/dev/null -o Dir::Cache="$apt_dir/cache"
          -o Debug::NoLocking=1)

setup_apt() {
  mkdir -p "$apt_dir/lists/partial" "$apt_dir/sources.list.d" "$apt_dir/cache/archives/partial"
  local f n=0
  for f in /etc/apt/sources.list.d/*.sources; do
    [[ -f $f ]] || continue
    # Counted apart from the redirection: an increment there happens in the
    # child that runs sed, so every file would be written as src0.
    sed -E 's/^Types:.*/Types: deb-src/' "$f" > "$apt_dir/sources.list.d/src$n.sources"
    n=$((n + 1))
  done
  if [[ -f /etc/apt/sources.list ]]; then
    sed -nE 's/^deb[[:space:]]+/deb-src /p' /etc/apt/sources.list > "$apt_dir/sources.list.d/src-list.list"
  fi
  if ! compgen -G "$apt_dir/lists/*Sources*" > /dev/null; then
    apt-get "${apt_opts[@]}" -qq update
  fi
  # The next release's source index, in a state of its own so that no other
  # dependency's version moves with it. Only the machine's main archive has it.
  local suite
  for suite in $(printf '%s\n' "${newer_suite[@]}" | sort -u); do
    local dir=$apt_dir/$suite
    mkdir -p "$dir/lists/partial" "$dir/sources.list.d" "$dir/cache/archives/partial"
    for f in "$apt_dir"/sources.list.d/*.sources; do
      [[ -f $f ]] || continue
      awk -v s="$suite" 'BEGIN { RS = ""; ORS = "\n\n" }
        $0 !~ /-security/ { gsub(/Suites:[^\n]*/, "Suites: " s); print }' "$f" \
        > "$dir/sources.list.d/$(basename "$f")"
    done
    if [[ -f $apt_dir/sources.list.d/src-list.list ]]; then
      awk -v s="$suite" '$0 !~ /-security/ && NF >= 4 { $3 = s; print }' \
        "$apt_dir/sources.list.d/src-list.list" | sort -u > "$dir/sources.list.d/src-list.list"
    fi
    if ! compgen -G "$dir/lists/*Sources*" > /dev/null; then
      apt_opts_for "$suite"
      apt-get "${opts[@]}" -qq update
    fi
  done
}

# apt's options for one dependency, into opts: its release's own state.
apt_opts_for() { # suite (empty: this release)
  if [[ -z $1 ]]; then opts=("${apt_opts[@]}"); return; fi
  local dir=$apt_dir/$1
  opts=(-o Dir::State::Lists="$dir/lists" -o Dir::Etc::SourceParts="$dir/sources.list.d"
        -o Dir::Etc::SourceList=/dev/null -o Dir::Cache="$dir/cache" -o Debug::NoLocking=1)
}

declare -A version
lookup_versions() {
  local name v
  for name in "${all[@]}"; do
    apt_opts_for "${newer_suite[$name]:-}"
    v=$(apt-cache "${opts[@]}" showsrc "${srcpkg[$name]}" 2>/dev/null \
        | sed -n 's/^Version: //p' | sort -V | tail -1)
    [[ -n $v ]] || { echo "deps.sh: no source package ${srcpkg[$name]}" >&2; return 1; }
    version[$name]=$v
  done
}

declare -A key
compute_keys() {
  local name dep extra
  for name in "${all[@]}"; do
    extra=""
    for dep in ${needs[$name]:-}; do extra+="${key[$dep]}"; done
    key[$name]=$name-${version[$name]//[:~+]/_}-$( { declare -f "build_${name//-/_}"; cat "$toolchain_src"; echo "$extra"; } | sha256sum | cut -c1-12)
  done
  set_key=windows-$(for name in "${all[@]}"; do echo "${key[$name]}"; done | sha256sum | cut -c1-16)
}

prefix_of() { echo "$cache/${key[$1]}/prefix"; }

# What each dependency must have installed: a stamp alone could be left by a
# build that failed half-way.
declare -A products=(
  [qtbase]="bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6PrintSupport.dll bin/Qt6Network.dll
            bin/Qt6Test.dll plugins/platforms/qwindows.dll plugins/platforms/qoffscreen.dll
            plugins/imageformats/qgif.dll plugins/imageformats/qjpeg.dll bin/qt-cmake lib/cmake/Qt6/Qt6Config.cmake"
  [qtmultimedia]="bin/Qt6Multimedia.dll lib/cmake/Qt6Multimedia/Qt6MultimediaConfig.cmake"
  [libjpeg-turbo]="lib/libjpeg.a include/jpeglib.h"
  [qpdf]="lib/libqpdf.a lib/cmake/qpdf/qpdfConfig.cmake include/qpdf/QPDF.hh"
  [googletest]="lib/libgtest.a lib/libgmock.a lib/cmake/GTest/GTestConfig.cmake"
  [readstat]="lib/libreadstat.a include/readstat.h")
has_products() {
  local p
  for p in ${products[$1]}; do
    [[ -e $cache/${key[$1]}/prefix/$p ]] || { echo "$1: $p missing" >&2; return 1; }
  done
  compgen -G "$cache/${key[$1]}/prefix/bin/*.dll" > /dev/null || [[ $1 == libjpeg-turbo || $1 == googletest || $1 == readstat ]]
}
complete() { [[ -f $cache/${key[$1]}/complete ]] && has_products "$1" 2> /dev/null; }

# --- ready archives ----------------------------------------------------------
# Unpacks <folder>.tar.xz from $archives into the cache in place of a build.
# Fails (and leaves nothing behind) when there is no archive for exactly this
# folder, or it is not what SHA256SUMS says, holds anything but plain files
# and folders inside its own folder, or does not unpack to a complete folder.
from_archive() { # name
  local name=$1 folder=${key[$1]}
  local archive=$archives/$folder.tar.xz sums=$archives/SHA256SUMS want got
  [[ -n $archives && -f $archive ]] || return 1
  want=$(awk -v f="$folder.tar.xz" '$2 == f || $2 == "*" f { print $1; exit }' "$sums" 2> /dev/null) || true
  if [[ -z $want ]]; then
    echo "$name: $archive staat niet in $sums; niet gebruikt" >&2
    refused+=("$name")
    return 1
  fi
  got=$(sha256sum < "$archive" | cut -d' ' -f1)
  if [[ $got != "$want" ]]; then
    echo "$name: $archive klopt niet met $sums; niet gebruikt" >&2
    refused+=("$name")
    return 1
  fi
  local bad
  bad=$(tar -tvJf "$archive" | awk -v f="$folder" '
    { type = substr($1, 1, 1); name = $6; for (i = 7; i <= NF; i++) name = name " " $i }
    (type != "-" && type != "d") || (name != f "/" && index(name, f "/") != 1) || name ~ /(^|\/)\.\.(\/|$)/ { print name; exit }')
  if [[ -n $bad ]]; then
    echo "$name: $archive bevat '$bad', buiten de map of geen gewoon bestand; niet gebruikt" >&2
    refused+=("$name")
    return 1
  fi
  local tmp start=$SECONDS
  tmp=$(mktemp -d "$cache/.uitpakken.XXXXXX")
  if ! tar -C "$tmp" --no-same-owner -xJf "$archive"; then
    rm -rf "$tmp"
    echo "$name: $archive is niet uit te pakken; niet gebruikt" >&2
    refused+=("$name")
    return 1
  fi
  relocate "$tmp/$folder"
  rm -rf "${cache:?}/$folder"
  mv -T "$tmp/$folder" "$cache/$folder"
  rm -rf "$tmp"
  # Checked as a build is: the stamp, of this version, and every product.
  local stamp_version=""
  [[ -f $cache/$folder/complete ]] && read -r stamp_version _ < "$cache/$folder/complete"
  if [[ $stamp_version != "${version[$name]}" ]] || ! has_products "$name"; then
    rm -rf "${cache:?}/$folder"
    echo "$name: $archive is onvolledig (stempel of producten); niet gebruikt" >&2
    refused+=("$name")
    return 1
  fi
  echo "== $name ${version[$name]} uit $archive in $((SECONDS - start)) s" >&2
}

# A prefix names the cache it was built in: Qt's toolchain file loads the
# toolchain copy beside the prefix, and its build files and .prl/.pc files
# carry library paths. An archive made in another cache gets this cache's
# path wherever a path leads into one of the dependencies' folders (the build
# log keeps the paths it was written with).
sed_escape() { printf '%s' "$1" | sed 's/[][\\.*^$#&]/\\&/g'; }
relocate() { # unpacked folder
  local keys=() name origin origins files either
  for name in "${all[@]}"; do keys+=("${key[$name]//./\\.}"); done
  either=$(IFS='|'; echo "${keys[*]}")
  mapfile -t origins < <(grep -rIohE --exclude=build.log "/[^\"' =;:,]*/($either)/" "$1" \
    | sed -E "s#/($either)/\$##" | sort -u)
  for origin in "${origins[@]}"; do
    [[ $origin == "$cache" ]] && continue
    mapfile -t files < <(grep -rlIF --exclude=build.log "$origin/" "$1")
    [[ ${#files[@]} -eq 0 ]] && continue
    sed -i "s#$(sed_escape "$origin")/#$(sed_escape "$cache")/#g" "${files[@]}"
  done
}

fetch_source() { # name -> echoes the unpacked source folder
  local name=$1 dir=$cache/src/${srcpkg[$1]}-${version[$1]//[:~+]/_}
  if [[ ! -f $dir/.unpacked ]]; then
    rm -rf "$dir"; mkdir -p "$dir"
    if [[ -n ${newer_suite[$name]:-} ]]; then
      fetch_upstream_tarball "$name" "$dir"
    else
      (cd "$dir" && apt-get "${apt_opts[@]}" -qq source "${srcpkg[$name]}=${version[$name]}" > /dev/null)
    fi
    touch "$dir/.unpacked"
  fi
  find "$dir" -mindepth 1 -maxdepth 1 -type d | head -1
}

# Only the upstream tarball of a newer release's package is served: apt
# fetches it (and fails on the rest), and it is unpacked once its SHA-256
# matches the one in that release's signed source index.
fetch_upstream_tarball() { # name dir
  local name=$1 dir=$2 line sum file
  apt_opts_for "${newer_suite[$name]}"
  line=$(apt-cache "${opts[@]}" showsrc "${srcpkg[$name]}" | awk -v v="${version[$name]}" '
    /^$/ { version = ""; on = 0 } /^Version:/ { version = $2 }
    /^Checksums-Sha256:/ { on = (version == v); next } /^[^ ]/ { on = 0 }
    on && $3 ~ /\.orig\.tar\./ { print; exit }')
  read -r sum _ file <<< "$line"
  [[ -n $file ]] || { echo "$name: no upstream tarball in the source index" >&2; return 1; }
  (cd "$dir" && apt-get "${opts[@]}" -qq source --download-only "${srcpkg[$name]}=${version[$name]}" \
     > /dev/null 2>&1) || true
  if [[ ! -f $dir/$file ]] || [[ $(sha256sum "$dir/$file" | cut -d' ' -f1) != "$sum" ]]; then
    echo "$name: $file missing or not as the source index says" >&2
    return 1
  fi
  tar -xf "$dir/$file" -C "$dir"
}

# Every CMake dependency gets the same cross settings.
cross_cmake() { # source build prefix [prefix path] [args...]
  local src=$1 build=$2 prefix=$3 ppath=$4; shift 4
  cmake -G Ninja -S "$src" -B "$build" \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    ${ppath:+-DCMAKE_PREFIX_PATH="$ppath"} "$@"
}

# --- recipes -----------------------------------------------------------------
build_qtbase() { # src build prefix
  # Qt compiles its DirectWrite font engine and font database only with
  # Direct2D, but the Windows print engine and platform plugin call into them
  # whenever DirectWrite is on; with Direct2D off (the programs draw with the
  # raster engine and need no Direct2D plugin) neither links. Guard those
  # calls as the engine itself is guarded.
  sed -i -E 's/^#if QT_CONFIG\((directwrite3?)\)$/#if QT_CONFIG(\1) \&\& QT_CONFIG(direct2d)/' \
    "$1/src/printsupport/platform/windows/qprintengine_win.cpp" \
    "$1/src/plugins/platforms/windows/qwindowsintegration.cpp"
  cross_cmake "$1" "$2" "$3" "" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DBUILD_WITH_PCH=OFF \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_harfbuzz=OFF \
    -DFEATURE_system_freetype=OFF -DFEATURE_system_png=OFF -DFEATURE_system_jpeg=OFF \
    -DFEATURE_system_doubleconversion=OFF -DFEATURE_system_libb2=OFF \
    -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_tabletevent=OFF \
    -DINPUT_opengl=desktop -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF \
    -DFEATURE_openssl=OFF -DFEATURE_icu=OFF -DFEATURE_brotli=OFF -DFEATURE_zstd=OFF \
    -DFEATURE_gif=ON -DFEATURE_jpeg=ON -DFEATURE_ico=ON \
    -DFEATURE_printsupport=ON -DFEATURE_testlib=ON -DFEATURE_network=ON
  # A wrong configure found after the hour-long compile costs the most: stop
  # here if the summary lacks what the programs need.
  local s=$2/config.summary
  cat "$s"
  for need in 'Qt Widgets \.+ yes' 'Qt PrintSupport \.+ yes' 'Qt Network \.+ yes' 'Qt Testlib \.+ yes' \
              'GIF \.+ yes' 'JPEG \.+ yes'; do
    if ! grep -Eq "$need" "$s"; then echo "qtbase: configure summary lacks '$need'" >&2; return 1; fi
  done
  nice -n 10 cmake --build "$2" --parallel "$jobs"
  cmake --install "$2"
}

# shellcheck disable=SC2016 # the CMake text it adds is meant literally
build_qtmultimedia() { # src build prefix
  # The video shaders need Qt Shader Tools, which is not built here; the
  # programs only play sound, so Multimedia is built without them (video
  # output would find no shaders; audio does not use them).
  # Its Windows sources spell some headers as Windows' case-blind file system
  # allows (<Mferror.h>, "QUrl.h"); MinGW's and Qt's are lower case, and so
  # is the include.
  local h files
  for h in Dbt Functiondiscoverykeys_devpkey InitGuid Mferror Mfidl Mfreadwrite Wmcodecdsp QUrl; do
    mapfile -t files < <(grep -rlE --include='*.cpp' --include='*.h' "#include [<\"]$h\.h[>\"]" "$1/src")
    [[ ${#files[@]} -eq 0 ]] || sed -i -E "s/#include ([<\"])$h\.h([>\"])/#include \1${h,,}.h\2/" "${files[@]}"
  done
  local cm=$1/src/multimedia/CMakeLists.txt
  # The video code still registers its shader resource at start, so the
  # stand-in gives each one an empty registration.
  sed -i 's/^find_package(Qt6 COMPONENTS ShaderTools)$/# ksp: no shader tools/' "$cm"
  grep -q '^function(qt_internal_add_shaders' "$cm" || sed -i '/^# ksp: no shader tools$/a\
function(qt_internal_add_shaders target resource)\
  set(stub "${CMAKE_CURRENT_BINARY_DIR}/no_shaders_${resource}.cpp")\
  file(WRITE "${stub}" "int qInitResources_${resource}() { return 1; }\\nint qCleanupResources_${resource}() { return 1; }\\n")\
  target_sources(${target} PRIVATE "${stub}")\
endfunction()' "$cm"
  # Multimedia installs into a copy of Qt's prefix, configured by that
  # prefix's qt-cmake, so Qt finds the module beside its own. Its build folder
  # holds that prefix's toolchain and mkspecs paths: a new prefix (an edited
  # recipe) needs a fresh folder.
  if [[ -f $2/CMakeCache.txt ]] && ! grep -qxF "CMAKE_INSTALL_PREFIX:PATH=$3" "$2/CMakeCache.txt"; then
    rm -rf "$2"
  fi
  cp -a "$(prefix_of qtbase)/." "$3/"
  # FindWMF names the libraries as Windows spells them; MinGW's are lower case
  # and this file system minds the difference.
  local lib=/usr/$triplet/lib wmf=() l
  for l in Mf Mfuuid Mfplat Mfcore Propsys; do wmf+=("-DWMF_${l^^}_LIBRARY=$lib/lib${l,,}.a"); done
  "$3/bin/qt-cmake" -G Ninja -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$3" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DBUILD_WITH_PCH=OFF \
    -DFEATURE_ffmpeg=OFF -DFEATURE_spatialaudio=OFF -DFEATURE_gstreamer=OFF "${wmf[@]}"
  cat "$2/config.summary"
  grep -Eq 'Windows Media Foundation \.+ yes' "$2/config.summary" \
    || { echo "qtmultimedia: no Windows Media Foundation backend" >&2; return 1; }
  nice -n 10 cmake --build "$2" --parallel "$jobs"
  cmake --install "$2"
}

build_libjpeg_turbo() {
  cross_cmake "$1" "$2" "$3" "" -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD=OFF -DCMAKE_POSITION_INDEPENDENT_CODE=ON
  nice -n 10 cmake --build "$2" --parallel "$jobs"
  cmake --install "$2"
}

build_qpdf() {
  # No pkg-config: it would hand qpdf the host's zlib; the plain look-ups
  # find MinGW's zlib and our libjpeg.
  # rijndael.h uses uint32_t without <cstdint>, which glibc's headers bring
  # along and MinGW's do not.
  cross_cmake "$1" "$2" "$3" "$(prefix_of libjpeg-turbo)" -DPKG_CONFIG_EXECUTABLE=/bin/false \
    -DCMAKE_CXX_FLAGS="-include cstdint" \
    -DBUILD_SHARED_LIBS=ON -DBUILD_STATIC_LIBS=OFF -DBUILD_DOC=OFF \
    -DREQUIRE_CRYPTO_NATIVE=ON -DUSE_IMPLICIT_CRYPTO=OFF -DINSTALL_EXAMPLES=OFF \
    -DINSTALL_MANUAL=OFF -DINSTALL_PKGCONFIG=ON -DINSTALL_CMAKE_PACKAGE=ON
  nice -n 10 cmake --build "$2" --parallel "$jobs" --target libqpdf
  # The "lib" component also carries the MinGW runtime that qpdf.exe needs,
  # gathered by building qpdf.exe; the programs bring that runtime themselves.
  # On Windows the DLL, its import library (libqpdf.a) and the CMake package
  # fall outside qpdf's named components, into CMake's "Unspecified".
  mkdir -p "$2/qpdf/extra-dlls"
  cmake --install "$2" --component lib
  cmake --install "$2" --component dev
  cmake --install "$2" --component Unspecified
}

build_googletest() {
  cross_cmake "$1" "$2" "$3" "" -DBUILD_SHARED_LIBS=OFF -DBUILD_GMOCK=ON -DINSTALL_GTEST=ON
  nice -n 10 cmake --build "$2" --parallel "$jobs"
  cmake --install "$2"
}

build_readstat() {
  # Only the SPSS writer is used. Its sources include <iconv.h> and link the
  # readers' text conversion, which MinGW does not have; the writer converts
  # nothing (it writes UTF-8 as given), so a conversion that always declines
  # takes its place: a reader would report an unsupported character set.
  mkdir -p "$2/shim" "$3/lib" "$3/include"
  printf '%s\n' '#pragma once' '#include <stddef.h>' 'typedef void *iconv_t;' \
    'iconv_t iconv_open(const char *to, const char *from);' \
    'size_t iconv(iconv_t cd, char **in, size_t *inleft, char **out, size_t *outleft);' \
    'int iconv_close(iconv_t cd);' > "$2/shim/iconv.h"
  printf '%s\n' '#include <errno.h>' '#include "iconv.h"' \
    'iconv_t iconv_open(const char *to, const char *from) { (void)to; (void)from; errno = EINVAL; return (iconv_t)-1; }' \
    'size_t iconv(iconv_t cd, char **in, size_t *inleft, char **out, size_t *outleft)' \
    '{ (void)cd; (void)in; (void)inleft; (void)out; (void)outleft; errno = EBADF; return (size_t)-1; }' \
    'int iconv_close(iconv_t cd) { (void)cd; return 0; }' > "$2/shim/noconv.c"
  local f o objects=()
  for f in "$1"/src/*.c "$1"/src/spss/*.c "$2/shim/noconv.c"; do
    o=$2/$(basename "$f" .c).o
    $triplet-gcc-posix -O2 -DICONV_CONST= -I "$2/shim" -c "$f" -o "$o"
    objects+=("$o")
  done
  rm -f "$3/lib/libreadstat.a"
  $triplet-ar rcs "$3/lib/libreadstat.a" "${objects[@]}"
  cp "$1/src/readstat.h" "$3/include/"
  cp "$1/LICENSE" "$3/readstat-licentie.txt"
}

build_one() {
  local name=$1 dir=$cache/${key[$1]} src start
  complete "$name" && return 0
  local dep
  for dep in ${needs[$name]:-}; do build_one "$dep"; done
  from_archive "$name" && return 0
  start=$(date +%s)
  echo "== $name ${version[$name]} -> $dir" >&2
  src=$(fetch_source "$name")
  # build/<name>-<version> may also be a link to a build folder kept
  # elsewhere: a build's folder cannot move (its paths are in every command,
  # so a move recompiles all), and Qt refuses a path through a link.
  local build=$cache/build/$name-${version[$name]//[:~+]/_} resumed=""
  mkdir -p "$cache/build"
  [[ -L $build ]] && build=$(readlink -f "$build")
  [[ -d $build ]] && resumed="(voortgezet in een bestaande bouwmap)"
  rm -rf "$dir/prefix" "$dir/complete"; mkdir -p "$dir/prefix"
  # Each prefix keeps the toolchain it was built with: Qt's qt-cmake loads it.
  toolchain=$dir/WindowsToolchain.cmake
  cp "$toolchain_src" "$toolchain"
  # A subshell of its own, outside any || list, so that the recipe stops at
  # its first failing command (bash ignores set -e inside || lists).
  local status=0
  set +e
  (set -e; "build_${name//-/_}" "$src" "$build" "$dir/prefix") > "$dir/build.log" 2>&1
  status=$?
  set -e
  if [[ $status != 0 ]] || ! has_products "$name"; then
    echo "== $name FAILED after $(( $(date +%s) - start )) s; log: $dir/build.log" >&2
    tail -30 "$dir/build.log" >&2
    return 1
  fi
  rm -rf "$build" "$cache/build/$name-${version[$name]//[:~+]/_}"
  # The stamp, last: the version and how long the build took.
  echo "${version[$name]} $(( $(date +%s) - start )) s $resumed" > "$dir/complete"
  echo "== $name done in $(( ($(date +%s) - start) / 60 )) min $(( ($(date +%s) - start) % 60 )) s" >&2
}

# Ready archives only: what the archives hold for this set, and nothing built.
unpack_one() {
  local name=$1 dep
  complete "$name" && return 0
  for dep in ${needs[$name]:-}; do unpack_one "$dep" || return 1; done
  from_archive "$name"
}

# The set folder, once every dependency is complete.
make_set() {
  local name
  for name in "${all[@]}"; do complete "$name" || return 1; done
  set_dir=$cache/$set_key
  if [[ ! -f $set_dir/complete ]]; then
    mkdir -p "$set_dir"
    # Qt Multimedia's prefix holds Qt too, so the set is that plus the libraries.
    for name in qtmultimedia libjpeg-turbo qpdf googletest readstat; do prefix_of "$name"; done > "$set_dir/prefixes.txt"
    cp "$toolchain_src" "$set_dir/"
    for name in "${all[@]}"; do echo "$name ${version[$name]} ${key[$name]}"; done > "$set_dir/versions.txt"
    date -u +%FT%TZ > "$set_dir/complete"
  fi
}

# --- main --------------------------------------------------------------------
if [[ $mode == status ]]; then
  compgen -G "$apt_dir/lists/*Sources*" > /dev/null || { echo "no Windows dependency cache in $cache"; exit 1; }
  lookup_versions && compute_keys
  for name in "${all[@]}"; do
    if complete "$name"; then
      echo "$name: klaar ($(cat "$cache/${key[$name]}/complete")) $cache/${key[$name]}"
    elif [[ -n $archives && -f $archives/${key[$name]}.tar.xz ]]; then
      echo "$name: niet klaar, archief klaar in $archives $cache/${key[$name]}"
    else
      echo "$name: niet klaar $cache/${key[$name]}"
    fi
  done
  exit 0
fi
if [[ $mode == check ]]; then
  # Never touches the network: no lists yet means no set yet.
  compgen -G "$apt_dir/lists/*Sources*" > /dev/null || { echo "no Windows dependency cache in $cache" >&2; exit 1; }
  lookup_versions && compute_keys
  if [[ -f $cache/$set_key/complete ]]; then echo "$cache/$set_key"; exit 0; fi
  echo "Windows dependencies incomplete: $cache/$set_key has no stamp (run tools/windows/deps.sh)" >&2
  exit 1
fi

if [[ $mode == unpack ]]; then
  [[ -n $archives ]] || { echo "deps.sh --unpack: KSP_WINDOWS_DEPS_ARCHIVES is not set" >&2; exit 1; }
  mkdir -p "$cache"
  setup_apt
  lookup_versions
  compute_keys
  missing=()
  for name in "${all[@]}"; do unpack_one "$name" || missing+=("$name"); done
  if [[ ${#refused[@]} -gt 0 ]]; then
    echo "Windows dependencies incomplete: the archives in $archives for ${refused[*]} were refused" >&2
    exit 2
  fi
  if [[ ${#missing[@]} -gt 0 ]]; then
    echo "Windows dependencies incomplete: no ready archive in $archives for ${missing[*]} (run tools/windows/deps.sh)" >&2
    exit 1
  fi
  make_set
  echo "$set_dir"
  exit 0
fi

for tool in $triplet-g++-posix cmake ninja apt-get dpkg-source; do
  command -v "$tool" > /dev/null || { echo "deps.sh: $tool missing (tools/windows/build.sh installs the toolchain)" >&2; exit 1; }
done
mkdir -p "$cache/src"
setup_apt
lookup_versions
compute_keys

[[ ${#wanted[@]} -gt 0 ]] || wanted=("${all[@]}")
for name in "${wanted[@]}"; do build_one "$name"; done

# How long each dependency took when it was built (its stamp keeps that), so a
# warm run still says what a cold one costs.
for name in "${all[@]}"; do
  if complete "$name"; then
    read -r _ seconds _ rest < "$cache/${key[$name]}/complete" || true
    if [[ $seconds =~ ^[0-9]+$ ]]; then
      printf '   %-14s %-18s %3d min %02d s %s\n' "$name" "${version[$name]}" "$((seconds / 60))" \
        "$((seconds % 60))" "${rest:-}" >&2
    else
      printf '   %-14s %-18s (duur niet bewaard)\n' "$name" "${version[$name]}" >&2
    fi
  fi
done
make_set || exit 0
echo "$set_dir"
