#!/bin/bash
# Runs OarlumeTuner.exe under wine on Windows' file realities, one table of cases: folders named
# with spaces, parentheses and letters of other scripts (ini, ride with an SVG beside the file,
# compare, serve's Save over HTTP), a read-only file and a folder that takes no new file, a file
# another program holds open, CRLF and LF line ends kept through Save, and the bytes the console
# gets. Every name must come back whole and as letters, in messages and in the JSON, and a Save
# that is refused must leave every file as it was. Prints one line per case; exit 1 on any
# failure.
# Usage: windowsFiles.sh OARLUME_SIM_EXE HOLD_OPEN_EXE SOURCE_DIR [-- RUNNER...]
set -uo pipefail

sim=$(realpath "$1")
holder=$(realpath "$2")
source=$(realpath "$3")
shift 3
[ "${1:-}" = "--" ] && shift
runner=("$@")
[ ${#runner[@]} -gt 0 ] || runner=(wine)
export WINEDEBUG=-all

work=$(mktemp -d /tmp/oarlumeFiles.XXXXXX)
servers=()
cleanup() {
    for pid in "${servers[@]}"; do kill -KILL "$pid" 2>/dev/null; done
    chattr -R -i "$work" 2>/dev/null
    chmod -R u+w "$work" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

failures=0
current=""
fail() {
    echo "FAIL: $current: $*"
    failures=$((failures + 1))
}
# A case begins; the one before it is reported when it passed.
caseFailures=0
begin() {
    [ -n "$current" ] && [ "$failures" -eq "$caseFailures" ] && echo "ok: $current"
    current=$1
    caseFailures=$failures
}

# The Windows name of a Linux path: wine's drive Z: is /.
windowsName() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }
# A string as JSON writes it: '\' doubled (nlohmann-json leaves letters as UTF-8).
jsonText() { local text=$1; printf '%s' "${text//\\/\\\\}"; }

# What reaches a console must be valid UTF-8 with no control but the line end (CRLF: stdout is
# in text mode on Windows).
checkBytes() { # file, what
    if ! iconv -f UTF-8 -t UTF-8 "$1" >/dev/null 2>&1; then
        fail "$2 is not valid UTF-8: $(od -c "$1" | head -n 5)"
    elif ! perl -0777 -ne 'exit 1 if /[\x00-\x09\x0b\x0c\x0e-\x1f\x7f]|\r(?!\n)/' "$1"; then
        fail "$2 holds a control byte: $(od -c "$1" | grep -m 2 -E '\\[0-9]|\\[tr] [^\\]')"
    fi
}

# Runs the program in folder with words; its status in $status, its outputs in $work/out, err.
run() { # folder, words...
    local folder=$1
    shift
    (cd "$folder" && "${runner[@]}" "$sim" "$@") >"$work/out" 2>"$work/err" </dev/null
    status=$?
    checkBytes "$work/out" "stdout"
    checkBytes "$work/err" "stderr"
}

says() { # file, text: the file holds the text, byte for byte
    grep -qF -- "$2" "$1" || fail "no '$2' in $(basename "$1"): $(head -c 600 "$1")"
}

# Every file under a folder with its bytes, to tell that a refused Save changed nothing.
contents() { (cd "$1" && find . -type f -print0 | sort -z | xargs -0 -r sha256sum); }

# serve on folder/FILE in the background; its address in $address and its token in $token.
startServer() { # folder, file
    local folder=$1 ini=$2
    (cd "$folder" && exec "${runner[@]}" "$sim" serve --no-browser --ini "$ini" --port 0) \
        >"$work/serve.out" 2>"$work/serve.err" </dev/null &
    server=$!
    servers+=("$server")
    address=""
    for _ in $(seq 1 300); do
        address=$(head -n 1 "$work/serve.out" | tr -d '\r')
        [ -n "$address" ] && break
        kill -0 "$server" 2>/dev/null || break
        sleep 0.1
    done
    [ -n "$address" ] || { fail "serve did not start: $(cat "$work/serve.err")"; return 1; }
    curl -s "${address}api/settings" >"$work/settings.json"
    token=$(grep -o '"token": *"[0-9a-f]*"' "$work/settings.json" | cut -d'"' -f4)
    [ -n "$token" ] || { fail "no token in /api/settings"; return 1; }
}

stopServer() {
    kill -INT "$server" 2>/dev/null
    for _ in $(seq 1 50); do kill -0 "$server" 2>/dev/null || break; sleep 0.1; done
    kill -KILL "$server" 2>/dev/null
    wait "$server" 2>/dev/null
    checkBytes "$work/serve.out" "serve's stdout"
}

# POST /api/save of one change; the answer in $work/save.json, its status in $code.
save() { # raw value for [MEDIUM] STAMINA_DRAIN
    code=$(curl -s -o "$work/save.json" -w '%{http_code}' -H "X-Oarlume-Token: $token" \
        -H 'Content-Type: application/json' \
        -d "{\"changes\": [{\"section\": \"MEDIUM\", \"key\": \"STAMINA_DRAIN\", \"raw\": $1}]}" \
        "${address}api/save")
}

# The folders a player's game may be in; each case below makes its own copy.
folders=(
    "Jörg Ü/Games"
    "Jörg Ü (x86)/日本"
    "Игры"
    "Program Files (x86)/Steam/steamapps/common/Red Dead Redemption 2"
)

# Names: ini, ride --ini with --svg beside the file, compare, serve's Save through HTTP.
for index in "${!folders[@]}"; do
    folder="$work/names$index/${folders[$index]}"
    mkdir -p "$folder/out"
    cp "$source/Oarlume.ini" "$folder/Oarlume.ini"
    cp "$source/tests/fixtures/ini/layout.ini" "$folder/Other settings.ini"
    ini=$(windowsName "$folder/Oarlume.ini")
    other=$(windowsName "$folder/Other settings.ini")

    begin "ini in '${folders[$index]}'"
    run "$work" ini "$ini"
    [ "$status" -eq 0 ] || fail "exit $status: $(cat "$work/err")"
    [ "$(head -n 1 "$work/out")" = "Settings as the plug-in reads them from $ini"$'\r' ] ||
        fail "first line: $(head -n 1 "$work/out" | od -c | head -n 6)"
    run "$work" ini "$(windowsName "$folder/missing.ini")"
    says "$work/out" "cannot read '$(windowsName "$folder/missing.ini")' (No such file"

    begin "ride in '${folders[$index]}'"
    run "$folder" ride --ini "$ini" --svg 'out\track.svg' --scenario forward --seconds 5
    [ "$status" -eq 0 ] || fail "exit $status: $(cat "$work/err")"
    says "$work/out" "$ini"
    [ "$(head -c 4 "$folder/out/track.svg" 2>/dev/null)" = "<svg" ] || fail "no SVG at out\\track.svg"

    begin "compare in '${folders[$index]}'"
    run "$folder" compare "$ini" "$other" --scenario forward --seconds 5
    [ "$status" -le 1 ] || fail "exit $status: $(cat "$work/err")"
    says "$work/out" "A = $ini"
    says "$work/out" "B = $other"

    begin "Save in '${folders[$index]}'"
    if startServer "$folder" "$ini"; then
        says "$work/serve.out" "Editing $ini"
        says "$work/settings.json" "\"file\": \"$(jsonText "$ini")\""
        save 1234
        [ "$code" = 200 ] || fail "status $code: $(cat "$work/save.json")"
        says "$work/save.json" "\"file\": \"$(jsonText "$ini")\""
        says "$work/save.json" "\"backup\": \"$(jsonText "$ini.bak")\""
        says "$work/save.json" "\"original\": \"$(jsonText "$ini.orig")\""
        grep -q '^STAMINA_DRAIN=1234$' "$folder/Oarlume.ini" || fail "the value is not saved"
        cmp -s "$source/Oarlume.ini" "$folder/Oarlume.ini.bak" || fail "no .bak of the old file"
        stopServer
    fi
done

# A console (wine makes one for a terminal): the letters reach it as letters, in the output
# and in a message, whatever code page the console had.
begin "console"
folder="$work/names1/${folders[1]}"
# Wide enough that no line wraps on the way.
inConsole() { script -qec "stty cols 1000; $(printf '%q ' "${runner[@]}" "$sim" "$@")" /dev/null </dev/null; }
inConsole ini "$(windowsName "$folder/Oarlume.ini")" >"$work/console" 2>&1
says "$work/console" "reads them from $(windowsName "$folder/Oarlume.ini")"
inConsole ride --ini "$(windowsName "$folder/missing.ini")" >"$work/console" 2>&1
says "$work/console" "'$(windowsName "$folder/missing.ini")'"

# Refusals: the page gets a message that says why and what to do, and no file changes.
refusal() { # name, folder, expected status, what the message says, how to make the case...
    local name=$1 folder=$2 expected=$3 message=$4
    shift 4
    begin "$name"
    mkdir -p "$folder"
    cp "$source/Oarlume.ini" "$folder/Oarlume.ini"
    local ini
    ini=$(windowsName "$folder/Oarlume.ini")
    startServer "$folder" "$ini" || return
    "$@" "$folder"
    local before
    before=$(contents "$folder")
    save 1234
    [ "$code" = "$expected" ] || fail "status $code, not $expected: $(cat "$work/save.json")"
    says "$work/save.json" "$message"
    says "$work/save.json" "$(jsonText "$(windowsName "$folder")")"
    checkBytes "$work/save.json" "the answer"
    [ "$(contents "$folder")" = "$before" ] || fail "files changed: $(ls -a "$folder")"
}

readOnlyFile() { chmod a-w "$1/Oarlume.ini"; }
# Root writes anywhere, whatever a folder's mode says; an immutable folder it cannot change.
noNewFiles() {
    if [ "$(id -u)" -eq 0 ]; then chattr +i "$1" || fail "chattr +i is not allowed here"; else chmod a-w "$1"; fi
}
release() { chattr -i "$1" 2>/dev/null; chmod u+w "$1"; }

refusal "read-only file" "$work/readOnly/Jörg Ü/Games" 403 "is read-only, so Save leaves it alone" \
    readOnlyFile
stopServer
refusal "folder that takes no new file" \
    "$work/noNewFiles/Program Files (x86)/Steam/steamapps/common/Red Dead Redemption 2" 403 \
    "cannot make files in the folder" noNewFiles
stopServer
release "$work/noNewFiles/Program Files (x86)/Steam/steamapps/common/Red Dead Redemption 2"

# Held open by another program: first shared with none, then shared for reading only.
for share in none read; do
    folder="$work/held-$share/Jörg Ü (x86)/日本"
    holding=""
    hold() {
        mkfifo "$work/hold-$share"
        "${runner[@]}" "$holder" "$(windowsName "$1/Oarlume.ini")" "$share" \
            <"$work/hold-$share" >"$work/hold.out" 2>&1 &
        holding=$!
        exec 7>"$work/hold-$share"
        for _ in $(seq 1 300); do grep -q held "$work/hold.out" && break; sleep 0.1; done
        grep -q held "$work/hold.out" || fail "hold-open did not hold: $(cat "$work/hold.out")"
    }
    refusal "held open, shared with $share" "$folder" 423 "is open in another program" hold
    [ -n "$holding" ] || continue
    exec 7>&-
    wait "$holding"
    save 1234
    [ "$code" = 200 ] || fail "once closed, status $code: $(cat "$work/save.json")"
    stopServer
done

# Line ends: Save keeps CRLF as CRLF and LF as LF, every line but the one it changes as it was.
for ends in CRLF LF; do
    begin "$ends kept"
    folder="$work/ends-$ends/Игры"
    mkdir -p "$folder"
    if [ $ends = CRLF ]; then sed 's/$/\r/' "$source/Oarlume.ini"; else cat "$source/Oarlume.ini"; fi \
        >"$folder/Oarlume.ini"
    sed '/^\[MEDIUM\]/,/^\[/ s/^STAMINA_DRAIN=[0-9]*/STAMINA_DRAIN=4321/' "$folder/Oarlume.ini" \
        >"$work/expected.ini"
    startServer "$folder" "$(windowsName "$folder/Oarlume.ini")" || continue
    save 4321
    [ "$code" = 200 ] || fail "status $code: $(cat "$work/save.json")"
    cmp -s "$work/expected.ini" "$folder/Oarlume.ini" ||
        fail "not as expected: $(diff <(od -c "$work/expected.ini") <(od -c "$folder/Oarlume.ini") | head -n 6)"
    stopServer
done

begin ""
if [ "$failures" -gt 0 ]; then
    echo "windowsFiles: $failures failures"
    exit 1
fi
echo "windowsFiles: every case passed"
