#!/usr/bin/env bash
# Runs every fuzz target for a number of seconds each, starting from the committed seed
# corpus (and the target's dictionary, fuzz/<target>.dict, where there is one); new inputs go to
# a scratch copy, so the committed corpus stays small. Fails when a target finds a crash, a
# leak, a difference or a time-out, and keeps the input that showed it in fuzz/findings/.
set -euo pipefail
build=${1:?build directory}
seconds=${2:-60}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
targets=("$build"/fuzz/fuzz_*)
if [[ ! -x ${targets[0]} ]]; then
  echo "no fuzz targets in $build/fuzz" >&2
  exit 1
fi
status=0
for target in "${targets[@]}"; do
  name=$(basename "$target"); name=${name#fuzz_}
  mkdir -p "$work/$name"
  cp -r "$here/corpus/$name/." "$work/$name/" 2>/dev/null || true
  options=(-max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1
           -artifact_prefix="$work/$name-")
  if [[ -f $here/$name.dict ]]; then
    options+=(-dict="$here/$name.dict")
  fi
  echo "== $name: ${seconds}s"
  if ! "$target" "${options[@]}" "$work/$name" 2>"$work/$name.log"; then
    status=1
    tail -n 40 "$work/$name.log"
    mkdir -p "$here/findings"
    cp "$work/$name"-* "$here/findings/" 2>/dev/null || true
  fi
  grep -E 'stat::number_of_executed_units|stat::average_exec_per_sec|stat::peak_rss_mb' \
    "$work/$name.log" || true
done
exit $status
