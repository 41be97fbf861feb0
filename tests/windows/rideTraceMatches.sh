#!/usr/bin/env bash
# The scripted ride with the real Oarlume.asi under wine must leave the same trace, line for line,
# as the same ride with the plug-in built for Linux.
# Usage: rideTraceMatches.sh WINE_RUNNER OARLUME_HOST_EXE HOST_RIDE_TRACE
set -euo pipefail
runner=$1 host_exe=$2 linux_trace=$3
[ -x "$linux_trace" ] || { echo "missing Linux ride-trace: $linux_trace (build the host preset first)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"   # the same working folder, so both read the same (absent) Oarlume.ini
"$linux_trace" >linux.txt
"$runner" "$host_exe" ride >wine.txt
lines=$(wc -l <linux.txt)
if ! diff -q linux.txt wine.txt >/dev/null; then
    echo "ride traces differ (Linux $lines lines, wine $(wc -l <wine.txt) lines):"
    diff linux.txt wine.txt | head -20
    exit 1
fi
echo "ride traces identical: $lines lines"
