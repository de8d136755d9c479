#include "tests/windows/XInput.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPointer>
#include <QProcess>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
// Xlib's event names would hide Qt's.
#undef KeyPress
#undef KeyRelease

#include <map>
#include <sstream>

namespace levora::windows {

namespace {

// How long the program may take to receive what was sent, and how long it
// must stay quiet to count as done with it.
constexpr int ArrivalLimitMs = 10000;
constexpr int QuietMs = 120;

// Counts the presses of keys and buttons that reach a widget of the program,
// by key code and button, and notes when it last handled anything but a
// timer's tick. A press is what a person's key or click does: the release
// may reach no widget at all, as when the press closed the box it was sent to.
class Watcher : public QObject {
  public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
            // A press taken as a shortcut reaches the focus as its override only.
            case QEvent::ShortcutOverride:
            case QEvent::KeyPress:
                ++keyPresses[static_cast<QKeyEvent*>(event)->nativeScanCode()];
                break;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                ++buttonPresses[static_cast<QMouseEvent*>(event)->button()];
                break;
            case QEvent::MouseMove:
                lastMove = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                break;
            case QEvent::Timer:
                return QObject::eventFilter(watched, event);
            default:
                break;
        }
        ++handled;
        lastEvent.restart();
        return QObject::eventFilter(watched, event);
    }
    std::map<quint32, long> keyPresses;
    std::map<Qt::MouseButton, long> buttonPresses;
    long handled = 0;
    QPoint lastMove;
    QElapsedTimer lastEvent;
};

// The xclip processes that own the selections, by selection.
std::map<std::string, std::unique_ptr<QProcess>>& selectionOwners() {
    static std::map<std::string, std::unique_ptr<QProcess>> owners;
    return owners;
}

void endOwner(std::unique_ptr<QProcess>& owner) {
    if (!owner) return;
    owner->terminate();
    if (!owner->waitForFinished(5000)) {
        owner->kill();
        owner->waitForFinished(5000);
    }
    owner.reset();
}

void modifierFor(const std::string& name, std::vector<unsigned long>& into) {
    if (name == "ctrl" || name == "control") {
        into.push_back(XK_Control_L);
    } else if (name == "shift") {
        into.push_back(XK_Shift_L);
    } else if (name == "alt") {
        into.push_back(XK_Alt_L);
    } else if (name == "super") {
        into.push_back(XK_Super_L);
    } else {
        ADD_FAILURE() << "no modifier is called \"" << name << "\"";
    }
}

}  // namespace

struct XInput::Impl {
    Display* display = nullptr;
    Watcher watcher;
    QTimer boxTimer;
};

XInput::XInput() : impl_(std::make_unique<Impl>()) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        unavailable_ = "the program does not run in an X server (scripts/in-x-server.sh)";
        return;
    }
    impl_->display = XOpenDisplay(nullptr);
    if (impl_->display == nullptr) {
        unavailable_ = "no X display opens";
        return;
    }
    int event = 0;
    int error = 0;
    int major = 0;
    int minor = 0;
    if (XTestQueryExtension(impl_->display, &event, &error, &major, &minor) == 0) {
        unavailable_ = "the X server has no XTest extension";
        return;
    }
    impl_->watcher.lastEvent.start();
    qApp->installEventFilter(&impl_->watcher);
    impl_->boxTimer.setInterval(50);
    QObject::connect(&impl_->boxTimer, &QTimer::timeout, [this] { watchBoxes(); });
    impl_->boxTimer.start();
}

XInput::~XInput() {
    qApp->removeEventFilter(&impl_->watcher);
    for (auto& [name, owner] : selectionOwners()) endOwner(owner);
    selectionOwners().clear();
    if (impl_->display != nullptr) XCloseDisplay(impl_->display);
}

void XInput::settle() {
    QElapsedTimer limit;
    limit.start();
    impl_->watcher.lastEvent.restart();
    while (impl_->watcher.lastEvent.elapsed() < QuietMs && limit.elapsed() < ArrivalLimitMs) {
        // Quiet counts from the end of what was handled: a handler that ran
        // long (a slow machine, ASan) may have left work queued behind it.
        const long handled = impl_->watcher.handled;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        if (impl_->watcher.handled != handled) impl_->watcher.lastEvent.restart();
        QTest::qSleep(5);
    }
}

