/*
 * Cuts, counts and converts UTF-8 text. The character functions all step through the bytes with
 * charLength, so they agree on where a character begins, also in malformed text; the UTF-16
 * offsets rest on the same steps. Trimming, case and the left, right and mid cuts work on single
 * bytes instead.
 */
#include "platform/basic/Strings.h"

#include <algorithm>

namespace levora::basic {

namespace {
// Changes ASCII letters only, so the bytes of longer characters pass unaltered.
char upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// Length in bytes of the character that starts at `at`.
std::size_t charLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead < 0xF8)
        length = 4;
    else if (lead >= 0xE0)
        length = 3;
    else if (lead >= 0xC0)
        length = 2;
    // Bytes from 0xF8 up landed in the three-byte case above and are set right here. A broken or
    // cut-off sequence counts as one byte per character, and as the result is never 0, the
    // callers' loops always move on.
    if (lead >= 0xF8 || at + length > text.size()) return 1;
    for (std::size_t i = 1; i < length; ++i)
        if (!continuation(static_cast<unsigned char>(text[at + i]))) return 1;
    return length;
}
}  // namespace

std::size_t charCount(std::string_view text) {
    std::size_t count = 0;
    for (std::size_t at = 0; at < text.size(); at += charLength(text, at)) ++count;
    return count;
}

std::string leftChars(std::string_view text, std::size_t count) {
    return std::string(text.substr(0, byteOffset(text, count)));
}

// A count past the end gives the text's size, so leftChars then returns the whole text.
std::size_t byteOffset(std::string_view text, std::size_t chars) {
    std::size_t at = 0;
    for (; at < text.size() && chars > 0; --chars) at += charLength(text, at);
    return at;
}

std::size_t utf16Offset(std::string_view text, std::size_t chars) {
    std::size_t units = 0;
    for (std::size_t at = 0; at < text.size() && chars > 0; --chars) {
        const std::size_t length = charLength(text, at);
        // Four-byte characters lie above U+FFFF and take a surrogate pair in UTF-16.
        units += length == 4 ? 2 : 1;
        at += length;
    }
    return units;
}

std::size_t charOffsetOfUtf16(std::string_view text, std::size_t units) {
    std::size_t chars = 0;
    for (std::size_t at = 0; at < text.size() && units > 0; ++chars) {
        const std::size_t length = charLength(text, at);
        const std::size_t width = length == 4 ? 2 : 1;
        // An offset between the halves of a pair counts only the characters before it: 1 unit into
        // a four-byte character gives 0.
        if (width > units) break;
        units -= width;
        at += length;
    }
    return chars;
}

std::u32string toChars(std::string_view text) {
    std::u32string out;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t length = charLength(text, at);
        auto c = static_cast<char32_t>(static_cast<unsigned char>(text[at]));
        if (length > 1) {
            // Drops the length marker from the lead byte; each later byte adds six bits. For E2 82
            // AC the mask is 0x0F, and c goes 0x2, 0x82, 0x20AC.
            c &= 0x7Fu >> length;
            for (std::size_t i = 1; i < length; ++i)
                c = (c << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3Fu);
        }
        out += c;
        at += length;
    }
    return out;
}

std::string fromChars(std::u32string_view chars) {
    std::string out;
    // The value picks the shortest form: 0x20AC falls in the three-byte range and is written E2 82
    // AC.
    for (const char32_t c : chars) {
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string trim(std::string_view text) {
    // Only blanks go; tabs and line feeds stay.
    const auto first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(' ');
    return std::string(text.substr(first, last - first + 1));
}

bool iequals(std::string_view a, std::string_view b) {
    // Sizes are compared first, as std::equal would otherwise read past the end of a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return upper(x) == upper(y); });
}

std::string toUpper(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), upper);
    return out;
}

std::string left(std::string_view text, std::size_t count) {
    return std::string(text.substr(0, count));
}

std::string right(std::string_view text, std::size_t count) {
    // The min keeps the unsigned subtraction from wrapping when count exceeds the size.
    return std::string(text.substr(text.size() - std::min(count, text.size())));
}

std::string mid(std::string_view text, std::size_t start, std::size_t count) {
    // Positions start at 1, so mid("abcd", 2, 2) is "bc". A start of 0 would wrap in the
    // subtraction below, and one far past the end would make substr throw.
    if (start == 0 || start > text.size()) return {};
    return std::string(text.substr(start - 1, count));
}

}  // namespace levora::basic
