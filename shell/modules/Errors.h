#pragma once

#include <chrono>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>

#include "platform/basic/Clock.h"
#include "platform/basic/Error.h"
#include "platform/ui/Dialogs.h"

namespace levora::shell {

// Title of every error box.
inline constexpr std::string_view ErrorBoxTitle = "Levora Wealth Tax - Error";
// The error log's file name in the program folder.
inline constexpr std::string_view ErrorLogFileName = "ErrorLog.txt";

// The error box for an error: text and buttons chosen by its number.
ui::MessageBoxRequest errorBox(const RuntimeError& error);

// One record of the error log, with its CR LF.
std::string errorLogLine(std::chrono::local_seconds when, std::string_view context,
                         const RuntimeError& error);

// The standard error handling of every procedure that traps errors: LogError
// with the procedure's context ("frmImmovable - SaveAssetComputation"), then
// ShowError, then the procedure leaves. The error passed in is the one
// trapped at that moment.
class Errors {
  public:
    Errors(std::filesystem::path programFolder, const basic::Clock& clock, ui::Dialogs& dialogs)
        : programFolder_(std::move(programFolder)), clock_(clock), dialogs_(dialogs) {}

    // Appends one record to the program folder's error log, opening and
    // closing the file for this record only. The caller is already handling
    // an error, so this never throws: when the log cannot be written, the
    // record goes to standard error instead and the result is false.
    bool LogError(std::string_view context, const RuntimeError& error) const noexcept;

    // Shows the error box and returns the button pressed. No caller acts on
    // the button: every one of them leaves the procedure.
    ui::MsgResult ShowError(const RuntimeError& error) const;

    // LogError, then ShowError.
    ui::MsgResult report(std::string_view context, const RuntimeError& error) const;

    std::filesystem::path logPath() const { return programFolder_ / ErrorLogFileName; }

  private:
    std::filesystem::path programFolder_;
    const basic::Clock& clock_;
    ui::Dialogs& dialogs_;
};

}  // namespace levora::shell
