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

}  // namespace
}  // namespace levora::basic
