#!/usr/bin/env bash
# Times whole processes on generated description files whose contents are not in the page
# cache, as on the first run over a collection: before every timed run the corpus and the list
# are evicted file by file (bench_evict: fdatasync, posix_fadvise DONTNEED, and a mincore check
# that no page is left; nothing machine-wide). At 20,000 and at 200,000 distinct files: the
# floor in one thread, the floor in 16 threads, and wadroll with and without its read-ahead
# (WADROLL_READ_AHEAD=0).
# Usage: bench/run_cold.sh BUILD-DIR   (a Release build configured with -DWADROLL_BENCH=ON)
# BENCH_RUNS (default 3) sets how many timed runs each figure is the median of; BENCH_COUNTS
# (default "20000 200000") the corpus sizes.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"

build="$(cd "${1:?usage: bench/run_cold.sh BUILD-DIR}" && pwd)"
runs="${BENCH_RUNS:-3}"
counts="${BENCH_COUNTS:-20000 200000}"
work="$(mktemp -d "${TMPDIR:-/tmp}/wadroll-bench-cold-XXXXXX")"
trap 'rm -rf "$work"' EXIT

echo "each figure: the median wall time of $runs runs, each after evicting the corpus; user and"
echo "system time of that run; the peak resident memory of all runs"
echo

# measure LABEL ENTRIES COMMAND...: prints one table row and keeps the wall time in $wall. The
# programs run in turns, round by round, so that a slow minute of the machine hits them all.
labels=()
commands=()
declare -A walls rows

add() {
  labels+=("$1")
  shift
  commands+=("$(printf '%q ' "$@")")
}

row() {
  local label="$1" entries="$2"
  local lines="${rows[$label]}"
  local peak median
  peak="$(printf '%s' "$lines" | awk 'BEGIN {m = 0} $4 > m {m = $4} END {print m}')"
  median="$(printf '%s' "$lines" | sort -n | awk -v n="$runs" 'NR == int((n + 1) / 2)')"
  walls[$label]="${median%% *}"
  read -r _ user system _ <<<"$median"
  printf '| %-34s | %7s | %7s | %6s | %6s | %9s |\n' "$label" "$entries" "${walls[$label]}" \
    "$user" "$system" "$peak"
}

ratio() { awk -v a="$1" -v b="$2" 'BEGIN {printf "%.3f", a / b}'; }

summary=()
echo "| program (contents evicted)         | entries |  wall s | user s |  sys s | peak KiB |"
echo "|------------------------------------|---------|---------|--------|--------|----------|"
for count in $counts; do
  corpus="$work/c$count"
  mkdir -p "$corpus"
  "$build/bench/bench_generate" "$corpus" "$count" >/dev/null
  cd "$corpus"
  labels=()
  commands=()
  rows=()
  add "floor (open, read, close)" "$build/bench/bench_floor" list.lst
  add "floor, 16 threads" "$build/bench/bench_parallel_floor" list.lst
  add "wadroll, plain text" "$build/wadroll" list.lst out.txt
  add "wadroll, plain text, no read-ahead" env WADROLL_READ_AHEAD=0 "$build/wadroll" list.lst out.txt
  for ((i = 0; i < runs; i++)); do
    for ((p = 0; p < ${#labels[@]}; p++)); do
      rm -f out.txt
      "$build/bench/bench_evict" list.lst
      start="$EPOCHREALTIME"
      eval "/usr/bin/time -f '%U %S %M' -o time.out ${commands[$p]}" >/dev/null
      end="$EPOCHREALTIME"
      rows[${labels[$p]}]+="$(awk -v s="$start" -v e="$end" \
        '{printf "%.3f %s %s %s\n", e - s, $1, $2, $3}' time.out)"$'\n'
    done
  done
  for label in "${labels[@]}"; do
    row "$label" "$count"
  done
  floor="${walls["floor (open, read, close)"]}"
  summary+=("$count entries: wadroll / cold floor = $(ratio "${walls["wadroll, plain text"]}" "$floor") \
with read-ahead, $(ratio "${walls["wadroll, plain text, no read-ahead"]}" "$floor") without; \
16-thread floor / floor = $(ratio "${walls["floor, 16 threads"]}" "$floor")")
  cd "$work"
  rm -rf "$corpus"
done
echo
printf '%s\n' "${summary[@]}"

# Add-ons kept as zips, each evicted before every run.
echo
"$here/run_archives.sh" "$build" cold
