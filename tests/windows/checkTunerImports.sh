#!/bin/bash
# Takes an exe's headers, sections and import table (mingw objdump); gives exit 0 only for what
# may ship to players as OarlumeTuner.exe: a 64-bit console program that imports system DLLs
# alone (its C and C++ runtimes linked in: no libstdc++, libgcc or winpthread DLL to carry
# along), stripped, unpacked (only the sections ld writes), at most 8 MiB.
# Usage: checkTunerImports.sh OBJDUMP EXE
set -euo pipefail

objdump=$1
exe=$2
name=$(basename "$exe")

# Every DLL a Windows 10 or 11 machine has, and the program needs: the system itself, the C
# runtime every Windows has had since XP, sockets for the server, the shell to open the browser.
allowedDlls=(kernel32.dll msvcrt.dll ws2_32.dll mswsock.dll shell32.dll)
# The sections GNU ld writes for a mingw program; a packer renames or adds its own (UPX0...).
allowedSections=(.text .data .rdata .pdata .xdata .bss .idata .CRT .tls .rsrc .reloc)
maxBytes=$((8 * 1024 * 1024))

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# Read whole first: a grep that stops early would break objdump's pipe under pipefail.
headers=$("$objdump" -p "$exe")
sections=$("$objdump" -h "$exe")

grep -q 'file format pei-x86-64$' <<<"$headers" || fail "not a pei-x86-64 file"
grep -Eq '^Magic[[:space:]]+020b[[:space:]]+\(PE32\+\)' <<<"$headers" || fail "not PE32+"
grep -Eq '^[[:space:]]+executable$' <<<"$headers" || fail "not an executable"
! grep -Eq '^[[:space:]]+DLL$' <<<"$headers" || fail "a DLL, not a program"
# A console program: a double-click opens the window its messages go to.
grep -Eq '^Subsystem[[:space:]].*\(Windows CUI\)' <<<"$headers" || fail "not a console program"
grep -Eq '^[[:space:]]+symbols stripped$' <<<"$headers" || fail "not stripped (symbols kept)"

dlls=$(awk '/^\tDLL Name: / { print $3 }' <<<"$headers" | sort -u)
[ -n "$dlls" ] || fail "no import table found"
while read -r dll; do
    [ -n "$dll" ] || continue
    allowed=0
    for system in "${allowedDlls[@]}"; do [ "${dll,,}" = "$system" ] && allowed=1; done
    ((allowed)) || fail "imports $dll, which is no system DLL"
done <<<"$dlls"

while read -r section; do
    allowed=0
    for known in "${allowedSections[@]}"; do [ "$section" = "$known" ] && allowed=1; done
    case "$section" in
        .debug_*) fail "carries debug information ($section)" ;;
        *) ((allowed)) || fail "has a section $section that ld does not write (packed?)" ;;
    esac
done < <(awk '$1 ~ /^[0-9]+$/ && NF >= 7 { print $2 }' <<<"$sections")

bytes=$(stat -c %s "$exe")
((bytes <= maxBytes)) || fail "is $bytes bytes, over $maxBytes"

echo "$name: $bytes bytes; imports:"
sed 's/^/    /' <<<"$dlls"
if ((failures)); then
    echo "FAIL: $failures problem(s) in $name"
    exit 1
fi
echo "OK: $name is a stripped, unpacked console program of at most 8 MiB that imports system DLLs alone"