void XInput::waitForArrival(const std::function<long()>& presses, long before,
                            const std::string& what) {
    QElapsedTimer limit;
    limit.start();
    while (presses() <= before && limit.elapsed() < ArrivalLimitMs) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
        QTest::qSleep(5);
    }
    if (presses() <= before) {
        // Where the X server's focus was says whose window took it instead.
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(impl_->display, &focus, &revert);
        std::string where = "a window not of the program";
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->internalWinId() == focus)
                where = std::string(top->isVisible() ? "" : "hidden ") + "\"" +
                        top->windowTitle().toStdString() + "\"";
        QWidget* active = QApplication::activeWindow();
        ADD_FAILURE() << "the program never received " << what << "; the X focus was on " << where
                      << ", Qt's active window "
                      << (active ? "\"" + active->windowTitle().toStdString() + "\"" : "none");
    }
    settle();
}

bool XInput::activate(QWidget& window) {
    if (impl_->display == nullptr) return false;
    QPointer<QWidget> top = window.window();
    top->raise();
    top->activateWindow();
    const auto focused = [&] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(impl_->display, &focus, &revert);
        return top && focus == static_cast<Window>(top->winId()) && top->isActiveWindow();
    };
    const bool got = QTest::qWaitFor(focused, ArrivalLimitMs);
    settle();
    return got;
}

void XInput::pressAndRelease(const std::vector<unsigned long>& modifiers, unsigned long keysym,
                             bool toProgram) {
    Display* d = impl_->display;
    if (d == nullptr) {
        ADD_FAILURE() << unavailable_;
        return;
    }
    // A busy window manager may still be handing the focus back from a box
    // that just closed: a key sent before then reaches no window of ours.
    const auto focusIsOurs = [d] {
        Window focus = 0;
        int revert = 0;
        XGetInputFocus(d, &focus, &revert);
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && top->internalWinId() == focus) return true;
        return false;
    };
    // Sent all the same when it never comes: the arrival check names the key.
    static_cast<void>(QTest::qWaitFor(focusIsOurs, ArrivalLimitMs));
    const KeyCode code = XKeysymToKeycode(d, keysym);
    if (code == 0) {
        ADD_FAILURE() << "no key of the X server's keyboard gives " << XKeysymToString(keysym);
        return;
    }
    std::vector<unsigned long> held = modifiers;
    // A character on a key's second level needs Shift, as a person's does.
    if (XkbKeycodeToKeysym(d, code, 0, 0) != keysym && XkbKeycodeToKeysym(d, code, 0, 1) == keysym)
        held.push_back(XK_Shift_L);
    auto& presses = impl_->watcher.keyPresses;
    const long before = presses[code];
    for (unsigned long m : held) XTestFakeKeyEvent(d, XKeysymToKeycode(d, m), True, CurrentTime);
    XTestFakeKeyEvent(d, code, True, CurrentTime);
    XTestFakeKeyEvent(d, code, False, CurrentTime);
    for (auto m = held.rbegin(); m != held.rend(); ++m)
        XTestFakeKeyEvent(d, XKeysymToKeycode(d, *m), False, CurrentTime);
    XSync(d, False);
    if (!toProgram) {
        settle();
        return;
    }
    waitForArrival([&presses, code] { return presses[code]; }, before,
                   std::string("the key ") + XKeysymToString(keysym));
}

void XInput::key(const std::string& keys) { chord(keys, true); }

void XInput::windowManagerKey(const std::string& keys) { chord(keys, false); }

void XInput::chord(const std::string& keys, bool toProgram) {
    std::vector<std::string> parts;
    std::istringstream in(keys);
    for (std::string part; std::getline(in, part, '+');) parts.push_back(part);
    if (parts.empty() || parts.back().empty()) {
        ADD_FAILURE() << "no key in \"" << keys << "\"";
        return;
    }
    std::vector<unsigned long> modifiers;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) modifierFor(parts[i], modifiers);
    const KeySym sym = XStringToKeysym(parts.back().c_str());
    if (sym == NoSymbol) {
        ADD_FAILURE() << "no key is called \"" << parts.back() << "\"";
        return;
    }
    pressAndRelease(modifiers, sym, toProgram);
}

void XInput::type(const QString& text) {
    for (QChar ch : text) {
        // Latin-1 characters are their own keysyms.
        if (ch.unicode() < 0x20 || ch.unicode() > 0xff) {
            ADD_FAILURE() << "no key types U+" << std::hex << static_cast<unsigned>(ch.unicode());
            continue;
        }
        pressAndRelease({}, ch.unicode(), true);
    }
}

