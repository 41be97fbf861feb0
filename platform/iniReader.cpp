// The ini reader behind profileInt where the Windows profile reader is missing.
// Takes a file path or a text buffer, a section, a key and a fallback; gives the key's integer.
#include "platform/iniReader.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

#include "platform/iniCharacters.h"

// The Windows reader loads the whole file into a tree of names; this one streams the file once
// through a small state machine and keeps only what the one wanted key needs, so that a line of
// any length, binary junk or NUL bytes cost no memory. What it must agree on, checked against
// the Windows reader under wine:
// - Lines end at '\n' or '\r'. Blanks are space, tab, '\v', '\f' and ^Z (the DOS end of file).
//   These character rules live in iniCharacters.h, which oarlume-sim's line classifier shares.
// - A line whose first non-blank is '[' and that holds a ']' is a section header named by the
//   text up to its last ']'. Any other line is a key: the text before its first '=' (the whole
//   line when there is none), with the text after it as value. A ';' line is such a key too,
//   which no wanted key can match: that is all a comment is to the Windows reader.
// - Names lose outer blanks, then end at their first NUL, and match ignoring ASCII case.
// - Only the first section of the wanted name is searched, and in it the first key of the
//   wanted name counts, even when it has no '=' or an empty value (then the fallback).
// - The value loses outer blanks and ends at its first NUL; one pair of matching outer quotes
//   is dropped; only its first characters are kept (see valueWindow), and those are read as a
//   number the way the system's string-to-integer routine reads with base 0.
// - A UTF-8 byte order mark is skipped; a UTF-16 one (either order) makes the file UTF-16.
//   Characters beyond ASCII never match an ASCII name, never count as blanks and end a number,
//   in every encoding, so they are compared as opaque bytes (or one stand-in per UTF-16 unit).
// Where wine is no guide, this reader chooses: the odd last byte of a UTF-16 file is a unit of
// its own (wine pairs it with whatever byte follows in memory); an empty section or key name
// gives the fallback (wine then reads a list of names as the value); code pages whose
// characters take two bytes are not decoded.

namespace {

// The Windows reader reads a key into a buffer of 30 characters, so it never sees more than 29
// of a value; a value of 40 digits therefore wraps by its first 29 only.
constexpr size_t valueWindow = 29;
// Enough of a value to apply that window after a dropped opening quote.
constexpr size_t valueHeadSize = valueWindow + 1;
// What a UTF-16 unit beyond ASCII becomes: no name we look for and no number holds it.
constexpr unsigned char foreignChar = 0x80;

enum class NameTail : uint8_t { open, blanks, cut, failed };

// One name of the file (between brackets, or before '='), followed character by character
// against the wanted name: outer blanks dropped, then cut at its first NUL.
struct NameMatch {
    const char* wanted;
    size_t wantedLength;
    size_t matched;
    bool started;
    NameTail tail;
};

void startName(NameMatch& match, const char* wanted, size_t wantedLength) {
    match.wanted = wanted;
    match.wantedLength = wantedLength;
    match.matched = 0;
    match.started = false;
    match.tail = NameTail::open;
}

void nameChar(NameMatch& match, unsigned c) {
    if (match.tail == NameTail::failed || match.tail == NameTail::cut) return;
    if (!match.started) {
        if (isIniBlank(c)) return;
        match.started = true;
    }
    if (match.matched < match.wantedLength) {
        if (c != 0 && lowerAscii(c) == lowerAscii(static_cast<unsigned char>(
                                           match.wanted[match.matched])))
            ++match.matched;
        else
            match.tail = NameTail::failed;
        return;
    }
    // The whole wanted name is behind us: only trailing blanks may follow, or a NUL right
    // after it (a NUL after blanks leaves those blanks inside the name).
    if (isIniBlank(c))
        match.tail = NameTail::blanks;
    else if (c == 0 && match.tail == NameTail::open)
        match.tail = NameTail::cut;
    else
        match.tail = NameTail::failed;
}

bool nameMatches(const NameMatch& match) {
    return match.tail == NameTail::cut ||
           (match.matched == match.wantedLength && match.tail != NameTail::failed);
}

enum class Encoding : uint8_t { undecided, bytes, utf16Le, utf16Be };

struct IniScan {
    const char* section;
    size_t sectionLength;
    const char* key;
    size_t keyLength;

