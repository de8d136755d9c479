#pragma once

#include <stdexcept>
#include <string>

namespace levora {

// The run-time error that the system's error handlers work on: a number and a
// description, as the error box and the error log show them. Every platform
// layer reports failures by throwing this type.
class RuntimeError : public std::runtime_error {
  public:
    RuntimeError(long number, std::string description)
        : std::runtime_error(description), number_(number), description_(std::move(description)) {}

    long number() const noexcept { return number_; }
    const std::string& description() const noexcept { return description_; }

  private:
    long number_;
    std::string description_;
};

// Error numbers the system's code tells apart.
namespace err {
inline constexpr long InvalidProcedureCall = 5;
inline constexpr long Overflow = 6;
inline constexpr long TypeMismatch = 13;
inline constexpr long BadFileNameOrNumber = 52;
inline constexpr long InternalError = 51;
inline constexpr long FileNotFoundVb = 53;
inline constexpr long BadFileMode = 54;
inline constexpr long FileAlreadyOpen = 55;
inline constexpr long DeviceIoError = 57;
inline constexpr long DiskFull = 61;
inline constexpr long InputPastEnd = 62;
inline constexpr long BadFileName = 64;
inline constexpr long DeviceUnavailable = 68;
inline constexpr long PermissionDenied = 70;
inline constexpr long DiskNotReady = 71;
inline constexpr long PathNotFound = 76;
inline constexpr long InvalidUseOfNull = 94;
inline constexpr long InvalidPropertyValue = 380;
inline constexpr long DuplicateKey = 3022;
inline constexpr long DatabaseNotFound = 3024;
inline constexpr long TableNotFound = 3078;
inline constexpr long ColumnNotFound = 3265;
// A common dialog (printer, file) cancelled by the person.
inline constexpr long CommonDialogCancel = 32755;
}  // namespace err

// A failure that is not one of the system's errors (a broken promise of the
// code itself), as the error box and the log show it.
inline RuntimeError internalError(const std::string& what) {
    return RuntimeError(err::InternalError, "Internal error: " + what);
}

}  // namespace levora
