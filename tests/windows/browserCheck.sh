#!/bin/bash
# Runs one of tests/browser's checks for ctest, against OarlumeTuner.exe under wine. Takes the
# source folder, the check's file name and its arguments; gives the check's exit status, or 77
# (ctest's skip) with the reason when node, tests/browser's packages or Chromium are missing.
# Usage: browserCheck.sh SOURCE_DIR CHECK.mjs ARGS...
set -euo pipefail

source=$1
check=$2
shift 2

skip() {
    echo "SKIP: $*"
    exit 77
}
command -v node >/dev/null || skip "no node: bash scripts/setup installs Node.js"
[ -d "$source/tests/browser/node_modules/playwright-core" ] ||
    skip "no tests/browser/node_modules: (cd tests/browser && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci)" \
        "installs them (bash scripts/test does, before this preset's tests)"
chromium=${OARLUME_CHROMIUM:-/usr/bin/chromium}
[ -x "$chromium" ] || skip "no Chromium at $chromium: bash scripts/setup installs it"
exec node "$source/tests/browser/$check" "$@"
