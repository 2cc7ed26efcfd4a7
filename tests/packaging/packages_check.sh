#!/usr/bin/env bash
# The Debian packages as a user meets them, on this machine: lintian reports no error; `apt-get
# install ./dist/*.deb` installs them; the installed fcplay, fcbuild and intro_capture say the
# version; `man fcplay` and `man fcs` show their pages; each package's copyright names the MIT
# (Expat) licence; the tools' examples hold the intro's song, which plays, and its sources, which
# compile to it; pkg-config gives fc14's version and, for the system's /usr, no -I; a C program
# built against the installed header and library says the library's version and renders exactly
# what the installed fcplay renders; gst-inspect-1.0 finds fc14dec in the system's plugin folder
# without GST_PLUGIN_PATH, with the version and the MIT licence; the desktop knows the type and a
# desktop player plays a module (desktop_check.sh); VLC (cvlc, as nobody) and Audacious (headless)
# play a module with the installed plugins, found in the players' own folders, as the installed
# fcplay renders it, and Python 3 imports the installed fc14 and renders the same; purging the
# packages leaves none of their files (nor the byte code Python compiled at install). The packages
# are purged at the end whatever happens (this changes the machine: it needs root, or sudo).
# Usage: packages_check.sh DIST VERSION render_pcm.c SONG SOUND_MATCH SHORT_SONG_SOURCE
set -euo pipefail
dist=$(cd "$1" && pwd) version=$2 program=$3 song=$4 match=$5 short_source=$6
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../plugins/player_runs.sh
source "$here/../plugins/player_runs.sh"
work=$(mktemp -d)
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
fail() { echo "FAIL: $*"; exit 1; }

