#!/usr/bin/env bash
# Installs, non-interactively, whatever Debian packages the project needs and the machine lacks.
# Usage: scripts/install_deps.sh [build|release|test]   (release: what scripts/release.sh needs
# besides the build; test: that, the real-window and sound tools, the browser build and headless
# Chromium with the npm packages of tests/web, and the packages' checks)
set -euo pipefail
cd "$(dirname "$0")/.."
want=(cmake ninja-build g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev libx11-dev libxi-dev
      libxdamage-dev libcli11-dev nlohmann-json3-dev libgtest-dev libgmock-dev libbenchmark-dev
      libstb-dev libavformat-dev libavcodec-dev libswscale-dev libswresample-dev libavutil-dev
      libsndfile1-dev libfftw3-dev)
if [ "${1:-build}" = test ]; then
  want+=(xvfb openbox xfwm4 metacity xdotool wmctrl x11-utils imagemagick sox clang libclang-rt-14-dev llvm-14
         procps emscripten chromium nodejs ffmpeg)
  # fcplay's status line on terminals of every size: tmux gives one of a chosen size, read back.
  want+=(tmux)
  # tone_spectrum's anchors: the held tones resampled by well-kept libraries beside our mixer.
  want+=(libsamplerate0-dev libsoxr-dev)
  # npm comes with some builds of nodejs; Debian's own nodejs needs the npm package beside it.
  command -v npm >/dev/null || want+=(npm)
fi
# The GStreamer element (plugins/) and, for its tests, GStreamer's programs and common elements.
want+=(libgstreamer1.0-dev libgstreamer-plugins-base1.0-dev libgstreamer-plugins-bad1.0-dev)
if [ "${1:-build}" = test ]; then
  want+=(gstreamer1.0-tools gstreamer1.0-plugins-base gstreamer1.0-plugins-good
         gstreamer1.0-plugins-base-apps)
fi
# The VLC module and the Audacious plugin (plugins/) and the Python package's extension (python/,
# over pybind11). For their checks: the players themselves (VLC's file audio output is in
# vlc-plugin-base, Audacious's file-writer in audacious-plugins; each Audacious check runs on a
# D-Bus session of its own), NumPy and pytest, and what `pip install --no-build-isolation` of the
# package takes from Debian.
want+=(libvlccore-dev audacious-dev pybind11-dev python3-dev)
if [ "${1:-build}" = test ]; then
  want+=(vlc-bin vlc-plugin-base audacious audacious-plugins dbus python3-numpy python3-pytest
         python3-setuptools python3-wheel python3-pip python3-venv python3-packaging)
fi
# Releases: Debian packages (dpkg-shlibdeps, file), the bundle's run paths (patchelf), archives,
# the site with its guide to the song language (mandoc makes it from the manual page) and the
# composing page's editor (CodeMirror); and their checks, with the desktop's own tools, a
# GStreamer desktop player (Totem) and a terminal to open a module by its type.
if [ "${1:-build}" = release ] || [ "${1:-build}" = test ]; then
  want+=(dpkg-dev file patchelf zip gzip emscripten mandoc libjs-codemirror)
fi
if [ "${1:-build}" = test ]; then
  want+=(lintian debootstrap man-db unzip shared-mime-info desktop-file-utils xdg-utils
         libglib2.0-bin dbus-daemon totem xterm)
fi
# The Windows programs (scripts/build_windows.sh; the release's Windows zip) and, for their checks,
# Wine with a private PulseAudio to record what they play, and tmux as the terminal whose screen
# shows what fcplay.exe draws on its console.
if [ "${1:-build}" = release ] || [ "${1:-build}" = test ]; then
  want+=(g++-mingw-w64-x86-64-posix)
fi
if [ "${1:-build}" = test ]; then
  want+=(wine wine64 pulseaudio pulseaudio-utils tmux)
fi
web_tests() {
  # The browser checks' packages, pinned by the lockfile; never a browser download.
  if [ "${1:-build}" = test ] && { [ ! -d tests/web/node_modules ] ||
       [ tests/web/package-lock.json -nt tests/web/node_modules ]; }; then
    (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --silent)
  fi
}
missing=()
for p in "${want[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  web_tests "${1:-build}"
  exit 0
fi
echo "Installing: ${missing[*]}"
sudo_cmd=()
[ "$(id -u)" -ne 0 ] && sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
# Another install may hold dpkg's lock for a while: wait for it rather than fail.
lock=(-o DPkg::Lock::Timeout=600)
"${sudo_cmd[@]}" apt-get "${lock[@]}" update -qq
"${sudo_cmd[@]}" apt-get "${lock[@]}" install -y -qq --no-install-recommends "${missing[@]}"
web_tests "${1:-build}"
