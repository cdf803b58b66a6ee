#!/usr/bin/env bash
# Checks the program-folder files that make-assets.sh wrote:
#
#   tools/assets/check-assets.sh [ASSETS_DIR]      (default: <repo>/assets)
#
# Every picture the program loads must exist with its exact pixel size and
# format, every recording must be plain 16-bit PCM WAV that the players open,
# speech must be as long as its text, nothing unexpected may lie in the folder,
# and the phoneme-exchange names in src/testphase/FvItems.cpp must be the
# ones the recordings say. Prints every fault and exits 1 if there was any.
set -uo pipefail
export LC_ALL=C

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
ASSETS=${1:-$ROOT/assets}
IDENTIFY=/usr/bin/identify
CONVERT=/usr/bin/convert
SOXI=$(command -v soxi || true)
SOX=$(command -v sox || true)
PY=$(command -v python3 || true)

for tool in "$IDENTIFY" "$CONVERT" "$SOXI" "$SOX" "$PY"; do
    if [[ -z "$tool" || ! -x "$tool" ]]; then
        echo "check-assets: missing tool (need ImageMagick, sox, python3)" >&2
        exit 2
    fi
done

faults=0
fault() {
    echo "FAULT: $*"
    faults=$((faults + 1))
}
declare -A EXPECTED=()

# picture REL FORMAT WIDTH HEIGHT [corner]
# "corner": the top-left pixel must be transparent, so that a rounded button
# does not show as a rectangle on the screen behind it.
# Every picture has its twin drawn at twice the size, name@2x.ext, for
# displays scaled above 100 %; it is checked the same way at its own size.
picture() {
    local rel=$1 fmt=$2 w=$3 h=$4 corner=${5:-}
    if [[ $rel != *@2x.* ]]; then
        picture "${rel%.*}@2x.${rel##*.}" "$fmt" $((w * 2)) $((h * 2)) "$corner"
    fi
    local f="$ASSETS/$rel"
    local gif_limit=16384
    [[ $rel == *@2x.* ]] && gif_limit=$((4 * 16384))
    EXPECTED[$rel]=1
    if [[ ! -f "$f" ]]; then
        fault "$rel is missing"
        return
    fi
    local info frames
    info=$("$IDENTIFY" -format '%m %w %h\n' "$f" 2>/dev/null) || {
        fault "$rel is not a readable picture"
        return
    }
    frames=$(printf '%s\n' "$info" | grep -c .)
    info=$(printf '%s\n' "$info" | head -n 1)
    [[ "$info" == "$fmt $w $h" ]] || fault "$rel is '$info', expected '$fmt $w $h'"
    [[ "$frames" == 1 ]] || fault "$rel has $frames frames, expected 1"
    if [[ "$fmt" == GIF ]] && (($(stat -c %s "$f") > gif_limit)); then
        fault "$rel is larger than $((gif_limit / 1024)) KB"
    fi
    if [[ "$corner" == corner ]]; then
        local a
        a=$("$CONVERT" "$f" -format '%[fx:p{0,0}.a]' info: 2>/dev/null)
        [[ "$a" == 0 ]] || fault "$rel: its corner is not transparent (alpha $a)"
    fi
}

