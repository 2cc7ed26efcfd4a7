#!/usr/bin/env bash
# What scripts/release.sh wrote, as someone who downloads it sees it: SHA256SUMS holds every
# artifact and each checks; the five Debian packages carry the version; the site zip holds one
# folder with the site's pages and modules, each page's footer saying the version; the bundle
# holds intro, fcplay, the README and libraries in lib/.
# Usage: artifacts_check.sh DIST VERSION DEBIAN_VERSION
set -euo pipefail
dist=$1 version=$2 debian_version=$3
fail() { echo "FAIL: $*"; exit 1; }
cd "$dist"

listed=$(awk '{ print $2 }' SHA256SUMS | sort)
[ "$listed" = "$(ls | grep -v '^SHA256SUMS$' | sort)" ] || fail "SHA256SUMS lists: $listed"
sha256sum --quiet -c SHA256SUMS || fail "a checksum does not match"

for package in tunnel-intro fc14-tools libfc14-1 libfc14-dev gstreamer1.0-fc14; do
  deb=${package}_${debian_version}_amd64.deb
  [ -f "$deb" ] || fail "no package $deb"
done

site=tunnel-intro-$version-site
names=$(unzip -Z1 "$site.zip" | sort)
for file in index.html player.html compose.html intro-module.js intro-module.wasm \
            player-module.js player-module.wasm compose-module.js compose-module.wasm song/song.fcs; do
  grep -qx "$site/$file" <<<"$names" || fail "the site zip lacks $file: $names"
done
for page in index.html player.html compose.html; do
  unzip -p "$site.zip" "$site/$page" | grep -q "<footer>.*$version.*</footer>" ||
    fail "$page's footer does not say $version"
done

bundle=tunnel-intro-$version-linux-x86_64.tar.gz
contents=$(tar -tzf "$bundle")
for file in intro fcplay README.txt song.fc14 lib/libfc14.so.1 lib/libSDL2-2.0.so.0 \
            lib/libpng16.so.16; do
  grep -qx "tunnel-intro-$version/$file" <<<"$contents" || fail "the bundle lacks $file"
done
echo "$(ls | wc -l) files in $dist; checksums, packages, site and bundle as expected"
