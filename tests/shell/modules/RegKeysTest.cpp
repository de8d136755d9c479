/*
 * Writes values into a registry kept in two files of a temporary folder and checks the text that
 * ReadRegValue gives back. The fixture is built anew for each test, so nothing stored by one is
 * seen by the next. Plain texts go in through WriteRegString; where the type and exact bytes
 * matter, a test calls registry.setValue itself. A missing or unreadable value is expected to read
 * as an empty string.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "platform/registry/Registry.h"
#include "shell/modules/RegKeys.h"
#include "testing/TempFolder.h"

namespace levora::shell {
namespace {

using registry::Hive;
using registry::RegValue;
using registry::ValueType;

constexpr std::string_view Key = LevoraFormsKey;

// Copies the bytes as they are and adds no terminator, so a case that needs a closing zero byte
// must spell it out.
RegValue rawValue(ValueType type, const std::string& bytes) {
    return RegValue{type, std::vector<std::uint8_t>(bytes.begin(), bytes.end())};
}

class RegKeysTest : public ::testing::Test {
  protected:
    // Must stay above registry: members are built in order of declaration, and the registry's
    // paths come from this folder.
    levora::testing::TempFolder folder;
    registry::Registry registry{folder.path() / "HKCU.reg", folder.path() / "HKLM.reg"};
};

TEST_F(RegKeysTest, WrittenStringsReadBack) {
    struct Case {
        std::string written;
        std::string read;
    };
    // Only the third row changes on the way: an empty string is written and a single space is
    // expected back. The rows share one value name, so each write must also replace the one
    // before.
    const std::vector<Case> cases = {
        {"C:\\Levora\\Data", "C:\\Levora\\Data"},
        {"with \"quotes\" and ; and = signs", "with \"quotes\" and ; and = signs"},
        {"", " "},
        {"1440", "1440"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        EXPECT_TRUE(WriteRegString(registry, Hive::CurrentUser, Key, "Margin", c.written));
        EXPECT_EQ(ReadRegValue(registry, Hive::CurrentUser, Key, "Margin"), c.read);
    }
    EXPECT_EQ(ReadRegValue(registry, Hive::LocalMachine, Key, "Margin"), "");
}

TEST_F(RegKeysTest, ValuesReadAsTextByTheirType) {
    struct Case {
        const char* name;
        RegValue value;
        std::string read;
    };
    // Literals with inner zero bytes pass their length, or std::string would stop at the first
    // zero. The dword bytes 00 01 00 00 are read lowest first, giving 1 * 256 = 256. The last two
    // rows fix the limit: 1023 characters and a zero make 1024 bytes and read whole, while one
    // more character gives an empty result, not a shortened one.
    const std::vector<Case> cases = {
        {"empty string", rawValue(ValueType::String, std::string(1, '\0')), ""},
        {"text up to the first zero byte", rawValue(ValueType::String, std::string("ab\0cd\0", 6)),
         "ab"},
        {"expandable string left unexpanded",
         rawValue(ValueType::ExpandString, "%HOME%\\x" + std::string(1, '\0')), "%HOME%\\x"},
        {"dword 256", rawValue(ValueType::Dword, std::string("\x00\x01\x00\x00", 4)), "256"},
        {"dword 0", rawValue(ValueType::Dword, std::string(4, '\0')), "0"},
        {"binary", rawValue(ValueType::Binary, "abc"), ""},
        {"multi-string", rawValue(ValueType::MultiString, std::string("a\0b\0\0", 5)), ""},
        {"string filling the buffer",
         rawValue(ValueType::String, std::string(1023, 'x') + std::string(1, '\0')),
         std::string(1023, 'x')},
        {"string one byte too long for the buffer",
         rawValue(ValueType::String, std::string(1024, 'x') + std::string(1, '\0')), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(registry.setValue(Hive::CurrentUser, Key, "Value", c.value));
        EXPECT_EQ(ReadRegValue(registry, Hive::CurrentUser, Key, "Value"), c.read);
    }
}

TEST_F(RegKeysTest, MissingKeysValuesAndHivesReadEmpty) {
    EXPECT_EQ(ReadRegValue(registry, Hive::CurrentUser, Key, "Margin"), "");
    // With the key now present, the next read can miss only by its value name and the last one
    // only by its key.
    ASSERT_TRUE(WriteRegString(registry, Hive::CurrentUser, Key, "Margin", "100"));
    EXPECT_EQ(ReadRegValue(registry, Hive::CurrentUser, Key, "Other"), "");
    EXPECT_EQ(ReadRegValue(registry, Hive::CurrentUser, "Software\\Nobody", "Margin"), "");
}

TEST_F(RegKeysTest, WriteReportsFailureWhenTheHiveCannotBeWritten) {
    // The hive's folder would have to be created below a plain file.
    std::filesystem::path blocker = folder.path() / "plain file";
    { std::ofstream(blocker) << "x"; }
    registry::Registry blocked{blocker / "HKCU.reg", blocker / "HKLM.reg"};
    EXPECT_FALSE(WriteRegString(blocked, Hive::CurrentUser, Key, "Margin", "100"));
    // The refused write must not linger in the object either: the same Registry still reads empty.
    EXPECT_EQ(ReadRegValue(blocked, Hive::CurrentUser, Key, "Margin"), "");
}

}  // namespace
}  // namespace levora::shell
