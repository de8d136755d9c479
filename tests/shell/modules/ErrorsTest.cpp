/*
 * Checks that an Errors object turns a RuntimeError into one CRLF-ended record appended to
 * ErrorLog.txt, and into a message box whose text and buttons depend on the error number. The
 * fixture gives each test a fresh temporary folder, a clock that moves only when set, and scripted
 * dialogs that supply the answers. Log tests therefore compare the file byte for byte, while the
 * box test queues what it expects before each call and then compares the returned answer.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/basic/Clock.h"
#include "platform/basic/Error.h"
#include "shell/modules/Errors.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempFolder.h"

namespace levora::shell {
namespace {

using namespace std::chrono;
using levora::testing::ScriptedDialogs;
using ui::MsgButtons;
using ui::MsgResult;

// The result carries no time zone, so the expected stamps do not depend on the zone of the machine
// running the tests.
local_seconds at(int y, unsigned mo, unsigned d, int h, int mi, int s) {
    return local_days{year{y} / mo / d} + hours{h} + minutes{mi} + seconds{s};
}

// Binary mode keeps the "\r\n" endings that the log tests compare. A file that cannot be opened
// comes back as an empty string, so a missing log shows up as a mismatch rather than an exception.
std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class ErrorsTest : public ::testing::Test {
  protected:
    levora::testing::TempFolder folder;
    basic::ManualClock clock{at(2015, 2, 25, 8, 23, 27)};
    ScriptedDialogs dialogs;
    // Declared last because it is built from the three members above. It reads the same clock the
    // tests hold, so clock.set() changes the stamp of the next record.
    Errors errors{folder.path(), clock, dialogs};
};

struct LogCase {
    const char* name;
    local_seconds when;
    const char* context;
    long number;
    const char* description;
    // The whole expected content of the log, line ending included, not just a part to search for.
    const char* line;
};

TEST_F(ErrorsTest, LogErrorWritesOneRecordInTheLogFormat) {
    // At exactly midnight the stamp is the date alone, "#2015-03-31#"; one second later the time
    // is back, "#2015-04-01 00:00:01#". Quotes inside the context or description are written as
    // they stand, so a reader of the log cannot rely on them being doubled.
    const std::vector<LogCase> cases = {
        {"daytime", at(2015, 2, 25, 8, 23, 27), "frmWealthMain - InitializecontrolsAndVars", 94,
         "Invalid use of Null",
         "#2015-02-25 08:23:27#,\"frmWealthMain - InitializecontrolsAndVars\",94,"
         "\"Invalid use of Null\"\r\n"},
        {"afternoon, 24-hour clock", at(2014, 12, 5, 17, 4, 9), "frmImmovable - Save", 3022,
         "Duplicate", "#2014-12-05 17:04:09#,\"frmImmovable - Save\",3022,\"Duplicate\"\r\n"},
        {"midnight exactly", at(2015, 3, 31, 0, 0, 0), "frmX - A", 5, "Bad call",
         "#2015-03-31#,\"frmX - A\",5,\"Bad call\"\r\n"},
        {"a second after midnight", at(2015, 4, 1, 0, 0, 1), "frmX - A", 5, "Bad call",
         "#2015-04-01 00:00:01#,\"frmX - A\",5,\"Bad call\"\r\n"},
        {"negative number", at(2015, 2, 25, 8, 23, 27), "frmX - A", -2147467259, "Unspecified",
         "#2015-02-25 08:23:27#,\"frmX - A\",-2147467259,\"Unspecified\"\r\n"},
        {"quotes kept undoubled", at(2015, 2, 25, 8, 23, 27), "frm\"Q\" - A", 3078,
         "The table 'x \"y\"' is missing",
         "#2015-02-25 08:23:27#,\"frm\"Q\" - A\",3078,\"The table 'x \"y\"' is missing\"\r\n"},
        {"empty description", at(2015, 2, 25, 8, 23, 27), "frmX - A", 0, "",
         "#2015-02-25 08:23:27#,\"frmX - A\",0,\"\"\r\n"},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.name);
        // LogError appends, so each case starts without a log; otherwise the comparison would also
        // see the earlier records. Removing a file that is not there is no error, which covers the
        // first pass.
        std::filesystem::remove(errors.logPath());
        clock.set(c.when);
        EXPECT_TRUE(errors.LogError(c.context, RuntimeError(c.number, c.description)));
        // Reads by the literal file name instead of logPath(), so the name of the log is checked
        // as well.
        EXPECT_EQ(readFile(folder.path() / "ErrorLog.txt"), c.line);
    }
}

TEST_F(ErrorsTest, LogErrorAppendsEvenWhileAnotherHandleHoldsTheLog) {
    {
        // The inner block closes this stream, so the earlier record is on disk before LogError
        // appends to the file.
        std::ofstream earlier(errors.logPath(), std::ios::binary);
        earlier << "earlier record\r\n";
    }
    // Stays open until the test ends and writes nothing; both records below must get past it.
    std::ofstream heldOpen(errors.logPath(), std::ios::binary | std::ios::app);
    ASSERT_TRUE(heldOpen.is_open());
    errors.LogError("frmA - One", RuntimeError(52, "first"));
    // One second on, so the two records also show that the stamp is read afresh at each call.
    clock.set(at(2015, 2, 25, 8, 23, 28));
    errors.LogError("frmB - Two", RuntimeError(53, "second"));
    EXPECT_EQ(readFile(errors.logPath()),
              "earlier record\r\n"
              "#2015-02-25 08:23:27#,\"frmA - One\",52,\"first\"\r\n"
              "#2015-02-25 08:23:28#,\"frmB - Two\",53,\"second\"\r\n");
}

TEST_F(ErrorsTest, LogErrorReportsAnUnwritableLogWithoutThrowing) {
    // The log's folder does not exist. LogError must answer false and must not create the folder
    // to make the write succeed.
    Errors nowhere(folder.path() / "missing folder", clock, dialogs);
    EXPECT_FALSE(nowhere.LogError("frmX - A", RuntimeError(76, "Path not found")));
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing folder"));
}

struct BoxCase {
    long number;
    // What the error carries; the text below is what the box must show, which may differ.
    std::string description;
    std::string text;
    MsgButtons buttons;
};

TEST_F(ErrorsTest, ShowErrorPicksTextAndButtonsByNumber) {
    const std::string eof =
        "This file has a nonstandard end-of-file marker, or an attempt was made to read beyond "
        "the end-of-file marker.";
    // Three outcomes are covered. Some numbers have a fixed text that replaces the description, as
    // 52 does; 3022 and 3024 show the description alone; the others show number and description
    // with an OK button, so 13 gives "13 Type mismatch".
    const std::vector<BoxCase> cases = {
        {52, "Bad file name or number", "That filename is illegal.", MsgButtons::OKCancel},
        {54, "Bad file mode", "Can't open your file for that type of access.", MsgButtons::OK},
        {55, "File already open", "This file is already open.", MsgButtons::OK},
        {57, "Device I/O error", "Internal disk error.", MsgButtons::OK},
        {61, "Disk full", "Disk is full. Continue?", MsgButtons::AbortRetryIgnore},
        {62, "Input past end of file", eof, MsgButtons::AbortRetryIgnore},
        {64, "Bad file name", "That filename is illegal.", MsgButtons::OKCancel},
        {68, "Device unavailable", "That device appears unavailable.", MsgButtons::OKCancel},
        {71, "Disk not ready", "Insert a disk in the drive and close the door.",
         MsgButtons::OKCancel},
        {76, "Path not found", "That path doesn't exist.", MsgButtons::OKCancel},
        {3022,
         "The changes you requested were not successful because they would create "
         "duplicate values.",
         "The changes you requested were not successful because they would create duplicate "
         "values.",
         MsgButtons::OK},
        {3024, "Could not find file '/data/LVWTax.mdb'.", "Could not find file '/data/LVWTax.mdb'.",
         MsgButtons::AbortRetryIgnore},
        {13, "Type mismatch", "13 Type mismatch", MsgButtons::OK},
        {53, "File not found", "53 File not found", MsgButtons::OK},
        {-2147217900, "Syntax error", "-2147217900 Syntax error", MsgButtons::OK},
    };
    for (const BoxCase& c : cases) {
        SCOPED_TRACE(c.number);
        // The last button of each set, so a box that ignores its scripted
        // answer shows up too.
        const MsgResult answer = c.buttons == MsgButtons::OK         ? MsgResult::OK
                                 : c.buttons == MsgButtons::OKCancel ? MsgResult::Cancel
                                                                     : MsgResult::Ignore;
        // Queued before the call, because ShowError needs its answer while it runs.
        dialogs.expectBox(c.text, c.buttons, ui::MsgIcon::Exclamation, "Levora Wealth Tax - Error",
                          answer);
        EXPECT_EQ(errors.ShowError(RuntimeError(c.number, c.description)), answer);
    }
}

}  // namespace
}  // namespace levora::shell
