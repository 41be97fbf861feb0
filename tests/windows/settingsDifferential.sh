#!/bin/bash
# Reads ini files with the Linux reader and with the Windows one under wine, through the same
# settings-dump tool built for each, and fails on any difference, printing it.
# Usage: settingsDifferential.sh HOST_DUMP WINDOWS_DUMP INI_FILE_OR_DIR... [-- RUNNER...]
# A folder stands for its *.ini files; RUNNER runs a Windows program (default: wine).
set -euo pipefail

hostDump=$(realpath -m "$1")
windowsDump=$(realpath -m "$2")
shift 2
inputs=()
while [ $# -gt 0 ] && [ "$1" != "--" ]; do
    inputs+=("$1")
    shift
done
[ $# -gt 0 ] && shift
runner=("$@")
[ ${#runner[@]} -gt 0 ] || runner=(wine)
export WINEDEBUG=-all

if [ ! -x "$hostDump" ]; then
    echo "FAIL: no host settings-dump at $hostDump (build the host preset first)"
    exit 1
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Wine keeps the ini files it has read, by name, so every run reads fresh copies under new
# names. A bare name would send the Windows reader to the Windows folder: pass ".\name".
stamp="$$_$(date +%s%N)"
names=()
paths=()
files=()
for input in "${inputs[@]}"; do
    if [ -d "$input" ]; then
        files+=("$input"/*.ini)
    else
        files+=("$input")
    fi
done
for fixture in "${files[@]}"; do
    [ -f "$fixture" ] || { echo "FAIL: no ini file $fixture"; exit 1; }
    name=$(basename "$fixture")
    copy="d${stamp}_${name}"
    cp "$fixture" "$work/$copy"
    names+=("$name")
    paths+=(".\\$copy")
done
if [ ${#paths[@]} -eq 0 ]; then
    echo "FAIL: no ini files given"
    exit 1
fi

if ! (cd "$work" && "$hostDump" "${paths[@]}") >"$work/host.txt"; then
    echo "FAIL: $hostDump failed"
    exit 1
fi
if ! (cd "$work" && "${runner[@]}" "$windowsDump" "${paths[@]}") >"$work/windows.raw"; then
    echo "FAIL: $windowsDump failed under ${runner[*]}"
    exit 1
fi
tr -d '\r' <"$work/windows.raw" >"$work/windows.txt"

# Name each block by its fixture, so that a difference says which file it is in.
label() {
    awk -v list="${names[*]}" 'BEGIN { n = split(list, name, " ") }
        /^file / { file = name[$2]; next } { print file ": " $0 }' "$1"
}
label "$work/host.txt" >"$work/host.labelled"
label "$work/windows.txt" >"$work/windows.labelled"

lines=$(wc -l <"$work/host.labelled")
expected=$((${#names[@]} * 25))
if [ "$lines" -ne "$expected" ]; then
    echo "FAIL: host dump has $lines setting lines, expected $expected"
    exit 1
fi
if ! diff -u --label linux "$work/host.labelled" --label windows "$work/windows.labelled"; then
    echo "FAIL: the Linux and Windows readers differ (lines above)"
    exit 1
fi
echo "settings of ${#names[@]} ini files agree ($lines values)"
