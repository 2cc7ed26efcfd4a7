#!/usr/bin/env bash
# What scripts/release.sh wrote, as someone who downloads it sees it: SHA256SUMS holds every
# artifact and each checks; the nine Debian packages carry the version in their names; the site
# zip holds one folder with the site's pages and modules, its README, the guide and the song,
# each page's footer saying the version; the bundle holds intro, fcplay, the README, the song
# with its sources, ALSA's configuration and libraries in lib/; the Windows zip its programs, the
# README and the song, each program with the icon, version information naming the version and a
# manifest. Each carries the licence and the licence texts of what it holds: the
# bundle one for the Debian package of every library in lib/ and for the intro's static C++
# runtime, the Windows zip those of the static runtime (libstdc++, libgcc, winpthreads), the site
# emscripten's.
# Usage: artifacts_check.sh DIST VERSION DEBIAN_VERSION
set -euo pipefail
dist=$1 version=$2 debian_version=$3
fail() { echo "FAIL: $*"; exit 1; }
cd "$dist"

listed=$(awk '{ print $2 }' SHA256SUMS | sort)
[ "$listed" = "$(ls | grep -v '^SHA256SUMS$' | sort)" ] || fail "SHA256SUMS lists: $listed"
sha256sum --quiet -c SHA256SUMS || fail "a checksum does not match"

for package in tunnel-intro fc14-tools libfc14-1 libfc14-dev gstreamer1.0-fc14 fc14-data \
               vlc-plugin-fc14 audacious-plugin-fc14 python3-fc14; do
  deb=$(ls "${package}_${debian_version}"_*.deb 2>/dev/null || true)
  [ -f "$deb" ] || fail "no package ${package}_${debian_version}_ARCH.deb"
done
song_files=(song.fc14 song/song.fcs song/instruments.fcs song/patterns.fcs)
# The licence files every artifact has.
ours=(LICENSE.txt licenses/tunnel-intro)
has_all() {  # what, its listing, its folder, files...
  local what=$1 names=$2 folder=$3 file
  shift 3
  for file in "$@"; do
    grep -qx "$folder/$file" <<<"$names" || fail "$what lacks $file"
  done
}

site=tunnel-intro-$version-site
names=$(unzip -Z1 "$site.zip" | sort)
has_all "the site zip" "$names" "$site" index.html player.html compose.html fcs.html \
  intro-module.js intro-module.wasm player-module.js player-module.wasm compose-module.js \
  compose-module.wasm compile-worker.js compile-module.js compile-module.wasm codemirror.js \
  codemirror.css favicon.png README.txt "${song_files[@]}" "${ours[@]}" licenses/emscripten \
  licenses/libjs-codemirror
unzip -p "$site.zip" "$site/README.txt" | grep -q 'python3 -m http.server' ||
  fail "the site's README does not say how to serve it"
for page in index.html player.html compose.html; do
  unzip -p "$site.zip" "$site/$page" | grep -q "<footer>.*$version.*</footer>" ||
    fail "$page's footer does not say $version"
done

bundle=tunnel-intro-$version-linux-x86_64.tar.gz
folder=tunnel-intro-$version
contents=$(tar -tzf "$bundle")
has_all "the bundle" "$contents" "$folder" intro fcplay README.txt lib/libfc14.so.1 \
  lib/libSDL2-2.0.so.0 lib/libpng16.so.16 share/alsa/alsa.conf "${song_files[@]}" "${ours[@]}" \
  licenses/libstdc++-12-dev licenses/libgcc-12-dev licenses/libasound2-data
# Each library's licence: that of one of the Debian packages here that hold a file of its name
# (or of its name and a version, where the package ships no link of the short name).
for library in $(grep "^$folder/lib/" <<<"$contents" | grep -v 'libfc14\|/$'); do
  name=$(basename "$library")
  packages=$( (dpkg -S "*/$name*" 2>/dev/null || true) | cut -d: -f1 | tr ', ' '\n\n' | sort -u)
  [ -n "$packages" ] || fail "no Debian package here holds $name"
  found=""
  for package in $packages; do
    grep -qx "$folder/licenses/$package" <<<"$contents" && found=$package
  done
  [ -n "$found" ] || fail "the bundle has $name but not the licence of $(echo $packages)"
done

windows=tunnel-intro-$version-windows-x86_64.zip
if [ -f "$windows" ]; then
  names=$(unzip -Z1 "$windows" | sort)
  has_all "the Windows zip" "$names" "$folder" intro.exe fcplay.exe README.txt "${song_files[@]}" \
    "${ours[@]}" licenses/g++-mingw-w64-x86-64-posix licenses/gcc-mingw-w64-x86-64-posix \
    licenses/mingw-w64-x86-64-dev
  # Resource types by number: 3 icon images, 14 an icon group, 16 the version, 24 the manifest.
  for program in intro fcplay; do
    exe=$(mktemp)
    unzip -p "$windows" "$folder/$program.exe" >"$exe"
    types=$(x86_64-w64-mingw32-objdump -p "$exe" | sed -n '/^The .rsrc Resource Directory/,$p' |
      sed -nE 's/^[0-9a-f]+   Entry: ID: 0x([0-9a-f]+),.*/\1/p' | while read -r id; do
        echo $((16#$id)); done | sort -n | tr '\n' ' ')
    [ "$types" = "3 14 16 24 " ] || fail "the Windows zip's $program.exe has resources of types $types"
    strings -e l "$exe" | grep -qx "$version" || fail "the Windows zip's $program.exe names no $version"
    strings "$exe" | grep -q "name=\"TunnelIntro.$program\"" ||
      fail "the Windows zip's $program.exe has no manifest of its own"
    rm -f "$exe"
  done
fi
echo "$(ls | wc -l) files in $dist; checksums, packages, site and bundle as expected"
