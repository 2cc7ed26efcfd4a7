#!/usr/bin/env bash
# Writes a release into dist/: the Debian packages, the portable Linux bundle, the Windows zip when
# a Windows build exists, the site as a zip, and SHA256SUMS over them. Built in build-release/
# (install prefix /usr, no run paths, the hardening flags Debian builds with) and build-web/.
# Every artifact is the same bytes for the same commit, wherever it is built: times come from
# the last commit (SOURCE_DATE_EPOCH), no build folder is written into a binary, archives list
# their files in name order with fixed owners and modes.
# Usage: scripts/release.sh
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install_deps.sh release
export SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$(git log -1 --format=%ct)}
export TZ=UTC LC_ALL=C
umask 022
version=$(sed -n 's/^project(tunnel_intro VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { echo "release: no version in CMakeLists.txt"; exit 1; }
dist=$PWD/dist
build=build-release
rm -rf "$dist"
mkdir -p "$dist"

echo "== Debian packages"
rm -f "$build/CMakeCache.txt"  # configured afresh with exactly these settings (the objects stay)
cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DCMAKE_BUILD_WITH_INSTALL_RPATH=ON -DBUILD_TESTING=OFF -DINTRO_BENCH=OFF -DINTRO_PORTABLE=ON \
  "-DCMAKE_C_FLAGS=-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
  "-DCMAKE_CXX_FLAGS=-D_FORTIFY_SOURCE=2 -fstack-protector-strong" \
  "-DCMAKE_EXE_LINKER_FLAGS=-Wl,-z,relro,-z,now" \
  "-DCMAKE_SHARED_LINKER_FLAGS=-Wl,-z,relro,-z,now" \
  "-DCMAKE_MODULE_LINKER_FLAGS=-Wl,-z,relro,-z,now" >/dev/null
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB -D CPACK_OUTPUT_FILE_PREFIX="$dist" >/dev/null)
rm -rf "$build/_CPack_Packages"  # the packages' staging folders

echo "== portable Linux bundle"
packaging/make_bundle.sh "$build" "$dist/tunnel-intro-$version-linux-x86_64.tar.gz" \
  "tunnel-intro-$version"

echo "== Windows zip"
if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  scripts/build_windows.sh >/dev/null
fi
if [ -f build-win/intro.exe ] && [ -f build-win/fcplay.exe ]; then
  packaging/zip_folder.sh "$dist/tunnel-intro-$version-windows-x86_64.zip" \
    "tunnel-intro-$version" build-win/intro.exe build-win/fcplay.exe \
    packaging/windows_readme.txt:README.txt
else
  echo "skipped: no Windows build (build-win/intro.exe and build-win/fcplay.exe)"
fi

echo "== site"
scripts/build_web.sh
# Each file keeps its place below the site's folder (song/ holds the composing page's sources).
mapfile -t site_files < <(cd build-web/site && find . -type f -printf 'build-web/site/%P:%P\n' | sort)
packaging/zip_folder.sh "$dist/tunnel-intro-$version-site.zip" "tunnel-intro-$version-site" \
  "${site_files[@]}"

(cd "$dist" && sha256sum -- *.deb *.tar.gz *.zip >SHA256SUMS)
echo "== $dist"
(cd "$dist" && ls -l --time-style=+ -- *)
