#!/usr/bin/env bash
# The modern page at scale: 20,000 add-ons, the real corpus copied into 250 folders (or, without
# the corpus, generated description files), catalogued into one page and timed in headless
# Chromium by bench/page_timing.cjs; then the page of the real corpus alone, for its size per
# add-on. Needs node and playwright-core (npm install --prefix build/node playwright-core).
# Usage: bench/page.sh PATH-TO-WADROLL [PATH-TO-BENCH-GENERATE]
# PAGE_RUNS (default 5) sets how many times the page is opened; PAGE_WORD what is typed.
set -euo pipefail

wadroll="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
generate="${2:-}"
root="$(cd "$(dirname "$0")/.." && pwd)"
corpus="$root/../shared/corpus/real"
export NODE_PATH="${NODE_PATH:-$root/build/node/node_modules}"
chromium="${CHROMIUM:-/usr/bin/chromium}"
work="$(mktemp -d "${TMPDIR:-/tmp}/wadroll-page-bench-XXXXXX")"
trap 'rm -rf "$work"' EXIT

if [[ -d "$corpus" ]]; then
  for ((i = 0; i < 250; i++)); do
    mkdir -p "$work/shelf/$i"
    cp "$corpus"/*.txt "$work/shelf/$i/"
  done
  source="the real corpus in 250 folders"
elif [[ -n "$generate" ]]; then
  "$generate" "$work/shelf" 20000
  source="generated description files"
else
  echo "no corpus at $corpus and no generator given" >&2
  exit 2
fi
"$wadroll" "$work/shelf" -o "$work/page.htm" 2>"$work/run.err" || true
tail -n 1 "$work/run.err"
entries=$(grep -c '^<script type="application/json">' "$work/page.htm")
bytes=$(stat -c %s "$work/page.htm")
echo "page of $entries add-ons from $source: $bytes bytes, $((bytes / entries)) bytes per add-on"
node "$root/bench/page_timing.cjs" "$chromium" "file://$work/page.htm" "${PAGE_WORD:-castle}" "${PAGE_RUNS:-5}"

if [[ -d "$corpus" ]]; then
  mkdir -p "$work/site"
  (cd "$corpus/.." && "$wadroll" real -o "$work/site/corpus.htm" 2>/dev/null || true)
  entries=$(grep -c '^<script type="application/json">' "$work/site/corpus.htm")
  bytes=$(stat -c %s "$work/site/corpus.htm")
  awk -v b="$bytes" -v n="$entries" 'BEGIN {printf "real corpus page: %d add-ons, %d bytes, %.2f KiB per add-on\n", n, b, b / n / 1024}'
fi
