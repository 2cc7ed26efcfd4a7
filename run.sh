#!/usr/bin/env bash
# Installs what is missing, builds in Release and starts the intro.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install_deps.sh build
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target intro
exec build/intro/intro
