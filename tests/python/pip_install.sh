#!/usr/bin/env bash
# The package as someone builds it from the source tree: `pip install --no-build-isolation` with
# Debian's own setuptools, into a virtual environment that sees Debian's NumPy, against a libfc14
# installed from the build tree elsewhere (its fc14.pc named by PKG_CONFIG_PATH), with no package
# index. The installed package renders what fcplay renders and says the library's version, and
# pip lists it with that version.
# Usage: pip_install.sh PYTHON CMAKE BUILD_DIR PACKAGE_SOURCE FCPLAY SONG VERSION
set -euo pipefail
python=$1 cmake=$2 build=$3 package=$4 fcplay=$5 song=$6 version=$7
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for component in fc14 fc14_dev; do
  "$cmake" --install "$build" --prefix "$work/prefix" --component "$component" >/dev/null
done
pc=$(find "$work/prefix" -name fc14.pc)
# pip builds in the folder it is given: a copy keeps the source tree clean.
cp -r "$package" "$work/source"
"$python" -m venv --system-site-packages "$work/venv"
PKG_CONFIG_PATH=$(dirname "$pc") "$work/venv/bin/pip" install --no-build-isolation --no-index \
  --quiet "$work/source" >"$work/pip.log" 2>&1 || { cat "$work/pip.log"; exit 1; }
listed=$("$work/venv/bin/pip" list 2>/dev/null)  # read whole: grep -q would end pip by a broken pipe
# pip shows the version in Python's own spelling: 1.2.0-dev.5+g0123456789 as 1.2.0.dev5+g0123456789.
spelled=$("$work/venv/bin/python" -c 'import sys, packaging.version as v; print(v.Version(sys.argv[1]))' \
  "$version")
grep -qE "^fc14 +${spelled//+/\\+}\$" <<<"$listed" || { echo "pip lists: $listed"; exit 1; }
"$fcplay" --wav "$work/fcplay.wav" "$song"
cd "$work"
"$work/venv/bin/python" - "$work/venv" "$song" "$work/fcplay.wav" "$version" <<'PYTHON'
import sys
import fc14
venv, song, reference, version = sys.argv[1:]
assert fc14.__file__.startswith(venv), fc14.__file__
assert fc14.__version__ == fc14.library_version() == version, fc14.__version__
with fc14.open(song) as module:
    pcm = module.render(module.length_frames())
assert pcm.tobytes() == open(reference, "rb").read()[44:], "the render differs from fcplay's"
print(f"pip-installed fc14 {version}: {pcm.shape[0]} frames, as fcplay renders them")
PYTHON
