#!/usr/bin/env bash
# The Windows tests, run here under Wine (64-bit; the binary is wine64):
#   1. the GoogleTest and Qt Test suites (offscreen), through ctest with Wine
#      as the emulator, in a fresh Wine prefix;
#   2. in another fresh prefix: the setup program with /S, the registry values,
#      folders and Start-menu shortcuts it makes;
#   3. the installed KSP.exe, started from the Start-menu shortcut under Xvfb,
#      with the check run of the Linux build (up to the main menu, no message
#      box); a screenshot of the main menu is kept in build-windows/;
#   4. one administration's files through the installed ksp-cli.exe, into the
#      folders the setup program made;
#   5. the same fixtures through Linux ksp-cli and Windows ksp-cli.exe: every
#      output byte for byte equal;
#   6. installing over it keeps the settings and data; the uninstaller removes
#      program, shortcuts and settings and keeps the data;
#   7. the setup program for the current user alone (/CURRENTUSER): the user's
#      programs folder, HKCU, the user's Documents; its uninstaller; and a
#      screenshot of the Dutch page that offers the choice;
#   8. the Windows Installer package: msiexec /i with DATAMAP and RAPPORTMAP,
#      the installed KSP.exe up to its main menu, an upgrade by a newer
#      package, no downgrade, and msiexec /x, which keeps the data;
#   9. signing with a throwaway certificate: every program and DLL, the setup
#      program, the uninstaller it writes and the package pass
#      osslsigncode verify; without a certificate nothing is signed.
# Before them, test-deps.sh tries how deps.sh takes ready dependency archives.
# Builds first (tools/windows/build.sh), so it needs the dependency cache.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(cd "$here/../.." && pwd)
bw=${KSP_WINDOWS_BUILD:-$root/build-windows}
W=/usr/lib/wine/wine64
WS=/usr/lib/wine/wineserver
start=$(date +%s)
failures=0
fail() { echo "MISLUKT: $*" >&2; failures=$((failures + 1)); }
step() { echo "== $* ($(( $(date +%s) - start )) s)"; }

KSP_WINDOWS_TESTS=1 bash "$here/build.sh"
set_dir=$(bash "$here/deps.sh" --check)
mapfile -t prefixes < "$set_dir/prefixes.txt"
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$bw/CMakeCache.txt")
step "0 kant-en-klare archieven van de afhankelijkheden"
bash "$here/test-deps.sh" || fail "kant-en-klare archieven"

