#!/usr/bin/env bash
# Installs, non-interactively, whatever Debian packages the project needs and the machine lacks.
# Usage: scripts/install_deps.sh [build|test]   (test also brings the real-window and sound tools)
set -euo pipefail
want=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev libx11-dev libxi-dev
      libxdamage-dev libcli11-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev)
if [ "${1:-build}" = test ]; then
  want+=(xvfb openbox xdotool x11-utils imagemagick sox clang libclang-rt-14-dev procps)
fi
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
