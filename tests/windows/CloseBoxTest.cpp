// A form's title bar as the program asks the window manager for it, read back
// from the X server, and Alt+F4 and a minimise sent through it as a person's
// are. A form designed without a control box asks for no close and no
// minimise; openbox offers both on every title bar all the same, so the
// program itself leaves such a form up: Alt+F4 asks it nothing and a minimise
// brings it back. A form with a close box closes by Alt+F4.

#include <gtest/gtest.h>

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <algorithm>
#include <functional>
#include <iostream>
#include <string>
#include <vector>

#include "assets/frmImmovable.h"
#include "output/frmChallan282.h"
#include "shell/frmWealthMain.h"
#include "tests/windows/KeysAtScreen.h"
#include "tests/windows/WindowSession.h"
#include "tests/windows/XInput.h"

// Last: Xlib's macros would rename what the headers above declare.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#undef KeyPress
#undef KeyRelease

namespace levora::windows {
namespace {

using shell::Edition;

// The bits of _MOTIF_WM_HINTS that say which functions a window allows.
constexpr unsigned long MotifFunctionsGiven = 1UL << 0;
constexpr unsigned long MotifFunctionAll = 1UL << 0;
constexpr unsigned long MotifFunctionMinimise = 1UL << 3;
constexpr unsigned long MotifFunctionClose = 1UL << 5;

// A second connection to the X server, as xprop makes one.
class XProperties {
  public:
    XProperties() : display_(XOpenDisplay(nullptr)) {}
    ~XProperties() {
        if (display_ != nullptr) XCloseDisplay(display_);
    }
    XProperties(const XProperties&) = delete;
    XProperties& operator=(const XProperties&) = delete;

    bool open() const { return display_ != nullptr; }

    // The property as 32-bit items; empty when the window has none.
    std::vector<unsigned long> items(Window window, const char* name) {
        const Atom property = XInternAtom(display_, name, False);
        Atom type = 0;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned long> out;
        if (XGetWindowProperty(display_, window, property, 0, 64, False, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            data != nullptr && format == 32) {
            const auto* longs = reinterpret_cast<const unsigned long*>(data);
            out.assign(longs, longs + count);
        }
        if (data != nullptr) XFree(data);
        return out;
    }

    // The names of the actions the window manager allows on the window.
    std::vector<std::string> allowedActions(Window window) {
        std::vector<std::string> names;
        for (const unsigned long atom : items(window, "_NET_WM_ALLOWED_ACTIONS")) {
            char* name = XGetAtomName(display_, atom);
            if (name != nullptr) names.emplace_back(name);
            XFree(name);
        }
        return names;
    }

    // Returns once the window manager has handled what reached it before:
    // it answers in turn a request for the frame extents of a window not
    // yet shown, after the keys it took before it.
    bool windowManagerCaughtUp() {
        const Atom extents = XInternAtom(display_, "_NET_FRAME_EXTENTS", False);
        const Window probe =
            XCreateSimpleWindow(display_, DefaultRootWindow(display_), 0, 0, 1, 1, 0, 0, 0);
        XSelectInput(display_, probe, PropertyChangeMask);
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = probe;
        request.xclient.message_type = XInternAtom(display_, "_NET_REQUEST_FRAME_EXTENTS", False);
        request.xclient.format = 32;
        XSendEvent(display_, DefaultRootWindow(display_), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &request);
        XSync(display_, False);
        const bool answered = QTest::qWaitFor(
            [&] {
                while (XPending(display_) > 0) {
                    XEvent e;
                    XNextEvent(display_, &e);
                    if (e.type == PropertyNotify && e.xproperty.atom == extents) return true;
                }
                return false;
            },
            10000);
        XDestroyWindow(display_, probe);
        XSync(display_, False);
        return answered;
    }

    // What the title bar's minimise button does: asks the window manager
    // to make the window iconic.
    void minimise(Window window) {
        XEvent request{};
        request.xclient.type = ClientMessage;
        request.xclient.window = window;
        request.xclient.message_type = XInternAtom(display_, "WM_CHANGE_STATE", False);
        request.xclient.format = 32;
        request.xclient.data.l[0] = IconicState;
        XSendEvent(display_, DefaultRootWindow(display_), False,
                   SubstructureRedirectMask | SubstructureNotifyMask, &request);
        XSync(display_, False);
    }

    // Whether the window is mapped where the screen shows it.
    bool viewable(Window window) {
        XWindowAttributes attributes{};
        return XGetWindowAttributes(display_, window, &attributes) != 0 &&
               attributes.map_state == IsViewable;
    }

  private:
    Display* display_;
};

// Notes whether a window was ever minimised, however briefly.
class Minimised : public QObject {
  public:
    explicit Minimised(QWidget& top) : top_(&top) { top.installEventFilter(this); }
    ~Minimised() override {
        if (top_ != nullptr) top_->removeEventFilter(this);
    }
    Minimised(const Minimised&) = delete;
    Minimised& operator=(const Minimised&) = delete;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::WindowStateChange && top_ != nullptr && top_->isMinimized())
            seen = true;
        return QObject::eventFilter(watched, event);
    }
    bool seen = false;

