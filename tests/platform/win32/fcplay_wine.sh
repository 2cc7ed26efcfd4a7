#!/usr/bin/env bash
# fcplay.exe under Wine against Linux fcplay: for every module of the corpus, fcplay's commands in
# one Windows process (corpus_commands.exe) give byte for byte what they give in one Linux process
# (the same program built there): the --info --json text, the 5 s --wav render, the error lines
# and the exit codes; fcplay.exe itself gives the same
# whole-song render (to a file and to standard output), the same facts as text and JSON, and the
# same line and exit code for a broken module, a missing one, a folder, and wrong arguments
# (--out with a format the Windows build lacks says so in one line), and for live playback with no
# sound device. Names outside the ANSI code page (Zürich ♪, Greek, Japanese) are read and written:
# a module, a song source and the file it includes in such a folder, --wav and --out FILE.wav
# (Linux fcplay's --out bytes) through the part file's rename; --help lists .wav alone.
# Usage: fcplay_wine.sh LINUX_FCPLAY LINUX_CORPUS_COMMANDS WINDOWS_BUILD CORPUS_DIR SONG
#                       SONG_SOURCE_DIR PREFIX_NOTE
set -u
fcplay=$1 corpus_commands=$2 win=$3 corpus=$4 song=$5 sources=$6
source "$(dirname "$0")/wine_session.sh"
[ -f "$win/fcplay.exe" ] && [ -f "$win/corpus_commands.exe" ] ||
  { echo "no Windows build in $win (scripts/build_windows.sh): skipped"; exit 77; }
use_wine_prefix "$7"
unset DISPLAY
work=$(mktemp -d)
# No sound server: PulseAudio unreachable, ALSA without a configuration.
export PULSE_SERVER=unix:$work/no-such-server ALSA_CONFIG_PATH=$work/no-such-config
trap 'end_wineserver; rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
wine_run() { timeout 120 wine "$@"; }

# The corpus, through fcplay's commands in one process on each system, from a folder of links
# so that both name each module alike (the facts and the error lines carry the name).
started=$SECONDS
mkdir -p "$work/modules" "$work/win" "$work/linux"
for m in "$song" "$corpus"/*; do ln -s "$m" "$work/modules/"; done
(cd "$work/modules" && ls) >"$work/list"
count=$(wc -l <"$work/list")
(cd "$work/modules" &&
  wine_run "$win/corpus_commands.exe" "$(windows_path "$work/list")" "$(windows_path "$work/win")" \
    >"$work/corpus.log" 2>&1) || fail "corpus_commands.exe: $(tail -n 3 "$work/corpus.log")"
echo "corpus under Wine: $count modules in $((SECONDS - started)) s"
(cd "$work/modules" && timeout 300 "$corpus_commands" "$work/list" "$work/linux") ||
  fail "Linux corpus_commands failed"
[ "$(wc -l <"$work/linux/codes.txt")" = "$count" ] || fail "not every module was run on Linux"
diff -r -q "$work/linux" "$work/win" >"$work/diff.txt" || {
  fail "$(wc -l <"$work/diff.txt") outputs differ between Linux and Windows, among them:"
  head -n 5 "$work/diff.txt"
  while read -r _ a _ b _; do
    case $a in */codes.txt | *.err) diff "$a" "$b" | head -n 4 ;; esac
  done <"$work/diff.txt"
}
echo "the corpus's $count modules on both systems in $((SECONDS - started)) s"

# fcplay.exe itself: the whole song to a file and to standard output, the facts.
cd "$work"
cp "$song" song.fc14
"$fcplay" --wav linux.wav song.fc14 || fail "Linux fcplay --wav"
wine_run "$win/fcplay.exe" --wav win.wav song.fc14 || fail "fcplay.exe --wav ended with $?"
cmp -s win.wav linux.wav || fail "fcplay.exe --wav: not the Linux render"
wine_run "$win/fcplay.exe" --wav - --seconds 10 song.fc14 >win_stdout.wav ||
  fail "fcplay.exe --wav - ended with $?"
