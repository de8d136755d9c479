/*
 * Turns a trapped runtime error into a line of the error log and a message box. report() runs the
 * two halves in order: LogError has errorLogLine build the record and appendToFile add it to the
 * log, then ShowError hands the box made by errorBox to the dialogs. The halves share only the
 * error itself, so a log that cannot be written does not keep the box from appearing.
 */
#include "shell/modules/Errors.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>

namespace levora::shell {

ui::MessageBoxRequest errorBox(const RuntimeError& error) {
    using ui::MsgButtons;
    std::string text;
    // OK stands for every case that sets no buttons of its own, the default case included.
    MsgButtons buttons = MsgButtons::OK;
    switch (error.number()) {
        case err::BadFileNameOrNumber:
        case err::BadFileName:
            text = "That filename is illegal.";
            buttons = MsgButtons::OKCancel;
            break;
        case err::BadFileMode:
            text = "Can't open your file for that type of access.";
            break;
        case err::FileAlreadyOpen:
            text = "This file is already open.";
            break;
        case err::DeviceIoError:
            text = "Internal disk error.";
            break;
        case err::DiskFull:
            text = "Disk is full. Continue?";
            buttons = MsgButtons::AbortRetryIgnore;
            break;
        case err::InputPastEnd:
            text =
                "This file has a nonstandard end-of-file marker, "
                "or an attempt was made to read beyond "
                "the end-of-file marker.";
            buttons = MsgButtons::AbortRetryIgnore;
            break;
        case err::DeviceUnavailable:
            text = "That device appears unavailable.";
            buttons = MsgButtons::OKCancel;
            break;
        case err::DiskNotReady:
            text = "Insert a disk in the drive and close the door.";
            buttons = MsgButtons::OKCancel;
            break;
        case err::PathNotFound:
            text = "That path doesn't exist.";
            buttons = MsgButtons::OKCancel;
            break;
        // This case and DatabaseNotFound show the error's own description without its number. The
        // default case puts the number in front, so error 6 with the description "Overflow" reads
        // "6 Overflow".
        case err::DuplicateKey:
            text = error.description();
            break;
        case err::DatabaseNotFound:
            text = error.description();
            buttons = MsgButtons::AbortRetryIgnore;
            break;
        default:
            text = std::to_string(error.number()) + " " + error.description();
            break;
    }
    return ui::MessageBoxRequest{std::move(text), buttons, ui::MsgIcon::Exclamation,
                                 std::string(ErrorBoxTitle)};
}

std::string errorLogLine(std::chrono::local_seconds when, std::string_view context,
                         const RuntimeError& error) {
    using namespace std::chrono;
    // floor rounds towards the past even before 1970, so the time of day left over is never
    // negative: 3600 seconds before the epoch gives 31 December 1969 and 23:00, not 1 January and
    // minus one hour.
    const local_days day = floor<days>(when);
    const year_month_day date{day};
    const hh_mm_ss time{when - day};
    // The longer form takes 21 characters with a four-digit year; snprintf would cut a longer
    // stamp instead of running past the array.
    char stamp[40];
    // A record made exactly at midnight carries the date alone, as in #2024-03-05#; one second
    // later it reads #2024-03-05 00:00:01#.
    if (time.to_duration() == seconds{0}) {
        std::snprintf(stamp, sizeof stamp, "#%04d-%02u-%02u#", static_cast<int>(date.year()),
                      static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()));
    } else {
        std::snprintf(stamp, sizeof stamp, "#%04d-%02u-%02u %02d:%02d:%02d#",
                      static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                      static_cast<unsigned>(date.day()), static_cast<int>(time.hours().count()),
                      static_cast<int>(time.minutes().count()),
                      static_cast<int>(time.seconds().count()));
    }
    // Quotes inside the texts stay as they are: the log has always been
    // written that way and is read by people, not parsed.
    std::string line = stamp;
    // The finished record looks like #2024-03-05 14:07:09#,"context",6,"Overflow" and its line
    // end.
    line += ",\"";
    line += context;
    line += "\",";
    line += std::to_string(error.number());
    line += ",\"";
    line += error.description();
    line += "\"\r\n";
    return line;
}

namespace {

// One write per record on a descriptor opened for appending, so records of
// several programs sharing the log do not interleave.
bool appendToFile(const std::filesystem::path& file, const std::string& text) {
    // O_APPEND moves to the current end of the file at each write, and O_CLOEXEC keeps the
    // descriptor from programs started meanwhile.
    const int fd = ::open(file.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    bool written = true;
    std::size_t done = 0;
    // One pass is the usual case. After a short write the loop goes on from done: 30 bytes taken
    // out of 80 leave 50 for the next pass.
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // A result of 0 counts as a failure too, since trying again without progress could loop
        // for ever.
        if (n <= 0) {
            written = false;
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    // close can report a write error that came late, so its result counts as well.
    if (::close(fd) != 0) written = false;
    return written;
}

}  // namespace

bool Errors::LogError(std::string_view context, const RuntimeError& error) const noexcept {
    try {
        const std::string line = errorLogLine(clock_.now(), context, error);
        if (appendToFile(logPath(), line)) return true;
        // The record already ends in CR LF, so nothing is added after it.
        std::cerr << "Cannot write the error log " << logPath() << "; the record was: " << line;
    } catch (...) {
        // Nothing more can be done for a record that cannot even be built.
    }
    return false;
}

ui::MsgResult Errors::ShowError(const RuntimeError& error) const {
    return dialogs_.showMessage(errorBox(error));
}

ui::MsgResult Errors::report(std::string_view context, const RuntimeError& error) const {
    // The result is dropped on purpose: the box is due whether or not the record was written.
    // Logging first means the record is made even if showing the box throws.
    LogError(context, error);
    return ShowError(error);
}

}  // namespace levora::shell
