#!/bin/bash
# Reads a file's resource section and its UTF-16 strings: gives exit 0 only when it carries a
# version resource naming the product Oarlume with the expected file and product version, a
# description, and (where one is given) the file's original name, as Windows' Properties show.
# Usage: checkVersion.sh OBJDUMP STRINGS FILE VERSION [ORIGINAL_FILENAME]
set -euo pipefail

objdump=$1
strings=$2
dll=$3
version=$4
originalName=${5:-}

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

headers=$("$objdump" -h "$dll")
if ! grep -Eq '^[[:space:]]*[0-9]+[[:space:]]+\.rsrc[[:space:]]' <<<"$headers"; then
    echo "FAIL: no .rsrc section in $(basename "$dll")"
    exit 1
fi
# objdump -p prints the resource tree indented by level; a type entry (three blanks in) with
# ID 0x10 is RT_VERSION. Read whole first: grep -q stopping early would break objdump's pipe,
# which pipefail reports as a failure.
privateHeaders=$("$objdump" -p "$dll")
grep -Eq '^[0-9a-f]+   Entry: ID: 0x0*10,' <<<"$privateHeaders" ||
    fail "no VERSION entry in the resource directory"

# A VERSIONINFO string table holds each name followed by its value, both UTF-16LE.
text=$("$strings" -n 1 -el "$dll")
valueAfter() { awk -v name="$1" 'found { print; exit } $0 == name { found = 1 }' <<<"$text"; }
names=(ProductName FileVersion ProductVersion)
[ -n "$originalName" ] && names+=(OriginalFilename)
for name in "${names[@]}"; do
    case $name in
        ProductName) want=Oarlume ;;
        OriginalFilename) want=$originalName ;;
        *) want=$version ;;
    esac
    got=$(valueAfter "$name")
    [ "$got" = "$want" ] || fail "$name is '${got}', expected '$want'"
done
[ -n "$(valueAfter FileDescription)" ] || fail "no FileDescription"

if [ "$failures" -ne 0 ]; then
    echo "FAIL: $failures problem(s) in the version resource of $(basename "$dll")"
    exit 1
fi
echo "OK: $(basename "$dll") carries ProductName Oarlume, FileVersion and ProductVersion $version," \
    "'$(valueAfter FileDescription)'${originalName:+, OriginalFilename $originalName}"
