#!/usr/bin/env bash
# The portable Linux bundle: intro and fcplay as linked for it (packaging/portable.cmake), libfc14,
# and every library they load as found on this machine except the C library's own, in lib/
# (reached through the programs' run path $ORIGIN/lib); the project's licence and the copyright
# files of every library and runtime they carry, in licenses/; the intro's song to try fcplay on,
# with its sources; ALSA's configuration in share/alsa, for a system that keeps its own
# elsewhere (portable_alsa.cpp); a README. Written as a .tar.gz that is the same bytes on every
# run: files in name order, dated SOURCE_DATE_EPOCH, owned by root, modes 755 and 644.
# Usage: make_bundle.sh BUILD_DIR OUT.tar.gz FOLDER
set -euo pipefail
build=$1 out=$2 folder=$3
: "${SOURCE_DATE_EPOCH:?}"
here=$(cd "$(dirname "$0")" && pwd)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
dir=$stage/$folder
mkdir -p "$dir/lib" "$dir/licenses"

install -m 755 -s "$build/portable/intro" "$build/portable/fcplay" "$dir/"
install -m 644 -s "$build/capi/libfc14.so.1" "$dir/lib/"
install -m 644 "$here/../assets/song.fc14" "$dir/song.fc14"
install -D -m 644 -t "$dir/song" "$here"/../assets/song/*.fcs
version=${folder##*-}
sed "s/@VERSION@/$version/g" "$here/bundle_readme.txt" >"$dir/README.txt"
install -m 644 "$here/../LICENSE" "$dir/LICENSE.txt"
install -m 644 "$here/copyright" "$dir/licenses/tunnel-intro"
# ALSA's own configuration as libasound's package gives it (what other packages added to the folder
# on this machine stays out).
dpkg -L libasound2-data | grep '^/usr/share/alsa/.*\.conf$' | while read -r file; do
  install -D -m 644 "$file" "$dir/share/alsa/${file#/usr/share/alsa/}"
done
"$here/licences.sh" "$dir/licenses" /usr/share/alsa/alsa.conf
# Compiled in: the intro's static C++ runtime, the header-only libraries of fcplay.
cxx=$(sed -n 's/^CMAKE_CXX_COMPILER:[A-Z]*=//p' "$build/CMakeCache.txt")
"$here/licences.sh" "$dir/licenses" "$("$cxx" -print-file-name=libstdc++.a)" \
  "$("$cxx" -print-file-name=libgcc.a)" /usr/include/CLI/CLI.hpp /usr/include/nlohmann/json.hpp

# The C library's own files come from the system the bundle runs on.
system_library='^(ld-linux-x86-64|libc|libm|libmvec|libdl|libpthread|librt|libresolv|libutil|libanl|libnsl|libBrokenLocale)\.so'
ldd "$dir/intro" "$dir/fcplay" "$dir/lib/libfc14.so.1" >"$stage/ldd"
if grep -q 'not found' "$stage/ldd"; then
  echo "make_bundle: libraries not found:"; grep 'not found' "$stage/ldd"; exit 1
fi
awk '$2 == "=>" && $3 ~ /^\// { print $1, $3 }' "$stage/ldd" | sort -u |
while read -r name path; do
  [[ $name =~ $system_library ]] && continue
  [ -e "$dir/lib/$name" ] && continue
  install -m 644 "$path" "$dir/lib/$name"
  "$here/licences.sh" "$dir/licenses" "$path"
done

# A library that names its own run path (libpulse: its private folder on the system) looks
# beside itself instead.
for library in "$dir"/lib/*; do
  if [[ $(readelf -d "$library") =~ \((RPATH|RUNPATH)\) ]]; then
    patchelf --set-rpath '$ORIGIN' "$library"
  fi
done

find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
tar -C "$stage" --sort=name --owner=0 --group=0 --numeric-owner --mtime="@$SOURCE_DATE_EPOCH" \
    --pax-option=exthdr.name=%d/PaxHeaders/%f,delete=atime,delete=ctime -cf - "$folder" |
  gzip -9 -n >"$out"
