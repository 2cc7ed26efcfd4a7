#!/usr/bin/env bash
# The Windows prefix for the checks under Wine, made once per run (a ctest fixture): a fresh
# 64-bit prefix in a temporary folder, crash dialogs off before any program runs (a crash then
# ends the program instead of waiting for a click that never comes), wineboot, then the server's
# end. Writes the prefix's path to NOTE. With `remove NOTE` it removes the prefix again.
# Exits 77 (skipped) when Wine is not installed.
set -u
note=$2
source "$(dirname "$0")/wine_session.sh"
remove_prefix() {
  if [ -s "$note" ]; then
    export WINEPREFIX=$(cat "$note")
    end_wineserver
    rm -rf "$(dirname "$WINEPREFIX")" "$note"
  fi
}
if [ "$1" = remove ]; then
  remove_prefix
  exit 0
fi
command -v wine >/dev/null && [ -x /usr/lib/wine/wine64 ] || { echo "Wine is not installed: skipped"; exit 77; }
# A prefix an earlier make left (its run stopped before the remove, or ctest repeated the make)
# goes first: a prefix is large, and a repeated make would leave one behind each time.
remove_prefix
WINEPREFIX=$(mktemp -d)/prefix
export WINEPREFIX
unset DISPLAY  # no windows: nothing to show while the prefix is made
started=$SECONDS
timeout 120 wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f \
  >/dev/null 2>&1 || { echo "FAIL: the prefix could not be made"; exit 1; }
timeout 120 wineboot -i >/dev/null 2>&1
end_wineserver
timeout 30 wine reg query 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog 2>/dev/null |
  grep -q 0x0 || { echo "FAIL: ShowCrashDialog is not 0 in the new prefix"; exit 1; }
end_wineserver
echo "$WINEPREFIX" >"$note"
echo "Wine prefix made in $((SECONDS - started)) s ($(du -sm "$WINEPREFIX" | cut -f1) MB)"
