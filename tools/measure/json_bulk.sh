#!/usr/bin/env bash
# Time and peak memory of reading a bulk JSON text of escaped strings, with
# the station's reader and with QJsonDocument, at each size given (megabytes);
# "none" is the process with the text alone.
#
#   tools/measure/json_bulk.sh [build folder, default build] [megabytes..., default 1 6.4]
set -euo pipefail
cd "$(dirname "$0")/../.."
BUILD="${1:-build}"
shift || true
SIZES=("$@")
[ ${#SIZES[@]} -gt 0 ] || SIZES=(1 6.4)
BIN="$BUILD/bin"
. tools/measure/common.sh
need jsonbulk
for MB in "${SIZES[@]}"; do
  for HOW in none reader qjson; do
    /usr/bin/time -f '%M' -o "$WORK/peak" "$BIN/jsonbulk" "$HOW" "$MB" | tr -d '\n'
    echo ", peak $(( $(cat "$WORK/peak") / 1024 )) MB"
  done
done
