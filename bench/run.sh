#!/usr/bin/env bash
# Times whole processes on generated description files, warm cache: wadroll writing both
# listings, by default, with /TIDY, with /UTF8 and without the read-ahead (WADROLL_READ_AHEAD=0),
# the floor (open, read and close every file), the calls and writes of a listing without its
# work, `xargs cat`, the extractions alone by one pass, by ten searches and by the /TIDY
# reader, the modern form's add-on records and its writers alone on records of the full
# template; at 20,000 entries and at the same files listed ten times. Then the modern form on
# the same files as folders against the classic /TIDY /UTF8 listing, also with no reading
# threads (WADROLL_READERS=0), and at 200,000 files; its memory with the depth of folders, and
# folders linking to each other.
# Usage: bench/run.sh BUILD-DIR   (a Release build configured with -DWADROLL_BENCH=ON)
# BENCH_RUNS (default 5) sets how many timed runs each figure is the median of.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

build="$(cd "${1:?usage: bench/run.sh BUILD-DIR}" && pwd)"
runs="${BENCH_RUNS:-5}"
count=20000
work="$(mktemp -d "${TMPDIR:-/tmp}/wadroll-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT

"$build/bench/bench_generate" "$work" "$count"
cd "$work"
echo "$count description files, $(du -sk d?? | awk '{s += $1} END {print s}') KiB, in $work"
echo "each figure: the median wall time of $runs runs after one warm-up run; user and system"
echo "time of that run; the peak resident memory of all runs"
echo

