#!/usr/bin/env bash
# Cross-builds the Windows programs and runs their tests under Wine:
#   wine-tests.sh BUILD_FOLDER JOBS
# The Wine prefix lives in BUILD_FOLDER/wine and is made once, by cmake/wine-run.sh. One
# wineserver is kept for the whole run, so that each test program does not pay for starting
# Wine's services, and it is stopped however the run ends.
set -euo pipefail
source_dir="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-build-windows}"
jobs="${2:-$(nproc)}"

# Configured unless a configure has finished there (one that failed leaves a cache behind).
if [[ ! -f "$build/Makefile" && ! -f "$build/build.ninja" ]]; then
  cmake -S "$source_dir" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$source_dir/cmake/mingw-w64-x86_64.cmake"
fi
cmake --build "$build" -j "$jobs"

export WINEPREFIX="$(cd "$build" && pwd)/wine"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
unset DISPLAY WAYLAND_DISPLAY
if [[ -x /usr/lib/wine/wine64 ]]; then
  wine=/usr/lib/wine/wine64
else
  wine=wine
fi

"$source_dir/cmake/wine-run.sh" "$WINEPREFIX" </dev/null
# The server that made the prefix, if it was made now, lingers for a few seconds; the run's own
# starts after it.
wineserver -w

stop_wineserver() {
  wineserver -k 2>/dev/null || true
}
trap stop_wineserver EXIT
trap 'exit 130' INT
trap 'exit 143' TERM
wineserver -p </dev/null >/dev/null 2>&1
# Start Wine's own services now, away from ctest's pipes: a service that inherited a test's
# output would hold it open after the test had ended.
"$wine" wineboot </dev/null >/dev/null 2>&1

# A Windows program that Wine fails to start, under the load of a whole parallel run, ends at
# once with nothing written (seen: 0.01 s, no output, in one run of three); a test that fails
# is run again, up to three times in all, so that only a failure of the test itself fails.
ctest --test-dir "$build" --output-on-failure -j "$jobs" --repeat until-pass:3
