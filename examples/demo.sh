#!/usr/bin/env bash
# Catalogues the bundled description files in the modern form, as a page, plain text, JSON and
# CSV (catalogue.htm, .txt, .json, .csv in the project's root), with the maps of KEEP.WAD, a
# 54-byte WAD of one map beside KEEP.TXT; lists them in the classic form,
# listing.htm and listing.txt, once more as a UTF-8 page read the loose way, listing-tidy.htm,
# and reports what the classic reading gets wrong in lint.txt.
# With the real corpus beside the project (../shared/corpus/real) and Chromium installed, it also
# catalogues the corpus into corpus.htm and saves the page as a browser shows it at 1400 and at
# 360 pixels wide, docs/page-1400.png and docs/page-360.png, the README's pictures.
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

# screenshot WIDTH HEIGHT FILE URL: the page as headless Chromium paints it, in a profile of its
# own; as root Chromium starts only without its sandbox.
screenshot() {
  local profile
  profile="$(mktemp -d)"
  local flags=(--headless --disable-gpu --disable-quic --no-first-run --disable-background-networking
    --disable-component-update --disable-sync --hide-scrollbars "--user-data-dir=$profile")
  if ((EUID == 0)); then
    flags+=(--no-sandbox)
  fi
  "$chromium" "${flags[@]}" --window-size="$1,$2" --virtual-time-budget=3000 \
    --screenshot="$3" "$4" >/dev/null 2>&1
  rm -rf "$profile"
}
corpus="$(dirname "$root")/shared/corpus/real"
chromium="$(command -v chromium || command -v chromium-browser || true)"
pictures=""
if [[ -d "$corpus" && -n "$chromium" ]]; then
  (cd "$(dirname "$corpus")" && "$binary" real -o "$root/corpus.htm")
  screenshot 1400 1000 "$root/docs/page-1400.png" "file://$root/corpus.htm"
  screenshot 360 780 "$root/docs/page-360.png" "file://$root/corpus.htm#sort=-date"
  pictures=yes
fi

entries=$(grep -c '' wads.lst)
echo "Catalogued the folder examples/ in the modern form:"
for format in htm txt json csv; do
  echo "  $root/catalogue.$format"
done
if [[ -n "$pictures" ]]; then
  echo "Catalogued the real corpus into $root/corpus.htm, shown at 1400 and 360 pixels in:"
  echo "  $root/docs/page-1400.png"
  echo "  $root/docs/page-360.png"
fi
echo "Listed $entries description files from examples/wads.lst:"
echo "  HTML:        $root/listing.htm"
echo "  plain text:  $root/listing.txt"
echo "  /TIDY /UTF8: $root/listing-tidy.htm"
echo "  /LINT:       $root/lint.txt ($(tail -n 1 "$root/lint.txt"))"
