#pragma once

#include <chrono>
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

// How long a request of openWithDesktop watches the viewer for an early end.
inline constexpr std::chrono::milliseconds DesktopViewerWatch{2000};

// A request that shows a file or address with the desktop's viewer (xdg-open).
LaunchRequest openWithDesktop(const std::filesystem::path& file);

// Why a request of openWithDesktop did not open the file, for a person; empty
// when nothing says it failed. When the viewer itself is not found, which
// program is missing and which package has it (a bare "File not found" would
// blame the file that is there); when the viewer ended with a failure, that
// the desktop has no program for the file; otherwise the launcher's error
// description.
std::string desktopOpenFailure(const LaunchResult& result);

// This computer's name (host name); "" when it cannot be read.
std::string computerName();

}  // namespace levora::process