# measure LABEL ENTRIES COMMAND...: prints one table row and keeps the wall time in $wall.
measure() {
  local label="$1" entries="$2"
  shift 2
  rm -f out.txt out.htm
  if ! "$@" >/dev/null; then
    echo "$label failed" >&2
    exit 1
  fi
  local rows=()
  for ((i = 0; i < runs; i++)); do
    rm -f out.txt out.htm
    local start="$EPOCHREALTIME"
    /usr/bin/time -f '%U %S %M' -o time.out "$@" >/dev/null
    local end="$EPOCHREALTIME"
    rows+=("$(awk -v s="$start" -v e="$end" '{printf "%.3f %s %s %s\n", e - s, $1, $2, $3}' time.out)")
  done
  local peak
  peak="$(printf '%s\n' "${rows[@]}" | awk 'BEGIN {m = 0} $4 > m {m = $4} END {print m}')"
  local median
  median="$(printf '%s\n' "${rows[@]}" | sort -n | awk -v n="$runs" 'NR == int((n + 1) / 2)')"
  wall="${median%% *}"
  read -r _ user system _ <<<"$median"
  printf '| %-34s | %7s | %7s | %6s | %6s | %9s |\n' "$label" "$entries" "$wall" "$user" "$system" "$peak"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.2f", a / b}'; }

echo "| program                            | entries |  wall s | user s |  sys s | peak KiB |"
echo "|------------------------------------|---------|---------|--------|--------|----------|"
ratios=()
for list in list.lst list10.lst; do
  [[ $list == list.lst ]] && entries=$count || entries=$((10 * count))
  measure "floor (open, read, close)" "$entries" "$build/bench/bench_floor" "$list"
  floor="$wall"
  measure "xargs cat < list > /dev/null" "$entries" sh -c "xargs cat < $list > /dev/null"
  measure "wadroll, plain text" "$entries" "$build/wadroll" "$list" out.txt
  text="$wall"
  textBytes=$(($(stat -c %s out.txt) / entries))
  measure "wadroll, HTML" "$entries" "$build/wadroll" "$list" out.htm
  html="$wall"
  htmlBytes=$(($(stat -c %s out.htm) / entries))
  # The same calls per file and the same amount of writing, without the listing's own work.
  measure "calls and writes, plain-text size" "$entries" "$build/bench/bench_calls_floor" "$list" "$textBytes" out.txt
  callsText="$wall"
  measure "calls and writes, HTML size" "$entries" "$build/bench/bench_calls_floor" "$list" "$htmlBytes" out.htm
  callsHtml="$wall"
  measure "wadroll, plain text, no read-ahead" "$entries" env WADROLL_READ_AHEAD=0 "$build/wadroll" "$list" out.txt
  alone="$wall"
  measure "wadroll /TIDY, plain text" "$entries" "$build/wadroll" "$list" out.txt /TIDY
  tidyText="$wall"
  measure "wadroll /TIDY, HTML" "$entries" "$build/wadroll" "$list" out.htm /TIDY
  tidyHtml="$wall"
  measure "wadroll /UTF8, plain text" "$entries" "$build/wadroll" "$list" out.txt /UTF8
  utf8Text="$wall"
  measure "wadroll /UTF8, HTML" "$entries" "$build/wadroll" "$list" out.htm /UTF8
  utf8Html="$wall"
  measure "extraction alone, one pass" "$entries" "$build/bench/bench_one_pass" "$list"
  measure "extraction alone, ten searches" "$entries" "$build/bench/bench_ten_search" "$list"
  measure "extraction alone, /TIDY reader" "$entries" "$build/bench/bench_tidy" "$list"
  measure "add-on records, files read whole" "$entries" "$build/bench/bench_read_addons" "$list"
  for format in none text html json jsonl csv; do
    measure "modern writer alone, $format" "$entries" "$build/bench/bench_writers" "$format" "$entries"
  done
  ratios+=("$entries entries: wadroll / floor = $(ratio "$text" "$floor") (plain text), $(ratio "$html" "$floor") (HTML), $(ratio "$alone" "$floor") (plain text, no read-ahead); with / without read-ahead = $(ratio "$text" "$alone")")
  ratios+=("$entries entries: calls and writes alone / floor = $(ratio "$callsText" "$floor") (plain-text size), $(ratio "$callsHtml" "$floor") (HTML size)")
  ratios+=("$entries entries: wadroll / calls and writes of its size = $(ratio "$text" "$callsText") (plain text), $(ratio "$html" "$callsHtml") (HTML)")
  ratios+=("$entries entries: /TIDY / default = $(ratio "$tidyText" "$text") (plain text), $(ratio "$tidyHtml" "$html") (HTML)")
  ratios+=("$entries entries: /UTF8 / default = $(ratio "$utf8Text" "$text") (plain text), $(ratio "$utf8Html" "$html") (HTML)")
done

# The modern form: the same files as folders, walked, read by every field and written to plain
# text and to HTML, against the classic /TIDY /UTF8 listing of them through the list file.
measure "classic /TIDY /UTF8, plain text" "$count" "$build/wadroll" list.lst out.txt /TIDY /UTF8
classicText="$wall"
measure "classic /TIDY /UTF8, HTML" "$count" "$build/wadroll" list.lst out.htm /TIDY /UTF8
classicHtml="$wall"
measure "modern, folders to plain text" "$count" "$build/wadroll" d?? -o out.txt
modernText="$wall"
measure "modern, folders to HTML" "$count" "$build/wadroll" d?? -o out.htm
modernHtml="$wall"
# The same with every file read on the run's own thread, none beside it.
measure "modern, plain text, no readers" "$count" env WADROLL_READERS=0 "$build/wadroll" d?? -o out.txt
modernAlone="$wall"
ratios+=("$count entries: modern / classic /TIDY /UTF8 = $(ratio "$modernText" "$classicText") (plain text), $(ratio "$modernHtml" "$classicHtml") (HTML), $(ratio "$modernAlone" "$classicText") (plain text, no readers)")

# Its memory at 200,000 files: flat without --sort; with it, what the records' text costs.
large="$work/large"
mkdir "$large"
"$build/bench/bench_generate" "$large" 200000 >/dev/null
measure "modern, 200,000 files, plain text" 200000 "$build/wadroll" "$large" -o out.txt
measure "modern, 200,000 files, --sort title" 200000 "$build/wadroll" "$large" --sort title -o out.txt

# A walk's memory with the depth of its folders: one folder a level, each with one description
# file, the deepest 2,000 levels down (its path near the system's most); in proportion to the
# depth, where holding every level's whole path made it grow with the square. Then folders that
# each link twice to the next, 2^19 ways down to the last one, which is walked once.
for depth in 500 1000 2000; do
  deep="$work/deep$depth"
  mkdir "$deep"
  (cd "$deep" && for ((level = 0; level < depth; level++)); do
    printf 'Title                   : Level %d\r\nAuthor                  : Bo\r\n' "$level" >a.txt
    mkdir d && cd d
  done)
  measure "modern, folders $depth deep" "$depth" "$build/wadroll" "$deep" -o out.txt
done
links="$work/links"
for ((level = 0; level < 19; level++)); do
  mkdir -p "$links/c$level"
  ln -s "../c$((level + 1))" "$links/c$level/one"
  ln -s "../c$((level + 1))" "$links/c$level/two"
done
mkdir "$links/c19"
printf 'Title                   : Last\r\nAuthor                  : Bo\r\n' >"$links/c19/last.txt"
measure "modern, 19 folders linking twice" 1 "$build/wadroll" "$links/c0" -o out.txt

echo
printf '%s\n' "${ratios[@]}"

# Add-ons kept as zips: the modern form against the floor of reading each one's description.
echo
"$here/run_archives.sh" "$build" warm
