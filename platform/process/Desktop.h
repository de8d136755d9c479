#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/process/Launcher.h"

namespace levora::process {

// The desktop's calculator: the first of gnome-calculator, kcalc, galculator,
// xcalc found on the search path (default: this process's PATH).
std::optional<std::filesystem::path> systemCalculator();
std::optional<std::filesystem::path> systemCalculator(std::string_view searchPath);

// A request that shows a file or address with the desktop's viewer (xdg-open).
LaunchRequest openWithDesktop(const std::filesystem::path& file);

// This computer's name (host name); "" when it cannot be read.
std::string computerName();

}  // namespace levora::process