"$fcplay" --wav - --seconds 10 song.fc14 >linux_stdout.wav
cmp -s win_stdout.wav linux_stdout.wav || fail "fcplay.exe --wav -: not the Linux render"
for facts in "--info" "--info --json"; do
  wine_run "$win/fcplay.exe" $facts song.fc14 >win.txt || fail "fcplay.exe $facts ended with $?"
  "$fcplay" $facts song.fc14 >linux.txt
  cmp -s win.txt linux.txt || fail "fcplay.exe $facts: not Linux fcplay's text"
done

# Errors: the same line (Windows ends it with CR LF on its console) and the same exit code.
head -c 100 song.fc14 >broken.fc14
mkdir -p folder.fc14
for args in "broken.fc14" "missing.fc14" "folder.fc14" "--seconds -1 song.fc14" \
            "--wav x.wav --info song.fc14"; do
  wine_run "$win/fcplay.exe" $args >/dev/null 2>win.err
  win_code=$?
  "$fcplay" $args >/dev/null 2>linux.err
  linux_code=$?
  [ "$win_code" = "$linux_code" ] || fail "fcplay.exe $args: exit code $win_code, Linux $linux_code"
  tr -d '\r' <win.err >win_lf.err
  cmp -s win_lf.err linux.err || fail "fcplay.exe $args: '$(cat win_lf.err)' / '$(cat linux.err)'"
done
wine_run "$win/fcplay.exe" --out x.flac song.fc14 >/dev/null 2>win.err
code=$?
[ "$code" = 2 ] && grep -q "^fcplay: --out x.flac: no format for this extension; known: .wav (WAV) only" win.err ||
  fail "fcplay.exe --out x.flac: exit code $code, '$(cat win.err)'"
wine_run "$win/fcplay.exe" --help >help.txt 2>&1 || fail "fcplay.exe --help ended with $?"
grep -q -- "--out FILE MODULE   render to FILE in the format its extension names: .wav" help.txt &&
  ! grep -qi "flac\|ogg\|opus" help.txt || fail "fcplay.exe --help offers formats it lacks"

# Names outside the ANSI code page, read and written; what is written is Linux fcplay's.
zurich="Zürich ♪.fc14" folder="Ελληνικά 日本語 ♪"
cp song.fc14 "$zurich"
mkdir -p "$folder"
cp "$sources"/*.fcs "$folder/"
"$fcplay" --out linux_out.wav --seconds 5 song.fc14 || fail "Linux fcplay --out"
"$fcplay" --wav linux_source.wav --seconds 5 "$sources/song.fcs" || fail "Linux fcplay of the source"
for run in "--out|$folder/Zürich ♪.wav|$zurich|linux_out.wav" \
           "--wav|$folder/日本語.wav|$folder/song.fcs|linux_source.wav"; do
  IFS='|' read -r option out module expected <<<"$run"
  wine_run "$win/fcplay.exe" "$option" "$out" --seconds 5 "$module" 2>win.err ||
    fail "fcplay.exe $option '$out' '$module': $(cat win.err)"
  cmp -s "$out" "$expected" || fail "fcplay.exe $option '$out' '$module': not Linux fcplay's bytes"
done
wine_run "$win/fcplay.exe" --info --json "$zurich" >win.txt || fail "fcplay.exe --info '$zurich'"
"$fcplay" --info --json "$zurich" >linux.txt
cmp -s win.txt linux.txt || fail "fcplay.exe --info '$zurich': not Linux fcplay's facts"
[ -z "$(find . -name '.*.part')" ] || fail "part files left: $(find . -name '.*.part')"
wine_run "$win/fcplay.exe" --info "Ελληνικά ♪.fc14" >/dev/null 2>win.err
grep -q "^fcplay: Ελληνικά ♪.fc14: cannot open the file: No such file or directory" win.err ||
  fail "a missing Greek name: '$(cat win.err)'"

# Live playback with no sound device: fcplay's line and exit code 1.
wine_run "$win/fcplay.exe" --seconds 1 song.fc14 </dev/null >/dev/null 2>win.err
code=$?
[ "$code" = 1 ] && grep -q "^fcplay: no sound device could be opened (--wav OUT.wav renders to a file)" win.err ||
  fail "fcplay.exe with no sound device: exit code $code, '$(grep -v ^ALSA win.err)'"

[ "$failures" = 0 ] || exit 1
echo "fcplay.exe matches Linux fcplay; $((SECONDS - started)) s in all"
