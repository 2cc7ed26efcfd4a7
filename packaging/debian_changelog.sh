#!/usr/bin/env bash
# CHANGELOG.md in Debian's changelog format, for the packages' /usr/share/doc: one entry per
# "## VERSION (YYYY-MM-DD)" section, each item (a "- " line and the lines indented under it, or a
# paragraph) as a "  * " item wrapped within 80 columns, signed by CONTACT on that day. A first
# section "## Unreleased" (the changes since the last release) becomes the entry of BUILD_VERSION,
# the Debian version of this build, dated SOURCE_DATE_EPOCH (or today).
# Usage: debian_changelog.sh CHANGELOG.md PACKAGE CONTACT BUILD_VERSION OUT
set -euo pipefail
export LC_ALL=C
today=$(date -u -d "@${SOURCE_DATE_EPOCH:-$(date +%s)}" +%Y-%m-%d)
awk -v package="$2" -v contact="$3" -v build_version="$4" -v today="$today" '
  function flush_item() {
    if (item == "") return
    gsub(/`/, "", item)
    n = split(item, words, " ")
    line = "  *"
    for (i = 1; i <= n; i++) {
      if (length(line) + 1 + length(words[i]) > 78) { print line; line = "   " }
      line = line " " words[i]
    }
    print line
    item = ""
  }
  function flush_entry() {
    flush_item()
    if (version == "") return
    cmd = "date -u -d " day " \"+%a, %d %b %Y %H:%M:%S +0000\""
    cmd | getline stamp
    close(cmd)
    printf "\n -- %s  %s\n", contact, stamp
    version = ""
  }
  /^## / {
    flush_entry()
    if ($0 == "## Unreleased" && entries == 0) {
      version = build_version; day = today
      entries++
      printf "%s (%s) unstable; urgency=medium\n\n", package, version
      next
    }
    if (!match($0, /^## [0-9.]+ \([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\)$/)) {
      print "CHANGELOG.md: a version heading needs its date: " $0 > "/dev/stderr"; exit 1
    }
    version = $2; day = substr($3, 2, 10)
    if (entries++) print ""
    printf "%s (%s) unstable; urgency=medium\n\n", package, version
    next
  }
  version == "" { next }
  /^- / { flush_item(); item = substr($0, 3); next }
  /^$/ { flush_item(); next }
  { item = item " " $0 }
  END { flush_entry() }
' "$1" >"$5"
