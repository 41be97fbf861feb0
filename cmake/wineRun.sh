#!/bin/sh
# Runs one Windows program under wine64 for ctest, quietly, in the user's wine prefix.
# Takes the program and its arguments; gives its exit code. --init-prefix only makes the prefix.
set -e
export WINEDEBUG=-all
# No Mono or Gecko download prompts when a prefix has to be made.
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
# The wine64 package alone, without the wine package's wrappers in /usr/bin.
wine64=/usr/lib/wine/wine64
export WINESERVER="${WINESERVER:-/usr/lib/wine/wineserver64}"
export WINELOADER="${WINELOADER:-$wine64}"
prefix=${WINEPREFIX:-$HOME/.wine}

# Tests run in parallel: only one of them may create a missing prefix, the others wait.
if [ ! -f "$prefix/system.reg" ]; then
    mkdir -p "$(dirname "$prefix")"
    flock "$(dirname "$prefix")/.oarlume-wineboot.lock" sh -c '
        if [ ! -f "$1/system.reg" ]; then
            "$2" wineboot --init >/dev/null 2>&1
            "$WINESERVER" -w
        fi' sh "$prefix" "$wine64"
fi
[ "${1:-}" = "--init-prefix" ] && exit 0
# A server that outlives its last program by a few seconds, so that the next short program
# does not connect to one that is just exiting ("recvmsg: Connection reset by peer"). When a
# server already runs, this returns at once.
"$WINESERVER" -p5 2>/dev/null || true
exec "$wine64" "$@"
