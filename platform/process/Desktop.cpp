/*
 * Picks a calculator, builds the request that shows a file with the desktop's viewer, words the
 * failure of such a request and reads the host name. openWithDesktop starts nothing: a Launcher
 * has to run its request, and the LaunchResult of that run is what desktopOpenFailure explains.
 */
#include "platform/process/Desktop.h"

#include <unistd.h>

#include <climits>
#include <string>

#include "platform/basic/Error.h"

namespace levora::process {

namespace {
constexpr const char* DesktopViewer = "xdg-open";
}  // namespace

std::optional<std::filesystem::path> systemCalculator() {
    return systemCalculator(currentSearchPath());
}

std::optional<std::filesystem::path> systemCalculator(std::string_view searchPath) {
    for (const char* name : {"gnome-calculator", "kcalc", "galculator", "xcalc"}) {
        if (auto found = findOnPath(name, searchPath)) return found;
    }
    return std::nullopt;
}

LaunchRequest openWithDesktop(const std::filesystem::path& file) {
    LaunchRequest request;
    request.program = DesktopViewer;
    request.arguments.push_back(file.string());
    // The viewer ends at once, failing, when no program of the desktop opens
    // the file; one that opens it may keep running until its window closes.
    request.watchFor = DesktopViewerWatch;
    return request;
}

std::string desktopOpenFailure(const LaunchResult& result) {
    if (result.started) {
        // No exit status means the viewer was not seen to end within the watch, which does not
        // count as a failure.
        if (!result.exitStatus || *result.exitStatus == 0) return {};
        return std::string("the desktop has no program that opens it (") + DesktopViewer +
               " ended with status " + std::to_string(*result.exitStatus) + ")";
    }
    if (result.errorNumber == err::FileNotFoundVb) {
        return std::string("the program ") + DesktopViewer +
               " that opens it is not installed (Debian package xdg-utils)";
    }
    return result.errorDescription;
}

std::string computerName() {
    char buffer[HOST_NAME_MAX + 1] = {};
    // The last byte is held back from gethostname, so a cut-off name still ends in a zero.
    if (::gethostname(buffer, sizeof buffer - 1) != 0) return {};
    return buffer;
}

}  // namespace levora::process
