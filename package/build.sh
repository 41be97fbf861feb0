#!/usr/bin/env bash
# Builds the players' download: dist/Oarlume-VERSION.zip holding Oarlume.asi, Oarlume.ini and
# README.txt. Takes the version from CMakeLists.txt and build/windows/Oarlume.asi (or ASI).
# Usage: package/build.sh [ASI]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

asi=${1:-build/windows/Oarlume.asi}
version=$(sed -nE 's/^[[:space:]]*project\([[:space:]]*Oarlume[[:space:]]+VERSION[[:space:]]+([0-9]+(\.[0-9]+)*).*/\1/p' \
    CMakeLists.txt | head -n 1)

fail() { echo "package: $*" >&2; exit 1; }
[ -n "$version" ] || fail "no project(Oarlume VERSION ...) line in CMakeLists.txt"
[ -f "$asi" ] || fail "$asi not found; build the windows preset first (bash scripts/setup)"
command -v zip >/dev/null || fail "zip is not installed (bash scripts/setup installs it)"

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$asi" "$stage/Oarlume.asi"
# Windows line ends, so that every Notepad shows the lines apart.
for text in Oarlume.ini package/README.txt; do
    sed 's/\r$//; s/$/\r/' "$text" >"$stage/$(basename "$text")"
done

mkdir -p dist
zipFile=dist/Oarlume-$version.zip
rm -f "$zipFile"  # zip would otherwise add to an old archive
(cd "$stage" && zip -q -X "$OLDPWD/$zipFile" Oarlume.asi Oarlume.ini README.txt)
echo "== package: $zipFile ($(wc -c <"$zipFile") bytes)"
unzip -l "$zipFile" 2>/dev/null | sed 's/^/    /' || true
