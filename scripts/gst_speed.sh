#!/usr/bin/env bash
# How much faster than real time the GStreamer element decodes: runs `gst-launch-1.0 filesrc !
# decodebin ! fakesink` on a module several times with the build tree's plugin, and prints for
# each run the pipeline's own time (gst-launch's "Execution ended after", from playing to the end
# of the stream) and the whole process's time (GStreamer's start-up, type finding and loading
# included), each as a multiple of the song's length.
# Usage: scripts/gst_speed.sh [BUILD_DIR] [MODULE] [RUNS]
set -euo pipefail
build=${1:-build} module=${2:-assets/song.fc14} runs=${3:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export GST_REGISTRY=$work/registry.bin GST_PLUGIN_PATH=$build/plugins/gstreamer
gst-inspect-1.0 fc14dec >/dev/null  # fills the fresh registry outside the measured runs

ticks=$("$build/tools/fcplay/fcplay" --info --json "$module" |
        sed -n 's/.*"song_length_ticks": *\([0-9]*\).*/\1/p')
echo "$module: one pass, $(awk -v t="$ticks" 'BEGIN { printf "%.2f", t / 50 }') s of sound"
for _ in $(seq "$runs"); do
  start=$(date +%s%N)
  line=$(gst-launch-1.0 filesrc location="$module" ! decodebin ! fakesink | grep 'Execution ended')
  end=$(date +%s%N)
  # "Execution ended after 0:00:00.053401962"
  echo "${line##* }" | awk -F: -v t="$ticks" -v ns=$((end - start)) '{
    pipeline = $1 * 3600 + $2 * 60 + $3; total = ns / 1e9; song = t / 50
    printf "pipeline %.3f s: %.0fx; whole process %.3f s: %.0fx\n", pipeline, song / pipeline,
           total, song / total }'
done
