#!/bin/bash
# Reads a program's resource section and the manifest text in it: gives exit 0 only when the
# manifest Windows reads as it starts the program (RT_MANIFEST, ID 1) runs it as the user who
# starts it, with UTF-8 as its code page, on Windows 10 and 11, with long paths.
# Usage: checkManifest.sh OBJDUMP STRINGS EXE
set -euo pipefail

objdump=$1
strings=$2
exe=$3
name=$(basename "$exe")

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# objdump -p prints the resource tree indented by level: a type entry (three blanks in) of ID
# 0x18, RT_MANIFEST, with a name entry (five in) of ID 1 under it.
privateHeaders=$("$objdump" -p "$exe")
awk '/^[0-9a-f]+   Entry: ID: 0x0*18,/ { manifest = 1; next }
     /^[0-9a-f]+   Entry:/ { manifest = 0 }
     manifest && /^[0-9a-f]+     Entry: ID: 0x0*1,/ { found = 1 }
     END { exit !found }' <<<"$privateHeaders" ||
    fail "no manifest resource (RT_MANIFEST, ID 1)"

# The manifest is UTF-8 text in the resource: from <assembly to its end.
text=$("$strings" -n 4 "$exe" | sed -n '/<assembly/,/<\/assembly>/p')
[ -n "$text" ] || fail "no manifest text"
flat=$(tr -s ' \n\t' ' ' <<<"$text")
wanted=(
    'requestedExecutionLevel level="asInvoker"'
    '<activeCodePage xmlns="http://schemas.microsoft.com/SMI/2019/WindowsSettings">UTF-8</activeCodePage>'
    '<longPathAware xmlns="http://schemas.microsoft.com/SMI/2016/WindowsSettings">true</longPathAware>'
    '<supportedOS Id="{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}"/>'
)
for want in "${wanted[@]}"; do
    [[ "$flat" == *"$want"* ]] || fail "the manifest lacks $want"
done

if ((failures)); then
    echo "FAIL: $failures problem(s) in the manifest of $name"
    exit 1
fi
echo "OK: $name's manifest: asInvoker, UTF-8, Windows 10 and 11, long paths"