# sound REL MIN_SECONDS MAX_SECONDS
sound() {
    local rel=$1 min=$2 max=$3
    local f="$ASSETS/$rel"
    EXPECTED[$rel]=1
    if [[ ! -f "$f" ]]; then
        fault "$rel is missing"
        return
    fi
    # Plain PCM (format tag 1) right after the RIFF header: the simplest kind,
    # which every player opens; WAVE_FORMAT_EXTENSIBLE is not wanted.
    local head
    head=$(od -An -c -N16 "$f" | tr -d ' \n')
    [[ "$head" == RIFF*WAVEfmt ]] || fault "$rel does not start as RIFF WAVE with fmt"
    local tag
    tag=$(od -An -tu2 -j20 -N2 "$f" | tr -d ' ')
    [[ "$tag" == 1 ]] || fault "$rel: format tag $tag, expected 1 (PCM)"
    local t e b c r d
    t=$("$SOXI" -t "$f" 2>/dev/null)
    e=$("$SOXI" -e "$f" 2>/dev/null)
    b=$("$SOXI" -b "$f" 2>/dev/null)
    c=$("$SOXI" -c "$f" 2>/dev/null)
    r=$("$SOXI" -r "$f" 2>/dev/null)
    d=$("$SOXI" -D "$f" 2>/dev/null)
    [[ "$t|$e|$b|$c|$r" == "wav|Signed Integer PCM|16|1|22050" ]] ||
        fault "$rel is '$t|$e|$b|$c|$r', expected 'wav|Signed Integer PCM|16|1|22050'"
    if [[ -z "$d" ]] || ! awk -v d="$d" -v lo="$min" -v hi="$max" 'BEGIN { exit !(d >= lo && d <= hi) }'; then
        fault "$rel lasts ${d:-?} s, expected $min..$max s"
    fi
    # Not silence: a peak well above the noise floor.
    local peak
    peak=$("$SOX" "$f" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }')
    if [[ -z "$peak" ]] || ! awk -v p="$peak" 'BEGIN { exit !(p >= 0.05) }'; then
        fault "$rel is (nearly) silent: peak ${peak:-?}"
    fi
    printf '%s\t%s\n' "$(basename "$rel")" "$d" >>"$DURATIONS"
}

DURATIONS=$(mktemp)
trap 'rm -f "$DURATIONS"' EXIT

# --- Graphics
picture Graphics/blk.jpg JPEG 800 600
for n in KSPbckgr1 KSPsplash bgKeuze bgInvoer bgInstructie bgFase bgPrompt bgFinish; do
    picture "Graphics/$n.jpg" JPEG 800 600
done
picture Graphics/datasaved.png PNG 340 160 corner
picture Graphics/ksp.png PNG 256 256 corner
picture Graphics/KSPlogo.png PNG 480 304 corner
picture Graphics/Keuzetekst.png PNG 443 190 corner
picture Graphics/logo_uitgever.png PNG 200 60 corner

if [[ -f "$ASSETS/Graphics/blk.jpg" ]]; then
    max=$("$CONVERT" "$ASSETS/Graphics/blk.jpg" -format '%[fx:maxima]' info: 2>/dev/null)
    awk -v m="${max:-1}" 'BEGIN { exit !(m <= 0.02) }' || fault "Graphics/blk.jpg is not black (max $max)"
fi

# The menu buttons must not be covered by anything drawn on the menu
# background: its button band is one calm backdrop without text.
if [[ -f "$ASSETS/Graphics/KSPbckgr1.jpg" ]]; then
    sd=$("$CONVERT" "$ASSETS/Graphics/KSPbckgr1.jpg" -crop 800x130+0+429 +repage -colorspace gray \
        -format '%[fx:standard_deviation]' info: 2>/dev/null)
    awk -v s="${sd:-1}" 'BEGIN { exit !(s <= 0.05) }' ||
        fault "Graphics/KSPbckgr1.jpg: the button band (y 429..559) is not plain (sd $sd)"
fi

# The quick exit writes "TOT ZIENS!" over the splash picture (320..477 x
# 279..312, a little wider with a substitute face): that band stays quiet.
if [[ -f "$ASSETS/Graphics/KSPsplash.jpg" ]]; then
    sd=$("$CONVERT" "$ASSETS/Graphics/KSPsplash.jpg" -crop 240x44+280+274 +repage -colorspace gray \
        -format '%[fx:standard_deviation]' info: 2>/dev/null)
    awk -v s="${sd:-1}" 'BEGIN { exit !(s <= 0.05) }' ||
        fault "Graphics/KSPsplash.jpg: the farewell band (y 279..312) is not plain (sd $sd)"
fi

# --- Buttons
BT=Graphics/Buttons
for entry in NT:off,on TH:off,on,red TRO:off,on FV:off,on FW:off,on HM:off,on TR:off,on \
    ST:off,on,red IO:off,on OT:off,on FIN:off,on,red; do
    code=${entry%%:*}
    IFS=, read -r -a states <<<"${entry#*:}"
    for s in "${states[@]}"; do
        picture "$BT/Btn$code$s.gif" GIF 209 130 corner
    done