    // Decoding: the first bytes wait until they show whether a byte order mark is there.
    Encoding encoding;
    unsigned char head[3];
    uint8_t headCount;
    bool halfUnit;
    unsigned char firstHalf;

    bool inSection;  // inside the first section of the wanted name
    bool done;       // nothing further in the file can change the answer
    bool found;      // the key was found with a value that reads as a number
    uint32_t value;

    // The current line.
    bool lineStarted;
    bool bracketLine;
    bool bracketClosed;
    bool bracketMatch;  // the text up to the latest ']' names the wanted section
    NameMatch sectionName;
    NameMatch keyName;
    bool inValue;
    bool valueStarted;
    bool valueCut;
    size_t valueRaw;      // characters of the value so far, trailing blanks included
    size_t valueTrimmed;  // up to its last non-blank
    unsigned rawLast;
    unsigned trimmedLast;
    char valueHead[valueHeadSize];
};

// Reads like the system's string-to-integer routine with base 0: leading control characters
// and spaces, one sign, an optional 0b, 0o or 0x, then digits while they fit the base,
// wrapping modulo 2^32.
uint32_t readNumber(const char* text, size_t length) {
    size_t at = 0;
    while (at < length && static_cast<unsigned char>(text[at]) <= ' ') ++at;
    bool negative = false;
    if (at < length && (text[at] == '+' || text[at] == '-')) {
        negative = text[at] == '-';
        ++at;
    }
    uint32_t base = 10;
    if (length - at >= 2 && text[at] == '0') {
        char mark = text[at + 1];
        base = mark == 'b' ? 2 : mark == 'o' ? 8 : mark == 'x' ? 16 : 10;
        if (base != 10) at += 2;
    }
    uint32_t total = 0;
    for (; at < length; ++at) {
        unsigned c = static_cast<unsigned char>(text[at]);
        uint32_t digit = c >= '0' && c <= '9'   ? c - '0'
                         : c >= 'A' && c <= 'Z' ? c - 'A' + 10
                         : c >= 'a' && c <= 'z' ? c - 'a' + 10
                                                : 99;
        if (digit >= base) break;
        total = total * base + digit;
    }
    return negative ? 0u - total : total;
}

void startLine(IniScan& scan) {
    scan.lineStarted = false;
    scan.bracketLine = false;
    scan.bracketClosed = false;
    scan.bracketMatch = false;
    startName(scan.sectionName, scan.section, scan.sectionLength);
    startName(scan.keyName, scan.key, scan.keyLength);
    scan.inValue = false;
    scan.valueStarted = false;
    scan.valueCut = false;
    scan.valueRaw = 0;
    scan.valueTrimmed = 0;
    scan.rawLast = 0;
    scan.trimmedLast = 0;
}

// The wanted key's line is complete: its value gives the answer.
void takeValue(IniScan& scan) {
    scan.done = true;
    if (!scan.inValue) return;
    size_t length = scan.valueCut ? scan.valueRaw : scan.valueTrimmed;
    unsigned last = scan.valueCut ? scan.rawLast : scan.trimmedLast;
    if (length == 0) return;
    const char* text = scan.valueHead;
    char quote = text[0];
    size_t kept;
    if (length >= 2 && isIniQuote(static_cast<unsigned char>(quote)) &&
        static_cast<char>(last) == quote) {
        // The Windows reader drops the closing quote from what it copied, and when the value
        // between the quotes is exactly one longer than its window, that drops a digit instead.
        size_t inner = length - 1;
        ++text;
        if (inner <= valueWindow)
            kept = inner - 1;
        else if (inner == valueWindow + 1)
            kept = valueWindow - 1;
        else
            kept = valueWindow;
    } else {
        kept = length < valueWindow ? length : valueWindow;
    }
    if (kept == 0) return;  // an empty copy reads as a missing key
    scan.found = true;
    scan.value = readNumber(text, kept);
}

void endLine(IniScan& scan) {
    if (scan.lineStarted) {
        if (scan.bracketLine && scan.bracketClosed) {
            if (scan.inSection)
                scan.done = true;  // the first section of that name ended without the key
            else if (scan.bracketMatch)
                scan.inSection = true;
        } else if (scan.inSection && nameMatches(scan.keyName)) {
            takeValue(scan);
        }
    }
    startLine(scan);
}

void valueChar(IniScan& scan, unsigned c) {
    if (scan.valueCut) return;
    if (!scan.valueStarted) {
        if (isIniBlank(c)) return;
        scan.valueStarted = true;
    }
    if (c == 0) {
        scan.valueCut = true;
        return;
    }
    if (scan.valueRaw < valueHeadSize) scan.valueHead[scan.valueRaw] = static_cast<char>(c);
    ++scan.valueRaw;
    scan.rawLast = c;
    if (!isIniBlank(c)) {
        scan.valueTrimmed = scan.valueRaw;
        scan.trimmedLast = c;
    }
}

void lineChar(IniScan& scan, unsigned c) {
    bool first = false;
    if (!scan.lineStarted) {
        if (isIniBlank(c)) return;
        scan.lineStarted = true;
        scan.bracketLine = c == '[';
        first = true;
    }
    if (scan.inSection) {
        if (scan.inValue)
            valueChar(scan, c);
        else if (c == '=')
            scan.inValue = true;
        else
            nameChar(scan.keyName, c);
    }
    if (scan.bracketLine && !first) {
        if (c == ']') {
            scan.bracketClosed = true;
            scan.bracketMatch = nameMatches(scan.sectionName);
        }
        nameChar(scan.sectionName, c);
    }
}

void scanChar(IniScan& scan, unsigned c) {
    if (scan.done) return;
    if (isIniLineEnd(c))
        endLine(scan);
    else
        lineChar(scan, c);
}

void scanUnit(IniScan& scan, unsigned unit) { scanChar(scan, unit < 0x80 ? unit : foreignChar); }

void scanByte(IniScan& scan, unsigned char byte);

// Settles the encoding once the first bytes show it (or the text ends), then lets the held
// bytes through unless they were the mark itself.
void settleEncoding(IniScan& scan, bool atEnd) {
    const unsigned char* head = scan.head;
    uint8_t count = scan.headCount;
    Encoding found = Encoding::undecided;
    uint8_t markLength = 0;
    if (count >= 1 && head[0] == 0xEF) {
        if (count >= 2 && head[1] != 0xBB)
            found = Encoding::bytes;
        else if (count == 3) {
            found = Encoding::bytes;
            markLength = head[2] == 0xBF ? 3 : 0;
        }
    } else if (count >= 1 && (head[0] == 0xFF || head[0] == 0xFE)) {
        if (count >= 2) {
            bool little = head[0] == 0xFF && head[1] == 0xFE;
            bool big = head[0] == 0xFE && head[1] == 0xFF;
            found = little ? Encoding::utf16Le : big ? Encoding::utf16Be : Encoding::bytes;
            markLength = little || big ? 2 : 0;
        }
    } else if (count >= 1) {
        found = Encoding::bytes;
    }
    if (found == Encoding::undecided) {
        if (!atEnd) return;
        found = Encoding::bytes;
    }
    scan.encoding = found;
    scan.headCount = 0;
    for (uint8_t i = markLength; i < count; ++i) scanByte(scan, head[i]);
}

void scanByte(IniScan& scan, unsigned char byte) {
    switch (scan.encoding) {
    case Encoding::undecided:
        scan.head[scan.headCount++] = byte;
        settleEncoding(scan, false);
        return;
    case Encoding::bytes:
        scanChar(scan, byte);
        return;
    case Encoding::utf16Le:
    case Encoding::utf16Be:
        if (!scan.halfUnit) {
            scan.halfUnit = true;
            scan.firstHalf = byte;
            return;
        }
        scan.halfUnit = false;
        scanUnit(scan, scan.encoding == Encoding::utf16Le ? scan.firstHalf | byte << 8
                                                          : scan.firstHalf << 8 | byte);
        return;
    }
}

// Trims the blanks the Windows reader trims from the names it is asked for.
void trimName(const char* name, const char** start, size_t* length) {
    size_t end = 0;
    while (name[end] != 0) ++end;
    size_t begin = 0;
    while (begin < end && (isIniBlank(static_cast<unsigned char>(name[begin])) ||
                           isIniLineEnd(static_cast<unsigned char>(name[begin]))))
        ++begin;
    while (end > begin && (isIniBlank(static_cast<unsigned char>(name[end - 1])) ||
                           isIniLineEnd(static_cast<unsigned char>(name[end - 1]))))
        --end;
    *start = name + begin;
    *length = end - begin;
}

// False when there is nothing to look for: an empty section or key name is a different kind of
// query to the Windows reader (it lists names), which nothing here asks. A name of blanks only
// is not: it wanted the empty name, and for a section that is the text before any header.
bool startScan(IniScan& scan, const char* section, const char* key) {
    if (section == nullptr || key == nullptr || section[0] == 0 || key[0] == 0) return false;
    trimName(section, &scan.section, &scan.sectionLength);
    trimName(key, &scan.key, &scan.keyLength);
    scan.encoding = Encoding::undecided;
    scan.headCount = 0;
    scan.halfUnit = false;
    scan.firstHalf = 0;
    scan.inSection = scan.sectionLength == 0;
    scan.done = false;
    scan.found = false;
    scan.value = 0;
    startLine(scan);
    return true;
}

void scanBytes(IniScan& scan, const unsigned char* bytes, size_t length) {
    for (size_t i = 0; i < length && !scan.done; ++i) scanByte(scan, bytes[i]);
}

uint32_t finishScan(IniScan& scan, int32_t fallback) {
    if (scan.encoding == Encoding::undecided) settleEncoding(scan, true);
    // A last odd byte of a UTF-16 file: the Windows reader takes it as a unit of its own.
    if (scan.halfUnit) scanUnit(scan, scan.firstHalf);
    scanChar(scan, '\n');  // the last line may lack its line end
    return scan.found ? scan.value : static_cast<uint32_t>(fallback);
}

}  // namespace

