#!/usr/bin/env bash
# The element from the command line, as people use it: `gst-launch-1.0 filesrc ! decodebin !
# filesink` writes byte for byte what `fcplay --wav` renders (less its 44-byte header), and
# `fc14dec ! audio/x-raw,rate=48000` what `fcplay --rate 48000` renders, with the plugin loaded
# from the build tree into a fresh registry; then `cmake --install` puts the plugin into the
# prefix's GStreamer plugin folder, from where GStreamer loads it with the installed libfc14 and
# plays the same bytes. How the element behaves at its edges is judged by pipeline_driver
# instead: gst-launch itself sometimes never ends, with any element, once its pipeline has
# stopped, so a run of it that has not ended within a minute is stopped and tried once more, and
# the log says so.
# Usage: gst_launch.sh CMAKE BUILD_DIR PLUGIN_DIR FCPLAY MODULE
set -euo pipefail
cmake=$1 build=$2 plugin_dir=$3 fcplay=$4 module=$5
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export GST_REGISTRY=$work/registry.bin GST_PLUGIN_PATH=$plugin_dir

launch() {
  local attempt code
  for attempt in 1 2; do
    code=0
    timeout -k 5 60 gst-launch-1.0 -q "$@" || code=$?
    [ "$code" = 124 ] || [ "$code" = 137 ] || return "$code"
    echo "gst-launch had not ended after 60 s (run $attempt of 2): stopped; $([ "$attempt" = 1 ] &&
      echo "trying once more" || echo "giving up")"
  done
  return 1
}

launch filesrc location="$module" ! decodebin ! filesink location="$work/gst.raw"
"$fcplay" --wav - "$module" | tail -c +45 >"$work/fcplay.raw"
[ -s "$work/fcplay.raw" ] || { echo "fcplay rendered nothing"; exit 1; }
cmp "$work/gst.raw" "$work/fcplay.raw"
echo "gst-launch: $(stat -c %s "$work/gst.raw") bytes, as fcplay renders them"
launch filesrc location="$module" ! fc14dec ! audio/x-raw,rate=48000 ! \
  filesink location="$work/gst48.raw"
"$fcplay" --wav - --rate 48000 "$module" | tail -c +45 >"$work/fcplay48.raw"
cmp "$work/gst48.raw" "$work/fcplay48.raw"
echo "gst-launch at 48000 Hz: $(stat -c %s "$work/gst48.raw") bytes, as fcplay renders them"

"$cmake" --install "$build" --prefix "$work/prefix" --component fc14 >/dev/null
"$cmake" --install "$build" --prefix "$work/prefix" --component gstreamer >/dev/null
gst_dir=$(pkg-config --variable=pluginsdir gstreamer-1.0)
installed=$work/prefix/${gst_dir#"$(pkg-config --variable=prefix gstreamer-1.0)"/}/libgstfc14.so
[ -f "$installed" ] || { echo "plugin not installed at $installed"; exit 1; }
export GST_REGISTRY=$work/installed_registry.bin GST_PLUGIN_PATH=$(dirname "$installed")
# Read whole before matching: grep -q leaving early would end gst-inspect by a broken pipe.
inspected=$(gst-inspect-1.0 fc14dec 2>&1) || true
grep -q "Filename *$installed" <<<"$inspected" ||
  { echo "installed plugin not loaded: $inspected" | head -5; exit 1; }
launch filesrc location="$module" ! decodebin ! filesink location="$work/installed.raw"
cmp "$work/installed.raw" "$work/fcplay.raw"
echo "installed: $installed plays with its libfc14"
