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
#      program, shortcuts and settings and keeps the data.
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
}
windows_path() { local p=$1; echo "Z:${p//\//\\}"; }
unix_path() { timeout 60 "$W" winepath -u "$1" 2> /dev/null | tr -d '\r'; }

# --- 1. the suites -----------------------------------------------------------
step "1/6 testprogramma's onder Wine"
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

# --- 2. the setup program ----------------------------------------------------
step "2/6 setup-programma stil installeren"
new_prefix setup
setup=$(ls "$bw"/KSP-*-setup.exe)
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
step "3/6 geïnstalleerde KSP.exe onder Xvfb tot het hoofdmenu (100, 125 en 150 %)"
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
  status=$(tr -d '\r' < "$shot.txt" 2> /dev/null | sed -n 's/^afsluitcode //p' | tail -1)
  if [[ $status == 0 && -s $shot ]]; then
    echo "   $percent %: hoofdmenu bereikt ($(tr '\n' ' ' < "$shot.txt")); schermafdruk: $shot"
  else
    fail "KSP.exe bij $percent %: afsluitcode ${status:-onbekend}; $(tr '\n' ' ' 2> /dev/null < "$shot.txt")"
  fi
  timeout 60 "$WS" -w || true
done

# --- 4. one administration through the installed ksp-cli.exe -----------------
step "4/6 één afname via de geïnstalleerde ksp-cli.exe"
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
step "5/6 Linux ksp-cli en Windows ksp-cli.exe byte voor byte"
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
step "6/6 opnieuw installeren, dan verwijderen"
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

echo "Windows-tests: $(( $(date +%s) - start )) s"
if [[ $failures -gt 0 ]]; then
  echo "Windows-tests: $failures mislukt" >&2
  exit 1
fi
echo "Windows-tests: alles in orde"
