#!/usr/bin/env bash
# Fails when two folders include from each other: a folder may include only from folders that
# do not include it back. A room's tests/ counts as the room. Takes the source root; with
# --edges also prints every folder-to-folder include.
set -euo pipefail
root=${1:?usage: includeCycles.sh SOURCE_ROOT [--edges]}
cd "$root"
# "FROM TO FILE" for every include of one of our folders, FROM and TO without a trailing tests/.
edges=$(find . -path ./build -prune -o -path '*/node_modules' -prune -o \
        \( -name '*.cpp' -o -name '*.h' \) -print | sed 's|^\./||' | sort |
    xargs awk '
        function folder(path) { sub(/\/[^\/]*$/, "", path); sub(/\/tests$/, "", path); return path }
        /^#include "[^"]*\/[^"]*"/ {
            target = $2; gsub(/"/, "", target)
            from = folder(FILENAME); to = folder(target)
            if (from != to) print from, to, FILENAME
        }')
[ "${2:-}" = "--edges" ] && awk '{print $1, "->", $2}' <<<"$edges" | sort -u
awk '
    { seen[$1 " " $2] = seen[$1 " " $2] " " $3 }
    END {
        for (pair in seen) {
            split(pair, p, " ")
            back = p[2] " " p[1]
            if ((back in seen) && p[1] < p[2]) {
                print "FAIL: " p[1] " and " p[2] " include from each other:"
                print "  " p[1] " ->" seen[pair]
                print "  " p[2] " ->" seen[back]
                bad = 1
            }
        }
        exit bad
    }' <<<"$edges"
