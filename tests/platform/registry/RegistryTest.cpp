/*
 * Checks the registry kept as REGEDIT4 text, one file for each hive, from both sides: values set
 * through Registry are compared with the file's exact text, and files written by hand are read
 * back through it. The fixture gives each test a temporary folder, and a hive file appears there
 * only when a test or a successful write makes it. Further tests cover what a write must preserve
 * (other lines, file mode, links) and which files are refused. The last test works without the
 * fixture and checks how environment variables choose the two paths.
 */
#include "platform/registry/Registry.h"

#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/stat.h>
#include "testing/TempFolder.h"
#include "tests/platform/basic/TestSupport.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

namespace levora::registry {
namespace {

using testsupport::ScopedEnv;

namespace fs = std::filesystem;

// The key path starts below the hive's root; the root's name is added in the file's section
// headers.
constexpr const char* Shared = "Software\\Quillmark Information System\\Shared";

// The hives lie in separate subfolders, so a test can list, block or change the mode of one hive's
// folder without touching the other.
class RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_FALSE(dir_.empty()); }

    fs::path hkcu() const { return dir_ / "cu" / "HKEY_CURRENT_USER.reg"; }
    fs::path hklm() const { return dir_ / "lm" / "HKEY_LOCAL_MACHINE.reg"; }
    // Each call builds a new Registry on the same two paths, so two of them in one test act as
    // independent users of the same files.
    Registry registry() const { return Registry(hkcu(), hklm()); }

