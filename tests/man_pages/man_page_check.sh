#!/usr/bin/env bash
# A manual page against what it describes: groff reads it without a warning; a program's page
# lists in OPTIONS exactly the options its --help lists, and `PROGRAM --version` says the
# program's name and the project's version; the library's page names in SYNOPSIS exactly the
# calls its header declares; a page of prose (--prose) only has to read without a warning.
# Usage: man_page_check.sh PAGE VERSION (--program PROGRAM | --header HEADER | --prose)
set -euo pipefail
page=$1 version=$2 kind=$3 subject=${4:-}
fail() { echo "FAIL: $page: $*"; exit 1; }

warnings=$(groff -man -ww -z -t "$page" 2>&1) || true
[ -z "$warnings" ] || fail "groff warns: $warnings"

# A section's lines as plain text: font changes and quotes dropped, \- read as -.
section() {
  awk -v name="$1" '/^\.SH / { inside = ($2 == name) ; next } inside' "$page" |
    sed -e 's/\\f[BIRP]//g' -e 's/\\-/-/g' -e 's/"//g'
}
compare() {  # what the page says, what its subject says, the names of both
  [ "$1" = "$2" ] && return 0
  echo "FAIL: $page: $3 and $4 differ (<: only in $3, >: only in $4)"
  diff <(echo "$1") <(echo "$2") | grep '^[<>]'
  exit 1
}

case $kind in
  --program)
    # Each .TP tag's option names; each help line that begins with an option, its names.
    from_page=$(section OPTIONS | awk 'tag { print; tag = 0 } /^\.TP/ { tag = 1 }' |
      grep -oE '(^|[ ,])-{1,2}[A-Za-z][A-Za-z0-9-]*' | tr -d ' ,' | sort -u)
    from_help=$("$subject" --help | grep -E '^ +-' | awk '{ print $1 }' | tr ',' '\n' | sort -u)
    compare "$from_page" "$from_help" "OPTIONS" "--help"
    said=$("$subject" --version)
    [ "$said" = "$(basename "$subject") $version" ] || fail "--version says '$said'"
    ;;
  --header)
    from_page=$(section SYNOPSIS | grep -oE 'fc14_[a-z_]+\(' | tr -d '(' | sort -u)
    from_header=$(grep -E '^FC14_API' "$subject" | grep -oE 'fc14_[a-z_]+\(' | tr -d '(' | sort -u)
    compare "$from_page" "$from_header" "SYNOPSIS" "the header"
    ;;
  --prose) ;;
  *) fail "unknown kind $kind" ;;
esac
echo "$(basename "$page"): ${subject:+agrees with $(basename "$subject")}${subject:-reads without a warning}"
