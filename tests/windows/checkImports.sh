#!/bin/bash
# Takes a DLL's headers, import and export tables (mingw objdump); gives exit 0 only for a PE32+
# DLL that imports what the plug-in may import (nothing a player might lack) and exports nothing.
# Usage: checkImports.sh OBJDUMP DLL
set -euo pipefail

objdump=$1
dll=$2

# The hook's nine exports, written out here rather than read from the .def so that a wrong
# line in the .def is caught too.
expectedHook=(
    '?keyboardHandlerRegister@@YAXP6AXKGEHHHH@Z@Z'
    '?keyboardHandlerUnregister@@YAXP6AXKGEHHHH@Z@Z'
    '?nativeCall@@YAPEA_KXZ'
    '?nativeInit@@YAX_K@Z'
    '?nativePush64@@YAX_K@Z'
    '?scriptRegister@@YAXPEAUHINSTANCE__@@P6AXXZ@Z'
    '?scriptRegisterAdditionalThread@@YAXPEAUHINSTANCE__@@P6AXXZ@Z'
    '?scriptUnregister@@YAXPEAUHINSTANCE__@@@Z'
    '?scriptWait@@YAXK@Z'
)

headers=$("$objdump" -p "$dll")
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

grep -q 'file format pei-x86-64$' <<<"$headers" || fail "not a pei-x86-64 file"
grep -Eq '^Magic[[:space:]]+020b[[:space:]]+\(PE32\+\)' <<<"$headers" || fail "not PE32+"
# The DLL flag is one indented line of the Characteristics list.
grep -Eq '^[[:space:]]+DLL$' <<<"$headers" || fail "not a DLL"

# "DLL-name<TAB>member" for every imported name, from the blocks after each "DLL Name:".
imports=$(awk '
    /^\tDLL Name: / { dll = $3; print dll "\t"; next }
    /^$/ { dll = "" }
    dll != "" && /^\t[0-9a-f]+\t/ { print dll "\t" $NF }
' <<<"$headers")

dlls=$(cut -f1 <<<"$imports" | sort -u)
[ -n "$dlls" ] || fail "no import table found"
while read -r name; do
    [ -n "$name" ] || continue
    case "${name,,}" in
        kernel32.dll | msvcrt.dll | scripthookrdr2.dll) ;;
        *) fail "imports $name" ;;
    esac
done <<<"$dlls"

hookNames=$(awk -F'\t' 'tolower($1) == "scripthookrdr2.dll" && $2 != "" { print $2 }' \
    <<<"$imports" | LC_ALL=C sort)
wanted=$(printf '%s\n' "${expectedHook[@]}" | LC_ALL=C sort)
if [ "$hookNames" != "$wanted" ]; then
    fail "ScriptHookRDR2.dll imports differ from the hook's nine exports"
    comm -23 <(echo "$wanted") <(echo "$hookNames") | sed 's/^/    missing: /'
    comm -13 <(echo "$wanted") <(echo "$hookNames") | grep . | sed 's/^/    unexpected: /' || true
fi

# Nothing exported: the loader calls DllMain through the entry point, and anything exported
# (the plug-in's settings, its key log) would be open to every other module. ld writes an
# export directory into every DLL; it must list no address and no name.
exportCounts=$(awk '/^Number in:/ { counts = 1; next }
    counts && /Export Address Table|Name Pointer\/Ordinal/ { print $NF } /^Table Addresses/ { counts = 0 }' \
    <<<"$headers" | tr '\n' ' ')
case "$exportCounts" in
    "" | "00000000 00000000 ") ;;
    *)
        fail "exports $(grep -cP '^\t\[ *[0-9]+\] \S+$' <<<"$headers" || true) name(s)"
        awk '/^\[Ordinal\/Name Pointer\] Table/ { names = 1; next } /^$/ { names = 0 }
             names && shown++ < 10 { print "    exported: " $NF }' <<<"$headers"
        ;;
esac

echo "Imports of $(basename "$dll"):"
sed 's/^/    /' <<<"$imports" | grep -v $'\t$' || true
if [ "$failures" -ne 0 ]; then
    echo "FAIL: $failures problem(s) in $(basename "$dll")"
    exit 1
fi
echo "OK: $(basename "$dll") imports only KERNEL32.dll, msvcrt.dll and the hook's nine exports," \
    "and exports nothing"