scratch=$(mktemp -d /tmp/ksp-windows-test.XXXXXX)
cleanup() {
  local p
  for p in "$scratch"/prefix-*; do
    if [[ -d $p ]]; then WINEPREFIX=$p "$WS" -k 2> /dev/null || true; fi
  done
  rm -rf "$scratch"
}
trap cleanup EXIT
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
unset DISPLAY WAYLAND_DISPLAY
new_prefix() {
  export WINEPREFIX=$scratch/prefix-$1
  timeout 300 "$W" wineboot -i > /dev/null 2>&1
  timeout 60 "$WS" -w
  # Wine links the user's Documents (and the like) to the Unix home: a
  # per-user installation would make its folders there. The prefix gets
  # folders of its own.
  local d
  for d in "$WINEPREFIX"/drive_c/users/*/{Desktop,Documents,Downloads,Music,Pictures,Videos}; do
    if [[ -L $d ]]; then rm "$d" && mkdir "$d"; fi
  done
}
windows_path() { local p=$1; echo "Z:${p//\//\\}"; }
unix_path() { timeout 60 "$W" winepath -u "$1" 2> /dev/null | tr -d '\r'; }
win_env() { timeout 60 "$W" cmd /c echo "%$1%" 2> /dev/null | tr -d '\r'; }

# --- 1. the suites -----------------------------------------------------------
step "1/9 testprogramma's onder Wine"
new_prefix tests
# The test programs run from the build folder, without the program folder's
# fonts beside them. Most run on the offscreen platform, whose Windows build
# reads fonts from one folder only (QT_QPA_FONTDIR); the prefix gets them as
# the system's own fonts as well, for Windows' own platform. Either way pages
# are laid out in the faces they are on Linux.
cp "$bw"/deploy/fonts/*.ttf "$WINEPREFIX/drive_c/windows/Fonts/"
QT_QPA_FONTDIR=$(windows_path "$bw/deploy/fonts")
export QT_QPA_FONTDIR
dll_path=()
for p in "${prefixes[@]}"; do dll_path+=("$(windows_path "$p/bin")"); done
gcc_dir=$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")
dll_path+=("$(windows_path "$gcc_dir")" "$(windows_path /usr/x86_64-w64-mingw32/lib)")
WINEPATH=$(IFS=';'; echo "${dll_path[*]}")
export WINEPATH
# One test program at a time: they share the prefix's registry, where the
# settings tests write.
# A virtual screen for the tests that need Windows' own platform plugin.
if ! xvfb-run -a -s "-screen 0 1280x1024x24" \
     ctest --test-dir "$bw" --output-on-failure --timeout 600 --no-tests=error; then
  fail "testprogramma's onder Wine"
fi
# KSP.exe draws and measures report pages with Windows' own font engine, not
# the offscreen one: the report tests once more on that platform.
if ! QT_QPA_PLATFORM=windows timeout 600 "$here/wine-run.sh" "$bw/bin/report_tests.exe" \
     > "$scratch/report-windows.log" 2>&1; then
  grep -E '^\[  FAILED|Failure' "$scratch/report-windows.log" | head -20 >&2 || true
  fail "rapporttests met het Windows-platform"
fi
unset WINEPATH
timeout 60 "$WS" -k || true
# Sound on a speaker of the tests' own, in a prefix of its own.
bash "$here/test-sound.sh" || fail "geluid onder Wine (tools/windows/test-sound.sh)"

# --- 2. the setup program ----------------------------------------------------
step "2/9 setup-programma stil installeren"
new_prefix setup
setup=$bw/KSP-$version-setup.exe
timeout 300 "$W" "$setup" /S || fail "setup-programma: afsluitcode $?"
timeout 120 "$WS" -w
reg_value() {
  timeout 60 "$W" reg query 'HKLM\SOFTWARE\ORT\KSP\SETTINGS' /v "$1" /reg:32 2> /dev/null | tr -d '\r' \
    | sed -n "s/^ *$1 *REG_SZ *//p"
}
datapath=$(reg_value datapath)
trpath=$(reg_value trpath)
[[ -n $datapath ]] || fail "datapath staat niet in het register"
[[ -n $trpath ]] || fail "trpath staat niet in het register"
echo "   datapath = $datapath"
echo "   trpath   = $trpath"
data_unix=$(unix_path "$datapath")
reports_unix=$(unix_path "$trpath")
for sub in "Data" "Incomplete afnames" "Setbouwer/Combined KSP-Datafiles" "Setbouwer/SPSS-syntaxfiles"; do
  [[ -d $data_unix/$sub ]] || fail "map ontbreekt: $datapath\\$sub"
done
[[ -d $reports_unix/PDF ]] || fail "map ontbreekt: $trpath\\PDF"
program="$WINEPREFIX/drive_c/Program Files/Klankspoor"
for f in KSP.exe Setbouwer.exe ksp-cli.exe Qt6Core.dll platforms/qwindows.dll translations/qtbase_nl.qm \
         fonts/Carlito-Regular.ttf Graphics/ksp.png "Verwijder Klankspoor.exe"; do
  [[ -f $program/$f ]] || fail "niet geïnstalleerd: $f"
done
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Klankspoor"
for f in Klankspoor.lnk Setbouwer.lnk; do
  [[ -f $menu/$f ]] || fail "snelkoppeling ontbreekt: $f"
done

