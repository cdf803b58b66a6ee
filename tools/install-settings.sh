#!/usr/bin/env bash
# The installer's part: when no settings exist yet, writes the user's settings
# file and creates a data folder and a report folder with every sub-folder the
# programs expect. The programs themselves never write settings or create folders.
# Usage: install-settings.sh [DATA_FOLDER [REPORT_FOLDER]]
set -euo pipefail

config_home="${XDG_CONFIG_HOME:-$HOME/.config}"
conf="$config_home/ORT/KSP.conf"
for dir in "$config_home" ${XDG_CONFIG_DIRS:-/etc/xdg}; do
  dir="${dir%/}"
  if [ -f "$dir/ORT/KSP.conf" ]; then
    echo "Instellingen gevonden: $dir/ORT/KSP.conf"
    exit 0
  fi
done

data="${1:-$HOME/Klankspoor/KSP-data}"
reports="${2:-$HOME/Klankspoor/Testrapporten}"
mkdir -p "$data/Data" "$data/Incomplete afnames" \
         "$data/Setbouwer/Combined KSP-Datafiles" "$data/Setbouwer/SPSS-syntaxfiles" \
         "$reports/PDF"
mkdir -p "$(dirname "$conf")"
# Quoted, so a folder name with a comma stays one text value.
cat > "$conf" <<CONF
[SETTINGS]
datapath="$data"
trpath="$reports"
CONF
echo "Instellingen geschreven: $conf"
echo "  datapath = $data"
echo "  trpath   = $reports"
