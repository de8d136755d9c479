/*
 * Checks that bytes are valid UTF-8 or turns them into it, so that the XML parser is handed one
 * encoding whatever the file declares. Document::load takes the name from declaredEncoding and
 * passes it to readAsUtf8, which picks a plain check, a built-in single-byte conversion or iconv.
 * The Reading it returns tells the caller which bytes to go on with: its own, the converted text,
 * or none. No state is kept between calls.
 */
#include "platform/xml/TextEncoding.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

namespace levora::xml {

// Decodes the sequence at i, which must be below s.size(), and returns its length, or 0 when it is
// malformed. After a 0, cp may hold a partial value. For E2 82 AC the lead gives 2, then 2 * 64 +
// 2 = 130, then 130 * 64 + 44 = 0x20AC, with length 3.
std::size_t utf8SequenceLength(std::string_view s, std::size_t i, char32_t& cp) {
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        cp = c;
        return 1;
    }
    std::size_t extra = 0;
    // Leads C0 and C1 could only start overlong forms of ASCII, so two-byte sequences need no
    // minimum check further down.
    if (c >= 0xC2 && c <= 0xDF) {
        extra = 1;
        cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
        extra = 2;
        cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return 0;
    }
    // The last continuation byte sits at i + extra, so a sequence cut off by the end is refused
    // before anything past it is read.
    if (i + extra >= s.size()) return 0;
    for (std::size_t k = 1; k <= extra; ++k) {
        const auto d = static_cast<unsigned char>(s[i + k]);
        if ((d & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (d & 0x3F);
    }
    // Refuses overlong forms (E0 80 80 would decode to 0), values past the Unicode range (F4 90 80
    // 80 gives 0x110000) and surrogates (ED A0 80 gives 0xD800).
    if ((extra == 2 && cp < 0x800) || (extra == 3 && cp < 0x10000) || cp > 0x10FFFF ||
        (cp >= 0xD800 && cp <= 0xDFFF)) {
        return 0;
    }
    return extra + 1;
}

bool isUtf8(std::string_view bytes) {
    char32_t cp = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        // Plain ASCII 32 and eight bytes at a time: most of a document is.
        constexpr std::uint64_t High = 0x8080808080808080U;
        // Copied with memcpy because the bytes may not be aligned for 64-bit reads; one set high
        // bit in the combined words means a non-ASCII byte is among them.
        std::uint64_t four[4];
        if (i + sizeof four <= bytes.size()) {
            std::memcpy(four, bytes.data() + i, sizeof four);
            if (((four[0] | four[1] | four[2] | four[3]) & High) == 0) {
                i += sizeof four;
                continue;
            }
        }
        std::uint64_t eight = 0;
        if (i + sizeof eight <= bytes.size()) {
            std::memcpy(&eight, bytes.data() + i, sizeof eight);
            if ((eight & High) == 0) {
                i += sizeof eight;
                continue;
            }
        }
        // Reached for a non-ASCII byte nearby or a tail under eight bytes; stepping by whole
        // sequences keeps i on a lead byte.
        const std::size_t len = utf8SequenceLength(bytes, i, cp);
        if (len == 0) return false;
        i += len;
    }
    return true;
}

namespace {

// Writes at most three bytes, so cp must stay below 0x10000; both single-byte conversions keep
// within that. 0xE9 becomes C3 A9.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

bool isAscii(std::string_view bytes) {
    return std::ranges::all_of(bytes, [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string lower(std::string_view s) {
    std::string out(s);
    // The cast matters: tolower is undefined for negative values other than EOF, which a signed
    // char above 0x7F would give.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Through iconv; nothing when the machine has no converter from the encoding
// or the bytes are not text in it.
std::optional<std::string> iconvToUtf8(std::string_view bytes, const std::string& encoding) {
    iconv_t cd = iconv_open("UTF-8", encoding.c_str());
    if (reinterpret_cast<std::intptr_t>(cd) == -1) return std::nullopt;
    std::string out(bytes.size() * 2 + 16, '\0');
    // iconv's interface takes no const input.
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    std::size_t done = 0;
    bool ok = true;
    while (inLeft > 0) {
        // Worked out afresh each round, since growing the string may move its buffer; iconv itself
        // advances in and inLeft, so the conversion resumes where it stopped.
        char* to = out.data() + done;
        std::size_t room = out.size() - done;
        const std::size_t r = iconv(cd, &in, &inLeft, &to, &room);
        done = out.size() - room;
        if (r != static_cast<std::size_t>(-1)) break;
        if (errno != E2BIG) {
            ok = false;  // EILSEQ, or a sequence cut off at the end (EINVAL)
            break;
        }
        // Only a full output buffer gets here; what is already written is kept and the space
        // doubled.
        out.resize(out.size() * 2);
    }
    iconv_close(cd);
    if (!ok) return std::nullopt;
    out.resize(done);
    return out;
}

}  // namespace

std::string latin1ToUtf8(std::string_view bytes) {
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) appendUtf8(out, static_cast<unsigned char>(ch));
    return out;
}

// Gives the name as written, without its quotes, or an empty string when there is no readable
// declaration, which readAsUtf8 then treats as UTF-8.
std::string declaredEncoding(std::string_view bytes) {
    if (!bytes.starts_with("<?xml")) return {};
    const std::string_view decl = bytes.substr(0, bytes.find("?>"));
    std::size_t at = decl.find("encoding");
    if (at == std::string_view::npos) return {};
    at = decl.find_first_not_of(" \t\r\n", at + 8);
    if (at == std::string_view::npos || decl[at] != '=') return {};
    at = decl.find_first_not_of(" \t\r\n", at + 1);
    if (at == std::string_view::npos || (decl[at] != '"' && decl[at] != '\'')) return {};
    // The value must close with the same kind of quote that opened it.
    const std::size_t end = decl.find(decl[at], at + 1);
    if (end == std::string_view::npos) return {};
    return std::string(decl.substr(at + 1, end - at - 1));
}

// Fills out only for Reading::Converted; with AsIs or Refused it is left untouched, so the caller
// must keep using its own bytes.
Reading readAsUtf8(std::string_view bytes, std::string_view encoding, std::string& out) {
    const std::string name = lower(encoding);
    if (name.empty() || name == "utf-8" || name == "utf8")
        return isUtf8(bytes) ? Reading::AsIs : Reading::Refused;
    if (name == "us-ascii" || name == "ascii")
        return isAscii(bytes) ? Reading::AsIs : Reading::Refused;
    if (name == "iso-8859-1" || name == "iso8859-1" || name == "iso_8859-1" || name == "latin1" ||
        name == "latin-1" || name == "l1") {
        // Each byte value has a character here, so this conversion cannot refuse its input, nor
        // can the windows-1252 one.
        out = latin1ToUtf8(bytes);
        return Reading::Converted;
    }
    if (name == "windows-1252" || name == "cp1252") {
        out = windows1252ToUtf8(bytes);
        return Reading::Converted;
    }
    // A declaration in ASCII bytes rules out the encodings of wider units.
    if (name.starts_with("utf-16") || name.starts_with("utf-32") || name.starts_with("ucs"))
        return Reading::Refused;
    // iconv gets the name as declared, not the lowercased copy used for the comparisons.
    std::optional<std::string> converted = iconvToUtf8(bytes, std::string(encoding));
    if (!converted) return Reading::Refused;
    out = std::move(*converted);
    return Reading::Converted;
}

std::string windows1252ToUtf8(std::string_view bytes) {
    // 0x80 to 0x9F; the rest of the upper half is Latin-1.
    static constexpr std::array<std::uint16_t, 32> High = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 8);
    for (char ch : bytes) {
        const auto c = static_cast<unsigned char>(ch);
        std::uint32_t cp = c;
        // Byte 0x80 takes entry 0, 0x20AC, and comes out as E2 82 AC; 0x81 maps to itself.
        if (c >= 0x80 && c <= 0x9F) cp = High[c - 0x80];
        appendUtf8(out, cp);
    }
    return out;
}

}  // namespace levora::xml