# --- 3. the installed KSP.exe up to its main menu ----------------------------
# At 100 %, and at the 125 % and 150 % display scaling common on laptops: the
# check run also fails when a control of the menu sticks out or a caption is
# cut off, and writes the scale and sizes beside its screenshot.
step "3/9 geïnstalleerde KSP.exe onder Xvfb tot het hoofdmenu (100, 125 en 150 %)"
lnk='C:\ProgramData\Microsoft\Windows\Start Menu\Programs\Klankspoor\Klankspoor.lnk'
for percent in 100 125 150; do
  dpi=$((96 * percent / 100))
  timeout 60 "$W" reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d "$dpi" /f > /dev/null
  timeout 60 "$W" reg add 'HKCU\Software\Wine\Fonts' /v LogPixels /t REG_DWORD /d "$dpi" /f > /dev/null
  timeout 60 "$WS" -k || true
  shot=$bw/ksp-hoofdmenu-wine-$percent.png
  rm -f "$shot" "$shot.txt"
  # Wine's start command does not pass the program's exit status on: the
  # check run writes its verdict beside the screenshot.
  # shellcheck disable=SC2016 # the inner shell expands its own arguments
  KSP_SMOKE_TEST=1 KSP_SMOKE_SCREENSHOT="$(windows_path "$shot")" \
    timeout 300 xvfb-run -a -s "-screen 0 1600x1200x24" \
    bash -c '"$1" start /wait "$2"; "$3" -w' _ "$W" "$lnk" "$WS" || true
  status=$({ tr -d '\r' 2> /dev/null < "$shot.txt" || true; } | sed -n 's/^afsluitcode //p' | tail -1)
  if [[ $status == 0 && -s $shot ]]; then
    echo "   $percent %: hoofdmenu bereikt ($(tr '\n' ' ' < "$shot.txt")); schermafdruk: $shot"
  else
    fail "KSP.exe bij $percent %: afsluitcode ${status:-onbekend}; $(tr '\n' ' ' 2> /dev/null < "$shot.txt")"
  fi
  timeout 60 "$WS" -w || true
done

# --- 4. one administration through the installed ksp-cli.exe -----------------
step "4/9 één afname via de geïnstalleerde ksp-cli.exe"
cli_win() { timeout 300 "$W" "C:\\Program Files\\Klankspoor\\ksp-cli.exe" "$@"; }
fix=$root/tests/cli/fixtures
cp "$fix/AB12.vda" "$data_unix/Data/AB12_10-05-2011_FV.vda"
cp "$fix/AB12.wda" "$data_unix/Data/AB12_10-05-2011_FW.wda"
if cli_win report --data-folder "$datapath" --report-folder "$trpath" \
     --graphics "C:\\Program Files\\Klankspoor\\Graphics" --name AB12_10-05-2011 --today 10-05-2011 > /dev/null; then
  [[ -s "$reports_unix/AB12 - 10-05-2011.krp" ]] || fail "geen paginabestand in $trpath"
  [[ -s "$reports_unix/PDF/KSP - AB12_10-05-2011.pdf" ]] || fail "geen PDF in $trpath\\PDF"
else
  fail "ksp-cli.exe report"
fi
combined="$datapath\\Setbouwer\\Combined KSP-Datafiles\\KSP-FV.txt"
cli_win combine --out "$combined" "$datapath\\Data\\AB12_10-05-2011_FV.vda" > /dev/null || fail "ksp-cli.exe combine"
cli_win syntax --subtest FV --data "$combined" --out "$datapath\\Setbouwer\\SPSS-syntaxfiles\\KSP-FV.sps" > /dev/null \
  || fail "ksp-cli.exe syntax"
[[ -s "$data_unix/Setbouwer/SPSS-syntaxfiles/KSP-FV.sps" ]] || fail "geen syntaxbestand"

# --- 5. Linux and Windows byte for byte --------------------------------------
step "5/9 Linux ksp-cli en Windows ksp-cli.exe byte voor byte"
linux_cli=$root/build/bin/ksp-cli
if [[ ! -x $linux_cli ]]; then
  (cd "$root" && bash tools/configure.sh > /dev/null && cmake --build build --target ksp-cli > /dev/null)
fi
compare_dir=$scratch/compare
for side in linux windows; do
  d=$compare_dir/$side
  mkdir -p "$d/data/Data" "$d/rapporten/PDF" "$d/out"
  cp "$fix/AB12.vda" "$d/data/Data/AB12_10-05-2011_FV.vda"
  cp "$fix/AB12.wda" "$d/data/Data/AB12_10-05-2011_FW.wda"
