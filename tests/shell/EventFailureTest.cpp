#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QTimer>

#include <chrono>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <utility>

#include "platform/basic/Clock.h"
#include "platform/basic/Error.h"
#include "platform/ui/qt/GuardedApplication.h"
#include "shell/modules/Errors.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempFolder.h"

// What becomes of an exception that leaves the handling of a Qt event: the
// program's application object logs it in the error log, shows the error box
// once the event is over, and the event loop carries on.
namespace levora::shell {
namespace {

using namespace std::chrono;
using levora::testing::ScriptedDialogs;
using ui::qt::GuardedApplication;

constexpr auto Throw = static_cast<QEvent::Type>(QEvent::User);
constexpr auto Later = static_cast<QEvent::Type>(QEvent::User + 1);

// An object whose handling of the Throw event throws what the test gives it.
class Thrower : public QObject {
  public:
    std::function<void()> fail;
    bool inside = false;
    int laterEvents = 0;

  protected:
    bool event(QEvent* event) override {
        if (event->type() == Later) {
            ++laterEvents;
            return true;
        }
        if (event->type() != Throw) return QObject::event(event);
        // Still set when the box shows if the box showed inside the event.
        struct Inside {
            bool& flag;
            explicit Inside(bool& f) : flag(f) { flag = true; }
            ~Inside() { flag = false; }
            Inside(const Inside&) = delete;
            Inside& operator=(const Inside&) = delete;
        } inside(this->inside);
        fail();
        return true;
    }
};

std::string readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class EventFailureTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "event_failure_tests";
        static char* argv[] = {name, nullptr};
        application = std::make_unique<GuardedApplication>(argc, argv);
    }
    static void TearDownTestSuite() { application.reset(); }

    // Runs the event loop until the test quits it, and fails the test rather
    // than waiting for ever.
    static int runLoop() {
        QObject guard;
        QTimer::singleShot(seconds(20), &guard, [] {
            ADD_FAILURE() << "the event loop did not end";
            QCoreApplication::exit(9);
        });
        return QCoreApplication::exec();
    }

    static inline std::unique_ptr<GuardedApplication> application;
    levora::testing::TempFolder folder;
    basic::ManualClock clock{local_days{year{2015} / 3 / 12} + hours{9} + minutes{41}};
    ScriptedDialogs dialogs;
    // The handling the wealth-tax programs give their application object.
    Errors errors{folder.path(), clock, dialogs};
    GuardedApplication::Handling handling{
        *application,
        {[this](const std::string& context, const RuntimeError& error) {
             errors.LogError(context, error);
         },
         [this](const RuntimeError& error) { errors.ShowError(error); }}};
    Thrower thrower;
};

TEST_F(EventFailureTest, AThrowInAnEventIsLoggedShownAfterTheEventAndTheLoopGoesOn) {
    struct Case {
        const char* name;
        std::function<void()> fail;
        std::string logged;
        std::string box;
        ui::MsgButtons buttons;
        ui::MsgResult answer;
    };
    const Case cases[] = {
        {"the system's error", [] { throw RuntimeError(err::DiskFull, "Disk full"); },
         "61,\"Disk full\"", "Disk is full. Continue?", ui::MsgButtons::AbortRetryIgnore,
         ui::MsgResult::Ignore},
        {"a standard exception", [] { throw std::out_of_range("vector::at"); },
         "51,\"Internal error: vector::at\"", "51 Internal error: vector::at", ui::MsgButtons::OK,
         ui::MsgResult::OK},
        {"anything else", [] { throw 7; }, "51,\"Internal error: an exception of an unknown kind\"",
         "51 Internal error: an exception of an unknown kind", ui::MsgButtons::OK,
         ui::MsgResult::OK},
    };
    thrower.setObjectName("frmWealthMain");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(errors.logPath());
        thrower.fail = c.fail;
        thrower.laterEvents = 0;
        bool insideWhenShown = true;
        int laterWhenShown = -1;
        dialogs.expectBox({c.box, c.buttons, ui::MsgIcon::Exclamation, "Levora Wealth Tax - Error",
                           c.answer, [&] {
                               insideWhenShown = thrower.inside;
                               laterWhenShown = thrower.laterEvents;
                               // The program goes on after the box: one more event.
                               QCoreApplication::postEvent(&thrower, new QEvent(Later));
                               QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
                           }});
        QCoreApplication::postEvent(&thrower, new QEvent(Throw));
        QCoreApplication::postEvent(&thrower, new QEvent(Later));
        EXPECT_EQ(runLoop(), 0);
        EXPECT_EQ(readFile(errors.logPath()),
                  "#2015-03-12 09:41:00#,\"frmWealthMain QObject - User\"," + c.logged + "\r\n");
        // The box waited for the failing event to end, and the events after it ran.
        EXPECT_FALSE(insideWhenShown);
        EXPECT_EQ(laterWhenShown, 1);
        EXPECT_EQ(thrower.laterEvents, 2);
        dialogs.verifyAllConsumed();
    }
}

TEST_F(EventFailureTest, AFailureRepeatedBeforeItsBoxIsLoggedAndShownOnceAndAgainAfterIt) {
    thrower.fail = [] { throw RuntimeError(err::DeviceIoError, "Device I/O error"); };
    // Three paints fail before the box can show; one more after it.
    dialogs.expectBox({"Internal disk error.", ui::MsgButtons::OK, ui::MsgIcon::Exclamation,
                       "Levora Wealth Tax - Error", ui::MsgResult::OK,
                       [&] { QCoreApplication::postEvent(&thrower, new QEvent(Throw)); }});
    dialogs.expectBox({"Internal disk error.", ui::MsgButtons::OK, ui::MsgIcon::Exclamation,
                       "Levora Wealth Tax - Error", ui::MsgResult::OK,
                       [] { QTimer::singleShot(0, [] { QCoreApplication::exit(0); }); }});
    for (int i = 0; i < 3; ++i) QCoreApplication::postEvent(&thrower, new QEvent(Throw));
    EXPECT_EQ(runLoop(), 0);
    const std::string line = "#2015-03-12 09:41:00#,\"QObject - User\",57,\"Device I/O error\"\r\n";
    EXPECT_EQ(readFile(errors.logPath()), line + line);
    dialogs.verifyAllConsumed();
}

}  // namespace
}  // namespace levora::shell
