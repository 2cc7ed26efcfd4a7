#!/usr/bin/env bash
# The library as another program sees it once installed: `cmake --install` of the fc14 and fc14_dev
# components into a fresh prefix gives libfc14.so.1 (that soname) exporting only fc14_*, its header and
# fc14.pc; a C program built with `pkg-config --cflags --libs fc14` renders one pass of a module
# byte for byte as `fcplay --wav` does.
# Usage: installed_library.sh CMAKE BUILD_DIR render_pcm.c FCPLAY MODULE [EXTRA_CFLAGS]
set -euo pipefail
cmake=$1 build=$2 program=$3 fcplay=$4 module=$5 extra=${6:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for component in fc14 fc14_dev; do
  "$cmake" --install "$build" --component $component --prefix "$work/prefix" >/dev/null
done

lib=$(find "$work/prefix" -name libfc14.so.1)
[ -n "$lib" ] || { echo "no libfc14.so.1 installed"; exit 1; }
grep -q 'Library soname: \[libfc14.so.1\]' <<<"$(readelf -d "$lib")" || { echo "wrong soname"; exit 1; }
others=$(nm -D --defined-only "$lib" | awk '{print $3}' | sed 's/@.*//' | grep -v -e '^fc14_' -e '^FC14_1$' || true)
[ -z "$others" ] || { echo "exported besides fc14_*:"; echo "$others"; exit 1; }

export PKG_CONFIG_PATH
PKG_CONFIG_PATH=$(dirname "$(find "$work/prefix" -name fc14.pc)")
# shellcheck disable=SC2046,SC2086
cc -std=c99 -Wall -Wextra -pedantic -Werror $extra "$program" $(pkg-config --cflags --libs fc14) \
   -Wl,-rpath,"$(pkg-config --variable=libdir fc14)" -o "$work/render_pcm"
"$work/render_pcm" "$module" >"$work/library.raw"
"$fcplay" --wav - "$module" | tail -c +45 >"$work/fcplay.raw"
[ -s "$work/fcplay.raw" ] || { echo "fcplay rendered nothing"; exit 1; }
cmp "$work/library.raw" "$work/fcplay.raw"
echo "installed library: $(stat -c %s "$work/library.raw") bytes, as fcplay renders them"
