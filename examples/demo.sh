#!/usr/bin/env bash
# Lists the bundled description files in both forms, listing.htm and listing.txt in the
# project's root, once more as a UTF-8 page read the loose way, listing-tidy.htm, and reports
# what the classic reading gets wrong in lint.txt. Usage: examples/demo.sh PATH-TO-WADROLL
set -euo pipefail

if (($# != 1)); then
  echo "usage: $0 path/to/wadroll" >&2
  exit 2
fi
binary="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
examples="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$examples")"

# The list names the description files relative to the examples folder.
cd "$examples"
"$binary" wads.lst ../listing.htm
"$binary" wads.lst ../listing.txt
"$binary" wads.lst ../listing-tidy.htm /TIDY /UTF8
# The report exits with 1 when it holds a problem, as the bundled files were made to give.
status=0
"$binary" wads.lst ../lint.txt /LINT || status=$?
if ((status > 1)); then
  exit "$status"
fi

entries=$(grep -c '' wads.lst)
echo "Listed $entries description files from examples/wads.lst:"
echo "  HTML:        $root/listing.htm"
echo "  plain text:  $root/listing.txt"
echo "  /TIDY /UTF8: $root/listing-tidy.htm"
echo "  /LINT:       $root/lint.txt ($(tail -n 1 "$root/lint.txt"))"
