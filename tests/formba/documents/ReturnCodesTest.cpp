/*
 * Checks the lookups that turn country names into dial codes and state names into two-digit codes
 * and back. An unknown country gives an empty text, while an unknown state gives "99" one way and
 * "OTHERS" the other. Many spellings lead to one state code but each code has one name, so the
 * round trip starts from the code. The last test runs the state lists of the windows through the
 * same lookup, so a new entry there needs a spelling known here.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "assets/AssetDesigns.h"
#include "formba/documents/ReturnCodes.h"
#include "formba/screen/FormBADesigns.h"
#include "platform/basic/Strings.h"

namespace levora::shell {
namespace {

// ---- Code tables ------------------------------------------------------------

TEST(CountryDialCode, FindsTrimmedCaseSensitiveNames) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"AFGHANISTAN", "93"},
        {"INDIA", "11"},
        {"  INDIA  ", "11"},
        {"USA", "1"},
        {"CANADA", "1"},
        {"ALASKA", "1907"},
        {"AZERBAIJAN REPUBLIC", "994"},
        {"BOSNIA & HERZEGOVINA", "387"},
        {"BOTSWANA, REPUBLIC OF", "267"},
        {"IVORY COAST (COTE D' IVORIE)", "225"},
        {"ST. KITTS/NAVIS ISLAND", "1869"},
        {"ST.HELENA", "290"},
        {"MADEIRA ISLAND", "351"},
        {"ZIMBABWE", "263"},
        // Not found: case, inner blanks and tabs matter.
        {"India", ""},
        {"AZERBAIJANREPUBLIC", ""},
        {"\tINDIA", ""},
        {"", ""},
        {"ATLANTIS", ""},
    };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(CountryDialCode(name), code);
    }
}

TEST(StateCode, AcceptsTheTableAndTheProgramsOwnSpellings) {
    // Case and outer blanks do not matter here, unlike case for countries, but a tab is not
    // trimmed. The whole name must match: "Delhi NCR" is not taken for Delhi.
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"ANDAMAN AND NICOBAR ISLANDS", "01"},
        {"Delhi", "09"},
        {" DELHI", "09"},
        {"TamilNadu", "29"},
        {"TELANGANA", "36"},
        {"Chhattisgarh", "33"},
        {"CHHATISHGARH", "33"},
        {"Jammu and Kashmir", "14"},
        // Spellings of the state lists of the asset and return windows.
        {"Andmaan And Nicobar Island", "01"},
        {"Dadar And Nagar Haveli", "07"},
        {"Lakshwadeep", "17"},
        {"Odisha", "24"},
        {"Tamil Nadu", "29"},
        {"Uttarakhand", "34"},
        {"UTTARANCHAL", "34"},
        {"Arunachal Pradesh ", "03"},
        {"Assam ", "04"},
        {"Bihar ", "05"},
        // Everything else is "99".
        {"OTHERS", "99"},
        {"Others", "99"},
        {"", "99"},
        {"Delhi NCR", "99"},
        {"\tDELHI", "99"},
    };
    for (const auto& [name, code] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(StateCode(name), code);
    }
}

TEST(StateName, IsExactAndGivesOthersForAnythingElse) {
    EXPECT_EQ(StateName("33"), "CHHATISHGARH");
    EXPECT_EQ(StateName("01"), "ANDAMAN AND NICOBAR ISLANDS");
    EXPECT_EQ(StateName("36"), "TELANGANA");
    // Nothing is trimmed or padded: "1" is not read as "01", and " 09" fails although StateCode
    // accepts " DELHI".
    for (const char* code : {"99", "1", "00", "37", "", " 09", "09 "}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(StateName(code), "OTHERS");
    }
}

TEST(StateName, RoundTripsEveryCodeThroughStateCode) {
    for (int n = 1; n <= 36; ++n) {
        // Codes have two digits, so 9 becomes "09" and 10 stays "10".
        const std::string code = (n < 10 ? "0" : "") + std::to_string(n);
        SCOPED_TRACE(code);
        const std::string name = StateName(code);
        EXPECT_NE(name, "OTHERS");
        EXPECT_EQ(StateCode(name), code);
    }
    // Stands outside the loop because its name is OTHERS, which the loop forbids.
    EXPECT_EQ(StateCode(StateName("99")), "99");
}

// The state lists the windows offer, taken from the windows' own designs:
// every entry but "Others" has its state, so no chosen state goes out as "99".
TEST(StateCode, KnowsEveryEntryOfTheWindowsStateLists) {
    const std::pair<const char*, const std::vector<std::string>*> lists[] = {
        {"return window's state box", &formba::stateList()},
        {"return window's schedule grids", &formba::oprStateList()},
        {"asset form's house and urban-land grids", &assets::stateList()},
    };
    for (const auto& [window, entries] : lists) {
        SCOPED_TRACE(window);
        // An empty list would let the loop below pass without checking anything.
        EXPECT_FALSE(entries->empty());
        for (const std::string& entry : *entries) {
            SCOPED_TRACE(entry);
            // Compares two truths, so it fails both for a real state coded "99" and for an
            // "Others" entry that gets a state's code.
            EXPECT_EQ(StateCode(entry) == "99", basic::toUpper(entry) == "OTHERS");
        }
    }
}

}  // namespace
}  // namespace levora::shell
