#!/usr/bin/env bash
# fcplay.exe on a console under Wine, looked at on the screen of a terminal (a private tmux server,
# whose pane shows what Wine's console draws): playing the song, the status line stays on one line
# and p puts the pattern view under it (the heading and seven rows, the heard one marked ">", the
# status line still on top); q ends it with exit code 0, leaving the status line and taking the
# view away. Started with nothing to do in a console of its own, it says how it is used and stays
# until a key is pressed, then ends with exit code 2.
# Usage: console_wine.sh WINDOWS_BUILD SONG PREFIX_NOTE
set -u
win=$1 song=$2
source "$(dirname "$0")/wine_session.sh"
[ -f "$win/fcplay.exe" ] || { echo "no Windows build in $win (scripts/build_windows.sh): skipped"; exit 77; }
win=$(cd "$win" && pwd)
command -v tmux >/dev/null || { echo "tmux is not installed: skipped"; exit 77; }
use_wine_prefix "$3"
unset DISPLAY
work=$(mktemp -d)
socket=$work/tmux.socket
trap 'tmux -S "$socket" kill-server 2>/dev/null; end_wineserver; [ -n "${pulse_pid:-}" ] && kill "$pulse_pid"; rm -rf "$work"' EXIT
fail() {
  echo "FAIL: $*"
  echo "the screen:"
  tmux -S "$socket" capture-pane -p -t fcplay 2>/dev/null | sed '/^$/d'
  exit 1
}
start_pulseaudio "$work/pulse"

# Runs fcplay.exe with arguments $1 in a fresh 100x30 terminal; its exit code goes to $work/code.
# Each terminal is a server of its own on a socket of its own: a server told to end may still be
# going when the next one starts, and a new session on its socket would die with it.
starts=0
start_in_terminal() {
  rm -f "$work/code"
  tmux -S "$socket" kill-server 2>/dev/null
  starts=$((starts + 1))
  socket=$work/tmux.$starts.socket
  tmux -S "$socket" new-session -d -s fcplay -x 100 -y 30 -c "$work" \
    "PULSE_LATENCY_MSEC=60 timeout --foreground 120 wine '$win/fcplay.exe' $1; echo \$? >'$work/code'; sleep 600"
}
screen() { tmux -S "$socket" capture-pane -p -t fcplay; }
# Waits (30 s at most) until the screen has a line matching the pattern $1.
wait_for_screen() {
  for _ in $(seq 300); do
    screen | grep -qE "$1" && return 0
    sleep 0.1
  done
  return 1
}
wait_for_code() {
  for _ in $(seq 300); do
    [ -s "$work/code" ] && { cat "$work/code"; return 0; }
    sleep 0.1
  done
  echo "none"
}

cp "$song" "$work/song.fc14"
start_in_terminal song.fc14
status='^entry +[0-9]+/[0-9]+ +row +[0-9]+ speed'
wait_for_screen "$status" || fail "no status line"
tmux -S "$socket" send-keys -t fcplay p
# Every look at the screen (it may catch a frame being drawn): one status line, on top, and no
# escape sequence printed; within 30 s a whole view: the heading and seven rows, one heard.
whole_view=""
for _ in $(seq 300); do
  shown=$(screen)
  [ "$(grep -cE "$status" <<<"$shown")" = 1 ] || fail "the status line is not drawn in place"
  sed -n 1p <<<"$shown" | grep -qE "$status" || fail "the status line is not on top"
  grep -q $'\e' <<<"$shown" && fail "escape sequences on the screen"
  if sed -n 2p <<<"$shown" | grep -qE '^entry +[0-9]+ +patterns' &&
     [ "$(sed -n 3,9p <<<"$shown" | grep -cE '^ [0-9]{2} \| ')" = 6 ] &&
     [ "$(sed -n 3,9p <<<"$shown" | grep -cE '^>[0-9]{2} \| ')" = 1 ]; then
    whole_view=yes
    break
  fi
  sleep 0.1
done
[ -n "$whole_view" ] || fail "p shows no pattern view of seven rows under a heading"
tmux -S "$socket" send-keys -t fcplay q
code=$(wait_for_code)
[ "$code" = 0 ] || fail "q ended fcplay.exe with '$code', not 0"
shown=$(screen | sed '/^$/d')
[ "$(grep -cE "$status" <<<"$shown")" = 1 ] && [ "$(wc -l <<<"$shown")" = 1 ] ||
  fail "after q the screen is not the status line alone"
echo "the status line and the pattern view drawn in place; q leaves the status line"

start_in_terminal ""
wait_for_screen '^Press a key to close this window' || fail "nothing said in a console of its own"
screen | grep -q 'fcplay song.fc14' || fail "no example of how it is used"
sleep 1
[ -s "$work/code" ] && fail "fcplay.exe ended with $(cat "$work/code") before a key was pressed"
tmux -S "$socket" send-keys -t fcplay x
code=$(wait_for_code)
[ "$code" = 2 ] || fail "a key ended fcplay.exe with '$code', not 2"
echo "with nothing to do in a console of its own: what to do, kept until a key"