void XInput::click(QPoint global, int button) {
    Display* d = impl_->display;
    if (d == nullptr) {
        ADD_FAILURE() << unavailable_;
        return;
    }
    // A click is sent once the program has heard the pointer arrive: the
    // window there is then the program's, where the window manager put it.
    const auto moveTo = [&](QPoint point, int limitMs) {
        XTestFakeMotionEvent(d, -1, point.x(), point.y(), CurrentTime);
        XSync(d, False);
        return QTest::qWaitFor([&] { return impl_->watcher.lastMove == point; }, limitMs);
    };
    Window root = 0;
    Window child = 0;
    int x = 0;
    int y = 0;
    int windowX = 0;
    int windowY = 0;
    unsigned mask = 0;
    XQueryPointer(d, DefaultRootWindow(d), &root, &child, &x, &y, &windowX, &windowY, &mask);
    const bool there = x == global.x() && y == global.y();
    if (!there || impl_->watcher.lastMove != global) {
        // Where it already is, it comes from a pixel beside: Qt hears no
        // move to where it last saw the pointer.
        if (there) (void)moveTo(global + QPoint(1, 0), 2000);
        EXPECT_TRUE(moveTo(global, ArrivalLimitMs))
            << "the pointer never reached the program at " << global.x() << "," << global.y();
    }
    settle();
    const auto qtButton = button == 1   ? Qt::LeftButton
                          : button == 2 ? Qt::MiddleButton
                          : button == 3 ? Qt::RightButton
                                        : Qt::NoButton;
    auto& presses = impl_->watcher.buttonPresses;
    const long before = presses[qtButton];
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), True, CurrentTime);
    XTestFakeButtonEvent(d, static_cast<unsigned>(button), False, CurrentTime);
    XSync(d, False);
    waitForArrival([&presses, qtButton] { return presses[qtButton]; }, before,
                   "the click of button " + std::to_string(button) + " at " +
                       std::to_string(global.x()) + "," + std::to_string(global.y()));
}

void XInput::setSelection(const std::string& selection, const std::string& text) {
    auto& owner = selectionOwners()[selection];
    endOwner(owner);
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr) << "no X display opens";
    const Atom atom = XInternAtom(d, selection == "clipboard" ? "CLIPBOARD" : "PRIMARY", False);
    // The owner before xclip: the program itself, perhaps.
    const Window previous = XGetSelectionOwner(d, atom);
    owner = std::make_unique<QProcess>();
    // In the foreground (-quiet), so that it ends when it is told to.
    owner->start("xclip", {"-quiet", "-selection", QString::fromStdString(selection), "-in"});
    const bool started = owner->waitForStarted(5000);
    if (started) {
        owner->write(text.data(), static_cast<qint64>(text.size()));
        owner->closeWriteChannel();
    }
    const bool owns = started && QTest::qWaitFor(
                                     [&] {
                                         const Window now = XGetSelectionOwner(d, atom);
                                         return now != None && now != previous;
                                     },
                                     ArrivalLimitMs);
    XCloseDisplay(d);
    ASSERT_TRUE(started) << "xclip does not start: " << owner->errorString().toStdString();
    ASSERT_TRUE(owns) << "xclip never took the " << selection << " selection";
}

void XInput::whenBoxShows(std::function<void(QMessageBox&)> answer) {
    answers_.push_back(std::move(answer));
}

std::vector<std::string> XInput::textsSince(std::size_t count) const {
    std::vector<std::string> out;
    for (std::size_t i = count; i < boxes_.size(); ++i) out.push_back(boxes_[i].text);
    return out;
}

void XInput::watchBoxes() {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    if (box == nullptr || !box->isVisible() || box->property("levoraSeen").toBool()) return;
    // A person reads the box once it is in front with the focus.
    Window focus = 0;
    int revert = 0;
    XGetInputFocus(impl_->display, &focus, &revert);
    if (focus != static_cast<Window>(box->winId()) || !box->isActiveWindow()) {
        box->activateWindow();
        return;
    }
    box->setProperty("levoraSeen", true);
    Box seen{box->windowTitle().toStdString(), box->text().toStdString(), {}};
    for (QAbstractButton* b : box->buttons()) seen.buttons.push_back(b->text().toStdString());
    boxes_.push_back(seen);
    std::function<void(QMessageBox&)> answer;
    if (answers_.empty()) {
        ADD_FAILURE() << "a box showed that nobody expected: \"" << seen.text << "\"";
        answer = [this](QMessageBox&) { key("Escape"); };
    } else {
        answer = std::move(answers_.front());
        answers_.erase(answers_.begin());
    }
    // Answered from a timer of its own: a box the answer opens in turn is
    // watched for while this one is answered.
    QTimer::singleShot(0, box, [box, answer = std::move(answer), text = seen.text] {
        const QPointer<QMessageBox> guard = box;
        answer(*box);
        if (guard && guard->isVisible()) ADD_FAILURE() << "the box \"" << text << "\" is still up";
    });
}

}  // namespace levora::windows
