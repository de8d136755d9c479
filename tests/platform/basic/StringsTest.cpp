#include "platform/basic/Strings.h"

#include <gtest/gtest.h>

namespace levora::basic {
namespace {

TEST(Strings, TrimRemovesBlanksOnly) {
    EXPECT_EQ(trim("  a b  "), "a b");
    EXPECT_EQ(trim("   "), "");
    EXPECT_EQ(trim("\tx\t"), "\tx\t");
}

TEST(Strings, CaseInsensitiveCompare) {
    EXPECT_TRUE(iequals("Software\\Quillmark", "SOFTWARE\\quillmark"));
    EXPECT_FALSE(iequals("abc", "abcd"));
    EXPECT_FALSE(iequals("a[", "A{"));  // only letters fold
    EXPECT_EQ(toUpper("Form ba 1"), "FORM BA 1");
}

TEST(Strings, SubstringsNeverRunOffTheEnd) {
    struct Case {
        std::string got;
        const char* expected;
    };
    const Case cases[] = {
        {left("abcdef", 2), "ab"},  {left("ab", 5), "ab"},       {left("ab", 0), ""},
        {right("abcdef", 2), "ef"}, {right("ab", 5), "ab"},      {mid("abcdef", 2, 3), "bcd"},
        {mid("abcdef", 5), "ef"},   {mid("abcdef", 5, 9), "ef"}, {mid("abc", 4, 1), ""},
        {mid("abc", 0, 1), ""},     {mid("abc", 1, 0), ""},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(cases[i].got, cases[i].expected) << "case " << i;
    }
}

// "₹" is three bytes and one UTF-16 unit, "é" two bytes and one unit, "𝄞"
// (outside the Basic Multilingual Plane) four bytes and two units.
TEST(Strings, CharacterPositionsConvertToBytesAndUtf16Units) {
    const std::string text = "a₹é𝄞z";
    struct Case {
        std::size_t chars;
        std::size_t bytes;
        std::size_t units;
    };
    const Case cases[] = {{0, 0, 0},  {1, 1, 1},  {2, 4, 2}, {3, 6, 3},
                          {4, 10, 5}, {5, 11, 6}, {9, 11, 6}};
    for (const Case& c : cases) {
        EXPECT_EQ(byteOffset(text, c.chars), c.bytes) << c.chars;
        EXPECT_EQ(utf16Offset(text, c.chars), c.units) << c.chars;
        if (c.chars <= charCount(text)) {
            EXPECT_EQ(charOffsetOfUtf16(text, c.units), c.chars) << c.chars;
        }
    }
    // Between the two units of "𝄞": back to its start; past the end: the end.
    EXPECT_EQ(charOffsetOfUtf16(text, 4), 3U);
    EXPECT_EQ(charOffsetOfUtf16(text, 40), 5U);
    EXPECT_EQ(leftChars(text, 4), "a₹é𝄞");
}

}  // namespace
}  // namespace levora::basic
