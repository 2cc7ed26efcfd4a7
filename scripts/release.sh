#!/usr/bin/env bash
# Writes a release into dist/: the Debian packages, the portable Linux bundle, the Windows zip when
# a Windows build exists, the site as a zip, and SHA256SUMS over them. Every artifact is named with
# the build's version (cmake/version.cmake) and carries the project's licence, the licence texts
# of everything it holds from elsewhere, and the intro's song with its sources. Built in build-release/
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
version=$(cat "$build/version.txt")
echo "version $version"
cmake --build "$build" -j "$(nproc)"
(cd "$build" && cpack -G DEB -D CPACK_OUTPUT_FILE_PREFIX="$dist" >/dev/null)
rm -rf "$build/_CPack_Packages"  # the packages' staging folders

echo "== portable Linux bundle"
packaging/make_bundle.sh "$build" "$dist/tunnel-intro-$version-linux-x86_64.tar.gz" \
  "tunnel-intro-$version"

# What the zips hold beside their programs: the licence, the song and its sources, and the
# licence texts of what was compiled in, made in a scratch folder.
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
common=(LICENSE:LICENSE.txt packaging/copyright:licenses/tunnel-intro assets/song.fc14)
for source in assets/song/*.fcs; do common+=("$source:song/$(basename "$source")"); done
# Each file of FOLDER as an entry at its place below PREFIX.
entries_of() { (cd "$1" && find . -type f -printf "$1/%P:$2%P\n" | sort); }

echo "== Windows zip"
if command -v x86_64-w64-mingw32-g++-posix >/dev/null; then
  scripts/build_windows.sh >/dev/null
fi
if [ -f build-win/intro.exe ] && [ -f build-win/fcplay.exe ]; then
  # Linked in statically: the C++ and GCC runtimes, winpthreads and mingw-w64's C runtime start-up;
  # stb_image, CLI11 and JSON for Modern C++ as headers.
  cxx=x86_64-w64-mingw32-g++-posix  # as cmake/mingw-w64.cmake names it
  packaging/licences.sh "$scratch/windows" "$("$cxx" -print-file-name=libstdc++.a)" \
    "$("$cxx" -print-file-name=libgcc.a)" "$("$cxx" -print-file-name=libwinpthread.a)" \
    /usr/include/stb/stb_image.h /usr/include/CLI/CLI.hpp /usr/include/nlohmann/json.hpp
  mapfile -t windows_licences < <(entries_of "$scratch/windows" licenses/)
  packaging/zip_folder.sh "$dist/tunnel-intro-$version-windows-x86_64.zip" \
    "tunnel-intro-$version" build-win/intro.exe build-win/fcplay.exe \
    packaging/windows_readme.txt:README.txt "${common[@]}" "${windows_licences[@]}"
else
  echo "skipped: no Windows build (build-win/intro.exe and build-win/fcplay.exe)"
fi

echo "== site"
scripts/build_web.sh
# Each file keeps its place below the site's folder (song/ holds the composing page's sources);
# beside them a README on serving it, the licence, and the texts of what the pages' WebAssembly
# holds: emscripten's C and C++ libraries and runtime, and stb_image; and of the composing page's
# editor, CodeMirror.
mapfile -t site_files < <(entries_of build-web/site "")
packaging/licences.sh "$scratch/site" /usr/share/emscripten/emcc.py /usr/include/stb/stb_image.h \
  /usr/share/javascript/codemirror/lib/codemirror.js
mapfile -t site_licences < <(entries_of "$scratch/site" licenses/)
packaging/zip_folder.sh "$dist/tunnel-intro-$version-site.zip" "tunnel-intro-$version-site" \
  "${site_files[@]}" packaging/site_readme.txt:README.txt LICENSE:LICENSE.txt \
  packaging/copyright:licenses/tunnel-intro "${site_licences[@]}"

(cd "$dist" && sha256sum -- *.deb *.tar.gz *.zip >SHA256SUMS)
echo "== $dist"
(cd "$dist" && ls -l --time-style=+ -- *)
