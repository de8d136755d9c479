/*
 * Turns text into the bars of a Code 39 symbol in two steps: code39Elements looks up each
 * character's pattern and lists the element widths, then code39Bars scales them to twips and keeps
 * the bars. Bars and spaces are told apart by position alone, so the element order must not
 * change.
 */
#include "platform/report/Code39.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string>

#include "platform/basic/Error.h"

namespace levora::report {
namespace {

struct Symbol {
    char ch;
    const char* wide;  // nine elements, bar first: '1' wide, '0' narrow
};

// Each pattern has three wide elements among nine, so a character takes 3 * 3 + 6 = 15 units at
// the default ratio.
constexpr std::array<Symbol, 44> Symbols{{
    {'0', "000110100"}, {'1', "100100001"}, {'2', "001100001"}, {'3', "101100000"},
    {'4', "000110001"}, {'5', "100110000"}, {'6', "001110000"}, {'7', "000100101"},
    {'8', "100100100"}, {'9', "001100100"}, {'A', "100001001"}, {'B', "001001001"},
    {'C', "101001000"}, {'D', "000011001"}, {'E', "100011000"}, {'F', "001011000"},
    {'G', "000001101"}, {'H', "100001100"}, {'I', "001001100"}, {'J', "000011100"},
    {'K', "100000011"}, {'L', "001000011"}, {'M', "101000010"}, {'N', "000010011"},
    {'O', "100010010"}, {'P', "001010010"}, {'Q', "000000111"}, {'R', "100000110"},
    {'S', "001000110"}, {'T', "000010110"}, {'U', "110000001"}, {'V', "011000001"},
    {'W', "111000000"}, {'X', "010010001"}, {'Y', "110010000"}, {'Z', "011010000"},
    {'-', "010000101"}, {'.', "110000100"}, {' ', "011000100"}, {'$', "010101000"},
    {'/', "010100010"}, {'+', "010001010"}, {'%', "000101010"}, {'*', "010010100"},
}};

const Symbol* find(char c) {
    auto it =
        std::find_if(Symbols.begin(), Symbols.end(), [c](const Symbol& s) { return s.ch == c; });
    return it == Symbols.end() ? nullptr : &*it;
}

}  // namespace

std::optional<char> firstNonCode39(std::string_view text) {
    for (char c : text) {
        if (find(c) == nullptr) return c;
    }
    return std::nullopt;
}

std::vector<int> code39Elements(std::string_view text, int wideRatio) {
    if (auto bad = firstNonCode39(text)) {
        throw RuntimeError(err::InvalidPropertyValue,
                           "Invalid property value: the character '" + std::string(1, *bad) +
                               "' cannot be written as a Code 39 bar code");
    }
    std::vector<int> elements;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i > 0) elements.push_back(1);  // the gap between characters
        // find() cannot return null here, since firstNonCode39 has passed the whole text.
        const char* wide = find(text[i])->wide;
        for (int e = 0; e < 9; ++e) elements.push_back(wide[e] == '1' ? wideRatio : 1);
    }
    return elements;
}

std::vector<BarPrimitive> code39Bars(std::string_view text, const Rect& box) {
    const std::vector<int> elements = code39Elements(text);
    std::vector<BarPrimitive> bars;
    const int units = std::accumulate(elements.begin(), elements.end(), 0);
    // Empty text has no elements; leaving here avoids a division by zero.
    if (units <= 0) return bars;
    // "*A*" takes 3 * 15 + 2 gaps = 47 units, so a box 1000 wide gives 21 twips a unit and a
    // symbol 987 wide. The lower bound of 1 keeps bars from vanishing in a very narrow box.
    const Twips narrow = std::max(1, box.width / units);
    Twips x = box.left;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        const Twips w = elements[i] * narrow;
        // Nine elements and a gap make ten per character, so each character starts at an even
        // index and even indexes are bars.
        if (i % 2 == 0) bars.push_back({Rect{x, box.top, w, box.height}});
        x += w;
    }
    return bars;
}

}  // namespace levora::report
