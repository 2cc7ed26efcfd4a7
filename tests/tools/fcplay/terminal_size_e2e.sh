#!/usr/bin/env bash
# fcplay's status line and pattern view on terminals of every size, in tmux (a terminal of a chosen
# size that can be read back): at 10x3, 40x12 and 120x30 and after resizing from one to another
# and back, no line is wider than the terminal (none wraps), nothing scrolls away (tmux's history
# stays empty) and the screen holds one status line with the view under it, nothing left over.
# Exits 77 (skipped) without tmux.
set -u
fcplay=$1 module=$2
command -v tmux >/dev/null || exit 77
work=$(mktemp -d)
socket="fcplay_terminal_$$"
t() { tmux -L "$socket" -f /dev/null "$@"; }
trap 't kill-server 2>/dev/null; rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; t capture-pane -p -t check 2>/dev/null | cat -A; exit 1; }

# The screen as it is now, and whether it shows fcplay's drawing at COLUMNS x ROWS: every line
# within COLUMNS - 1, the status line first (the heard row marked in the view under it), nothing
# after the view, and no history.
drawn_at() {
  local columns=$1 rows=$2 history=${3:-any}
  t capture-pane -p -t check >"$work/screen" || return 1
  [ "$history" = any ] || [ "$(t display -p -t check '#{history_size}')" = 0 ] || return 1
  awk -v room=$((columns - 1)) -v rows="$rows" '
    length($0) > room { exit 1 }
    NF { last = NR; if (NR == 1) first = $0; if ($0 ~ /^>/) marked++ }
    END { if (first !~ /^(entry |[0-9]+\/)/ || marked != 1 || last > rows || last < 2) exit 1 }
  ' "$work/screen"
}

wait_for_drawing() {  # COLUMNS ROWS WHAT [none: no history]
  for _ in $(seq 100); do
    drawn_at "$1" "$2" "${4:-any}" && return 0
    sleep 0.1
  done
  fail "$3: not drawn within ${1}x$2"
}

for size in 10x3 40x12 120x30; do
  columns=${size%x*} rows=${size#*x}
  t new-session -d -s check -x "$columns" -y "$rows" \
    "SDL_AUDIODRIVER=dummy '$fcplay' --seconds 30 '$module'; sleep 60" || fail "tmux did not start"
  for _ in $(seq 100); do
    t capture-pane -p -t check | grep -q . && break
    sleep 0.1
  done
  t send-keys -t check p
  wait_for_drawing "$columns" "$rows" "$size with the pattern view" none
  sleep 1  # ten redraws
  drawn_at "$columns" "$rows" none || fail "$size: redraws left rows behind or scrolled"
  for other in 10x3 40x12 120x30; do
    [ "$other" = "$size" ] && continue
    t resize-window -t check -x "${other%x*}" -y "${other#*x}"
    wait_for_drawing "${other%x*}" "${other#*x}" "$size resized to $other"
    t resize-window -t check -x "$columns" -y "$rows"
    wait_for_drawing "$columns" "$rows" "$size resized to $other and back"
  done
  t kill-session -t check
done
echo "fcplay on terminals of 10x3 to 120x30: ok"
