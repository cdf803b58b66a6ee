#!/usr/bin/env bash
# Checks that includes only go down the layers of src/:
#   shell < scoring < participant < testphase, report, combiner < app, cli
# Within a subsystem its ui/ folder sits just above its logic. A file may
# include from its own folder and from lower layers only: never from a layer
# above, never from a sibling of its own layer, and logic (and cli) never
# from any ui/ folder. No two folders may include each other.
set -euo pipefail
cd "$(dirname "$0")/.."

rank() {
    case "$1" in
    shell) echo 0 ;;
    # The PDF information module, loaded at run time: it includes nothing of ours.
    report/pdfinfo) echo 0 ;;
    shell/ui) echo 1 ;;
    scoring) echo 2 ;;
    participant) echo 3 ;;
    participant/ui) echo 4 ;;
    testphase | report | combiner) echo 5 ;;
    testphase/ui | report/ui | combiner/ui) echo 6 ;;
    app | cli) echo 9 ;;
    *) echo "" ;;
    esac
}

faults=0
declare -A edges=()
while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/^[^:]*:[0-9]+:#include "([^"]+)".*/\1/' <<<"$line")
    [[ "$target" == */* ]] || continue
    from=$(dirname "${file#src/}")
    to=$(dirname "$target")
    [ "$from" = "$to" ] && continue
    from_rank=$(rank "$from")
    to_rank=$(rank "$to")
    if [ -z "$from_rank" ] || [ -z "$to_rank" ]; then
        echo "$file: includes $target from a folder outside the layers" >&2
        faults=1
        continue
    fi
    edges["$from -> $to"]=1
    if [ "$to_rank" -ge "$from_rank" ]; then
        echo "$file: includes $target from a layer at or above its own ($from -> $to)" >&2
        faults=1
    elif [[ "$to" == */ui && "$from" != */ui && "$from" != app ]]; then
        echo "$file: logic includes the screens of $to ($target)" >&2
        faults=1
    fi
done < <(grep -rnE '^\s*#\s*include\s+"' src --include='*.h' --include='*.cpp' | sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]+/:#include /')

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
