#!/bin/sh
# Runs one Windows program under Wine in a prefix of its own:
#   wine-run.sh PREFIX PROGRAM.exe [ARGUMENTS...]
#   wine-run.sh PREFIX                 (only makes the prefix ready)
# Quiet and without a window: no debug channels, no display. Wine makes a prefix on its first
# start, and brings it up to date on the first start after Wine itself changed, saying so on the
# program's standard error ("wine: created the configuration directory ..."); both are done here
# first, once, with what Wine says kept in PREFIX.log, so that what a run shows is the program's.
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

# The prefix is ready when the Wine of this run made or last updated it. Parallel runs wait for
# the one that readies it.
version=$("$wine" --version)
if [ "$(cat "$prefix/.wadroll-wine" 2>/dev/null)" != "$version" ]; then
  mkdir -p "$(dirname "$prefix")"
  flock "$prefix.lock" sh -c '
    [ "$(cat "$WINEPREFIX/.wadroll-wine" 2>/dev/null)" = "$2" ] && exit 0
    if "$1" wineboot -u </dev/null >"$WINEPREFIX.log" 2>&1; then
      printf "%s\n" "$2" > "$WINEPREFIX/.wadroll-wine"
    else
      echo "wine-run.sh: Wine could not make the prefix $WINEPREFIX; see $WINEPREFIX.log" >&2
      exit 1
    fi' wine-run "$wine" "$version"
fi
if [ $# -gt 0 ]; then
  exec "$wine" "$@"
fi
