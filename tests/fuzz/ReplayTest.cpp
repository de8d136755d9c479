// The fuzz corpus and every input the fuzzer found, replayed on each build:
// the target aborts when the window is left in an unsound state.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "fuzz/FormBAXmlTarget.h"

namespace levora::fuzz {
namespace {

std::vector<std::filesystem::path> inputs(std::string_view folder) {
    std::vector<std::filesystem::path> files;
    const auto dir = std::filesystem::path(LEVORA_FUZZ_DIR) / folder;
    if (!std::filesystem::is_directory(dir)) return files;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.is_regular_file() && entry.path().filename() != ".gitkeep")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

void replay(const std::filesystem::path& file) {
    SCOPED_TRACE(file.string());
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(FormBAXmlInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), 0);
}

TEST(FuzzReplay, TheSeedCorpusReadsBack) {
    const auto files = inputs("corpus");
    EXPECT_FALSE(files.empty());
    for (const auto& f : files) replay(f);
}

TEST(FuzzReplay, EveryInputTheFuzzerFoundStaysHarmless) {
    for (const auto& f : inputs("found")) replay(f);
}

}  // namespace
}  // namespace levora::fuzz
