#!/usr/bin/env bash
# Cross-builds the Windows programs with mingw-w64: build-win/intro.exe (the intro) and
# build-win/fcplay.exe (the player), each one static executable importing only Windows' own DLLs,
# each with the project's icon, version information and a manifest, plus
# build-win/present_baseline.exe (the measuring yardstick), build-win/corpus_commands.exe (fcplay's
# commands over a module corpus) and build-win/resource_check.exe (the programs' resources read
# back), for the checks under Wine. Needs the packages that
# scripts/install_deps.sh installs (g++-mingw-w64-x86-64-posix, libstb-dev, CLI11, nlohmann-json).
# Usage: scripts/build_windows.sh [BUILD_DIR]   (default build-win)
set -euo pipefail
cd "$(dirname "$0")/.."
out=${1:-build-win}
command -v x86_64-w64-mingw32-g++-posix >/dev/null ||
  { echo "build_windows.sh: x86_64-w64-mingw32-g++-posix is missing (scripts/install_deps.sh)" >&2; exit 1; }
cmake -S . -B "$out" -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DBUILD_TESTING=OFF >/dev/null
cmake --build "$out" -j "$(nproc)" --target intro fcplay present_baseline corpus_commands resource_check
ls -l "$out/intro.exe" "$out/fcplay.exe"
