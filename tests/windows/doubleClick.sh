#!/bin/bash
# A player's double-click on OarlumeTuner.exe, under wine: started without arguments from
# another folder, it serves the Oarlume.ini beside it (in a game folder, spaces in its name),
# moves past a taken default port and opens the page's address in the browser. Wine's browser
# setting (HKCU\Software\Wine\WineBrowser, "Browsers") points at a recorder for the run, which
# writes down the address it is given.
# Takes the runner (cmake/wineRun.sh), the exe and a settings file; gives exit 0 when the
# address the browser got answers the page, on the file beside the exe.
# Usage: doubleClick.sh RUNNER EXE INI
set -euo pipefail

# Absolute: the programs start in folders of their own.
runner=$(realpath "$1")
exe=$(realpath "$2")
ini=$(realpath "$3")

scratch=$(mktemp -d "${TMPDIR:-/tmp}/oarlume-double-click.XXXXXX")
game="$scratch/Red Dead Redemption 2"
mkdir -p "$game" "$scratch/elsewhere"
cp "$exe" "$game/OarlumeTuner.exe"
cp "$ini" "$game/Oarlume.ini"
cat >"$scratch/browser" <<RECORDER
#!/bin/sh
printf '%s\n' "\$@" >>"$scratch/opened"
RECORDER
chmod +x "$scratch/browser"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pids=()
key='HKCU\Software\Wine\WineBrowser'
previous=""
finish() {
    for pid in "${pids[@]}"; do
        kill -INT "$pid" 2>/dev/null || continue
        for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
        kill -KILL "$pid" 2>/dev/null || true
    done
    # The prefix's browser as it was: another test's or the user's.
    if [ -n "$previous" ]; then
        sh "$runner" reg add "$key" /v Browsers /d "$previous" /f >/dev/null 2>&1 || true
    else
        sh "$runner" reg delete "$key" /v Browsers /f >/dev/null 2>&1 || true
    fi
    rm -rf "$scratch"
}

# One run at a time changes the prefix's browser (the lock lies beside the prefix).
prefix=${WINEPREFIX:-$HOME/.wine}
exec 9>"$(dirname "$prefix")/.oarlume-winebrowser.lock"
flock 9
trap finish EXIT
previous=$(sh "$runner" reg query "$key" /v Browsers 2>/dev/null |
    sed -n 's/^ *Browsers *REG_SZ *//p' | tr -d '\r') || true
sh "$runner" reg add "$key" /v Browsers /d "$scratch/browser" /f >/dev/null

# The first line written to $1, within 60 s (wine may take a few to start), without the '\r'
# of a Windows program's line end.
firstLine() {
    for _ in $(seq 600); do
        [ -s "$1" ] && head -n 1 "$1" | grep -q . && { head -n 1 "$1" | tr -d '\r'; return 0; }
        sleep 0.1
    done
    return 1
}
# GET path from the server at port: the whole answer.
fetch() {
    exec 3<>"/dev/tcp/127.0.0.1/$1"
    printf 'GET %s HTTP/1.1\r\nHost: 127.0.0.1:%s\r\nConnection: close\r\n\r\n' "$2" "$1" >&3
    timeout 10 cat <&3 || true
    exec 3<&-
}
portOf() { sed -nE 's|^http://127\.0\.0\.1:([0-9]+)/$|\1|p' <<<"$1"; }

# Another server on the default port first (or past it, if something else holds it already).
(cd "$scratch/elsewhere" && exec sh "$runner" "$game/OarlumeTuner.exe" serve --no-browser \
    >"$scratch/first.out" 2>&1 </dev/null) &
pids+=($!)
first=$(firstLine "$scratch/first.out") && [ -n "$(portOf "$first")" ] ||
    { cat "$scratch/first.out"; fail "the first server printed no address"; exit 1; }

# The double-click: no arguments, started in another folder.
(cd "$scratch/elsewhere" && exec sh "$runner" "$game/OarlumeTuner.exe" \
    >"$scratch/tuner.out" 2>&1 </dev/null) &
pids+=($!)
address=$(firstLine "$scratch/tuner.out") && [ -n "$(portOf "$address")" ] ||
    { cat "$scratch/tuner.out"; fail "the tuner printed no address"; exit 1; }
opened=$(firstLine "$scratch/opened") || fail "the browser was not asked to open anything"
echo "the tuner says $address; the browser was asked for ${opened:-nothing}"
[ "${opened:-}" = "$address" ] || fail "the browser got '${opened:-}', not the tuner's address $address"
port=$(portOf "$address")
[ -n "$port" ] && [ "$port" != "$(portOf "$first")" ] || fail "the tuner's address $address is the first server's ($first)"
grep -q 'port 8765 is in use by another program' "$scratch/tuner.out" ||
    fail "the tuner does not say that port 8765 was taken"

if [ -n "$port" ]; then
    page=$(fetch "$port" /)
    head -n 1 <<<"$page" | grep -q '^HTTP/1.1 200' || fail "the page's address answers: $(head -n 1 <<<"$page")"
    grep -q '<title>Oarlume tuning</title>' <<<"$page" || fail "the answer is not the tuning page"
    # The file beside the exe, found (none lies in the folder it was started in).
    settings=$(fetch "$port" /api/settings)
    grep -Eq '^ *"file": "[^"]*Oarlume\.ini",?$' <<<"$settings" &&
        grep -Eq '^ *"exists": true,?$' <<<"$settings" ||
        fail "it does not edit the Oarlume.ini beside it: $(grep -E -m2 '"(file|exists)":' <<<"$settings")"
fi
grep -q 'Close this window' "$scratch/tuner.out" || fail "the window does not say that closing it stops the tuner"
grep -q 'restart the game' "$scratch/tuner.out" || fail "the window does not say when the game reads the file"

# A port asked for that is taken ends the launch, as it always did.
status=0
(cd "$scratch/elsewhere" && sh "$runner" "$game/OarlumeTuner.exe" serve --no-browser \
    --port "$(portOf "$first")" >"$scratch/taken.out" 2>&1 </dev/null) || status=$?
[ "$status" = 2 ] && grep -q 'cannot listen' "$scratch/taken.out" ||
    fail "serve --port of a taken port gave $status: $(cat "$scratch/taken.out")"

if ((failures)); then
    echo "--- the tuner's window:"; cat "$scratch/tuner.out"
    exit 1
fi
echo "OK: a double-click served the Oarlume.ini beside the exe at $address and the browser was sent there"
