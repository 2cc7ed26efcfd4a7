#!/usr/bin/env bash
# The installed packages on a desktop, as a person meets them (run by packages_check.sh while the
# packages are installed): the desktop's own tools name a module's type audio/x-fc14 by its name
# and by its content, the desktop entries validate, the type's registered program is fcplay and
# the icons are in the hicolor theme. Then, in a private X session (Xvfb, openbox) with a session
# bus and a private PulseAudio whose null sink is recorded: with the desktop player Totem chosen
# for the type (as "Open With" does), opening the module plays it in Totem, and the recording
# holds at least 10 s of exactly fcplay --wav's render; with fcplay left as the type's program,
# opening it plays it in a terminal (fcplay's status line in xterm's window) just as exactly.
# The desktop is GNOME's as the tools see it (XDG_CURRENT_DESKTOP), so that they ask GLib and
# shared-mime-info, as on any desktop that has them; a bare X session falls back to file(1), which
# knows no FC14 type.
# Usage: desktop_check.sh SOUND_MATCH FCPLAY SONG   (DESKTOP_SCREENSHOTS=DIR keeps the pictures)
set -euo pipefail
match=$1 fcplay=$2 song=$3
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/xvfb_session.sh
source "$here/../e2e/xvfb_session.sh"
# shellcheck source=../e2e/pulse_session.sh
source "$here/../e2e/pulse_session.sh"
work=$session_dir
fail() { echo "FAIL: $*"; exit 1; }

export HOME=$work/home XDG_CONFIG_HOME=$work/config XDG_DATA_HOME=$work/data
export XDG_CURRENT_DESKTOP=GNOME NO_AT_BRIDGE=1 GTK_A11Y=none
mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_DATA_HOME"
module="$work/Tunnel Run.fc14"
cp "$song" "$module"
cp "$song" "$work/a module without a name's ending"

for file in "$module" "$work/a module without a name's ending"; do
  type=$(xdg-mime query filetype "$file")
  [ "$type" = audio/x-fc14 ] || fail "xdg-mime query filetype '$(basename "$file")' says '$type'"
done
echo "xdg-mime query filetype: audio/x-fc14, by the name's .fc14 and by the FC14 magic"
for entry in tunnel-intro fcplay; do
  said=$(desktop-file-validate "/usr/share/applications/$entry.desktop" 2>&1) ||
    fail "desktop-file-validate $entry.desktop: $said"
  [ -z "$said" ] || fail "desktop-file-validate $entry.desktop: $said"
done
echo "desktop-file-validate: tunnel-intro.desktop and fcplay.desktop clean"
[ "$(xdg-mime query default audio/x-fc14)" = fcplay.desktop ] ||
  fail "the type's program is '$(xdg-mime query default audio/x-fc14)', not fcplay.desktop"
for size in 16 22 24 32 48 64 96 128 256; do
  for icon in apps/tunnel-intro mimetypes/audio-x-fc14; do
    [ -f "/usr/share/icons/hicolor/${size}x$size/$icon.png" ] || fail "no $icon icon at $size"
  done
done

start_x_session
start_pulseaudio "$work/pulse"
dbus-daemon --session --fork --print-address=3 --print-pid=4 3>"$work/bus.address" \
  4>"$work/bus.pid" 2>/dev/null || fail "no session bus"
bus_pid=$(cat "$work/bus.pid")
session_pids+=("$bus_pid")
DBUS_SESSION_BUS_ADDRESS=$(cat "$work/bus.address")
export DBUS_SESSION_BUS_ADDRESS
"$fcplay" --wav - --seconds 20 "$song" | tail -c +45 >"$work/render.raw"

# Opens the module with the type's program while the null sink is recorded; waits for a window
# whose name matches $1, records $2 seconds more and keeps a screenshot as $3.png; leaves the
# window's process in opened_pid.
open_and_record() {
  local name=$1 seconds=$2 shot=$3 window=""
  timeout $((seconds + 40)) parec -d record.monitor --latency-msec=10 --raw --format=s16le \
    --rate=44100 --channels=2 >"$work/$shot.raw" 2>"$work/parec.log" &
  local parec_pid=$!
  session_pids+=("$parec_pid")
  for _ in $(seq 100); do [ -s "$work/$shot.raw" ] && break; sleep 0.1; done
  xdg-open "$module" >"$work/open.log" 2>&1 || fail "xdg-open: $(cat "$work/open.log")"
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name "$name" 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "no window named '$name' after opening the module: $(cat "$work/open.log")"
  opened_pid=$(xdotool getwindowpid "$window")
  session_pids+=("$opened_pid")
  sleep "$seconds"
  import -window root "$work/$shot.png"
  [ -z "${DESKTOP_SCREENSHOTS:-}" ] || cp "$work/$shot.png" "$DESKTOP_SCREENSHOTS/"
  kill "$parec_pid" 2>/dev/null || true
  wait "$parec_pid" 2>/dev/null || true
}

# Totem, chosen for the type as "Open With" does; the audio sink may drop the first milliseconds
# as it starts its clock (gst-launch-1.0's pulsesink does the same), which sound_match reports.
xdg-mime default org.gnome.Totem.desktop audio/x-fc14
open_and_record "Tunnel Run.fc14" 14 totem
"$match" "$work/totem.raw" "$work/render.raw" 10 || fail "Totem's sound is not fcplay's render"
kill "$opened_pid" 2>/dev/null || true
echo "Totem opened the module by its type and played it as fcplay renders it"

# fcplay, the type's own program: in a terminal.
xdg-mime default fcplay.desktop audio/x-fc14
open_and_record "^fcplay" 8 fcplay
"$match" "$work/fcplay.raw" "$work/render.raw" 6 || fail "fcplay's sound in the terminal differs"
kill "$opened_pid" 2>/dev/null || true
echo "fcplay.desktop played the module in a terminal, as fcplay renders it"
