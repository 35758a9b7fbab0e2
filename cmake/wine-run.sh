#!/bin/sh
# Runs one Windows program under Wine in a prefix of its own:
#   wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
# The prefix is made on first use (wine-tests.sh makes it before a test run, so that parallel
# tests do not race to make it). Quiet and without a window: no debug channels, no display.
set -eu
prefix=$(realpath -m "$1") # Wine takes only an absolute prefix
shift

export WINEPREFIX="$prefix"
export WINEDEBUG="${WINEDEBUG:--all}"
# No Mono or Gecko installer dialogs when a prefix is made.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
unset DISPLAY WAYLAND_DISPLAY

if [ -x /usr/lib/wine/wine64 ]; then
  wine=/usr/lib/wine/wine64 # Debian's 64-bit loader; /usr/bin/wine looks for a 32-bit one first
else
  wine=wine
fi

if [ ! -f "$prefix/system.reg" ]; then
  mkdir -p "$(dirname "$prefix")"
  flock "$prefix.lock" sh -c '[ -f "$WINEPREFIX/system.reg" ] || "$1" wineboot -i' wine-run "$wine"
fi
exec "$wine" "$@"
