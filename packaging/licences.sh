#!/usr/bin/env bash
# The licence texts of what an artifact carries from this machine: for each FILE (a library, a
# static runtime or a header compiled in), the copyright file of the Debian package that holds it,
# copied to DIR/PACKAGE (once per package). Fails, naming the file, when a file belongs to no
# package or its package has no copyright file, so that no artifact goes out without them.
# Usage: licences.sh DIR FILE...
set -euo pipefail
dir=$1
shift
mkdir -p "$dir"
for file in "$@"; do
  # dpkg knows a file under the name its package installed it by, which may be a link's.
  owner=$(dpkg -S "$(realpath "$file")" 2>/dev/null || dpkg -S "$file" 2>/dev/null) ||
    { echo "licences: no Debian package holds $file" >&2; exit 1; }
  owner=${owner%%$'\n'*}
  package=${owner%%:*}
  copyright=/usr/share/doc/$package/copyright
  [ -f "$copyright" ] || { echo "licences: $package (holding $file) has no $copyright" >&2; exit 1; }
  [ -f "$dir/$package" ] || install -m 644 "$copyright" "$dir/$package"
done
