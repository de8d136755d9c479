/*
 * Creates a uniquely named folder under the system's temporary directory and removes it with its
 * contents on destruction, ignoring errors there.
 */
#include "testing/TempFolder.h"

#include <stdlib.h>

#include <cerrno>
#include <string>
#include <system_error>

namespace levora::testing {

TempFolder::TempFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "levora-test-XXXXXX";
    // mkdtemp replaces the X's inside pattern itself, which then holds the real path.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "cannot create " + pattern);
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

}  // namespace levora::testing
