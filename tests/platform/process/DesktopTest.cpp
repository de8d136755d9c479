#include "platform/process/Desktop.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>

#include "testing/TempFolder.h"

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

TEST(Desktop, ComputerNameIsTheHostName) {
    char host[256] = {};
    ASSERT_EQ(gethostname(host, sizeof host - 1), 0);
    EXPECT_EQ(computerName(), host);
}

}  // namespace
}  // namespace levora::process
