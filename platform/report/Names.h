#pragma once

#include <algorithm>
#include <cctype>
#include <string_view>

namespace levora::report {

// Names of sections, objects, subreports and columns match ignoring letter case,
// as the original engine and recordsets matched them.
inline bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

}  // namespace levora::report
