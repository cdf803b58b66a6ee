#!/usr/bin/env bash
# Checks that includes only go down the layers of src/:
#   shell < scoring < participant < testphase, report, combiner < app, cli
# Within a subsystem its ui/ folder sits just above its logic. A file may
# include from its own folder and from lower layers only: never from a layer
# above, never from a sibling of its own layer, and logic (and cli) never
# from any ui/ folder. The screens of a subsystem X (X/ui) may include X,
# shell, shell/ui and the logic of the subsystems below X: never another
# subsystem's screens, nor a sibling of X. No two folders may include each
# other. Both #include "..." and #include <...> are judged when they name one
# of our folders; Qt's and the system's headers are not ours.
#   tools/check-layers.sh [SOURCE_FOLDER]   (default: src of this checkout)
set -euo pipefail
if [ $# -ge 1 ]; then
    src=${1%/}
else
    cd "$(dirname "$0")/.."
    src=src
fi
[ -d "$src" ] || { echo "no source folder $src" >&2; exit 2; }

# Lower ranks are lower layers; folders of one rank are siblings.
declare -A rank=(
    [shell]=0
    # The PDF information module, loaded at run time: it includes nothing of ours.
    [report/pdfinfo]=0
    [shell/ui]=1
    [scoring]=2
    [participant]=3
    [participant/ui]=4
    [testphase]=5 [report]=5 [combiner]=5
    [testphase/ui]=6 [report/ui]=6 [combiner/ui]=6
    [app]=9 [cli]=9
)

# The first folder of an include path that is one of ours.
ours='^(shell|scoring|participant|testphase|report|combiner|app|cli)/'
include_re='^[[:space:]]*#[[:space:]]*include[[:space:]]*([<"])([^>"]+)[>"]'

faults=0
declare -A edges=()
while IFS= read -r line; do
    file=${line%%:*}
    [[ ${line#*:} =~ $include_re ]] || continue
    quote=${BASH_REMATCH[1]} target=${BASH_REMATCH[2]}
    if [ "$quote" = "<" ]; then
        [[ $target =~ $ours ]] || continue
    fi
    [[ "$target" == */* ]] || continue
    from=${file#"$src"/}
    from=${from%/*}
    to=${target%/*}
    [ "$from" = "$to" ] && continue
    from_rank=${rank[$from]:-}
    to_rank=${rank[$to]:-}
    if [ -z "$from_rank" ] || [ -z "$to_rank" ]; then
        echo "$file: includes $target from a folder outside the layers" >&2
        faults=1
        continue
    fi
    edges["$from -> $to"]=1
    own=${from%/ui}
    if [[ "$from" == */ui && "$from" != shell/ui && "$to" == */ui && "$to" != shell/ui ]]; then
        echo "$file: the screens of $own include the screens of ${to%/ui} ($target)" >&2
        faults=1
    elif [ "$to_rank" -ge "$from_rank" ]; then
        echo "$file: includes $target from a layer at or above its own ($from -> $to)" >&2
        faults=1
    elif [[ "$to" == */ui && "$from" != */ui && "$from" != app ]]; then
        echo "$file: logic includes the screens of $to ($target)" >&2
        faults=1
    elif [[ "$from" == */ui && "$to" != */ui && "$to" != "$own" && "$to_rank" -ge "${rank[$own]}" ]]; then
        echo "$file: the screens of $own include $to, a sibling of $own ($target)" >&2
        faults=1
    fi
done < <(grep -rE --include='*.h' --include='*.cpp' "$include_re" "$src" | LC_ALL=C sort)

for edge in "${!edges[@]}"; do
    from=${edge%% -> *}
    to=${edge##* -> }
    if [[ "$from" < "$to" ]] && [ -n "${edges["$to -> $from"]:-}" ]; then
        echo "folders $from and $to include each other" >&2
        faults=1
    fi
done

if [ "$faults" != 0 ]; then
    echo "Layer check failed: include only from lower layers (see tools/check-layers.sh)." >&2
    exit 1
fi
echo "Layer check: every include goes down."
