#include "platform/process/Desktop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>

#include "platform/basic/Error.h"
#include "testing/TempFolder.h"
#include "tests/platform/basic/TestSupport.h"

namespace levora::process {
namespace {

namespace fs = std::filesystem;

void touch(const fs::path& file, bool executable) {
    std::ofstream(file) << "#!/bin/sh\n";
    fs::permissions(file, executable ? fs::perms::owner_all : fs::perms::owner_read);
}

TEST(Desktop, CalculatorIsTheFirstKnownOneOnThePath) {
    testing::TempFolder temp;
    const fs::path a = temp.path() / "a";
    const fs::path b = temp.path() / "b";
    fs::create_directories(a);
    fs::create_directories(b);
    touch(a / "xcalc", true);
    touch(a / "gnome-calculator", false);  // present but not executable
    touch(b / "galculator", true);

    struct Case {
        std::string searchPath;
        std::optional<fs::path> expected;
    };
    const Case cases[] = {
        {a.string() + ":" + b.string(), b / "galculator"},  // order of preference, not of PATH
        {a.string(), a / "xcalc"},
        {(temp.path() / "none").string(), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(systemCalculator(c.searchPath), c.expected) << c.searchPath;
    }
}

TEST(Desktop, FilesOpenThroughXdgOpen) {
    const auto request = openWithDesktop("/opt/levora/Form BA.pdf");
    EXPECT_EQ(request.program, fs::path("xdg-open"));
    EXPECT_EQ(request.arguments, std::vector<std::string>{"/opt/levora/Form BA.pdf"});
    EXPECT_FALSE(request.wait);
}

// Where the viewer is not installed, the person is told which program is
// missing, not that the file it was to open is.
TEST(Desktop, AMissingViewerIsNamedWithItsPackage) {
    testing::TempFolder temp;
    std::ofstream(temp.path() / "Form BA.pdf") << "%PDF-1.4\n";

    ProcessLauncher launcher;
    testsupport::ScopedEnv path("PATH", temp.path().c_str());
    const LaunchResult result = launcher.start(openWithDesktop(temp.path() / "Form BA.pdf"));
    ASSERT_FALSE(result.started);
    EXPECT_EQ(desktopOpenFailure(result),
              "the program xdg-open that opens it is not installed (Debian package xdg-utils)");

    LaunchResult denied;
    denied.errorNumber = err::PermissionDenied;
    denied.errorDescription = "Permission denied";
    EXPECT_EQ(desktopOpenFailure(denied), "Permission denied");
}

// A viewer that finds no program for the file ends at once with a failure
// status, which is said; one that opened the file, ended well or still
// running, is no failure.
TEST(Desktop, AViewerThatFindsNoProgramForTheFileIsSaid) {
    testing::TempFolder temp;
    std::ofstream(temp.path() / "Form BA.pdf") << "%PDF-1.4\n";
    testsupport::ScopedEnv path("PATH", (temp.path().string() + ":/usr/bin:/bin").c_str());
    const auto viewer = [&](const std::string& body) {
        std::ofstream(temp.path() / "xdg-open") << "#!/bin/sh\n" << body << "\n";
        fs::permissions(temp.path() / "xdg-open", fs::perms::owner_all);
    };
    ProcessLauncher launcher;
    const LaunchRequest request = openWithDesktop(temp.path() / "Form BA.pdf");

    viewer("exit 3");
    EXPECT_EQ(desktopOpenFailure(launcher.start(request)),
              "the desktop has no program that opens it (xdg-open ended with status 3)");
    viewer("exit 0");
    EXPECT_EQ(desktopOpenFailure(launcher.start(request)), "");

    // A viewer still running when the watch ends has opened the file.
    viewer("exec sleep 1");
    LaunchRequest briefly = request;
    briefly.watchFor = std::chrono::milliseconds(50);
    const LaunchResult running = launcher.start(briefly);
    EXPECT_TRUE(running.started);
    EXPECT_FALSE(running.exitStatus);
    EXPECT_EQ(desktopOpenFailure(running), "");
}

TEST(Desktop, ComputerNameIsTheHostName) {
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(computerName(), host);
}

}  // namespace
}  // namespace levora::process
