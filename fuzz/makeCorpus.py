#!/usr/bin/env python3
# Writes the ini fuzzer's seed corpus into fuzz/corpus: the ini fixtures of tests/fixtures/ini
# under the queries the plug-in makes, and small files at the edges of each reading rule.
# Each seed is "SECTION\nKEY\n" followed by the ini text. Run it again after the fixtures change.
import os
import shutil

here = os.path.dirname(os.path.abspath(__file__))
fixtures = os.path.join(here, "..", "tests", "fixtures", "ini")
corpus = os.path.join(here, "corpus")

# The queries the plug-in makes most, tried on every fixture.
queries = [
    ("MEDIUM", "STAMINA_DRAIN"),
    ("VERY_FAST", "STAMINA_DRAIN"),
    ("MEDIUM", "TURNING_FORCE_FORWARD"),
    ("TURNING_ROWING_BACKWARDS", "TURNING_FORCE_LEFT"),
    ("GENERAL", "DISABLE_WRECKED_BOAT_SINKING"),
]
# Files where every key holds a case of its own: each key is a seed.
everyKey = ["conversions.ini", "playerEdits.ini"]
# Larger than the fuzzer's input limit; its short stand-in is among the edge seeds below.
skipped = {"longLines.ini"}


def utf16(text, little=True):
    return (b"\xff\xfe" + text.encode("utf-16-le")) if little else (
        b"\xfe\xff" + text.encode("utf-16-be"))


# (name, section, key, text): the edges of the rules, small enough to mutate quickly.
edges = [
    ("plain", "S", "K", b"[S]\nK=5\n"),
    ("caseAndBlanks", " s\t", "k ", b"  [ S ]  \n \t K \t = \t 5 \t \n"),
    ("ctrlZAndFormFeed", "S", "K", b"[\x0bS\x1a]\n\x0bK\x1a=\x0c5\x0c\n"),
    ("crOnly", "S", "K", b"[S]\r\r\rK=5\r"),
    ("noFinalNewline", "S", "K", b"[S]\nK=5"),
    ("keyOutsideSection", "S", "K", b"K=5\n[S]\nK=6\n"),
    ("blankSectionIsTextBeforeHeaders", " ", "K", b"K=5\n[S]\nK=6\n[]\nK=7\n"),
    ("blankKeyFindsEmptyName", "S", " ", b"[S]\nK=6\n=5\n"),
    ("headerEndsAtLastBracket", "S]junk", "K", b"[S]junk]x\nK=5\n"),
    ("bracketWithoutClose", "S", "[K", b"[S]\n[K=5\n"),
    ("firstSectionOnly", "S", "K", b"[S]\nX=5\n[s]\nK=6\n"),
    ("firstKeyWins", "S", "K", b"[S]\nK\nK=6\nK=7\n"),
    ("comment", "S", ";K", b"[S]\n;K=9\nK=5\n"),
    ("signs", "S", "K", b"[S]\nK= -0\nK=+5\n"),
    ("trailingText", "S", "K", b"[S]\nK=12abc ; note\n"),
    ("hex", "S", "K", b"[S]\nK=-0x1Fg\n"),
    ("octal", "S", "K", b"[S]\nK=0o178\n"),
    ("binary", "S", "K", b"[S]\nK=0b1012\n"),
    ("upperX", "S", "K", b"[S]\nK=0X10\n"),
    ("fortyDigits", "S", "K", b"[S]\nK=1234567890123456789012345678901234567890\n"),
    ("wrapNegative", "S", "K", b"[S]\nK=-4294967297\n"),
    ("windowCutsPrefix", "S", "K", b"[S]\nK=" + b"\x01" * 28 + b"0x5\n"),
    ("quoted", "S", "K", b"[S]\nK=\"5\"\n"),
    ("singleQuoted", "S", "K", b"[S]\nK='0x10'\n"),
    ("emptyQuotes", "S", "K", b"[S]\nK=\"\"\n"),
    ("mixedQuotes", "S", "K", b"[S]\nK=\"5'\n"),
    ("quoted28", "S", "K", b"[S]\nK=\"" + b"1" * 28 + b"\"\n"),
    ("quoted29", "S", "K", b"[S]\nK=\"" + b"\x01" * 27 + b"12\"\n"),
    ("quoted30", "S", "K", b"[S]\nK=\"" + b"\x01" * 28 + b"12\"\n"),
    ("quoted35", "S", "K", b"[S]\nK=\"" + b"1" * 35 + b"\"\n"),
    ("nulInNames", "S", "K", b"[S\x00junk]\nK\x00junk=5\n[T \x00x]\nK \x00x=6\n"),
    ("nulInValue", "S", "K", b"[S]\nK=\"5\" \x00x\n"),
    ("utf8Bom", "S", "K", b"\xef\xbb\xbf[S]\nK=5\n"),
    ("bomTwice", "S", "K", b"\xef\xbb\xbf\xef\xbb\xbf[S]\nK=5\n"),
    ("halfBom", "S", "K", b"\xef\xbb"),
    ("utf16Le", "S", "K", utf16("[S]\r\nK=5\r\n")),
    ("utf16Be", "S", "K", utf16("[S]\r\nK=5\r\n", little=False)),
    ("utf16Foreign", "S", "K", utf16("[S\u00e9]\r\n[S]\r\nK\u20ac=6\r\nK=5\u0660\r\n")),
    ("utf16OddByte", "S", "K", utf16("[S]\nK=5") + b"7"),
    ("highBytes", "S\xe9", "K", b"[S\xe9]\nK=5\n[S\xc9]\nK=6\n"),
    ("binaryJunk", "S", "K", bytes(range(256)) + b"\n[S]\n" + bytes(range(256)) + b"\nK=5\n"),
    ("longLine", "S", "K", b"[S]\n" + b"x" * 5000 + b"\nK=5" + b"y" * 2000 + b"\n"),
]


def seed(name, section, key, text):
    head = section.encode("latin-1") + b"\n" + key.encode("latin-1") + b"\n"
    with open(os.path.join(corpus, name), "wb") as f:
        f.write(head + text)


def keysOf(text):
    # (section, key) of every "key=value" line of a plain byte file, in order.
    found = []
    section = None
    for line in text.decode("latin-1").splitlines():
        line = line.strip()
        if line.startswith("[") and "]" in line:
            section = line[1:line.rindex("]")].strip()
        elif "=" in line and section is not None:
            pair = (section, line.split("=", 1)[0].strip())
            if pair not in found:
                found.append(pair)
    return found


shutil.rmtree(corpus, ignore_errors=True)
os.makedirs(corpus)
for file in sorted(os.listdir(fixtures)):
    if not file.endswith(".ini") or file in skipped:
        continue
    with open(os.path.join(fixtures, file), "rb") as f:
        text = f.read()
    stem = file[:-4]
    pairs = list(queries)
    if file in everyKey:
        pairs += [pair for pair in keysOf(text) if pair not in pairs]
    for section, key in pairs:
        seed("%s-%s-%s" % (stem, section, key), section, key, text)
for name, section, key, text in edges:
    seed("edge-" + name, section, key, text)
