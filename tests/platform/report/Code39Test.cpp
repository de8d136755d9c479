/*
 * Checks how text becomes Code 39 bars in two stages. code39Elements gives the widths of bars and
 * spaces in units, and code39Bars scales those units to a rectangle in twips and returns the bars
 * without the spaces. The first tests pin the patterns and the unit count, the next ones the
 * positions, and the last ones the texts that draw nothing or are refused.
 */
#include "platform/report/Code39.h"

#include <gtest/gtest.h>

#include <numeric>
#include <string>

#include "platform/basic/Error.h"

namespace levora::report {
namespace {

// The narrow ("n") and wide ("w") elements of one character, bar first.
std::string pattern(char c) {
    std::string p;
    // A width other than 1 becomes 'w', so the exact size of a wide element is left to the sum
    // taken over the PAN symbol.
    for (int width : code39Elements(std::string(1, c))) p += width == 1 ? 'n' : 'w';
    return p;
}

TEST(Code39, CharactersFollowTheStandardTable) {
    const struct {
        char ch;
        const char* elements;
    } cases[] = {
        {'*', "nwnnwnwnn"}, {'0', "nnnwwnwnn"}, {'1', "wnnwnnnnw"}, {'9', "nnwwnnwnn"},
        {'A', "wnnnnwnnw"}, {'P', "nnwnwnnwn"}, {'Z', "nwwnwnnnn"}, {'-', "nwnnnnwnw"},
        {' ', "nwwnnnwnn"}, {'$', "nwnwnwnnn"}, {'%', "nnnwnwnwn"}, {'.', "wwnnnnwnn"},
    };
    for (const auto& c : cases) EXPECT_EQ(pattern(c.ch), c.elements) << "character " << c.ch;
}

TEST(Code39, PanSymbolIsTwelveCharactersWithNarrowGaps) {
    const auto elements = code39Elements("*AAAPA0000A*");
    ASSERT_EQ(elements.size(), 12u * 9 + 11);
    // Every character has three wide elements of three units; gaps are one unit.
    EXPECT_EQ(std::accumulate(elements.begin(), elements.end(), 0), 12 * (6 + 9) + 11);
    // Nine elements and one gap repeat every ten entries, so the gaps sit at 9, 19 and so on up to
    // 109.
    for (std::size_t gap = 9; gap < elements.size(); gap += 10) EXPECT_EQ(elements[gap], 1);
}

TEST(Code39, BarsFillTheBoxFromItsLeftEdge) {
    // 191 units into 1910 twips: a narrow bar of 10, a wide one of 30.
    const auto bars = code39Bars("*AAAPA0000A*", Rect{100, 200, 1910, 400});
    ASSERT_EQ(bars.size(), 60u);  // five bars per character
    const int startStop[] = {10, 10, 30, 30, 10};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(bars[i].box.width, startStop[i]) << "bar " << i;
        // Eleven characters of five bars come before the closing '*', so its bars start at index
        // 55.
        EXPECT_EQ(bars[55 + i].box.width, startStop[i]) << "stop bar " << i;
    }
    EXPECT_EQ(bars.front().box.left, 100);
    EXPECT_EQ(bars.back().box.left + bars.back().box.width, 100 + 1910);
    for (const auto& bar : bars) {
        EXPECT_EQ(bar.box.top, 200);
        EXPECT_EQ(bar.box.height, 400);
    }
    // The first space of "*" is wide: the second bar starts 10 + 30 twips in.
    EXPECT_EQ(bars[1].box.left, 140);
}

TEST(Code39, NarrowBarNeverFallsBelowOneTwip) {
    // Three characters need 3 * 15 + 2 = 47 units, far more than 5 twips, so plain whole-number
    // scaling would give a unit of 0.
    const auto bars = code39Bars("*A*", Rect{0, 0, 5, 10});
    ASSERT_EQ(bars.size(), 15u);
    EXPECT_EQ(bars[0].box.width, 1);
}

TEST(Code39, EmptyTextDrawsNothing) { EXPECT_TRUE(code39Bars("", Rect{0, 0, 1000, 100}).empty()); }

TEST(Code39, CharactersOutsideTheSetAreRefused) {
    for (const std::string text : {"*aaapa0000a*", "*AB#1*", "*\xC3\xBC*", "*A_B*"}) {
        EXPECT_TRUE(firstNonCode39(text).has_value()) << text;
        try {
            code39Elements(text);
            ADD_FAILURE() << "no error for " << text;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), err::InvalidPropertyValue);
            // The message quotes one byte, even for the text whose bad character takes two.
            EXPECT_NE(e.description().find("'" + std::string(1, *firstNonCode39(text)) + "'"),
                      std::string::npos)
                << e.description();
        }
    }
    EXPECT_EQ(firstNonCode39("*AAAPA0000A*"), std::nullopt);
}

}  // namespace
}  // namespace levora::report
