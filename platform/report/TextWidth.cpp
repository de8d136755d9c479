/*
 * Measures text from fixed tables of character advances and breaks it into lines by the same
 * figures. units adds the advances up in parts of the em and twips scales the sum to the font's
 * size; textWidth joins the two, and longestWordWidth and wrapLines both measure through it.
 * Nothing is kept between calls, so the functions can be called in any order.
 */
#include "platform/report/TextWidth.h"

#include <algorithm>
#include <array>

namespace levora::report {
namespace {

constexpr double UnitsPerEm = 2048;

// Advance widths of the printable ASCII characters, space to tilde, in units
// of the em.
constexpr std::array<short, 95> Regular = {
    569,  569,  727,  1139, 1139, 1821, 1366, 391,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 569,  569,  1196, 1196, 1196, 1139,
    2079, 1366, 1366, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1024, 1366, 1139, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 569,  569,  569,  961,  1139,
    682,  1139, 1139, 1024, 1139, 1139, 569,  1139, 1139, 455,  455,  1024, 455,  1706, 1139, 1139,
    1139, 1139, 682,  1024, 569,  1139, 1024, 1479, 1024, 1024, 1024, 684,  532,  684,  1196};
constexpr std::array<short, 95> Bold = {
    569,  682,  971,  1139, 1139, 1821, 1479, 487,  682,  682,  797,  1196, 569,  682,  569,  569,
    1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 1139, 682,  682,  1196, 1196, 1196, 1251,
    1997, 1479, 1479, 1479, 1479, 1366, 1251, 1593, 1479, 569,  1139, 1479, 1251, 1706, 1479, 1593,
    1366, 1593, 1479, 1366, 1251, 1479, 1366, 1933, 1366, 1366, 1251, 682,  569,  682,  1196, 1139,
    682,  1139, 1251, 1139, 1251, 1139, 682,  1251, 1251, 569,  569,  1139, 569,  1821, 1251, 1251,
    1251, 1251, 797,  1139, 682,  1251, 1139, 1593, 1139, 1139, 1024, 797,  573,  797,  1196};
constexpr double RegularAverage = 1187;
constexpr double BoldAverage = 1248;
constexpr double Digit = 1139;
constexpr char FirstPrintable = ' ';

double units(const Font& font, std::string_view utf8) {
    const auto& table = font.bold ? Bold : Regular;
    // "M" is entry 77 - 32 = 45, which is 1706 in both tables.
    const double wide = table[static_cast<std::size_t>('M' - FirstPrintable)];
    double sum = 0;
    for (const char ch : utf8) {
        const auto byte = static_cast<unsigned char>(ch);
        if (byte >= 0x80) {
            // One code point per lead byte; continuation bytes add nothing.
            if ((byte & 0xC0) != 0x80) sum += wide;
        } else if (byte < static_cast<unsigned char>(FirstPrintable) || byte == 0x7F) {
            // Control characters and 127 have no entry in the tables, which start at the space, so
            // they count as wide as a space.
            sum += table[0];
        } else {
            sum += table[byte - static_cast<unsigned char>(FirstPrintable)];
        }
    }
    return sum;
}

double twips(const Font& font, double units) { return units * font.size * 20.0 / UnitsPerEm; }

}  // namespace

double textWidth(const Font& font, std::string_view utf8) { return twips(font, units(font, utf8)); }

double characterWidth(const Font& font) {
    return twips(font, std::max(Digit, font.bold ? BoldAverage : RegularAverage));
}

double longestWordWidth(const Font& font, std::string_view utf8) {
    double widest = 0;
    std::size_t i = 0;
    while (i < utf8.size()) {
        const std::size_t start = utf8.find_first_not_of(" \n", i);
        // Only blanks are left, so there is no further word.
        if (start == std::string_view::npos) break;
        std::size_t end = utf8.find_first_of(" \n", start);
        if (end == std::string_view::npos) end = utf8.size();
        widest = std::max(widest, textWidth(font, utf8.substr(start, end - start)));
        i = end;
    }
    return widest;
}

std::vector<std::string> wrapLines(const Font& font, std::string_view utf8, double width) {
    std::vector<std::string> lines;
    std::size_t from = 0;
    // A text that ends in a line break gets one more pass with an empty paragraph, which adds no
    // line: "a\n" gives one line, while "a\n\nb" gives three. An empty text gives none.
    while (from <= utf8.size()) {
        std::size_t to = utf8.find('\n', from);
        if (to == std::string_view::npos) to = utf8.size();
        const std::string_view paragraph = utf8.substr(from, to - from);
        // Blanks between words stay on their line; blanks where a line breaks go.
        std::string line;
        // Until the first word is placed, blanks before it are kept, so a paragraph's indent
        // survives and counts towards the width.
        bool first = true;
        std::size_t i = 0;
        while (i < paragraph.size()) {
            const std::size_t start = paragraph.find_first_not_of(' ', i);
            if (start == std::string_view::npos) break;
            std::size_t end = paragraph.find(' ', start);
            if (end == std::string_view::npos) end = paragraph.size();
            const std::string_view gap = paragraph.substr(i, start - i);
            const std::string_view word = paragraph.substr(start, end - start);
            std::string longer = line;
            if (!line.empty() || first) longer += gap;
            longer += word;
            // The test needs a word already on the line. Without it, a first word wider than the
            // width would push out an empty line ahead of itself.
            if (!line.empty() && textWidth(font, longer) > width) {
                lines.push_back(std::move(line));
                line = std::string(word);
            } else {
                line = std::move(longer);
            }
            first = false;
            i = end;
        }
        // An empty paragraph closed by a line break still takes a line; an empty one at the end of
        // the text does not.
        if (!line.empty() || to < utf8.size()) lines.push_back(std::move(line));
        from = to + 1;
    }
    return lines;
}

}  // namespace levora::report