  private:
    QPointer<QWidget> top_;
};

class CloseBoxTest : public KeysAtScreenTest {
  protected:
    void SetUp() override {
        KeysAtScreenTest::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(props.open());
    }

    QWidget& top(ui::Form& form) { return *session.window(form).topWidget()->window(); }

    // The actions the window manager offers on the form's window, once it
    // has framed it.
    std::vector<std::string> offered(ui::Form& form) {
        const auto window = static_cast<Window>(top(form).winId());
        std::vector<std::string> actions;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                actions = props.allowedActions(window);
                return !actions.empty();
            },
            10000))
            << form.name() << ": the window manager gives its window no actions";
        return actions;
    }

    // Alt+F4 through the X server, once the form's window has the focus;
    // returns once the window manager and the program have handled it.
    void altF4(ui::Form& form) {
        ASSERT_TRUE(x.activate(top(form))) << form.name();
        x.windowManagerKey("alt+F4");
        EXPECT_TRUE(props.windowManagerCaughtUp());
        x.settle();
    }

    bool loaded(const std::string& name) { return session.app().forms().isLoaded(name); }

    XProperties props;
};

bool has(const std::vector<std::string>& actions, const std::string& action) {
    return std::find(actions.begin(), actions.end(), action) != actions.end();
}

std::string joined(const std::vector<std::string>& actions) {
    std::string out;
    for (const std::string& a : actions) out += a + " ";
    return out;
}

TEST_P(CloseBoxTest, AFormWithoutAControlBoxStaysUpThroughAltF4AndMinimise) {
    // Two forms designed without one: the asset form, which holds the start
    // form hidden while it is up, and the report's progress window.
    struct Case {
        std::string name;
        std::function<ui::Form&()> open;
    };
    const std::vector<Case> cases{
        {assets::frmImmovable::FormName,
         [this]() -> ui::Form& {
             auto& main = start();
             press(main, main.cmdAssets);
             return session.form(assets::frmImmovable::FormName);
         }},
        {"frmReportAvi", [this]() -> ui::Form& { return session.show("frmReportAvi"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ui::Form& form = c.open();
        session.settle();
        ASSERT_TRUE(top(form).isVisible());
        const auto window = static_cast<Window>(top(form).winId());
        const std::vector<unsigned long> hints = props.items(window, "_MOTIF_WM_HINTS");
        ASSERT_GE(hints.size(), 2U) << "no _MOTIF_WM_HINTS";
        EXPECT_TRUE((hints[0] & MotifFunctionsGiven) != 0) << "the functions are not given";
        EXPECT_EQ(hints[1] & (MotifFunctionAll | MotifFunctionClose | MotifFunctionMinimise), 0U)
            << "functions " << hints[1];
        // The window manager's own offer, for the record: openbox keeps its
        // close and minimise whatever the program asks.
        const std::vector<std::string> actions = offered(form);
        std::cout << c.name << " offered: " << joined(actions) << "\n";

        const std::size_t boxes = x.boxes().size();
        altF4(form);
        ASSERT_TRUE(loaded(c.name));
        EXPECT_TRUE(top(form).isVisible());
        EXPECT_EQ(x.boxes().size(), boxes) << "a box was shown";

        // The title bar's minimise, as the window manager carries it out.
        const Minimised minimised(top(form));
        props.minimise(window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return minimised.seen; }, 10000))
            << "the window manager never minimised the window";
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return top(form).isVisible() && !top(form).isMinimized() && props.viewable(window);
            },
            10000))
            << "the window stays minimised";
        EXPECT_TRUE(loaded(c.name));
        EXPECT_EQ(x.boxes().size(), boxes) << "a box was shown";
        // The keys come back to it.
        EXPECT_TRUE(x.activate(top(form)));
    }
}

TEST_P(CloseBoxTest, AFormWithACloseBoxClosesByAltF4) {
    auto& main = start();
    press(main, main.cmdChallan);
    auto& challan = session.form<output::frmChallan282>(std::string(output::ChallanFormName));
    session.settle();
    const std::vector<std::string> actions = offered(challan);
    EXPECT_TRUE(has(actions, "_NET_WM_ACTION_CLOSE")) << joined(actions);

    const std::size_t boxes = x.boxes().size();
    altF4(challan);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !loaded(std::string(output::ChallanFormName)); }, 10000))
        << "the challan window is still up";
    EXPECT_EQ(x.boxes().size(), boxes);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, CloseBoxTest,
                         ::testing::Values(Edition::Current, Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });

}  // namespace
}  // namespace levora::windows
