#!/usr/bin/env bash
# Takes build/windows/Oarlume.asi and build/windows/OarlumeTuner.exe (or ASI and EXE),
# Oarlume.ini, package/README.txt and the version; gives dist/Oarlume-VERSION.zip (those and
# SHA256SUMS.txt) and dist/Oarlume-VERSION.zip.sha256.
#
# The same inputs give the same zip, byte for byte: a fixed order, every entry at
# SOURCE_DATE_EPOCH (default: the commit's time), mode 644, no extra fields.
# Usage: package/build.sh [ASI [EXE]]
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

asi=${1:-build/windows/Oarlume.asi}
exe=${2:-$(dirname "$asi")/OarlumeTuner.exe}
version=$(bash package/version.sh)

fail() { echo "package: $*" >&2; exit 1; }
for built in "$asi" "$exe"; do
    [ -f "$built" ] || fail "$built not found; build the windows preset first (bash scripts/setup)"
done
command -v zip >/dev/null || fail "zip is not installed (bash scripts/setup installs it)"
grep -Eq "^## \[?$(sed 's/\./\\./g' <<<"$version")\]?([[:space:]]|$)" CHANGELOG.md ||
    fail "CHANGELOG.md has no '## $version' heading: say what changed before packing $version"

if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
    SOURCE_DATE_EPOCH=$(git log -1 --format=%ct 2>/dev/null) ||
        fail "no SOURCE_DATE_EPOCH and no git commit to take the entries' time from"
fi
[[ "$SOURCE_DATE_EPOCH" =~ ^[0-9]+$ ]] || fail "SOURCE_DATE_EPOCH is not a number of seconds"
# Zip stores local time: in UTC it is the same on every machine.
export TZ=UTC LC_ALL=C

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
cp "$asi" "$stage/Oarlume.asi"
cp "$exe" "$stage/OarlumeTuner.exe"
# Windows line ends, so that every Notepad shows the lines apart; the version into README.txt.
sed 's/\r$//; s/$/\r/' Oarlume.ini >"$stage/Oarlume.ini"
sed "s/\r\$//; s/@VERSION@/$version/g; s/\$/\r/" package/README.txt >"$stage/README.txt"
! grep -q '@[A-Z_]*@' "$stage/README.txt" || fail "package/README.txt has an unknown @PLACEHOLDER@"

# The entries in this order, always; SHA256SUMS.txt checks the four before it
# (sha256sum -c SHA256SUMS.txt, or certutil -hashfile FILE SHA256 on Windows).
files=(Oarlume.asi OarlumeTuner.exe Oarlume.ini README.txt)
(cd "$stage" && sha256sum "${files[@]}" | sed 's/$/\r/' >SHA256SUMS.txt)
files+=(SHA256SUMS.txt)
# Neither the umask nor the build's time may reach the zip: fixed modes and times.
(cd "$stage" && chmod 0644 "${files[@]}" && touch -d "@$SOURCE_DATE_EPOCH" "${files[@]}")

mkdir -p dist
name=Oarlume-$version.zip
zipFile=dist/$name
rm -f "$zipFile" "$zipFile.sha256"  # zip would otherwise add to an old archive
# -X: no extra fields (no uid/gid, no second set of times); -D: no folder entries.
(cd "$stage" && zip -q -X -D "$OLDPWD/$zipFile" "${files[@]}")
(cd dist && sha256sum "$name" >"$name.sha256")
echo "== package: $zipFile ($(wc -c <"$zipFile") bytes), sha256 $(cut -d' ' -f1 "$zipFile.sha256")"
unzip -l "$zipFile" 2>/dev/null | sed 's/^/    /' || true
