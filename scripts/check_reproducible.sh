#!/usr/bin/env bash
# Builds the release of the last commit again in a fresh clone in another folder (so that a build
# folder written into a binary would show) and compares every artifact byte for byte with dist/,
# which scripts/release.sh made from the same commit. With --twice, both releases are built in
# clones (for a working tree with changes that are not committed). On a difference it names the
# artifacts and, inside a package, the files that differ.
# Usage: scripts/check_reproducible.sh [--twice]   (exit code 77: skipped, the tree has changes)
set -euo pipefail
cd "$(dirname "$0")/.."
commit=$(git rev-parse HEAD)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Clones the commit into FOLDER and makes its release there.
release_in() {
  git clone --quiet --no-checkout . "$1"
  git -C "$1" checkout --quiet --detach "$commit"
  "$1/scripts/release.sh" >"$1.log" 2>&1 || { tail -30 "$1.log"; echo "release in $1 failed"; exit 1; }
}

if [ "${1:-}" = --twice ]; then
  release_in "$work/first"
  first=$work/first/dist
else
  [ -z "$(git status --porcelain)" ] ||
    { echo "skipped: changes not committed, so dist/ is not the last commit's (--twice checks)"
      exit 77; }
  [ -f dist/SHA256SUMS ] || { echo "no dist/: run scripts/release.sh first"; exit 1; }
  first=$PWD/dist
fi
release_in "$work/second-build-elsewhere"
second=$work/second-build-elsewhere/dist

# The files inside a package or archive that differ, by content.
unpack() {
  mkdir -p "$2"
  case $1 in
    *.deb) dpkg-deb -R "$1" "$2" ;;
    *.tar.gz) tar -C "$2" -xzf "$1" ;;
    *.zip) unzip -q "$1" -d "$2" ;;
  esac
}
differs=0
diff <(cd "$first" && ls) <(cd "$second" && ls) || { echo "the two releases hold different files"; differs=1; }
for artifact in "$first"/*; do
  name=$(basename "$artifact")
  [ -f "$second/$name" ] || continue
  if cmp -s "$artifact" "$second/$name"; then
    echo "same: $name ($(stat -c %s "$artifact") bytes)"
    continue
  fi
  differs=1
  echo "DIFFERENT: $name"
  unpack "$artifact" "$work/a/$name" 2>/dev/null || true
  unpack "$second/$name" "$work/b/$name" 2>/dev/null || true
  diff -rq "$work/a/$name" "$work/b/$name" 2>/dev/null | sed 's|'"$work"'/[ab]/||g' | head -20 || true
done
[ "$differs" = 0 ] || exit 1
echo "two builds of $commit in different folders: every artifact the same"
