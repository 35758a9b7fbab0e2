#!/bin/sh
# Writes apt lists of Debian's source packages from the machine's own lists of binary ones, in
# either of apt's layouts: one-line `deb` entries (sources.list, sources.list.d/*.list) become
# `deb-src` ones, and deb822 stanzas (sources.list.d/*.sources) name the type deb-src alone.
#   cmake/deb-src-lists.sh APT_ETC OUT_DIR    (APT_ETC is /etc/apt; OUT_DIR then holds the lists,
#                                              for apt's -o Dir::Etc::SourceParts=OUT_DIR)
# Fails, saying so, when APT_ETC lists no Debian archive at all.
set -eu
etc=$1
out=$2
rm -rf "$out"
mkdir -p "$out"
for list in "$etc/sources.list" "$etc"/sources.list.d/*.list; do
  if [ -f "$list" ]; then
    sed -n 's/^[[:space:]]*deb\([[:space:]]\)/deb-src\1/p' "$list"
  fi
done > "$out/deb-src.list"
[ -s "$out/deb-src.list" ] || rm "$out/deb-src.list"
for stanzas in "$etc"/sources.list.d/*.sources; do
  if [ -f "$stanzas" ]; then
    sed 's/^[Tt]ypes:.*$/Types: deb-src/' "$stanzas" > "$out/$(basename "$stanzas")"
  fi
done
if [ -z "$(ls "$out")" ]; then
  echo "no apt sources in $etc/sources.list or $etc/sources.list.d/ to fetch Debian's sources from" >&2
  exit 1
fi
