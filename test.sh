#!/usr/bin/env bash
# Installs what is missing, builds and runs every test through ctest; non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install_deps.sh test
jobs=$(nproc)
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