uint32_t iniTextInt(const char* text, size_t length, const char* section, const char* key,
                    int32_t fallback) {
    IniScan scan;
    if (!startScan(scan, section, key)) return static_cast<uint32_t>(fallback);
    if (text != nullptr) scanBytes(scan, reinterpret_cast<const unsigned char*>(text), length);
    return finishScan(scan, fallback);
}

uint32_t iniFileInt(const char* path, const char* section, const char* key, int32_t fallback) {
    if (path == nullptr) return static_cast<uint32_t>(fallback);
    // Windows paths such as ".\Oarlume.ini" use '\' where this system uses '/'.
    char unixPath[4096];
    size_t length = 0;
    for (; path[length] != 0; ++length) {
        if (length + 1 >= sizeof unixPath) return static_cast<uint32_t>(fallback);
        unixPath[length] = path[length] == '\\' ? '/' : path[length];
    }
    unixPath[length] = 0;

    IniScan scan;
    if (!startScan(scan, section, key)) return static_cast<uint32_t>(fallback);
    int file = open(unixPath, O_RDONLY);
    if (file < 0) return static_cast<uint32_t>(fallback);
    unsigned char chunk[4096];
    bool failed = false;
    while (!scan.done) {
        ssize_t got = read(file, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            failed = true;  // a directory, or a file that cannot be read: as if missing
            break;
        }
        if (got == 0) break;
        scanBytes(scan, chunk, static_cast<size_t>(got));
    }
    close(file);
    if (failed) return static_cast<uint32_t>(fallback);
    return finishScan(scan, fallback);
}
