#!/usr/bin/env bash
# Regenerates every picture and recording of the program folder into assets/.
#
#   tools/assets/make-assets.sh            (from anywhere; writes <repo>/assets)
#   tools/assets/make-assets.sh Graphics/KSPsplash.jpg ...
#                                          (replaces only the files named, as
#                                          under assets/; pictures alone need
#                                          neither espeak-ng nor sox)
#
# Needs: ImageMagick 6 (/usr/bin/convert), espeak-ng with the Dutch voice, sox,
# fonts-comfortaa (falls back to DejaVu Sans Bold). Everything is drawn here
# from primitives and fonts, so the output is ours and reproducible: running it
# twice gives byte-identical files on the same tool versions.
set -euo pipefail
export LC_ALL=C

HERE=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
ROOT=$(cd "$HERE/../.." && pwd)
OUT="$ROOT/assets"

# Full path: a convert earlier in PATH may be a wrapper with other behaviour.
IM=/usr/bin/convert
ONLY=("$@")
# Sounds are made for a full run, or when a recording is asked for.
SOUNDS=1
if ((${#ONLY[@]} > 0)) && ! printf '%s\n' "${ONLY[@]}" | grep -q '^Audio/'; then
    SOUNDS=0
fi
ESPEAK=$(command -v espeak-ng || true)
SOX=$(command -v sox || true)
TOOLS=("$IM")
((SOUNDS)) && TOOLS+=("$ESPEAK" "$SOX")
for tool in "${TOOLS[@]}"; do
    if [[ -z "$tool" || ! -x "$tool" ]]; then
        echo "make-assets: missing tool (need /usr/bin/convert, espeak-ng, sox)" >&2
        exit 1
    fi
done

FONT=""
for f in /usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf \
    /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf; do
    if [[ -f "$f" ]]; then FONT=$f; break; fi
done
[[ -n "$FONT" ]] || { echo "make-assets: no usable font (install fonts-comfortaa)" >&2; exit 1; }

STAGE=$(mktemp -d)
trap 'rm -rf "$STAGE"' EXIT
G="$STAGE/Graphics"
B="$G/Buttons"
A="$STAGE/Audio"
mkdir -p "$B" "$A/FV" "$A/FW"
TMP="$STAGE/tmp"
mkdir -p "$TMP"

# Output settings. Timestamps and comments are left out so that a rerun does
# not show up as a change. GIF transparency is one bit, so the alpha edge is
# cut at half; the buttons sit on our own dark backgrounds, where that is not
# visible.
GIF_OUT=(-channel A -threshold 50% +channel +dither -colors 64 -strip)
JPG_OUT=(-strip -quality 90 -sampling-factor 2x2 -interlace none)
PNG_OUT=(-strip -define "png:exclude-chunk=date,time" +set date:create +set date:modify)

# Palette: a calm blue for everything the leader presses, warm tones only to
# draw attention (the "red" highlight, the playing speaker).
BTN_TOP='#4f95c8'
BTN_BOT='#235c8e'
BTN_EDGE='#17466b'
SHADOW='#0a1a2e'
RING_OUT='#e0482c'
RING_IN='#ff9f43'
NAVY='#10294a'
YELLOW='#ffd166'

darker() { "$IM" xc:"$1" -modulate 72,100,100 -depth 8 -format '#%[hex:u.p{0,0}]' info:; }

# ---------------------------------------------------------------------------
# Every picture is drawn twice from the same primitives: at the size the
# screens lay it out (S=1, name.ext) and at twice that (S=2, name@2x.ext) for
# displays scaled above 100 %, where an enlarged small picture would look soft
# or blocky beside sharp text. Shapes are given in layout pixels and drawn
# through "$DS" (an MVG scale, which scales stroke widths too); sizes, offsets,
# type and text strokes go through px.

# px N: N layout pixels at this pass's scale (N may be a decimal).
px() { awk -v n="$1" -v s="$S" 'BEGIN { printf "%g", n * s }'; }

draw_pictures() {
# ---------------------------------------------------------------------------
# Buttons

# button_body W H MARGIN RADIUS STATE TOP BOTTOM OUT.png
# Sets BX BY (content offset): the pressed state moves the face 2 px down and
# right, into the place of the shadow, so it reads as pushed in.
button_body() {
    local W=$1 H=$2 M=$3 R=$4 STATE=$5 TOP=$6 BOT=$7 OUTPNG=$8
    local bw=$((W - 2 * M)) bh=$((H - 2 * M))
    local top=$TOP bot=$BOT
    local bsize="$((bw * S))x$((bh * S))"
    BX=0
    BY=0
    if [[ $STATE == on ]]; then
        top=$(darker "$TOP")
        bot=$(darker "$BOT")
        BX=2
        BY=2
    fi
    local under=(-fill none)
    if [[ $STATE == red ]]; then
        under=(-fill "$RING_OUT"
            -draw "${DS}roundrectangle 1,1 $((W - 2)),$((H - 2)) $((R + M - 1)),$((R + M - 1))"
            -fill "$RING_IN"
            -draw "${DS}roundrectangle $((M - 3)),$((M - 3)) $((M + bw + 2)),$((M + bh + 2)) $((R + 3)),$((R + 3))")
    elif [[ $STATE == off ]]; then
        under=(-fill "$SHADOW" -draw "${DS}roundrectangle $((M + 3)),$((M + 3)) $((M + bw + 2)),$((M + bh + 2)) $R,$R")
    fi
    local face
    if [[ $STATE == on ]]; then
        face=(\( -size "$bsize" xc:none -fill none -stroke 'rgba(0,0,0,0.55)' -strokewidth 6
            -draw "${DS}roundrectangle 0,0 $((bw - 1)),$((bh - 1)) $R,$R" -blur "0x$((3 * S))" \) -compose Over -composite)
    else
        face=(\( -size "$bsize" xc:none -fill 'rgba(255,255,255,0.20)'
            -draw "${DS}roundrectangle 4,3 $((bw - 5)),$((bh / 2)) $((R > 6 ? R - 4 : 2)),$((R > 6 ? R - 4 : 2))" \)
            -compose Over -composite
            \( -size "$bsize" xc:none -fill none -stroke 'rgba(255,255,255,0.45)' -strokewidth 2
            -draw "${DS}roundrectangle 1,1 $((bw - 2)),$((bh - 2)) $((R - 1)),$((R - 1))" \) -compose Over -composite)
    fi
    "$IM" -size "$((W * S))x$((H * S))" xc:none "${under[@]}" \
        \( -size "$bsize" gradient:"$top-$bot" "${face[@]}" \
        \( -size "$bsize" xc:black -fill white -draw "${DS}roundrectangle 0,0 $((bw - 1)),$((bh - 1)) $R,$R" \) \
        -alpha off -compose CopyOpacity -composite \
        -fill none -stroke "$BTN_EDGE" -strokewidth 1 -draw "${DS}roundrectangle 0,0 $((bw - 1)),$((bh - 1)) $R,$R" \
        \) -geometry +$(((M + BX) * S))+$(((M + BY) * S)) -compose Over -composite \
        "$OUTPNG"
}

# caption_gif BODY.png POINTSIZE TEXT OUT.gif [XSHIFT] -- centred white text
# with a soft dark shadow, moved along with the face.
caption_gif() {
    local body=$1 pt=$2 text=$3 out=$4 xs=${5:-0}
    "$IM" "$body" -font "$FONT" -pointsize "$((pt * S))" -gravity center -interline-spacing "$((5 * S))" \
        -fill 'rgba(0,0,0,0.45)' -annotate +$(((xs + BX + 1) * S))+$(((BY + 2) * S)) "$text" \
        -fill white -stroke white -strokewidth "$(px 0.7)" -annotate +$(((xs + BX) * S))+$((BY * S)) "$text" -stroke none \
        "${GIF_OUT[@]}" "$out"
}

# menu_button CODE "CAPTION" STATES... (209 x 130, the menu and screen buttons)
menu_button() {
    local code=$1 text=$2
    shift 2
    local s
    for s in "$@"; do
        button_body 209 130 7 22 "$s" "$BTN_TOP" "$BTN_BOT" "$TMP/body.png"
        caption_gif "$TMP/body.png" 22 "$text" "$B/Btn${code}${s}.gif"
    done
}

# bar_button CODE "CAPTION" STATES... (137 x 52, the report toolbars)
bar_button() {
    local code=$1 text=$2
    shift 2
    local s
    for s in "$@"; do
        button_body 137 52 3 12 "$s" "$BTN_TOP" "$BTN_BOT" "$TMP/body.png"
        caption_gif "$TMP/body.png" 18 "$text" "$B/Btn${code}${s}.gif"
    done
}

menu_button NT $'NIEUWE\nTESTAFNAME' off on
menu_button TH $'TESTAFNAME\nHERVATTEN' off on red
menu_button TRO $'TESTRAPPORT\nOPENEN' off on
menu_button FV $'FONEEM\nVERWISSELING' off on
menu_button FW $'FONEEM\nWEGLATING' off on
menu_button HM 'HOOFDMENU' off on
menu_button TR 'TESTRAPPORT' off on
menu_button ST $'START\nTESTAFNAME' off on red
menu_button IO $'INTRO\nOVERSLAAN' off on
menu_button OT $'ONDERBREEK\nTESTAFNAME' off on
menu_button FIN $'TEST\nVOLTOOIEN' off on red
bar_button WZN 'WIJZIGEN' off on
bar_button PR 'PRINT' off on
bar_button OPEN 'OPEN' off on

# Stopwatch button (191 x 108): one face per moment of an item. A small
# stopwatch drawing on the left tells the leader what the button is for even
# before reading the caption.
stopwatch_button() {
    local state=$1 top=$2 bot=$3 text=$4 out=$5
    button_body 191 108 6 20 "$state" "$top" "$bot" "$TMP/body.png"
    local cx=$((38 + BX)) cy=$((56 + BY))
    "$IM" "$TMP/body.png" -fill none -stroke white -strokewidth 4 \
        -draw "${DS}circle $cx,$cy $((cx + 19)),$cy" \
        -draw "${DS}line $cx,$cy $cx,$((cy - 12))" -draw "${DS}line $cx,$cy $((cx + 8)),$((cy + 5))" \
        -stroke none -fill white \
        -draw "${DS}roundrectangle $((cx - 6)),$((cy - 30)) $((cx + 6)),$((cy - 23)) 2,2" \
        -draw "${DS}roundrectangle $((cx + 14)),$((cy - 24)) $((cx + 20)),$((cy - 18)) 2,2" \
        "$TMP/body2.png"
    caption_gif "$TMP/body2.png" 20 "$text" "$out" 31
}
stopwatch_button off '#7f97ad' '#4d667d' 'TIMER' "$B/BtnTIMERoff.gif"
stopwatch_button red '#ee6a4a' '#b8321f' 'STOP' "$B/BtnSTPred.gif"
stopwatch_button on '#7f97ad' '#4d667d' 'GESTOPT' "$B/BtnTGon.gif"

# Small square buttons (40 x 40) are drawn four times larger and scaled down,
# which gives smooth edges for the symbols (at 2x: scaled down to 80 x 80).
# icon OUT.gif SHAPE(square|circle) TOP BOTTOM DRAW-ARGS...
icon() {
    local out=$1 shape=$2 top=$3 bot=$4
    shift 4
    local mask
    if [[ $shape == circle ]]; then
        mask="circle 80,80 80,4"
    else
        mask="roundrectangle 4,4 155,155 28,28"
    fi
    "$IM" -size 160x160 gradient:"$top-$bot" \
        \( -size 160x160 xc:black -fill white -draw "$mask" \) -alpha off -compose CopyOpacity -composite \
        -compose Over -fill none -stroke 'rgba(255,255,255,0.45)' -strokewidth 5 -draw "$mask" -stroke none \
        "$@" \
        -filter Triangle -resize "$((40 * S))x$((40 * S))" "${GIF_OUT[@]}" "$out"
}
GREY_TOP='#a3afbb'
GREY_BOT='#66737f'
# Round ends and corners for drawn strokes; MVG sets them per -draw.
RC="stroke-linecap round stroke-linejoin round"

icon "$B/BtnExit.gif" square '#e86a55' '#b7352a' \
    -fill none -stroke white -strokewidth 18 -draw "$RC line 54,54 106,106" -draw "$RC line 106,54 54,106"
icon "$B/BtnAbout.gif" square "$GREY_TOP" "$GREY_BOT" \
    -fill white -draw "circle 80,46 80,58" -draw "roundrectangle 69,72 91,126 9,9"
icon "$B/BtnGoed.gif" circle '#5fc472' '#2c8a42' \
    -fill none -stroke white -strokewidth 18 -draw "$RC polyline 46,84 70,108 116,56"
icon "$B/BtnFout.gif" circle '#ec6b5a' '#b8322a' \
    -fill none -stroke white -strokewidth 18 -draw "$RC line 56,56 104,104" -draw "$RC line 104,56 56,104"
# Back: the red of the exit button, so "leave this screen" looks alike
# everywhere; a turn-back arrow: a hook from the right bending round to an
# arrowhead pointing left.
icon "$B/BtnTerug.gif" square '#e86a55' '#b7352a' \
    -fill none -stroke white -strokewidth 16 \
    -draw "$RC path 'M 72,58 L 96,58 A 26,26 0 0 1 96,110 L 60,110'" \
    -fill white -stroke white -strokewidth 6 -draw "$RC polygon 36,58 70,34 70,82"
icon "$B/BtnSave.gif" square "$GREY_TOP" "$GREY_BOT" \
    -fill white -stroke white -strokewidth 6 \
    -draw "$RC polygon 40,40 108,40 122,54 122,122 40,122" -stroke none \
    -fill "$GREY_BOT" -draw "rectangle 58,40 102,70" -fill white -draw "rectangle 86,46 96,64" \
    -fill "$GREY_BOT" -draw "roundrectangle 54,88 108,122 4,4"

# The speaker: idle is the calm blue of the buttons; while a recording plays it
# turns warm yellow, pressed in, with sound waves.
icon "$B/BtnSpkOff.gif" square "$BTN_TOP" "$BTN_BOT" \
    -fill white -draw "polygon 40,64 62,64 92,38 92,122 62,96 40,96" \
    -fill none -stroke 'rgba(255,255,255,0.7)' -strokewidth 9 -draw "$RC arc 84,58 128,102 -45,45"
icon "$B/BtnSpkOn.gif" square "$YELLOW" '#f08a24' \
    -fill none -stroke 'rgba(120,60,0,0.5)' -strokewidth 10 -draw "roundrectangle 9,9 150,150 24,24" -stroke none \
    -fill "$NAVY" -draw "polygon 38,66 60,66 90,40 90,124 60,98 38,98" \
    -fill none -stroke "$NAVY" -strokewidth 9 \
    -draw "$RC arc 80,60 124,104 -45,45" -draw "$RC arc 68,40 144,124 -45,45"

# ---------------------------------------------------------------------------
# Pictures

# MVG for the product mark: a yellow disc with the bars of a sound meter.
# mark CX CY R
mark() {
    local cx=$1 cy=$2 r=$3
    local s="fill '$YELLOW' circle $cx,$cy $((cx + r)),$cy fill '$NAVY'"
    local heights=(35 65 95 60 80 40) i n=6
    local bw=$((r * 16 / 100)) gap=$((r * 9 / 100))
    local total=$((n * bw + (n - 1) * gap))
    local x0=$((cx - total / 2))
    for ((i = 0; i < n; i++)); do
        local h=$((r * heights[i] / 100))
        local x=$((x0 + i * (bw + gap)))
        s+=" roundrectangle $x,$((cy - h / 2)) $((x + bw)),$((cy + h / 2)) $((bw / 2)),$((bw / 2))"
    done
    printf '%s' "$s"
}

# MVG polyline of a gently fading sine: the "spoor" of a sound.
wave() {
    local x0=$1 x1=$2 yc=$3 amp=$4 periods=$5
    awk -v x0="$x0" -v x1="$x1" -v yc="$yc" -v a="$amp" -v p="$periods" 'BEGIN {
        printf "polyline";
        n = 120;
        for (i = 0; i <= n; i++) {
            t = i / n;
            env = sin(3.14159265 * t);
            printf " %.1f,%.1f", x0 + (x1 - x0) * t, yc + a * env * sin(2 * 3.14159265 * p * t);
        }
    }'
}

# Concentric arcs from a corner, like sound spreading out; kept very faint.
ripples() {
    local cx=$1 cy=$2 from=$3 to=$4 step=$5
    local s="" r
    for ((r = from; r <= to; r += step)); do
        s+=" circle $cx,$cy $((cx + r)),$cy"
    done
    printf '%s' "$s"
}

# base TOP BOTTOM GLOWX GLOWY OUT.png -- the shared dark, calm backdrop.
base() {
    local top=$1 bot=$2 gx=$3 gy=$4 out=$5
    "$IM" -size "$((800 * S))x$((600 * S))" gradient:"$top-$bot" \
        \( -size "$((900 * S))x$((900 * S))" radial-gradient:'rgba(110,180,230,0.28)-rgba(110,180,230,0)' \) \
        -geometry +$(((gx - 450) * S))+$(((gy - 450) * S)) -compose Over -composite \
        -fill none -stroke 'rgba(255,255,255,0.045)' -strokewidth 2 -draw "${DS}$(ripples 820 640 140 760 55)" \
        "$out"
}

"$IM" -size "$((800 * S))x$((600 * S))" xc:black "${JPG_OUT[@]}" "$G/blk.jpg"

# Main menu: the name large at the top; the band of the three menu buttons
# (y 429..559) stays an even backdrop.
base '#17416c' '#0b213d' 400 150 "$TMP/menu.png"
"$IM" "$TMP/menu.png" \
    -draw "${DS}$(mark 400 86 44)" \
    -font "$FONT" -pointsize "$((96 * S))" -gravity north \
    -fill 'rgba(0,0,0,0.35)' -annotate +$((3 * S))+$((148 * S)) 'Klankspoor' \
    -fill white -annotate +0+$((144 * S)) 'Klankspoor' \
    -gravity northwest -fill none -stroke "$YELLOW" -strokewidth 5 \
    -draw "${DS}$RC $(wave 200 600 300 16 3)" -stroke none \
    -fill 'rgba(255,255,255,0.06)' -draw "${DS}roundrectangle 40,416 760,572 26,26" \
    "${JPG_OUT[@]}" "$G/KSPbckgr1.jpg"

# Splash and goodbye: the mark above and the name below leave the band
# around y 279..312 quiet, where the quick exit writes its farewell
# ("TOT ZIENS!", 320..477 x 279..312) over this picture.
base '#1a4774' '#0a1f3a' 400 220 "$TMP/splash.png"
"$IM" "$TMP/splash.png" \
    -draw "${DS}$(mark 400 150 82)" \
    -font "$FONT" -pointsize "$((104 * S))" -gravity north \
    -fill 'rgba(0,0,0,0.35)' -annotate +$((3 * S))+$((344 * S)) 'Klankspoor' \
    -fill white -annotate +0+$((340 * S)) 'Klankspoor' \
    -gravity northwest -fill none -stroke "$YELLOW" -strokewidth 5 \
    -draw "${DS}$RC $(wave 180 620 506 18 3)" \
    "${JPG_OUT[@]}" "$G/KSPsplash.jpg"

# The choice screen's question, drawn over its background: the text, and two
# arrows down to the two buttons below it (their centres lie 70 and 388 px
# from the picture's left edge, the picture being 443 x 190 at 168, 134).
"$IM" -size "$((443 * S))x$((190 * S))" xc:none \
    -font "$FONT" -pointsize "$((26 * S))" -gravity north \
    -fill 'rgba(0,0,0,0.45)' -annotate +$((1 * S))+$((18 * S)) 'Welke test wilt u afnemen?' \
    -fill white -stroke white -strokewidth "$(px 0.6)" -annotate +0+$((16 * S)) 'Welke test wilt u afnemen?' -stroke none \
    -gravity northwest -fill none -stroke "$YELLOW" -strokewidth 7 \
    -draw "${DS}$RC path 'M 170,72 C 110,80 76,110 72,160'" \
    -draw "${DS}$RC path 'M 273,72 C 333,80 367,110 386,160'" \
    -stroke none -fill "$YELLOW" \
    -draw "${DS}polygon 56,150 88,150 72,182" -draw "${DS}polygon 370,152 402,148 388,182" \
    "${PNG_OUT[@]}" "PNG32:$G/Keuzetekst.png"

# Screen backgrounds: same family, a slightly different tint per kind of
# screen, a faint title band, and the name small in a corner.
screen_bg() {
    local top=$1 bot=$2 gx=$3 gy=$4 out=$5
    base "$top" "$bot" "$gx" "$gy" "$TMP/screen.png"
    "$IM" "$TMP/screen.png" \
        -fill 'rgba(255,255,255,0.07)' -draw "${DS}rectangle 0,24 799,92" \
        -fill 'rgba(255,255,255,0.16)' -draw "${DS}rectangle 0,24 799,25" -draw "${DS}rectangle 0,91 799,92" \
        -fill none -stroke 'rgba(255,209,102,0.35)' -strokewidth 3 \
        -draw "${DS}$RC $(wave 560 780 58 9 2)" -stroke none \
        -font "$FONT" -pointsize "$((16 * S))" -gravity southeast -fill 'rgba(255,255,255,0.45)' \
        -annotate +$((16 * S))+$((12 * S)) 'Klankspoor' \
        "${JPG_OUT[@]}" "$out"
}
screen_bg '#17446e' '#0b2442' 400 60 "$G/bgKeuze.jpg"
screen_bg '#1a3f69' '#0d2341' 150 80 "$G/bgInvoer.jpg"
screen_bg '#183c66' '#0b2140' 250 250 "$G/bgInstructie.jpg"
screen_bg '#133556' '#091b32' 400 250 "$G/bgFase.jpg"
screen_bg '#15476b' '#0a2741' 650 120 "$G/bgPrompt.jpg"
screen_bg '#1d4271' '#0f2649' 400 300 "$G/bgFinish.jpg"

# Save confirmation: shown half transparent over the current screen, so only
# the box itself is opaque.
"$IM" -size "$((340 * S))x$((160 * S))" xc:none \
    \( -size "$((332 * S))x$((152 * S))" gradient:"$BTN_TOP-$BTN_BOT" \
    \( -size "$((332 * S))x$((152 * S))" xc:black -fill white -draw "${DS}roundrectangle 0,0 331,151 26,26" \) \
    -alpha off -compose CopyOpacity -composite \) -geometry +$((4 * S))+$((4 * S)) -compose Over -composite \
    -fill none -stroke white -strokewidth 4 -draw "${DS}roundrectangle 6,6 333,153 24,24" -stroke none \
    -fill white -draw "${DS}circle 170,52 170,28" \
    -fill none -stroke "$BTN_BOT" -strokewidth 6 -draw "${DS}$RC polyline 158,53 167,62 183,43" -stroke none \
    -font "$FONT" -pointsize "$((28 * S))" -gravity center -fill white -stroke white -strokewidth "$(px 0.6)" \
    -annotate +0+$((34 * S)) 'DATA OPGESLAGEN' \
    "${PNG_OUT[@]}" "PNG32:$G/datasaved.png"

# Program icon.
"$IM" -size "$((256 * S))x$((256 * S))" xc:none \
    \( -size "$((240 * S))x$((240 * S))" gradient:'#2f7fb8-#123a63' \
    \( -size "$((240 * S))x$((240 * S))" xc:black -fill white -draw "${DS}roundrectangle 0,0 239,239 48,48" \) \
    -alpha off -compose CopyOpacity -composite \) -geometry +$((8 * S))+$((8 * S)) -compose Over -composite \
    -draw "${DS}$(mark 128 104 70)" \
    -font "$FONT" -pointsize "$((52 * S))" -gravity south -fill white -annotate +0+$((22 * S)) 'KSP' \
    "${PNG_OUT[@]}" "PNG32:$G/ksp.png"

# Product logo of the report page: its frame there is 60 x 38 mm and the
# picture is scaled to fill it, so it has the frame's proportions (480 x 304)
# and the mark stays round.
"$IM" -size "$((480 * S))x$((304 * S))" xc:none \
    \( -size "$((464 * S))x$((288 * S))" gradient:'#2f7fb8-#123a63' \
    \( -size "$((464 * S))x$((288 * S))" xc:black -fill white -draw "${DS}roundrectangle 0,0 463,287 44,44" \) \
    -alpha off -compose CopyOpacity -composite \) -geometry +$((8 * S))+$((8 * S)) -compose Over -composite \
    -draw "${DS}$(mark 124 152 92)" \
    -font "$FONT" -pointsize "$((92 * S))" -gravity west -fill white -annotate +$((236 * S))+$((4 * S)) 'KSP' \
    "${PNG_OUT[@]}" "PNG32:$G/KSPlogo.png"

# Publisher logo (made up), for light backgrounds such as the report page.
"$IM" -size "$((200 * S))x$((60 * S))" xc:none \
    -fill '#f08a24' -draw "${DS}roundrectangle 2,8 46,52 10,10" \
    -fill none -stroke white -strokewidth 3 \
    -draw "${DS}$RC polyline 11,20 24,24 24,43 11,39 11,20" -draw "${DS}$RC polyline 37,20 24,24 24,43 37,39 37,20" -stroke none \
    -font "$FONT" -gravity northwest -fill "$NAVY" \
    -pointsize "$((13 * S))" -annotate +$((55 * S))+$((8 * S)) 'Uitgeverij' \
    -pointsize "$((22 * S))" -annotate +$((54 * S))+$((25 * S)) 'Klankspoor' \
    "${PNG_OUT[@]}" "PNG32:$G/logo_uitgever.png"
}

S=1
DS=''
draw_pictures
# The 2x set is drawn into a folder of its own and then put beside the 1x set
# as name@2x.ext, the names Qt looks for.
G1=$G
G=$STAGE/x2/Graphics
B=$G/Buttons
mkdir -p "$B"
S=2
DS='scale 2,2 '
draw_pictures
while IFS= read -r -d '' f; do
    rel=${f#"$G"/}
    mv "$f" "$G1/${rel%.*}@2x.${rel##*.}"
done < <(find "$G" -type f -print0)
rm -rf "$STAGE/x2"
G=$G1
B=$G/Buttons

if ((SOUNDS)); then
# ---------------------------------------------------------------------------
# Sounds: PCM 16-bit mono 22050 Hz. -R makes sox's dither repeatable.
SOXOUT=(-r 22050 -c 1 -b 16 -e signed-integer)

"$SOX" -R -n "${SOXOUT[@]}" "$A/start.wav" synth 0.08 sine 1400 fade l 0.002 0.08 0.075 gain -10

"$SOX" -R -n "${SOXOUT[@]}" "$TMP/chime1.wav" synth 0.40 sine 880 fade l 0.005 0.40 0.38
"$SOX" -R -n "${SOXOUT[@]}" "$TMP/chime2.wav" synth 0.55 sine 1318.5 fade l 0.005 0.55 0.52 pad 0.16 0
"$SOX" -R -m "$TMP/chime1.wav" "$TMP/chime2.wav" "${SOXOUT[@]}" "$A/Save.wav" norm -6

"$SOX" -R -n "${SOXOUT[@]}" "$A/Tstop.wav" synth 0.16 sine 740 fade q 0.01 0.16 0.04 gain -8

# Speech. A slightly slow Dutch voice with small gaps between words, as a
# leader would speak to a child; trimmed, faded and brought to one loudness.
# The fade-out is a fade-in on the reversed sound: after trimming, sox does not
# know the length any more.
speak() {
    local text=$1 out=$2
    printf '%s\n' "$text" | "$ESPEAK" -v nl -s 140 -g 2 -w "$TMP/raw.wav" --stdin
    "$SOX" -R "$TMP/raw.wav" "${SOXOUT[@]}" "$out" \
        silence 1 0.01 0.05% reverse silence 1 0.01 0.05% fade h 0.04 reverse fade h 0.01 \
        norm -2
}

# speak_list FILE.tsv FOLDER -- one recording per "name<TAB>text" line.
speak_list() {
    local list=$1 dir=$2 name text n=0
    while IFS=$'\t' read -r name text || [[ -n "$name" ]]; do
        [[ -z "$name" || "$name" == \#* ]] && continue
        if [[ -z "$text" || "$name" != *.wav || "$name" == */* ]]; then
            echo "make-assets: bad line in $list: $name" >&2
            exit 1
        fi
        speak "$text" "$dir/$name"
        n=$((n + 1))
    done <"$list"
    echo "  $n recordings from $(basename "$list")"
}
echo "Speaking..."
speak_list "$HERE/fv_items.tsv" "$A/FV"
speak_list "$HERE/fw_entries.tsv" "$A/FW"

fi

# ---------------------------------------------------------------------------
# Put the new set in place. Replacing the two folders whole means a renamed or
# dropped file does not linger.
rm -rf "$TMP"
mkdir -p "$OUT"
if ((${#ONLY[@]} > 0)); then
    for rel in "${ONLY[@]}"; do
        if [[ ! -f "$STAGE/$rel" ]]; then
            echo "make-assets: no such file is made: $rel" >&2
            exit 1
        fi
        mkdir -p "$(dirname "$OUT/$rel")"
        cp "$STAGE/$rel" "$OUT/$rel"
        echo "  $rel"
    done
    exit 0
fi
rm -rf "$OUT/Graphics" "$OUT/Audio"
cp -r "$G" "$OUT/Graphics"
cp -r "$A" "$OUT/Audio"
echo "Assets written to $OUT ($(du -sh "$OUT" | cut -f1))"
