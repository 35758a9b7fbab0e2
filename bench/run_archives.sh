#!/usr/bin/env bash
# Times the modern form on 5,000 add-ons kept as zips (each a description file and a 200 KiB WAD
# of random lump data, stored) against the floor of opening each with libarchive and reading its
# description (bench_archive_floor), and a shell loop of `unzip -p`, in the same run; then what
# the maps of the WADs cost: inside the zips with --maps-in-archives, and for the same add-ons
# unpacked, each WAD beside its description file, against the description files alone. Warm,
# or with `cold` every file evicted from the page cache before each run (as bench/run_cold.sh
# does).
# Usage: bench/run_archives.sh BUILD-DIR [warm|cold]   BENCH_RUNS (default 5) runs a figure.
set -euo pipefail

build="$(cd "${1:?usage: bench/run_archives.sh BUILD-DIR [warm|cold]}" && pwd)"
mode="${2:-warm}"
runs="${BENCH_RUNS:-5}"
count="${BENCH_ARCHIVES:-5000}"
work="$(mktemp -d "${TMPDIR:-/tmp}/wadroll-bench-archives-XXXXXX")"
trap 'rm -rf "$work"' EXIT

"$build/bench/bench_generate_archives" "$work" "$count" loose
cd "$work"
# The description files alone, in folders of the same shape.
mkdir textsonly
tar -C loose --exclude='*.wad' -cf - . | tar -C textsonly -xf -
{ cat zips.lst; find loose textsonly -type f; } > all.lst
echo "$count zips, $(du -sk z[0-9]* | awk '{s += $1} END {print s}') KiB, in $work ($mode)"

# measure LABEL COMMAND...: one table row; the median wall time in $wall.
measure() {
  local label="$1"
  shift
  local rows=()
  "$@" >/dev/null
  for ((i = 0; i < runs; i++)); do
    if [[ $mode == cold ]]; then
      "$build/bench/bench_evict" all.lst
    fi
    local start="$EPOCHREALTIME"
    /usr/bin/time -f '%U %S %M' -o time.out "$@" >/dev/null
    local end="$EPOCHREALTIME"
    rows+=("$(awk -v s="$start" -v e="$end" '{printf "%.3f %s %s %s\n", e - s, $1, $2, $3}' time.out)")
  done
  local median
  median="$(printf '%s\n' "${rows[@]}" | sort -n | awk -v n="$runs" 'NR == int((n + 1) / 2)')"
  wall="${median%% *}"
  read -r _ user system peak <<<"$median"
  printf '| %-34s | %7s | %7s | %6s | %6s | %9s |\n' "$label" "$count" "$wall" "$user" "$system" "$peak"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

echo "| program ($mode)                    | entries |  wall s | user s |  sys s | peak KiB |"
echo "|------------------------------------|---------|---------|--------|--------|----------|"
measure "floor (libarchive, description)" "$build/bench/bench_archive_floor" zips.lst
floor="$wall"
measure "wadroll, zips to plain text" "$build/wadroll" z[0-9]* -o out.txt
modern="$wall"
measure "shell loop of unzip -p" sh -c 'while read -r f; do unzip -p "$f" "*.txt"; done < zips.lst'
loop="$wall"
measure "wadroll, zips, --maps-in-archives" "$build/wadroll" z[0-9]* --maps-in-archives -o maps.txt
inside="$wall"
measure "wadroll, loose description files" "$build/wadroll" textsonly -o texts.txt
texts="$wall"
measure "wadroll, loose, each WAD beside" "$build/wadroll" loose -o loose.txt
beside="$wall"
listed=$(grep -c '^Path:' out.txt)
echo
echo "$mode: $listed add-ons listed; wadroll / floor = $(ratio "$modern" "$floor"); unzip loop / wadroll = $(ratio "$loop" "$modern")"
echo "$mode: maps of $(grep -c '^Maps in its WADs:' maps.txt) zipped WADs, --maps-in-archives / without = $(ratio "$inside" "$modern");" \
  "maps of $(grep -c '^Maps in its WADs:' loose.txt) loose WADs, with them / description files alone = $(ratio "$beside" "$texts")"