    // Goes around Registry to plant a file exactly as given. Binary mode and the created parent
    // folders let tests choose line endings and start from nothing.
    static void write(const fs::path& file, const std::string& text) {
        fs::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << text;
    }
    // A missing file also reads as empty text, so tests that care whether the file exists ask the
    // file system instead.
    static std::string read(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    // Must stay declared before dir_: members are initialised in order of declaration, and dir_
    // takes its path from this one.
    testing::TempFolder temp_;
    const fs::path dir_ = temp_.path();
};

// Covers the layout of a new file: keys and values stand in the order they were first set, a blank
// line ends each section, and the value with the empty name is written as @. The number 300
// becomes eight hex digits, 0000012c.
TEST_F(RegistryTest, WritesRegedit4AndReadsItBack) {
    auto reg = registry();
    ASSERT_TRUE(reg.setString(Hive::CurrentUser, Shared, "LVDBPath", "/data/levora/"));
    ASSERT_TRUE(reg.setDword(Hive::CurrentUser, Shared, "Count", 300));
    ASSERT_TRUE(reg.setString(Hive::CurrentUser, Shared, "", "default"));
    ASSERT_TRUE(reg.setString(Hive::CurrentUser, "Software\\Other", "x", "1"));

    EXPECT_EQ(read(hkcu()),
              "REGEDIT4\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Quillmark Information System\\Shared]\n"
              "\"LVDBPath\"=\"/data/levora/\"\n"
              "\"Count\"=dword:0000012c\n"
              "@=\"default\"\n"
              "\n"
              "[HKEY_CURRENT_USER\\Software\\Other]\n"
              "\"x\"=\"1\"\n"
              "\n");
    EXPECT_EQ(reg.readText(Hive::CurrentUser, Shared, "LVDBPath"), "/data/levora/");
    EXPECT_EQ(reg.readText(Hive::CurrentUser, Shared, "Count"), "300");
    EXPECT_EQ(reg.readText(Hive::CurrentUser, Shared, ""), "default");
    EXPECT_FALSE(fs::exists(hklm()));  // the other hive is untouched
}

// Names and data are escaped alike, with a backslash put before each quote and backslash. The name
// ends in a backslash on purpose: unescaped, it would swallow the closing quote and spoil the
// line.
TEST_F(RegistryTest, EscapesBackslashesAndQuotes) {
    auto reg = registry();
    const std::string text = R"(C:\Levora\"Data"\)";
    ASSERT_TRUE(reg.setString(Hive::LocalMachine, Shared, "Na\"me\\", text));
    EXPECT_NE(read(hklm()).find(R"("Na\"me\\"="C:\\Levora\\\"Data\"\\")"), std::string::npos)
        << read(hklm());
    EXPECT_EQ(reg.readText(Hive::LocalMachine, Shared, "Na\"me\\"), text);
}

TEST_F(RegistryTest, ReadsEachTypeByTheSystemsRule) {
    // The lines end in CRLF, and "Long" carries its bytes over a trailing backslash to the next
    // line. "Deleted" is the format's deletion mark and "Broken" lacks its closing quote, so
    // neither yields a value.
    write(hkcu(),
          "REGEDIT4\r\n"
          "\r\n"
          "[HKEY_CURRENT_USER\\Software\\Quillmark Information System\\Shared]\r\n"
          "\"Empty\"=\"\"\r\n"
          "\"Zero\"=dword:00000000\r\n"
          "\"Big\"=dword:00000100\r\n"
          "\"Top\"=dword:ffffffff\r\n"
          "\"Bin\"=hex:41,42,00\r\n"
          "\"Multi\"=hex(7):61,00,62,00,00\r\n"
          "\"Expand\"=hex(2):25,54,45,4d,50,25,2f,78,00\r\n"
          "\"WithNul\"=hex(1):61,62,00,63,64,00\r\n"
          "\"Long\"=hex(1):41,42,\\\r\n"
          "  43,00\r\n"
          "\"NoneType\"=hex(0):\r\n"
          "\"Deleted\"=-\r\n"
          "\"Broken\"=\"no end\r\n");
    const auto reg = registry();
    struct Case {
        const char* name;
        const char* text;
    };
    // Text stops at the first zero byte, so WithNul gives "ab" though more bytes follow. A dword
    // is read as unsigned, making ffffffff 4294967295, and %TEMP% is returned without being
    // expanded. Types with no text form give an empty string.
    const Case cases[] = {
        {"Empty", ""},   {"Zero", "0"},    {"Big", "256"},         {"Top", "4294967295"},
        {"Bin", ""},     {"Multi", ""},    {"Expand", "%TEMP%/x"}, {"WithNul", "ab"},
        {"Long", "ABC"}, {"NoneType", ""}, {"Deleted", ""},        {"Broken", ""},
        {"Missing", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(reg.readText(Hive::CurrentUser, Shared, c.name), c.text) << c.name;
    }
    // readText answers "" both for a type it does not turn into text and for a value that is not
    // there; query tells the two apart.
    EXPECT_EQ(reg.query(Hive::CurrentUser, Shared, "Bin")->type, ValueType::Binary);
    EXPECT_EQ(reg.query(Hive::CurrentUser, Shared, "Multi")->type, ValueType::MultiString);
    EXPECT_FALSE(reg.query(Hive::CurrentUser, Shared, "Deleted"));
    EXPECT_FALSE(reg.query(Hive::CurrentUser, Shared, "Broken"));
    EXPECT_FALSE(reg.query(Hive::CurrentUser, "Software\\Nowhere", "Zero"));
}

// The stored size is one more than the text length: 1023 characters take 1024 bytes. Code that
// compares data.size() with a buffer length has to count that last zero.
TEST_F(RegistryTest, StringDataCountsItsTerminator) {
    auto reg = registry();
    ASSERT_TRUE(reg.setString(Hive::CurrentUser, Shared, "P", std::string(1023, 'x')));
    EXPECT_EQ(reg.query(Hive::CurrentUser, Shared, "P")->data.size(), 1024u);
}

TEST_F(RegistryTest, TextThatTheQuotedFormCannotHoldIsKept) {
    auto reg = registry();
    // The explicit length 5 is needed, as a string built from the literal alone would end at the
    // inner zero byte.
    const std::string withNul("ab\0cd", 5);
    // Built by hand because setValue takes raw bytes: the five of the text and then the
    // terminator, six in all. The query below must return the same six, while readText shows only
    // the part before the first zero.
    RegValue value{ValueType::String, {withNul.begin(), withNul.end()}};
    value.data.push_back(0);
    ASSERT_TRUE(reg.setValue(Hive::CurrentUser, Shared, "N", value));
    ASSERT_TRUE(reg.setString(Hive::CurrentUser, Shared, "Lines", "one\ntwo\r\n"));

    EXPECT_EQ(reg.readText(Hive::CurrentUser, Shared, "N"), "ab");
    EXPECT_EQ(reg.query(Hive::CurrentUser, Shared, "N")->data, value.data);
    EXPECT_EQ(reg.readText(Hive::CurrentUser, Shared, "Lines"), "one\ntwo\r\n");
}

// After setting empty text, a caller reads back one blank, so comparing with "" will not detect
// it. An "Empty"="" line already in a file does read as "".
TEST_F(RegistryTest, EmptyTextIsWrittenAsOneBlank) {
    auto reg = registry();
    ASSERT_TRUE(reg.setString(Hive::CurrentUser, Shared, "Challan282 Top Margin", ""));
    EXPECT_EQ(reg.readText(Hive::CurrentUser, Shared, "Challan282 Top Margin"), " ");
}

// The numbers cover zero, a number whose lowest byte is zero, and the largest one. Each is written
// over the last under the same name, so replacing a dword is covered too.
TEST_F(RegistryTest, DwordZeroAnd256RoundTrip) {
    auto reg = registry();
    for (std::uint32_t n : {0u, 256u, 0xffffffffu}) {
        ASSERT_TRUE(reg.setDword(Hive::LocalMachine, Shared, "D", n));
        EXPECT_EQ(reg.readText(Hive::LocalMachine, Shared, "D"), std::to_string(n));
    }
}

// Having no file is a normal start, not a failure: queries find nothing and text reads as empty.
TEST_F(RegistryTest, MissingFileIsAnEmptyHive) {
    const auto reg = registry();
    EXPECT_FALSE(reg.query(Hive::CurrentUser, Shared, "LVDBPath"));
    EXPECT_EQ(reg.readText(Hive::LocalMachine, Shared, "LVIT Path"), "");
    EXPECT_FALSE(reg.keyExists(Hive::CurrentUser, Shared));
    EXPECT_FALSE(fs::exists(hkcu()));  // reading creates nothing
}

TEST_F(RegistryTest, NamesIgnoreCaseAndKeepTheirSpelling) {
    auto reg = registry();
    ASSERT_TRUE(reg.setString(Hive::CurrentUser, Shared, "LVCalc Path", "/opt/calc"));
    EXPECT_EQ(reg.readText(Hive::CurrentUser, "SOFTWARE\\quillmark information system\\SHARED",
                           "lvcalc path"),
              "/opt/calc");
    // The key and name differ from the first write only in case, so this must replace that value.
    // The file below keeps the first spelling of both and has no second section or line.
    ASSERT_TRUE(reg.setString(Hive::CurrentUser, "software\\QUILLMARK Information System\\shared",
                              "LVCALC PATH", "/usr/calc"));
    EXPECT_EQ(read(hkcu()),
              "REGEDIT4\n\n"
              "[HKEY_CURRENT_USER\\Software\\Quillmark Information System\\Shared]\n"
              "\"LVCalc Path\"=\"/usr/calc\"\n\n");
}

TEST_F(RegistryTest, RewriteKeepsEverythingElse) {
    // The sample mixes a comment, odd spacing, a section of the other root, a value over two lines
    // and a line that is no entry. A write that rebuilt the file from parsed values would lose
    // some of these.
    const std::string before =
        "REGEDIT4\r\n"
        "\r\n"
        "; written by hand\r\n"
        "[HKEY_CURRENT_USER\\Software\\Quillmark Information System\\Levora Forms]\r\n"
        "\"Challan282 Left Margin\"=\"10\"\r\n"
        "\"Odd\"  =  \"spaced\"   ; note\r\n"
        "\r\n"
        "[HKEY_LOCAL_MACHINE\\Software\\Quillmark Information System\\Shared]\r\n"
        "\"LVDBPath\"=\"elsewhere\"\r\n"
        "\r\n"
        "[HKEY_CURRENT_USER\\Software\\Quillmark Information System\\Shared]\r\n"
        "\"Bin\"=hex:01,02,\\\r\n"
        "  03\r\n"
        "\"LVDBPath\"=\"old\"\r\n"
        "\"After\"=dword:00000001\r\n"
        "\r\n"
        "garbage line\r\n";
    write(hkcu(), before);
    auto reg = registry();
    ASSERT_TRUE(reg.setString(Hive::CurrentUser, Shared, "LVDBPath", "new"));
    ASSERT_TRUE(reg.setString(Hive::CurrentUser, Shared, "Added", "a"));

    std::string expected = before;
    // Replaces the five characters "old", quotes included, and nothing else on the line.
    expected.replace(expected.find("\"old\""), 5, "\"new\"");
    // A new value goes after the section's last entry and before the blank line that ends it. The
    // + 2 steps over the CRLF closing the "After" line, and the added line ends in CRLF like its
    // neighbours.
    expected.insert(expected.find("\r\n\r\ngarbage") + 2, "\"Added\"=\"a\"\r\n");
    EXPECT_EQ(read(hkcu()), expected);
    // The other root's section in this file is not this hive's key.
    EXPECT_EQ(reg.readText(Hive::CurrentUser, Shared, "Odd"), "");
    // Blanks around the equals sign and the trailing note are ignored when reading, though the
    // write above left them in the file.
    EXPECT_EQ(reg.readText(Hive::CurrentUser,
                           "Software\\Quillmark Information System\\Levora Forms", "Odd"),
              "spaced");
}

// A hand-edited or merged hive can give a value twice, even under a repeated
// section: the last line wins, as importing the file would leave it, and a
// write replaces that line so the value read back is the one written.
TEST_F(RegistryTest, AValueGivenTwiceTakesItsLastLine) {
    const std::string before =
        "REGEDIT4\n"
        "\n"
        "[HKEY_CURRENT_USER\\Software\\Quillmark Information System\\Shared]\n"
        "\"LVDBPath\"=\"/first\"\n"
        "\"Count\"=dword:00000001\n"
        "\"LVDBPath\"=\"/second\"\n"
        "\n"
        "[HKEY_CURRENT_USER\\SOFTWARE\\Quillmark Information System\\Shared]\n"
        "\"count\"=dword:00000002\n"
        "\n";
    write(hkcu(), before);
    auto reg = registry();
    EXPECT_EQ(reg.readText(Hive::CurrentUser, Shared, "LVDBPath"), "/second");
    EXPECT_EQ(reg.readText(Hive::CurrentUser, Shared, "Count"), "2");

    ASSERT_TRUE(reg.setString(Hive::CurrentUser, Shared, "LVDBPath", "/third"));
    // The name matches both "Count" and "count", and the line to change is the later one, under
    // the repeated section. Changing the first would leave 2 as the value read back.
    ASSERT_TRUE(reg.setDword(Hive::CurrentUser, Shared, "COUNT", 3));
    EXPECT_EQ(reg.readText(Hive::CurrentUser, Shared, "LVDBPath"), "/third");
    EXPECT_EQ(reg.readText(Hive::CurrentUser, Shared, "Count"), "3");
    std::string expected = before;
    expected.replace(expected.find("\"/second\""), 9, "\"/third\"");
    expected.replace(expected.find("dword:00000002"), 14, "dword:00000003");
    EXPECT_EQ(read(hkcu()), expected);
}

// A write puts a new file in the old one's place, so a reader finds either the old text or the
// new. The new file must take over the mode, here 0640, or a shared hive could change who may read
// it.
TEST_F(RegistryTest, WriteReplacesTheFileAndLeavesNoTemporaryFile) {
    write(hkcu(), "REGEDIT4\n");
    ASSERT_EQ(::chmod(hkcu().c_str(), 0640), 0);
    struct stat before {};
    ASSERT_EQ(::stat(hkcu().c_str(), &before), 0);

    auto reg = registry();
    ASSERT_TRUE(reg.setString(Hive::CurrentUser, Shared, "A", "1"));

    struct stat after {};
    ASSERT_EQ(::stat(hkcu().c_str(), &after), 0);
    EXPECT_NE(before.st_ino, after.st_ino);  // renamed over, not rewritten in place
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(hkcu().parent_path()))
        files.push_back(entry.path());
    // The hive is the only entry in its folder, so the file used during the write is gone.
    EXPECT_EQ(files, std::vector<fs::path>{hkcu()});
}

TEST_F(RegistryTest, ReportsFilesItCannotUse) {
    // The hive's folder is a file: nothing can be created there.
    write(dir_ / "blocked", "x");
    // The parent of this path is a plain file, so the hive can neither be opened nor made. Both
    // kinds of write report that by returning false.
    Registry blocked(dir_ / "blocked" / "HKEY_CURRENT_USER.reg", hklm());
    EXPECT_FALSE(blocked.setString(Hive::CurrentUser, Shared, "A", "1"));
    EXPECT_FALSE(blocked.createKey(Hive::CurrentUser, Shared));

    // The hive path is a folder: it cannot be read, so it must not be overwritten.
    fs::create_directories(hkcu());
    auto reg = registry();
    EXPECT_FALSE(reg.query(Hive::CurrentUser, Shared, "A"));
    // Unlike a missing file, one that is there but cannot be read does not count as an empty hive;
    // otherwise this write would replace it with a nearly empty one.
    EXPECT_FALSE(reg.setString(Hive::CurrentUser, Shared, "A", "1"));
    EXPECT_TRUE(fs::is_directory(hkcu()));
}

// A hive file that never ends, or one far past any real hive, would hold the
// programs for ever: it is refused by name, and never written over.
TEST_F(RegistryTest, RefusesAFileThatIsNotARegularFileOfASaneSize) {
    const std::string value =
        "REGEDIT4\n\n[HKEY_CURRENT_USER\\" + std::string(Shared) + "]\n\"LVDBPath\"=\"/data\"\n";
    // The padding alone fills the limit, so the file exceeds it by value.size() bytes. The
    // semicolons form a comment line, so size is the only ground for refusal.
    write(dir_ / "large.reg", value + std::string(Registry::MaxHiveBytes, ';'));
    // Nobody writes to this pipe, so an ordinary blocking open for reading would wait without end.
    ASSERT_EQ(::mkfifo((dir_ / "pipe.reg").c_str(), 0600), 0);
    fs::create_directories(dir_ / "folder.reg");
    struct Case {
        fs::path file;
        const char* why;
    };
    const Case cases[] = {
        {dir_ / "large.reg", "is larger than 4 MB"},
        {dir_ / "pipe.reg", "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {dir_ / "folder.reg", "is not a regular file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        Registry reg(c.file, hklm());
        EXPECT_FALSE(reg.query(Hive::CurrentUser, Shared, "LVDBPath"));
        // The reason is asked for after a query has met the file. It belongs to one hive: the
        // other, whose file is merely missing, has no refusal.
        EXPECT_EQ(reg.refusal(Hive::CurrentUser),
                  "the registry file " + c.file.string() + " " + c.why);
        EXPECT_FALSE(reg.setString(Hive::CurrentUser, Shared, "LVDBPath", "/other"));
        EXPECT_EQ(reg.refusal(Hive::LocalMachine), "");
    }
    // The refused write left the oversized file at its full length and the pipe still a pipe.
    EXPECT_EQ(fs::file_size(dir_ / "large.reg"), value.size() + Registry::MaxHiveBytes);
    EXPECT_TRUE(fs::is_fifo(dir_ / "pipe.reg"));
    // A hive at the limit is read.
    write(dir_ / "large.reg", value + std::string(Registry::MaxHiveBytes - value.size(), ';'));
    // The padding is shorter by value.size() this time, so the file is exactly MaxHiveBytes long.
    // The limit itself is allowed; only a larger file is refused.
    Registry atLimit(dir_ / "large.reg", hklm());
    EXPECT_EQ(atLimit.readText(Hive::CurrentUser, Shared, "LVDBPath"), "/data");
    EXPECT_EQ(atLimit.refusal(Hive::CurrentUser), "");
}

// Creating a key that exists succeeds and changes nothing, whatever the case of its name, so
// callers need not check first.
TEST_F(RegistryTest, CreateKeyAddsOneSectionOnce) {
    auto reg = registry();
    ASSERT_TRUE(reg.createKey(Hive::LocalMachine, Shared));
    ASSERT_TRUE(
        reg.createKey(Hive::LocalMachine, "software\\quillmark information system\\shared"));
    EXPECT_TRUE(reg.keyExists(Hive::LocalMachine, Shared));
    EXPECT_FALSE(reg.keyExists(Hive::CurrentUser, Shared));
    // Parents exist with their children; a mere prefix of a name is no key.
    EXPECT_TRUE(reg.keyExists(Hive::LocalMachine, "SOFTWARE\\Quillmark Information System"));
    // Names are compared by whole parts between backslashes: "Quillmark" only begins the part
    // "Quillmark Information System".
    EXPECT_FALSE(reg.keyExists(Hive::LocalMachine, "Software\\Quillmark"));
    // Software already exists as the parent of the section above, so no header of its own is
    // added.
    ASSERT_TRUE(reg.createKey(Hive::LocalMachine, "Software"));
    EXPECT_EQ(
        read(hklm()),
        "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Quillmark Information System\\Shared]\n\n");
}

TEST_F(RegistryTest, EveryCallSeesOtherWriters) {
    auto first = registry();
    auto second = registry();
    ASSERT_TRUE(first.setString(Hive::CurrentUser, Shared, "A", "1"));
    EXPECT_EQ(second.readText(Hive::CurrentUser, Shared, "A"), "1");
    ASSERT_TRUE(second.setString(Hive::CurrentUser, Shared, "B", "2"));
    // This write comes after the second object added B. Had the first kept its own copy from its
    // earlier write, it would put that back with C and lose B.
    ASSERT_TRUE(first.setString(Hive::CurrentUser, Shared, "C", "3"));
    EXPECT_EQ(second.readText(Hive::CurrentUser, Shared, "B"), "2");
    EXPECT_EQ(first.readText(Hive::CurrentUser, Shared, "B"), "2");
}

// A machine's hive several users share, made read-only for them, is kept as
// it is however its folder is open; a write there is refused.
TEST_F(RegistryTest, AHiveThisUserMayNotWriteIsKept) {
    const std::string hive = "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\" + std::string(Shared) + "]\n";
    write(hklm(), hive);
    // An open folder lets any user rename a new file over the hive, so a write that relied on the
    // folder's permissions would succeed. Only the hive's own 0444 mode stands against it.
    ASSERT_EQ(::chmod(hklm().parent_path().c_str(), 0777), 0);
    ASSERT_EQ(::chmod(hklm().c_str(), 0444), 0);
    const testsupport::AnotherUser other(hklm().parent_path());
    // The attempt is made as another user because root is not bound by the file's mode. The result
    // is 1 if the write went through and 0 if it was refused.
    const int answer = other.run([&] {
        return registry().setString(Hive::LocalMachine, Shared, "LVDBPath", "/other") ? 1 : 0;
    });
    if (answer == testsupport::AnotherUser::CannotBecomeIt)
        GTEST_SKIP() << "root may not become nobody";
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(read(hklm()), hive);
    std::vector<fs::path> files;
    for (const auto& entry : fs::directory_iterator(hklm().parent_path()))
        files.push_back(entry.path());
    // The refused write also leaves no extra file in the folder.
    EXPECT_EQ(files, std::vector<fs::path>{hklm()});
}

// A hive file linked from elsewhere (a settings folder kept with others) is
// written through the link: the linked file has the value, and the link stays.
TEST_F(RegistryTest, AHiveLinkedFromElsewhereIsWrittenThroughTheLink) {
    const fs::path kept = dir_ / "kept" / "user.reg";
    write(kept, "REGEDIT4\n");
    fs::create_directories(hkcu().parent_path());
    // A relative link is resolved from the folder that holds it, so from cu this leads to
    // kept/user.reg beside it.
    fs::create_symlink("../kept/user.reg", hkcu());
    auto reg = registry();
    ASSERT_TRUE(reg.setString(Hive::CurrentUser, Shared, "LVDBPath", "/data"));
    // Renaming a new file over the link's own path would have turned it into a plain file and left
    // the linked one unchanged.
    EXPECT_TRUE(fs::is_symlink(hkcu()));
    EXPECT_NE(read(kept).find("\"LVDBPath\"=\"/data\""), std::string::npos);
    EXPECT_EQ(reg.readText(Hive::CurrentUser, Shared, "LVDBPath"), "/data");
}

TEST(RegistryEnvironment, PicksTheHiveFiles) {
    struct Case {
        const char* hkcu;
        const char* hklm;
        const char* xdg;
        const char* home;
        const char* expectedCu;
        const char* expectedLm;
    };
    // The first row shows that the LEVORA variables win over the rest. Null and empty ones both
    // fall back to the defaults, and a relative XDG_CONFIG_HOME is passed over for .config under
    // HOME. The machine's default path depends on neither folder variable.
    const Case cases[] = {
        {"/x/cu.reg", "/x/lm.reg", "/cfg", "/home/u", "/x/cu.reg", "/x/lm.reg"},
        {nullptr, nullptr, "/cfg", "/home/u", "/cfg/levora/HKEY_CURRENT_USER.reg",
         "/etc/levora/HKEY_LOCAL_MACHINE.reg"},
        {"", "", "", "/home/u", "/home/u/.config/levora/HKEY_CURRENT_USER.reg",
         "/etc/levora/HKEY_LOCAL_MACHINE.reg"},
        {nullptr, nullptr, "relative", "/home/u", "/home/u/.config/levora/HKEY_CURRENT_USER.reg",
         "/etc/levora/HKEY_LOCAL_MACHINE.reg"},
    };
    for (const auto& c : cases) {
        // The four settings are named objects so that they last until the end of the pass; as bare
        // temporaries they would be destroyed before fromEnvironment reads the variables.
        ScopedEnv cu("LEVORA_HKCU", c.hkcu);
        ScopedEnv lm("LEVORA_HKLM", c.hklm);
        ScopedEnv xdg("XDG_CONFIG_HOME", c.xdg);
        ScopedEnv home("HOME", c.home);
        const auto reg = Registry::fromEnvironment();
        EXPECT_EQ(reg.file(Hive::CurrentUser), fs::path(c.expectedCu));
        EXPECT_EQ(reg.file(Hive::LocalMachine), fs::path(c.expectedLm));
    }
}

}  // namespace
}  // namespace levora::registry
