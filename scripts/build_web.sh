#!/usr/bin/env bash
# Builds the browser version into build-web/site/ (index.html is the intro) with Debian's
# emscripten: a CMake configure of its own with emscripten's toolchain file, nothing downloaded.
# Serve it locally with any static server, e.g.
#   python3 -m http.server -d build-web/site -b 127.0.0.1 8000
set -euo pipefail
cd "$(dirname "$0")/.."
# Emscripten's JavaScript helpers are found through NODE_PATH where node is not Debian's own.
export NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build-web -j "$(nproc)"
