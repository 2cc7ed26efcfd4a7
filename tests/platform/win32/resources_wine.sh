#!/usr/bin/env bash
# intro.exe's and fcplay.exe's resources under Wine, read back by resource_check.exe as Windows
# reads them: the project's icon (exactly the images of assets/icon/icon.ico), version information
# naming the build's version, and the manifest.
# Usage: resources_wine.sh WINDOWS_BUILD VERSION ICON.ico PREFIX_NOTE
set -u
win=$1 version=$2 icon=$3
source "$(dirname "$0")/wine_session.sh"
[ -f "$win/resource_check.exe" ] ||
  { echo "no Windows build in $win (scripts/build_windows.sh): skipped"; exit 77; }
use_wine_prefix "$4"
unset DISPLAY
trap end_wineserver EXIT
failures=0
for program in intro fcplay; do
  echo "$program.exe:"
  timeout 60 wine "$win/resource_check.exe" "$(windows_path "$win/$program.exe")" "$version" \
    "$(windows_path "$icon")" | tr -d '\r' || failures=$((failures + 1))
done
[ "$failures" = 0 ] || { echo "FAIL: $failures programs lack their resources"; exit 1; }
