/*
 * Starts real programs and small shell scripts through ProcessLauncher, and checks what
 * LaunchResult says of them and what the children received. The scripts write their arguments to a
 * file in a temporary folder, which the test reads back and splits into words for comparison.
 * Failed starts are checked both as result fields and as the error raiseIfFailed throws. The rules
 * that turn a program name into a file are tested twice, through launches and by calling
 * resolveProgram with a search path of its own.
 */
#include "platform/process/Launcher.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "platform/basic/Error.h"
#include "testing/TempFolder.h"
#include "tests/platform/basic/TestSupport.h"

namespace levora::process {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;
using testsupport::ScopedEnv;

// The stream is a temporary, so the file is written and closed before its permissions change. That
// order matters: Linux refuses to run a script or program still open for writing, and a mode
// without owner write would hinder a later open.
void writeFile(const fs::path& file, const std::string& text, fs::perms perms) {
    std::ofstream(file, std::ios::binary) << text;
    fs::permissions(file, perms);
}

// A file that does not exist reads as empty text, which lets a caller poll for output that has yet
// to appear.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Splits the NUL-separated words a child wrote.
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // Only text ended by a zero byte counts as a word, so an unfinished tail is dropped. Two zero
    // bytes in a row give an empty word, which is how an empty argument survives the trip.
    for (std::size_t end; (end = text.find('\0', start)) != std::string::npos; start = end + 1) {
        out.push_back(text.substr(start, end - start));
    }
    return out;
}

// A program that writes its arguments, each followed by a zero byte, to `out`.
std::string argumentRecorder(const fs::path& out) {
    // The shell's printf repeats its format for each argument, and the quoted "$@" keeps blanks
    // and line breaks inside one argument. A zero byte is the separator because no argument can
    // contain one.
    return "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + out.string() + "'\n";
}

constexpr auto Executable = fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read |
                            fs::perms::group_exec | fs::perms::others_exec;

// A program that ran and ended badly still counts as started: its status is reported, and
// raiseIfFailed stays silent. Only a failed start is an error.
TEST(ProcessLauncher, WaitsAndReportsTheExitStatus) {
    ProcessLauncher launcher;
    struct Case {
        LaunchRequest request;
        int status;
    };
    // The last field of a request is whether to wait. In the last row $$ is the shell's own
    // process number, so it kills itself with signal 9 and is reported as 128 + 9 = 137.
    const Case cases[] = {
        {{"/bin/true", {}, WindowState::Normal, true, true}, 0},
        {{"/bin/false", {}, WindowState::Normal, true, true}, 1},
        {{"/bin/sh", {"-c", "exit 7"}, WindowState::Hidden, false, true}, 7},
        {{"sh", {"-c", "kill -9 $$"}, WindowState::Normal, true, true}, 128 + 9},
    };
    for (const auto& c : cases) {
        const auto result = launcher.start(c.request);
        ASSERT_TRUE(result.started) << c.request.program << ": " << result.errorDescription;
        EXPECT_EQ(result.exitStatus, c.status) << c.request.program;
        EXPECT_NO_THROW(result.raiseIfFailed());
    }
}

TEST(ProcessLauncher, ReportsProgramsThatCannotStart) {
    TempFolder temp;
    writeFile(temp.path() / "plain", "#!/bin/sh\nexit 0\n",
              fs::perms::owner_read | fs::perms::owner_write);
    ProcessLauncher launcher;
    struct Case {
        fs::path program;
        long number;
        const char* description;
    };
    // A file without execute permission and a folder are both found but refused, so they give
    // "Permission denied". A name that leads to nothing gives "File not found", with or without
    // the .exe suffix.
    const Case cases[] = {
        {temp.path() / "missing", err::FileNotFoundVb, "File not found"},
        {temp.path() / "missing.exe", err::FileNotFoundVb, "File not found"},
        {"no-such-program-anywhere", err::FileNotFoundVb, "File not found"},
        {temp.path() / "plain", err::PermissionDenied, "Permission denied"},
        {temp.path(), err::PermissionDenied, "Permission denied"},
    };
    for (const auto& c : cases) {
        const auto result = launcher.start({c.program, {}, WindowState::Normal, true, true});
        EXPECT_FALSE(result.started) << c.program;
        EXPECT_EQ(result.errorNumber, c.number) << c.program;
        EXPECT_EQ(result.errorDescription, c.description) << c.program;
        try {
            result.raiseIfFailed();
            // Reached only when raiseIfFailed returns, which would hide the failed start from a
            // caller relying on the exception.
            ADD_FAILURE() << "no error for " << c.program;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), c.number);
        }
    }
}

