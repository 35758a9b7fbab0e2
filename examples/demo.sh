#!/usr/bin/env bash
# Catalogues the bundled description files in the modern form, as a page, plain text, JSON and
# CSV (catalogue.htm, .txt, .json, .csv in the project's root); lists them in the classic form,
# listing.htm and listing.txt, once more as a UTF-8 page read the loose way, listing-tidy.htm,
# and reports what the classic reading gets wrong in lint.txt.
# Usage: examples/demo.sh PATH-TO-WADROLL
set -euo pipefail

if (($# != 1)); then
  echo "usage: $0 path/to/wadroll" >&2
  exit 2
fi
binary="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
examples="$(cd "$(dirname "$0")" && pwd)"
root="$(dirname "$examples")"

# The modern form walks the folder itself.
cd "$root"
for format in htm txt json csv; do
  "$binary" examples -o "catalogue.$format"
done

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
echo "Catalogued the folder examples/ in the modern form:"
for format in htm txt json csv; do
  echo "  $root/catalogue.$format"
done
echo "Listed $entries description files from examples/wads.lst:"
echo "  HTML:        $root/listing.htm"
echo "  plain text:  $root/listing.txt"
echo "  /TIDY /UTF8: $root/listing-tidy.htm"
echo "  /LINT:       $root/lint.txt ($(tail -n 1 "$root/lint.txt"))"
