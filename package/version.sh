#!/usr/bin/env bash
# Takes the version's one home, project(Oarlume VERSION ...) in CMakeLists.txt, which also feeds
# the DLL's version resource and oarlume-sim --version; gives it on stdout (e.g. 0.1.0).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
version=$(sed -nE 's/^[[:space:]]*project\([[:space:]]*Oarlume[[:space:]]+VERSION[[:space:]]+([0-9]+(\.[0-9]+)*).*/\1/p' \
    CMakeLists.txt | head -n 1)
if [ -z "$version" ]; then
    echo "version: no project(Oarlume VERSION ...) line in CMakeLists.txt" >&2
    exit 1
fi
echo "$version"