done
run_both() { # name, then arguments with @D@ for the side's folder
  local name=$1; shift
  local side d args a status
  for side in linux windows; do
    d=$compare_dir/$side
    args=()
    for a in "$@"; do
      a=${a//@D@/$d}
      [[ $side == windows && $a == /* ]] && a=$(windows_path "$a")
      args+=("$a")
    done
    status=0
    if [[ $side == linux ]]; then
      "$linux_cli" "${args[@]}" < "$compare_dir/input" > "$d/out/$name.stdout" 2> "$d/out/$name.stderr" || status=$?
    else
      timeout 300 "$W" "$bw/deploy/ksp-cli.exe" "${args[@]}" < "$compare_dir/input" > "$d/out/$name.stdout" \
        2> "$d/out/$name.stderr" || status=$?
    fi
    echo "$status" > "$d/out/$name.status"
  done
}
printf '%s\n' '{"FVtt":11,"FWtt":10,"FVta":36,"FWta":60,"Leeftijd":97}' \
  '{"FVtt":0,"FWtt":12,"FVta":20,"FWta":5,"Leeftijd":120,"birthDateComplete":false}' \
  '{"FVtt":"elf"}' > "$compare_dir/input"
run_both score score
: > "$compare_dir/input"
run_both combine-fv combine --out @D@/out/combined-fv.txt @D@/data/Data/AB12_10-05-2011_FV.vda
run_both combine-fw combine --out @D@/out/combined-fw.txt @D@/data/Data/AB12_10-05-2011_FW.wda
run_both syntax syntax --subtest FV --data @D@/out/combined-fv.txt --out @D@/out/fv.sps
run_both syntax-fw syntax --subtest FW --data @D@/out/combined-fw.txt --out @D@/out/fw.sps
run_both csv csv --subtest FV --data @D@/out/combined-fv.txt --out @D@/out/fv.csv
run_both report report --data-folder @D@/data --report-folder @D@/rapporten --graphics "$root/assets/Graphics" \
  --name AB12_10-05-2011 --today 10-05-2011
cp "$compare_dir/linux/rapporten/AB12 - 10-05-2011.krp" "$compare_dir/linux/out/report.krp" 2> /dev/null || true
cp "$compare_dir/windows/rapporten/AB12 - 10-05-2011.krp" "$compare_dir/windows/out/report.krp" 2> /dev/null || true
# Bad input: the same message and exit status on both.
run_both bad-combine combine --out @D@/out/x.txt @D@/data/Data/bestaat-niet.vda
# What the commands print names each side's own folders (as each system writes
# them); the files written, the score lines and the exit statuses must match.
find "$compare_dir" -path '*/out/*' \( -name '*.stdout' -o -name '*.stderr' \) ! -name 'score.*' -delete
compared=0
for f in "$compare_dir"/linux/out/*; do
  name=$(basename "$f")
  other=$compare_dir/windows/out/$name
  compared=$((compared + 1))
  if ! cmp -s "$f" "$other"; then
    fail "verschil tussen Linux en Windows: $name"
    cmp "$f" "$other" | head -3 >&2 || true
  fi
done
echo "   $compared uitvoerbestanden vergeleken"
# The SPSS data files: equal but for the creation date and time that the file
# header records (bytes 92 to 108: "dd Mmm yy" and "hh:mm:ss").
for subtest in FV FW; do
  for side in linux windows; do
    d=$compare_dir/$side
    mkdir -p "$d/sav"
    args=(sav --subtest "$subtest" --data "$d/out/combined-${subtest,,}.txt" --out "$d/sav/${subtest,,}.sav")
    status=0
    if [[ $side == linux ]]; then
      "$linux_cli" "${args[@]}" > /dev/null 2> "$scratch/sav.err" || status=$?
    else
      for i in 4 6; do args[i]=$(windows_path "${args[i]}"); done
      timeout 300 "$W" "$bw/deploy/ksp-cli.exe" "${args[@]}" > /dev/null 2> "$scratch/sav.err" || status=$?
    fi
    [[ $status == 0 ]] || fail ".sav $subtest op $side: afsluitcode $status, $(cat "$scratch/sav.err")"
  done
  linux_sav=$compare_dir/linux/sav/${subtest,,}.sav windows_sav=$compare_dir/windows/sav/${subtest,,}.sav
  # cmp -l counts bytes from 1; a length difference or a missing file shows on
  # its error output, which is kept. Its status says nothing more than that.
  differing=$({ cmp -l "$linux_sav" "$windows_sav" 2>&1 || true; } \
              | awk '!($1 ~ /^[0-9]+$/ && $1 >= 93 && $1 <= 109) && n++ < 3')
  if [[ -s $linux_sav && -z $differing ]]; then
    echo "   .sav $subtest: gelijk (op de aanmaakdatum en -tijd na)"
  else
    fail "verschil tussen Linux en Windows: ${subtest,,}.sav: $differing"
  fi
done

# --- 6. installing over it, then the uninstaller -----------------------------
step "6/9 opnieuw installeren, dan verwijderen"
# A test leader's own choice of report folder survives an upgrade.
own='C:\Rapporten van de juf'
timeout 60 "$W" reg add 'HKLM\SOFTWARE\ORT\KSP\SETTINGS' /v trpath /d "$own" /f /reg:32 > /dev/null
timeout 300 "$W" "$setup" /S || fail "tweede installatie: afsluitcode $?"
timeout 120 "$WS" -w
[[ $(reg_value datapath) == "$datapath" && $(reg_value trpath) == "$own" ]] \
  || fail "de instellingen veranderden bij opnieuw installeren: $(reg_value trpath)"
[[ -f $data_unix/Data/AB12_10-05-2011_FV.vda ]] || fail "opnieuw installeren nam testgegevens mee"
timeout 300 "$W" "C:\\Program Files\\Klankspoor\\Verwijder Klankspoor.exe" /S || fail "verwijderprogramma"
timeout 120 "$WS" -w
[[ ! -e $program/KSP.exe ]] || fail "KSP.exe is na het verwijderen nog aanwezig"
[[ ! -e $menu/Klankspoor.lnk ]] || fail "snelkoppeling is na het verwijderen nog aanwezig"
[[ -z $(reg_value datapath) ]] || fail "datapath staat na het verwijderen nog in het register"
[[ -f $data_unix/Data/AB12_10-05-2011_FV.vda ]] || fail "het verwijderen nam testgegevens mee"
[[ -f "$reports_unix/AB12 - 10-05-2011.krp" ]] || fail "het verwijderen nam testrapporten mee"

# --- 7. for the current user alone -------------------------------------------
step "7/9 setup-programma voor de huidige gebruiker (/CURRENTUSER) en de keuzepagina"
new_prefix peruser
program="$WINEPREFIX/drive_c/Program Files/Klankspoor"
profile=$(win_env USERPROFILE)
user_reg_value() {
  timeout 60 "$W" reg query 'HKCU\SOFTWARE\ORT\KSP\SETTINGS' /v "$1" 2> /dev/null | tr -d '\r' \
    | sed -n "s/^ *$1 *REG_SZ *//p"
}
timeout 300 "$W" "$setup" /S /CURRENTUSER || fail "setup-programma /CURRENTUSER: afsluitcode $?"
timeout 120 "$WS" -w
[[ $(user_reg_value datapath) == "$profile\\Documents\\Klankspoor\\KSP-data" ]] \
  || fail "datapath in HKCU: '$(user_reg_value datapath)'"
[[ $(user_reg_value trpath) == "$profile\\Documents\\Klankspoor\\Testrapporten" ]] \
  || fail "trpath in HKCU: '$(user_reg_value trpath)'"
[[ -z $(reg_value datapath) ]] || fail "een installatie voor de huidige gebruiker schreef HKLM"
own_program=$(unix_path "$profile\\AppData\\Local\\Programs\\Klankspoor")
for f in KSP.exe Setbouwer.exe ksp-cli.exe Qt6Core.dll "Verwijder Klankspoor.exe"; do
  [[ -f $own_program/$f ]] || fail "niet in de eigen programmamap geïnstalleerd: $f"
done
[[ ! -e $program ]] || fail "een installatie voor de huidige gebruiker schreef in Program Files"
own_menu=$(unix_path "$(win_env APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Klankspoor")
[[ -f $own_menu/Klankspoor.lnk && -f $own_menu/Setbouwer.lnk ]] || fail "snelkoppelingen van de gebruiker ontbreken"
own_data=$(unix_path "$profile\\Documents\\Klankspoor\\KSP-data")
own_reports=$(unix_path "$profile\\Documents\\Klankspoor\\Testrapporten")
for sub in "Data" "Incomplete afnames" "Setbouwer/Combined KSP-Datafiles" "Setbouwer/SPSS-syntaxfiles"; do
  [[ -d $own_data/$sub ]] || fail "map ontbreekt in de eigen Documenten: $sub"
done
[[ -d $own_reports/PDF ]] || fail "map ontbreekt in de eigen Documenten: Testrapporten/PDF"
cp "$fix/AB12.vda" "$own_data/Data/AB12_10-05-2011_FV.vda"
timeout 300 "$W" "$own_program/Verwijder Klankspoor.exe" /S || fail "verwijderprogramma van de gebruiker"
timeout 120 "$WS" -w
[[ ! -e $own_program/KSP.exe ]] || fail "KSP.exe van de gebruiker is na het verwijderen nog aanwezig"
[[ ! -e $own_menu/Klankspoor.lnk ]] || fail "snelkoppeling van de gebruiker is na het verwijderen nog aanwezig"
[[ -z $(user_reg_value datapath) ]] || fail "datapath staat na het verwijderen nog in HKCU"
[[ -f $own_data/Data/AB12_10-05-2011_FV.vda && -d $own_reports/PDF ]] \
  || fail "het verwijderen nam gegevens of mappen van de gebruiker mee"
# The page that offers the choice, as a test leader with administrator
# rights sees it after the welcome page.
choice_shot=$bw/ksp-setup-keuze-wine.png
rm -f "$choice_shot"
# A wineserver still running from the silent steps keeps its desktop on no
# display: the setup window would open where nobody (and no xdotool) sees it.
timeout 60 "$WS" -k || true
# shellcheck disable=SC2016 # the inner shell expands its own arguments
timeout 240 xvfb-run -a -s "-screen 0 1024x768x24" bash -c '
  "$1" "$2" > /dev/null 2>&1 &
  window=$(timeout 120 xdotool search --sync --onlyvisible --name "Klankspoor" | head -1)
  [[ -n $window ]] || exit 1
  sleep 3
  xdotool key --window "$window" Return
  sleep 4
  xwd -root -silent | xwdtopnm 2> /dev/null | pnmtopng > "$3"
  "$4" -k' _ "$W" "$setup" "$choice_shot" "$WS" 2> /dev/null || true
if [[ -s $choice_shot ]]; then
  echo "   schermafdruk van de keuzepagina: $choice_shot"
else
  fail "geen schermafdruk van de keuzepagina van het setup-programma"
fi
timeout 60 "$WS" -k || true

# --- 8. the Windows Installer package ----------------------------------------
step "8/9 Windows Installer-pakket: msiexec /i, bijwerken, msiexec /x"
new_prefix msi
program="$WINEPREFIX/drive_c/Program Files/Klankspoor"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Klankspoor"
msi=$bw/KSP-$version.msi
msi_data='C:\KSP gegevens' msi_reports='C:\KSP rapporten'
timeout 300 "$W" msiexec /i "$(windows_path "$msi")" /qn DATAMAP="$msi_data" RAPPORTMAP="$msi_reports" \
  || fail "msiexec /i: afsluitcode $?"
timeout 120 "$WS" -w
[[ $(reg_value datapath) == "$msi_data" && $(reg_value trpath) == "$msi_reports" ]] \
  || fail "instellingen na msiexec /i: '$(reg_value datapath)', '$(reg_value trpath)'"
msi_data_unix=$(unix_path "$msi_data") msi_reports_unix=$(unix_path "$msi_reports")
for sub in "Data" "Incomplete afnames" "Setbouwer/Combined KSP-Datafiles" "Setbouwer/SPSS-syntaxfiles"; do
  [[ -d $msi_data_unix/$sub ]] || fail "map ontbreekt na msiexec /i: $msi_data\\$sub"
done
[[ -d $msi_reports_unix/PDF ]] || fail "map ontbreekt na msiexec /i: $msi_reports\\PDF"
# The same files as the program folder, byte for byte, and nothing else.
if ! diff -rq "$bw/deploy" "$program" > "$scratch/msi-diff" 2>&1; then
  fail "de programmamap van het pakket wijkt af: $(head -3 "$scratch/msi-diff" | tr '\n' ' ')"
fi
# Windows puts the shortcuts of a package for all users in the shared Start
# menu; Wine's Windows Installer puts them in the installing user's.
msi_menu=""
for m in "$menu" "$(unix_path "$(win_env APPDATA)\\Microsoft\\Windows\\Start Menu\\Programs\\Klankspoor")"; do
  [[ -f $m/Klankspoor.lnk && -f $m/Setbouwer.lnk && -f "$m/Klankspoor verwijderen.lnk" ]] && msi_menu=$m
done
[[ -n $msi_menu ]] || fail "snelkoppelingen van het pakket ontbreken"
installed_versions() {
  timeout 60 "$W" reg query 'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s 2> /dev/null \
    | tr -d '\r' | awk '/^HKEY/ { if (name == "Klankspoor") print version; name = version = "" }
                        $1 == "DisplayName" { name = $0; sub(/^ *DisplayName +REG_SZ +/, "", name) }
                        $1 == "DisplayVersion" { version = $3 }
                        END { if (name == "Klankspoor") print version }'
}
IFS=. read -r major minor build _ <<< "$version"
[[ $(installed_versions) == "$major.$minor.$build" ]] || fail "geregistreerde versies na msiexec /i: $(installed_versions)"
# The installed KSP.exe up to its main menu.
msi_shot=$bw/ksp-hoofdmenu-msi-wine.png
rm -f "$msi_shot" "$msi_shot.txt"
# As at 100 %: a fresh wineserver, so KSP.exe opens on this virtual screen.
timeout 60 "$WS" -k || true
# shellcheck disable=SC2016 # the inner shell expands its own arguments
KSP_SMOKE_TEST=1 KSP_SMOKE_SCREENSHOT="$(windows_path "$msi_shot")" \
  timeout 300 xvfb-run -a -s "-screen 0 1600x1200x24" \
  bash -c '"$1" start /wait "$2"; "$3" -w' _ "$W" 'C:\Program Files\Klankspoor\KSP.exe' "$WS" || true
status=$({ tr -d '\r' 2> /dev/null < "$msi_shot.txt" || true; } | sed -n 's/^afsluitcode //p' | tail -1)
if [[ $status == 0 && -s $msi_shot ]]; then
  echo "   KSP.exe uit het pakket: hoofdmenu bereikt; schermafdruk: $msi_shot"
else
  fail "KSP.exe uit het pakket: afsluitcode ${status:-onbekend}"
fi
# A newer package replaces this one and keeps the settings and the data.
newer=$major.$minor.$((build + 1))
bash "$here/make-msi.sh" "$bw/deploy" "$newer" "$scratch/KSP-$newer.msi" > /dev/null
timeout 60 "$W" reg add 'HKLM\SOFTWARE\ORT\KSP\SETTINGS' /v trpath /d "$own" /f /reg:32 > /dev/null
cp "$fix/AB12.vda" "$msi_data_unix/Data/AB12_10-05-2011_FV.vda"
timeout 300 "$W" msiexec /i "$(windows_path "$scratch/KSP-$newer.msi")" /qn || fail "bijwerken: afsluitcode $?"
timeout 120 "$WS" -w
[[ $(installed_versions) == "$newer" ]] || fail "geregistreerde versies na bijwerken: $(installed_versions | tr '\n' ' ')"
[[ $(reg_value datapath) == "$msi_data" && $(reg_value trpath) == "$own" ]] \
  || fail "bijwerken veranderde de instellingen: '$(reg_value datapath)', '$(reg_value trpath)'"
[[ -f $program/KSP.exe && -f $program/platforms/qwindows.dll ]] || fail "bijwerken liet het programma niet staan"
# An older package does not replace a newer one.
if timeout 300 "$W" msiexec /i "$(windows_path "$msi")" /qn; then fail "een ouder pakket werd over een nieuwer geïnstalleerd"; fi
timeout 120 "$WS" -w
[[ $(installed_versions) == "$newer" ]] || fail "geregistreerde versies na een ouder pakket: $(installed_versions | tr '\n' ' ')"
timeout 300 "$W" msiexec /x "$(windows_path "$scratch/KSP-$newer.msi")" /qn || fail "msiexec /x: afsluitcode $?"
timeout 120 "$WS" -w
[[ -z $(installed_versions) ]] || fail "na msiexec /x nog geregistreerd: $(installed_versions)"
[[ ! -e $program/KSP.exe ]] || fail "KSP.exe is na msiexec /x nog aanwezig"
[[ ! -e $msi_menu/Klankspoor.lnk ]] || fail "snelkoppeling is na msiexec /x nog aanwezig"
[[ -z $(reg_value datapath) ]] || fail "datapath staat na msiexec /x nog in het register"
[[ -f $msi_data_unix/Data/AB12_10-05-2011_FV.vda ]] || fail "msiexec /x nam testgegevens mee"
for sub in "Incomplete afnames" "Setbouwer/Combined KSP-Datafiles" "Setbouwer/SPSS-syntaxfiles"; do
  [[ -d $msi_data_unix/$sub ]] || fail "msiexec /x nam een (lege) gegevensmap mee: $sub"
done
[[ -d $msi_reports_unix/PDF ]] || fail "msiexec /x nam de map PDF mee"
timeout 60 "$WS" -k || true

# --- 9. signing --------------------------------------------------------------
step "9/9 ondertekenen met een wegwerpcertificaat"
signing=$scratch/ondertekenen
mkdir -p "$signing"
cp "$bw/deploy/KSP.exe" "$signing/unsigned.exe"
lines=$(env -u KSP_SIGN_PKCS12 bash "$here/sign.sh" "$signing/unsigned.exe" | wc -l)
[[ $lines == 1 ]] || fail "zonder certificaat zegt sign.sh dat niet in één regel ($lines)"
cmp -s "$bw/deploy/KSP.exe" "$signing/unsigned.exe" || fail "zonder certificaat veranderde sign.sh een bestand"
# A certificate for this run alone; its password goes through the
# environment, never on a command line.
KSP_SIGN_PASSWORD=$(head -c 24 /dev/urandom | base64)
export KSP_SIGN_PASSWORD
(umask 077
 openssl req -x509 -newkey rsa:2048 -sha256 -days 2 -subj "/CN=Klankspoor test/O=ORT" \
   -keyout "$signing/key.pem" -out "$signing/cert.pem" -passout env:KSP_SIGN_PASSWORD 2> /dev/null
 openssl pkcs12 -export -in "$signing/cert.pem" -inkey "$signing/key.pem" -passin env:KSP_SIGN_PASSWORD \
   -out "$signing/cert.p12" -passout env:KSP_SIGN_PASSWORD)
cp -a "$bw/deploy" "$signing/deploy"
if ! KSP_SIGN_PKCS12=$signing/cert.p12 bash "$here/package.sh" "$signing/deploy" "$version" "$signing" \
     > "$signing/package.log" 2>&1; then
  tail -20 "$signing/package.log" >&2
  fail "package.sh met certificaat"
fi
unset KSP_SIGN_PASSWORD
verified() { osslsigncode verify -CAfile "$signing/cert.pem" -in "$1" 2>&1 | grep -q '^Signature verification: ok'; }
mapfile -d '' -t to_verify < <(find "$signing/deploy" \( -name '*.exe' -o -name '*.dll' \) -print0)
to_verify+=("$signing/KSP-$version-setup.exe" "$signing/KSP-$version.msi")
bad=0
for f in "${to_verify[@]}"; do
  verified "$f" || { fail "niet (geldig) ondertekend: ${f#"$signing"/}"; bad=$((bad + 1)); }
done
# The check itself: a changed byte breaks the signature.
cp "$signing/deploy/KSP.exe" "$signing/tampered.exe"
printf 'X' | dd of="$signing/tampered.exe" bs=1 seek=4096 conv=notrunc status=none
! verified "$signing/tampered.exe" || fail "osslsigncode verify nam een gewijzigd bestand aan"
# The uninstaller exists only once the setup program has written it.
new_prefix signed
program="$WINEPREFIX/drive_c/Program Files/Klankspoor"
timeout 300 "$W" "$signing/KSP-$version-setup.exe" /S || fail "ondertekend setup-programma: afsluitcode $?"
timeout 120 "$WS" -w
verified "$program/Verwijder Klankspoor.exe" || fail "het geschreven verwijderprogramma is niet ondertekend"
verified "$program/KSP.exe" || fail "de geïnstalleerde KSP.exe is niet ondertekend"
echo "   $(( ${#to_verify[@]} - bad + 2 )) bestanden geldig ondertekend (programma's, DLL's, setup, pakket, verwijderprogramma)"
timeout 60 "$WS" -k || true

echo "Windows-tests: $(( $(date +%s) - start )) s"
if [[ $failures -gt 0 ]]; then
  echo "Windows-tests: $failures mislukt" >&2
  exit 1
fi
echo "Windows-tests: alles in orde"
