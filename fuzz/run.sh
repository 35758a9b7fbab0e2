#!/usr/bin/env bash
# Runs every fuzz target for a number of seconds each, starting from the committed seed
# corpus; new inputs go to a scratch copy, so the committed corpus stays small. Fails when a
# target finds a crash, a leak or a difference.
set -euo pipefail
build=${1:?build directory}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
status=0
for target in "$build"/fuzz/fuzz_*; do
  name=$(basename "$target"); name=${name#fuzz_}
  mkdir -p "$work/$name"
  cp -r "$here/corpus/$name/." "$work/$name/" 2>/dev/null || true
  echo "== $name: ${seconds}s"
  if ! "$target" -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$work/$name-" \
      "$work/$name" 2>"$work/$name.log"; then
    status=1
    tail -n 40 "$work/$name.log"
    mkdir -p "$here/findings"
    cp "$work/$name"-* "$here/findings/" 2>/dev/null || true
  fi
  grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb' "$work/$name.log" || true
done
exit $status