done
for code in WZN PR OPEN; do
    for s in off on; do
        picture "$BT/Btn$code$s.gif" GIF 137 52 corner
    done
done
for n in TIMERoff STPred TGon; do
    picture "$BT/Btn$n.gif" GIF 191 108 corner
done
for n in SpkOff SpkOn Exit About Goed Fout Terug Save; do
    picture "$BT/Btn$n.gif" GIF 40 40 corner
done

# Leaving a screen (exit, back) is one red square with a white symbol.
for n in Exit Terug; do
    f="$ASSETS/$BT/Btn$n.gif"
    [[ -f "$f" ]] || continue
    rg=$("$CONVERT" "$f" -crop 20x20+10+10 +repage -alpha off -format '%[fx:mean.r - mean.g]' info: 2>/dev/null)
    awk -v d="${rg:-0}" 'BEGIN { exit !(d >= 0.2) }' || fault "Btn$n.gif is not red (red - green $rg)"
done

# Each state must look different from the others of its set.
for set in NT TH TRO FV FW HM TR ST IO OT FIN WZN PR OPEN Spk; do
    files=()
    for s in off on red Off On; do
        [[ -f "$ASSETS/$BT/Btn$set$s.gif" ]] && files+=("$ASSETS/$BT/Btn$set$s.gif")
    done
    for ((i = 0; i < ${#files[@]}; i++)); do
        for ((j = i + 1; j < ${#files[@]}; j++)); do
            diff=$("$CONVERT" "${files[i]}" "${files[j]}" -alpha off -compose difference -composite \
                -colorspace gray -format '%[fx:mean]' info: 2>/dev/null)
            awk -v d="${diff:-0}" 'BEGIN { exit !(d >= 0.01) }' ||
                fault "$(basename "${files[i]}") and $(basename "${files[j]}") hardly differ"
        done
    done
done

# --- Audio
sound Audio/start.wav 0.03 0.2
sound Audio/Save.wav 0.2 1.5
sound Audio/Tstop.wav 0.05 0.5
for i in 01 02 03 04 05; do
    sound "Audio/FV/FVn$i.wav" 0.3 30
    sound "Audio/FW/FWn$i.wav" 0.3 30
done
for i in 01 02 03 04 05 06 07 08 09 10 11 12; do
    sound "Audio/FV/FVi$i.wav" 0.3 5
    sound "Audio/FW/FWi${i}a.wav" 0.3 8
    sound "Audio/FW/FWi${i}b.wav" 0.3 8
done
for i in 1 2 3; do
    sound "Audio/FW/FWv0${i}a.wav" 0.3 8
    sound "Audio/FW/FWv0${i}b.wav" 0.3 8
done

# --- Nothing else in the two generated folders (other files of assets/, such
# as a help file, are not made here)
while IFS= read -r -d '' f; do
    rel=${f#"$ASSETS"/}
    [[ -n "${EXPECTED[$rel]+x}" ]] || fault "unexpected file: $rel"
done < <(find "$ASSETS/Graphics" "$ASSETS/Audio" -type f -print0 2>/dev/null)

total=$(du -sk "$ASSETS" | cut -f1)
((total <= 12 * 1024)) || fault "assets is ${total} KB, more than 12 MB"

# --- Texts: tsv files against the C++ table, and speech length against text
"$PY" "$HERE/check_texts.py" "$HERE/fv_items.tsv" "$HERE/fw_entries.tsv" \
    "$ROOT/src/testphase/FvItems.cpp" || faults=$((faults + 1))
"$PY" "$HERE/check_texts.py" --durations "$HERE/fv_items.tsv" "$HERE/fw_entries.tsv" <"$DURATIONS" ||
    faults=$((faults + 1))

if ((faults > 0)); then
    echo "check-assets: FAILED ($faults fault(s))"
    exit 1
fi
echo "check-assets: OK (${#EXPECTED[@]} files, ${total} KB)"
