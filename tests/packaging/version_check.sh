#!/usr/bin/env bash
# How a build names itself (cmake/version.cmake), in throwaway repositories: a commit after the
# version was set is VERSION-dev.N+gHASH (N the commits since, HASH the commit's first ten hex
# digits), the commit that empties the pre-release word is VERSION alone, a tree without its git
# history (a tarball, also one unpacked inside another repository) is VERSION-dev, and the
# Debian spelling sorts a pre-release before its release. Then this checkout's CHANGELOG.md agrees
# with its version: a release's first entry is that version, and between releases the first
# entry is "Unreleased" or an older version.
# Usage: version_check.sh SOURCE_DIR
set -euo pipefail
source_dir=$(cd "$1" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

cat >"$work/probe.cmake" <<'PROBE'
include(${MODULE})
tunnel_intro_version(name ${VERSION} "${WORD}" ${SOURCE})
tunnel_intro_debian_version(debian ${name})
message(NOTICE "${name} ${debian}")
PROBE
# The name and the Debian version of a tree with the version and the word of its CMakeLists.txt.
name_of() {
  local tree=$1
  local version word
  version=$(sed -n 's/^project(tunnel_intro VERSION \([0-9.]*\).*/\1/p' "$tree/CMakeLists.txt")
  word=$(sed -n 's/^set(TUNNEL_INTRO_PRE_RELEASE *\([a-z]*\))$/\1/p' "$tree/CMakeLists.txt")
  cmake -DMODULE="$source_dir/cmake/version.cmake" -DVERSION="$version" -DWORD="$word" \
        -DSOURCE="$tree" -P "$work/probe.cmake" 2>&1
}
expect() {  # what, tree, the name and Debian version it must have
  local said
  said=$(name_of "$2")
  [ "$said" = "$3" ] || fail "$1: '$said', not '$3'"
  echo "$1: $said"
}
git_in() { git -C "$work/repo" -c user.name=check -c user.email=check@example.invalid "$@"; }
head_hash() { git_in rev-parse HEAD | cut -c1-10; }

mkdir "$work/repo"
git_in init -q
printf 'project(tunnel_intro VERSION 2.0.0 LANGUAGES C)\nset(TUNNEL_INTRO_PRE_RELEASE dev)\n' \
  >"$work/repo/CMakeLists.txt"
git_in add CMakeLists.txt && git_in commit -q -m "version set"
expect "the commit that set it" "$work/repo" "2.0.0-dev.0+g$(head_hash) 2.0.0~dev.0+g$(head_hash)"
for n in 1 2; do
  echo "$n" >"$work/repo/file$n" && git_in add "file$n" && git_in commit -q -m "work $n"
done
expect "two commits later" "$work/repo" "2.0.0-dev.2+g$(head_hash) 2.0.0~dev.2+g$(head_hash)"
git_in archive HEAD | (mkdir "$work/tarball" && tar -C "$work/tarball" -x)
expect "its tarball" "$work/tarball" "2.0.0-dev 2.0.0~dev"
git_in archive --prefix=inside/ HEAD | tar -C "$work/repo" -x
expect "its tarball unpacked in a repository" "$work/repo/inside" "2.0.0-dev 2.0.0~dev"
rm -rf "$work/repo/inside"
sed -i 's/^set(TUNNEL_INTRO_PRE_RELEASE dev)$/set(TUNNEL_INTRO_PRE_RELEASE "")/' \
  "$work/repo/CMakeLists.txt"
git_in commit -q -am "release 2.0.0"
expect "the release commit" "$work/repo" "2.0.0 2.0.0"
dpkg --compare-versions 2.0.0~dev.2+g0123456789 lt 2.0.0 ||
  fail "the Debian spelling of a pre-release does not sort before its release"

# This checkout: its version against the first entry of its changelog.
version=$(sed -n 's/^project(tunnel_intro VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
word=$(sed -n 's/^set(TUNNEL_INTRO_PRE_RELEASE *\([a-z"]*\))$/\1/p' "$source_dir/CMakeLists.txt")
first=$(grep -m1 '^## ' "$source_dir/CHANGELOG.md")
if [ "$word" = '""' ] || [ -z "$word" ]; then
  [[ $first =~ ^"## $version ("[0-9]{4}-[0-9]{2}-[0-9]{2}")"$ ]] ||
    fail "release $version: CHANGELOG.md begins with '$first', not its entry"
elif [ "$first" != "## Unreleased" ]; then
  last=$(sed -n 's/^## \([0-9.]*\) .*/\1/p' <<<"$first")
  dpkg --compare-versions "$last" lt "$version" ||
    fail "$version-$word: CHANGELOG.md begins with '$first'"
fi
echo "CHANGELOG.md begins with '$first' for $version${word:+ ($word)}"