TEST(ProcessLauncher, ArgumentsArriveUnchanged) {
    TempFolder temp;
    const fs::path out = temp.path() / "argv";
    writeFile(temp.path() / "record", argumentRecorder(out), Executable);
    // These words would be split, dropped, expanded or run if a shell read the command line again.
    // The $(touch ...) entry leaves a file behind in that case, so its absence is checked as well.
    const std::vector<std::string> arguments = {
        "Levora Backup 2013 Before Renewal",
        "",
        "  two  blanks  ",
        "say \"hi\"",
        "it's",
        "a;b",
        "$(touch " + (temp.path() / "injected").string() + ")",
        "*",
        "back\\slash",
        "line\nbreak"};

    ProcessLauncher launcher;
    const auto result =
        launcher.start({temp.path() / "record", arguments, WindowState::Maximized, true, true});
    ASSERT_TRUE(result.started) << result.errorDescription;
    EXPECT_EQ(result.exitStatus, 0);
    EXPECT_EQ(words(readFile(out)), arguments);
    EXPECT_FALSE(fs::exists(temp.path() / "injected"));
}

TEST(ProcessLauncher, StartsWithoutWaiting) {
    TempFolder temp;
    const fs::path out = temp.path() / "argv";
    writeFile(temp.path() / "record", argumentRecorder(out), Executable);
    ProcessLauncher launcher;
    const auto result =
        launcher.start({temp.path() / "record", {"x"}, WindowState::Normal, true, false});
    ASSERT_TRUE(result.started);
    EXPECT_FALSE(result.exitStatus);
    // The child may still be running when start returns, so its output is awaited for up to 500 ×
    // 10 ms, about 5 seconds. The loop ends as soon as the file has content.
    for (int i = 0; i < 500 && readFile(out).empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_EQ(words(readFile(out)), std::vector<std::string>{"x"});
}

TEST(ProcessLauncher, WindowsProgramNamesRunWithoutTheirSuffix) {
    TempFolder temp;
    const fs::path out = temp.path() / "argv";
    const fs::path folder = temp.path() / "Program Folder";
    const fs::path bin = temp.path() / "bin";
    fs::create_directories(folder);
    fs::create_directories(bin);
    writeFile(folder / "Levora XML Validator", argumentRecorder(out), Executable);
    writeFile(bin / "LevoraAutoBackup", argumentRecorder(out), Executable);
    ScopedEnv path("PATH", (bin.string() + ":/usr/bin:/bin").c_str());

    ProcessLauncher launcher;
    struct Case {
        fs::path program;
        fs::path resolved;
    };
    // The suffix is dropped in either case of letters. A program missing from the folder it was
    // named in is then sought by its bare name on PATH.
    const Case cases[] = {
        {folder / "Levora XML Validator.exe", folder / "Levora XML Validator"},
        {folder / "Levora XML Validator.EXE", folder / "Levora XML Validator"},
        {folder / "LevoraAutoBackup.exe", bin / "LevoraAutoBackup"},  // not in its folder: PATH
        {"LevoraAutoBackup.exe", bin / "LevoraAutoBackup"},
    };
    for (const auto& c : cases) {
        // Output left by the previous row would let a launch that wrote nothing pass.
        fs::remove(out);
        const auto result = launcher.start(
            {c.program, {"Form.xsd", "2014-2015"}, WindowState::Maximized, true, true});
        ASSERT_TRUE(result.started) << c.program << ": " << result.errorDescription;
        EXPECT_EQ(result.resolved, c.resolved);
        EXPECT_EQ(words(readFile(out)), (std::vector<std::string>{"Form.xsd", "2014-2015"}));
    }
}

TEST(ResolveProgram, FindsTheFileByTheNameRules) {
    TempFolder temp;
    const fs::path a = temp.path() / "a";
    const fs::path b = temp.path() / "b";
    fs::create_directories(a);
    fs::create_directories(b);
    writeFile(a / "tool", "", Executable);
    writeFile(b / "tool", "", Executable);
    writeFile(b / "calc", "", Executable);
    writeFile(a / "data", "", fs::perms::owner_read);
    writeFile(a / "Tool.exe", "", Executable);
    // The doubled colon leaves an empty entry between the folders; the search has to go on past it
    // to find calc in b.
    const std::string searchPath = a.string() + "::" + b.string();

    struct Case {
        fs::path program;
        std::optional<fs::path> expected;
    };
    // The suffix decides whether a full path may fall back to the search: tool.exe in the
    // temporary folder is found as a/tool, while plain tool in the same place is not.
    const Case cases[] = {
        {"tool", a / "tool"},  // first folder of the search path wins
        {"calc", b / "calc"},
        {"data", std::nullopt},  // not executable
        {"tool.exe", a / "tool"},
        {"CALC.EXE", std::nullopt},      // names are case-sensitive here
        {a / "Tool.exe", std::nullopt},  // only the name without the suffix counts
        {temp.path() / "tool.exe", a / "tool"},
        {temp.path() / "tool", std::nullopt},  // a path names its file; no search
        {"nothing", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(resolveProgram(c.program, searchPath), c.expected) << c.program;
    }
}

// The answer is false whatever the title, so callers cannot count on bringing a running program
// forward.
TEST(Launcher, NoWindowCanBeActivated) {
    ProcessLauncher launcher;
    EXPECT_FALSE(launcher.activateWindowByTitle("Calculator"));
    EXPECT_FALSE(launcher.activateWindowByTitle("Levora Calc"));
}

}  // namespace
}  // namespace levora::process
