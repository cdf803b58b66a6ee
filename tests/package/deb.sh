#!/usr/bin/env bash
# The Debian package as a user gets it: built from this build folder, unpacked
# into a scratch root, and the installed KSP started through its launcher, as
# a new user without settings, offscreen up to its main menu. lintian must
# find no errors or warnings in it.
#   deb.sh BUILD_FOLDER SOURCE_FOLDER VERSION
set -euo pipefail
build=$1 src=$2 version=$3

missing=()
for tool in cpack dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || missing+=("$tool")
done
if ((${#missing[@]})); then
  echo "missing: ${missing[*]} (tools/setup.sh --tests installs them)"
  [ "${CI:-}" = "true" ] && exit 1
  exit 77
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
faults=0
fault() { echo "FAULT: $*" >&2; faults=$((faults + 1)); }

(cd "$build" && cpack -G DEB -B "$scratch/pkg" >"$scratch/cpack.log") || { cat "$scratch/cpack.log"; exit 1; }
deb="$scratch/pkg/klankspoor_${version}_amd64.deb"
[ -f "$deb" ] || { ls "$scratch/pkg"; echo "FAULT: no $deb" >&2; exit 1; }

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$scratch/contents"
for path in usr/bin/klankspoor usr/bin/ksp-setbouwer usr/bin/ksp-cli \
            usr/lib/klankspoor/KSP usr/lib/klankspoor/Setbouwer usr/lib/klankspoor/ksp-cli \
            usr/lib/klankspoor/ksp-install-settings \
            usr/share/applications/nl.ort.Klankspoor.desktop usr/share/applications/nl.ort.Setbouwer.desktop \
            usr/share/icons/hicolor/256x256/apps/klankspoor.png \
            usr/share/icons/hicolor/256x256/apps/ksp-setbouwer.png \
            usr/share/metainfo/nl.ort.Klankspoor.metainfo.xml usr/share/metainfo/nl.ort.Setbouwer.metainfo.xml \
            usr/share/doc/klankspoor/copyright usr/share/doc/klankspoor/changelog.gz; do
  grep -qx "$path" "$scratch/contents" || fault "the package lacks /$path"
done

root="$scratch/root"
dpkg -x "$deb" "$root"
# Every program file, byte for byte.
while IFS= read -r -d '' file; do
  cmp -s "$file" "$root/usr/lib/klankspoor/${file#"$src"/assets/}" ||
    fault "installed program folder: ${file#"$src"/assets/} missing or different"
done < <(find "$src/assets/Graphics" "$src/assets/Audio" "$src/assets/help."* -type f -print0)

# A new user: no settings anywhere yet.
home="$scratch/home"
mkdir -p "$home"
if ! env -u XDG_CONFIG_HOME HOME="$home" XDG_CONFIG_DIRS="$scratch/geen" KSP_SMOKE_TEST=1 \
     QT_QPA_PLATFORM=offscreen timeout 300 "$root/usr/bin/klankspoor"; then
  fault "the installed KSP did not reach its main menu and leave cleanly"
fi
conf="$home/.config/ORT/KSP.conf"
if [ -f "$conf" ]; then
  grep -qx "datapath=\"$home/Klankspoor/KSP-data\"" "$conf" || fault "datapath in $conf: $(cat "$conf")"
  grep -qx "trpath=\"$home/Klankspoor/Testrapporten\"" "$conf" || fault "trpath in $conf: $(cat "$conf")"
else
  fault "the launcher wrote no settings ($conf)"
fi
for dir in "KSP-data/Data" "KSP-data/Incomplete afnames" "KSP-data/Setbouwer/Combined KSP-Datafiles" \
           "KSP-data/Setbouwer/SPSS-syntaxfiles" "Testrapporten/PDF"; do
  [ -d "$home/Klankspoor/$dir" ] || fault "the launcher did not create ~/Klankspoor/$dir"
done
[ "$("$root/usr/bin/ksp-cli" age --help >/dev/null 2>&1; echo $?)" = 0 ] || fault "the installed ksp-cli does not run"
# The PDF's document information is written by a module loaded from plugins/ beside
# the programs: the installed layout must have it where they look.
if "$root/usr/bin/ksp-cli" pdf "$src/tests/report/fixtures/a4-report.krp" "$scratch/rapport.pdf" \
     >"$scratch/pdf.log" 2>&1; then
  if command -v pdfinfo >/dev/null; then
    pdfinfo "$scratch/rapport.pdf" | grep -q '^Producer: *KSP-afnameprogramma' ||
      fault "the installed ksp-cli wrote a PDF without its document information"
  fi
else
  cat "$scratch/pdf.log" >&2
  fault "the installed ksp-cli cannot make a PDF"
fi
# KSP links neither ReadStat (Setbouwer's) nor qpdf (loaded with the first PDF).
if command -v readelf >/dev/null; then
  needed=$(readelf -d "$root/usr/lib/klankspoor/KSP" | grep NEEDED || true)
  for lib in libreadstat libqpdf; do
    ! grep -q "$lib" <<<"$needed" || fault "the installed KSP links $lib"
  done
fi
for page in klankspoor ksp-setbouwer ksp-cli; do
  grep -qx "usr/share/man/man1/$page.1.gz" "$scratch/contents" || fault "the package lacks the manual page of $page"
done

if ! lintian --fail-on error,warning "$deb" >"$scratch/lintian.log" 2>&1; then
  cat "$scratch/lintian.log"
  fault "lintian finds errors or warnings"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root"/usr/share/metainfo/*.metainfo.xml >"$scratch/appstream.log" 2>&1 ||
    { cat "$scratch/appstream.log"; fault "AppStream metadata invalid"; }
fi

[ "$faults" = 0 ] || exit 1
echo "package OK: $(basename "$deb")"
