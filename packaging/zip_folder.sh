#!/usr/bin/env bash
# Writes a zip that holds one folder with the given files, the same bytes on every run: every
# file dated SOURCE_DATE_EPOCH (as UTC), mode 644, listed in name order, no extra fields.
# Usage: zip_folder.sh ZIP FOLDER FILE[:NAME_IN_FOLDER]...   (a NAME may hold a path below FOLDER)
set -euo pipefail
zip=$1 folder=$2
shift 2
: "${SOURCE_DATE_EPOCH:?}"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
for entry in "$@"; do
  source=${entry%%:*}
  name=$(basename "$source")
  [ "$entry" = "$source" ] || name=${entry#*:}
  install -D -m 644 "$source" "$stage/$folder/$name"
done
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f "$zip"
(cd "$stage" && find "$folder" -type f | LC_ALL=C sort | TZ=UTC zip -X -D -9 -q "$zip" -@)