debs=("$dist"/*.deb)
[ -f "${debs[0]}" ] || fail "no packages in $dist"
packages=()
for deb in "${debs[@]}"; do packages+=("$(dpkg-deb -f "$deb" Package)"); done
purge() { "${as_root[@]}" apt-get purge -y -qq "${packages[@]}" >"$work/purge.log" 2>&1; }
cleanup() {
  purge || true
  rm -rf "$work"
}
trap cleanup EXIT
purge || true  # what an interrupted run left

# Errors fail; the warnings stay in the log (docs/releasing.md, "Licences", says why each is left).
lintian --fail-on error --tag-display-limit 0 "${debs[@]}" || fail "lintian reports errors"

# The packages' own paths: none may be there before, none after the purge.
for deb in "${debs[@]}"; do dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./|/|; s|/$||'; done |
  sort -u | while read -r path; do [ -e "$path" ] || [ -L "$path" ] || echo "$path"; done \
  >"$work/new_paths"
grep -q '^/usr/bin/fcplay$' "$work/new_paths" || fail "fcplay is already installed elsewhere"

"${as_root[@]}" apt-get install -y -qq "${debs[@]}" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; fail "apt-get install failed"; }
echo "installed: ${packages[*]}"

for tool in fcplay fcbuild intro_capture; do
  said=$("/usr/bin/$tool" --version) || fail "$tool --version failed"
  [ "$said" = "$tool $version" ] || fail "$tool --version says '$said'"
done
[[ ! $(readelf -d /usr/bin/fcplay) =~ RPATH|RUNPATH ]] || fail "fcplay carries a run path"
page=$(MANPAGER=cat MANWIDTH=80 man fcplay 2>&1) || fail "man fcplay: $page"
grep -q '^ *fcplay - play, render and describe' <<<"$page" || fail "man fcplay shows: $page"
page=$(MANPAGER=cat MANWIDTH=80 man 5 fcs 2>&1) || fail "man 5 fcs: $page"
grep -q '^ *fcs - the song language' <<<"$page" || fail "man 5 fcs shows: $(head -5 <<<"$page")"
for package in "${packages[@]}"; do
  grep -q '^License: Expat$' "/usr/share/doc/$package/copyright" ||
    fail "$package's copyright does not name the Expat licence"
done
examples=/usr/share/doc/fc14-tools/examples
cmp "$examples/song.fc14" "$song" || fail "the examples' song is not the intro's"
/usr/bin/fcbuild "$examples/song/song.fcs" --check "$examples/song.fc14" -q ||
  fail "the examples' sources do not compile to their song"
echo "the examples: song.fc14, and song/song.fcs compiling to it"
[ "$(pkg-config --modversion fc14)" = "$version" ] || fail "pkg-config says $(pkg-config --modversion fc14)"
cflags=$(pkg-config --cflags fc14)
[ -z "$cflags" ] || fail "pkg-config --cflags fc14 says '$cflags' for the system's /usr"

# shellcheck disable=SC2046
cc -std=c99 -Wall -Wextra -pedantic -Werror "$program" $(pkg-config --cflags --libs fc14) \
   -o "$work/render_pcm"
printf '#include <fc14/fc14.h>\n#include <stdio.h>\nint main(void) { puts(fc14_version()); }\n' \
  >"$work/version.c"
# shellcheck disable=SC2046
cc "$work/version.c" $(pkg-config --cflags --libs fc14) -o "$work/version"
[ "$("$work/version")" = "$version" ] || fail "fc14_version() says $("$work/version")"
"$work/render_pcm" "$song" >"$work/library.raw"
/usr/bin/fcplay --wav - "$song" | tail -c +45 >"$work/fcplay.raw"
[ -s "$work/fcplay.raw" ] && cmp "$work/library.raw" "$work/fcplay.raw" ||
  fail "the installed library does not render what the installed fcplay renders"
echo "a C program against the installed fc14: $(stat -c %s "$work/library.raw") bytes, as fcplay renders them"

# Read whole before matching: grep -q leaving early would end gst-inspect by a broken pipe.
inspected=$(env -u GST_PLUGIN_PATH GST_REGISTRY="$work/registry.bin" gst-inspect-1.0 fc14dec 2>&1) ||
  fail "gst-inspect-1.0 fc14dec: $inspected"
plugin=$(pkg-config --variable=pluginsdir gstreamer-1.0)/libgstfc14.so
loaded=$(awk '$1 == "Filename" { print $2 }' <<<"$inspected")
[ -n "$loaded" ] && [ "$(realpath "$loaded")" = "$(realpath "$plugin")" ] &&
  [ "$(awk '$1 == "Version" { print $2; exit }' <<<"$inspected")" = "$version" ] &&
  [ "$(awk '$1 == "License" { print $2; exit }' <<<"$inspected")" = MIT/X11 ] ||
  fail "gst-inspect-1.0 fc14dec shows: $(head -20 <<<"$inspected")"
echo "gst-inspect-1.0 fc14dec: $loaded, version $version, licence MIT/X11"

DESKTOP_SCREENSHOTS=${DESKTOP_SCREENSHOTS:-} bash "$here/desktop_check.sh" "$match" /usr/bin/fcplay \
  "$song" || fail "the desktop check failed"

# The players, each with the plugin its package put into the player's own folder. VLC reads and
# writes only where nobody may (see vlc_to_wav); its run is cut at 3 s (it plays in real time).
chmod 755 "$work" && mkdir -m 777 "$work/play"
/usr/bin/fcbuild "$short_source" -o "$work/play/short.fc14" >/dev/null && chmod 644 "$work/play/short.fc14"
/usr/bin/fcplay --wav "$work/short.wav" "$work/play/short.fc14" && pcm "$work/short.raw" "$work/short.wav"
(unset VLC_PLUGIN_PATH LD_LIBRARY_PATH; vlc_to_wav "$work/play/vlc.wav" --stop-time=3 "$work/play/short.fc14") ||
  fail "cvlc: $(tail -5 "$work/play/vlc.wav.log")"
pcm "$work/vlc.raw" "$work/play/vlc.wav"
vlc_bytes=$(stat -c %s "$work/vlc.raw")
[ "$vlc_bytes" -ge $((2 * 176400)) ] && cmp -n "$vlc_bytes" "$work/vlc.raw" "$work/short.raw" ||
  fail "VLC played $vlc_bytes bytes, not as fcplay renders them: $(tail -5 "$work/play/vlc.wav.log")"
echo "cvlc with the installed module: $vlc_bytes bytes, as fcplay renders them"
audacious_setup "$work/audacious" || fail "Audacious did not start: $(cat "$work/audacious/audacious.log")"
audacious_play "$work/audacious" "$work/play/short.fc14" && [ -f "$work/audacious/out/short.wav" ] ||
  fail "Audacious played nothing: $(cat "$work/audacious/audacious.log")"
pcm "$work/audacious.raw" "$work/audacious/out/short.wav"
cmp "$work/audacious.raw" "$work/short.raw" || fail "Audacious's sound differs from fcplay's"
echo "Audacious with the installed plugin: $(stat -c %s "$work/audacious.raw") bytes, as fcplay renders them"
(cd "$work" && env -u PYTHONPATH /usr/bin/python3 - "$work/play/short.fc14" "$work/short.raw" "$version") <<'PYTHON' ||
import sys
import fc14
song, reference, version = sys.argv[1:]
assert fc14.__file__ == "/usr/lib/python3/dist-packages/fc14/__init__.py", fc14.__file__
assert fc14.__version__ == version, fc14.__version__
with fc14.open(song) as module:
    pcm = module.render(module.length_frames())
assert pcm.tobytes() == open(reference, "rb").read(), "the render differs from fcplay's"
print(f"python3 with the installed fc14 {version}: {pcm.shape[0]} frames, as fcplay renders them")
PYTHON
  fail "the installed Python package"

purge || { cat "$work/purge.log"; fail "apt-get purge failed"; }
left=$(while read -r path; do [ -e "$path" ] || [ -L "$path" ] && echo "$path"; done \
       <"$work/new_paths" || true)
[ -z "$left" ] || fail "left after the purge: $left"
echo "purged: nothing of $(wc -l <"$work/new_paths") paths left"
