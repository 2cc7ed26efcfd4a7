#!/usr/bin/env bash
# The portable bundle where nothing of ours is installed: a minimal Debian root (debootstrap
# --variant=minbase, from this machine's own Debian package source; built once and kept outside
# the repository) with the unpacked bundle mounted into it, entered through unshare and chroot.
# There every library the programs load beyond the C library comes from the bundle, fcplay --wav
# renders byte for byte what this build's fcplay renders, and the intro opens its window on an
# X server of this machine (Xvfb with openbox, through its socket), shows the tunnel and ends with
# exit code 0 on Escape; the root has no ALSA configuration of its own, and the bundled libasound
# takes the bundle's instead of complaining that /usr/share/alsa/alsa.conf is missing. Needs root
# (mounts, chroot).
# Usage: bundle_check.sh BUNDLE.tar.gz FCPLAY SONG
# Environment: INTRO_MINIMAL_ROOT, the root's folder (default ~/.cache/tunnel_intro/bookworm-minbase).
set -euo pipefail
bundle=$1 fcplay=$2 song=$3
root=${INTRO_MINIMAL_ROOT:-${XDG_CACHE_HOME:-$HOME/.cache}/tunnel_intro/bookworm-minbase}
here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=../e2e/xvfb_session.sh
source "$here/../e2e/xvfb_session.sh"
work=$session_dir
fail() { echo "FAIL: $*"; exit 1; }
[ "$(id -u)" -eq 0 ] || fail "needs root: it mounts and enters a root folder"

# The first Debian source of this machine that serves bookworm (one-line or deb822 lists).
debian_mirror() {
  {
    sed -nE 's/^deb (\[[^]]*\] )?([^ ]+) bookworm( .*)?$/\2/p' /etc/apt/sources.list \
      /etc/apt/sources.list.d/*.list 2>/dev/null
    awk 'BEGIN { RS = "" } /(^|\n)Types:[^\n]*deb( |\n|$)/ && /(^|\n)Suites:[^\n]* bookworm( |\n|$)/ {
           if (match($0, /(^|\n)URIs: *[^ \n]+/)) { s = substr($0, RSTART, RLENGTH); sub(/.*URIs: */, "", s); print s }
         }' /etc/apt/sources.list.d/*.sources 2>/dev/null
  } | head -n 1
}

if [ ! -x "$root/bin/bash" ]; then
  mkdir -p "$(dirname "$root")"
  exec 9>"$root.lock"
  flock 9
  if [ ! -x "$root/bin/bash" ]; then
    mirror=$(debian_mirror)
    [ -n "$mirror" ] || fail "no Debian bookworm source in /etc/apt/sources.list*"
    echo "building the minimal root from $mirror (once) in $root"
    rm -rf "$root.tmp"
    debootstrap --variant=minbase bookworm "$root.tmp" "$mirror" >"$work/debootstrap.log" 2>&1 ||
      { tail -20 "$work/debootstrap.log"; fail "debootstrap failed"; }
    mv "$root.tmp" "$root"
  fi
  exec 9>&-
fi
for library in libSDL2-2.0.so.0 libpng16.so.16 libsndfile.so.1 libfc14.so.1; do
  [ -z "$(find "$root/usr/lib" "$root/lib" -name "$library" 2>/dev/null | head -1)" ] ||
    fail "the minimal root has $library of its own"
done

mkdir "$work/mnt"
tar -C "$work/mnt" -xzf "$bundle"
folder=$(ls "$work/mnt")
cp "$song" "$work/mnt/song.fc14"
start_x_session

# Runs a command in the root with the bundle at /mnt and this machine's X socket, in a mount
# namespace of its own (the mounts end with it). The command replaces the shell that unshare
# forked, so that process is the command itself.
in_root() {
  unshare --mount --fork -- bash -c '
    root=$1 work=$2; shift 2
    mkdir -p "$root/tmp/.X11-unix" &&
    mount --rbind /dev "$root/dev" && mount -t proc proc "$root/proc" &&
    mount --bind "$work/mnt" "$root/mnt" && mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix" &&
    exec chroot "$root" /usr/bin/env -i PATH=/usr/bin:/bin HOME=/root DISPLAY="$DISPLAY" "$@"
  ' in_root "$root" "$work" "$@"
}

ldd_out=$(in_root ldd "/mnt/$folder/intro" "/mnt/$folder/fcplay") || fail "ldd failed: $ldd_out"
outside=$(awk '$2 == "=>" && $3 !~ "^/mnt/" { print $1 }' <<<"$ldd_out" |
  grep -vE '^(libc|libm|libdl|libpthread|librt)\.so' || true)
[ -z "$outside" ] || fail "loaded from outside the bundle: $outside"
grep -q 'not found' <<<"$ldd_out" && fail "not found: $(grep 'not found' <<<"$ldd_out")"
echo "in the minimal root every library beyond the C library comes from the bundle"

in_root "/mnt/$folder/fcplay" --wav /mnt/bundle.wav /mnt/song.fc14 ||
  fail "the bundle's fcplay --wav failed"
"$fcplay" --wav "$work/host.wav" "$song"
cmp "$work/mnt/bundle.wav" "$work/host.wav" || fail "the bundle's render differs"
echo "fcplay --wav in the minimal root: $(stat -c %s "$work/host.wav") bytes, as this build renders them"

in_root "/mnt/$folder/intro" >"$work/intro.log" 2>&1 &
starter=$!
session_pids+=("$starter")
intro_pid=""
for _ in $(seq 100); do  # the starting shell's child is unshare, whose child is the intro
  unshare_pid=$(pgrep -P "$starter" || true)
  [ -n "$unshare_pid" ] && intro_pid=$(pgrep -P "$unshare_pid" || true)
  [ -n "$intro_pid" ] && break
  sleep 0.1
done
[ -n "$intro_pid" ] || fail "the intro did not start: $(cat "$work/intro.log")"
window=$(wait_for_window "$intro_pid") || fail "no window: $(cat "$work/intro.log")"
sleep 1
import -window root "$work/screen.png"
[ -z "${BUNDLE_SCREENSHOT:-}" ] || cp "$work/screen.png" "$BUNDLE_SCREENSHOT"
# The window, centred on the 1280x1024 screen, shows the tunnel: lit pixels, many colours.
colours=$(convert "$work/screen.png" -crop 640x480+320+272 +repage -format %k info:)
[ "$colours" -gt 16 ] || fail "the window shows $colours colours"
press_escape
wait_for_exit "$starter" 5
code=$exit_code
[ "$code" = 0 ] || fail "the intro ended with '$code' after Escape: $(cat "$work/intro.log")"
[ ! -e "$root/usr/share/alsa/alsa.conf" ] || fail "the minimal root has an ALSA configuration"
! grep -q 'alsa\.conf' "$work/intro.log" ||
  fail "the bundle's libasound found no configuration: $(grep 'alsa\.conf' "$work/intro.log")"
echo "intro in the minimal root: window $window on $DISPLAY showing $colours colours, exit code 0 on Escape"
