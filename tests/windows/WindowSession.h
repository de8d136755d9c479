#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <QPoint>
#include <QScreen>
#include <QString>
#include <QTabBar>
#include <QTableView>
#include <QTest>
#include <QWidget>
#include <chrono>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/basic/Clock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/QtDialogs.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "shell/App.h"
#include "testing/FakeLauncher.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempInstallation.h"
#include "tests/windows/WindowChecks.h"

namespace levora::windows {

// The dialogs a session's program is given: the scripted ones, or the real
// ones a person answers through the X server.
class SessionDialogs : public ui::Dialogs {
  public:
    explicit SessionDialogs(ui::Dialogs& to) : to_(&to) {}
    void sendTo(ui::Dialogs& to) { to_ = &to; }

    ui::MsgResult showMessage(const ui::MessageBoxRequest& request) override {
        return to_->showMessage(request);
    }
    std::optional<std::filesystem::path> openFile(const ui::FileDialogRequest& request) override {
        return to_->openFile(request);
    }
    std::optional<std::filesystem::path> saveFile(const ui::FileDialogRequest& request) override {
        return to_->saveFile(request);
    }
    std::optional<ui::PrintSettings> printSetup(const ui::PrintSettings& current) override {
        return to_->printSetup(current);
    }
    void showModal(ui::Form& form) override { to_->showModal(form); }

  private:
    ui::Dialogs* to_;
};

// One run of a wealth-tax program with real Qt windows: an installation on
// the current database layout with one assessee, every window of the build
// registered, start-up done (the start form is loaded, not shown).
class WindowSession {
  public:
    explicit WindowSession(shell::Edition edition);
    ~WindowSession();

    // The program started again on the same installation, as after Exit.
    void restart();

    shell::App& app() { return *app_; }
    ui::qt::QtFrontEnd& frontEnd() { return *frontEnd_; }
    ui::Form& form(const std::string& name) { return app_->form(name); }
    template <class T>
    T& form(const std::string& name) {
        return app_->form<T>(name);
    }
    // Shows a form and lets Qt draw it.
    ui::Form& show(const std::string& name);
    ui::qt::FormWindow& window(ui::Form& form) { return frontEnd_->window(form); }
    // Lets Qt handle what is pending, then the host's idle work.
    void settle();
    // Runs a control's timer until it stops itself (a panel's slide).
    void runTimerOut(ui::Timer& timer);
    // From now on the program shows its real message boxes and dialogs,
    // which a person answers (tests/windows/XInput.h), not the scripted ones.
    void showRealDialogs();

    testing::TempInstallation installation;
    testing::ScriptedDialogs dialogs;
    ui::qt::QtDialogs realDialogs{""};
    basic::ManualClock clock{std::chrono::local_days{std::chrono::year{2014} / 8 / 1}};
    testing::FakeLauncher launcher;

  private:
    void start();

    shell::Edition edition_;
    SessionDialogs given_{dialogs};
    std::unique_ptr<shell::App> app_;
    std::unique_ptr<ui::qt::QtFrontEnd> frontEnd_;
};

// A test of one edition's session with a person at its windows: every click
// and key goes through Qt to the widgets, as a person's would, and the
// program answers before the next.
class WindowTest : public ::testing::TestWithParam<shell::Edition> {
  protected:
    WindowSession session{GetParam()};

    bool legacy() const { return GetParam() == shell::Edition::Legacy; }

    // Clicks a point of a widget; `what` names the place in a failure. The
    // click goes to whatever Qt finds in front there (QApplication::widgetAt);
    // a test may aim it otherwise.
    virtual void clickAt(QWidget& widget, QPoint point, const std::string& what) {
        const QPoint global = widget.mapToGlobal(point);
        QWidget* target = QApplication::widgetAt(global);
        ASSERT_NE(target, nullptr) << "nothing under the mouse at " << what;
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFromGlobal(global));
        session.settle();
    }
    void click(ui::Form& form, ui::Control& control) {
        QWidget* w = session.window(form).widgetOf(control);
        ASSERT_NE(w, nullptr) << control.name();
        clickAt(*w, w->rect().center(), form.name() + "." + control.name());
    }
    // A click on a cell, scrolled into the grid's view first.
    virtual void clickCell(ui::Form& form, ui::Grid& grid, int col, int row) {
        auto* v = qobject_cast<QTableView*>(session.window(form).widgetOf(grid));
        ASSERT_NE(v, nullptr) << grid.name();
        const QModelIndex index = v->model()->index(row - 1, col - 1);
        v->scrollTo(index);
        clickAt(*v->viewport(), v->visualRect(index).center(),
                grid.name() + " cell " + std::to_string(col) + "," + std::to_string(row));
    }
    void clickTab(ui::Form& form, ui::TabControl& tabs, int tab) {
        auto* bar = session.window(form).widgetOf(tabs)->findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr) << tabs.name();
        clickAt(*bar, bar->tabRect(tab).center(), tabs.name() + " tab " + std::to_string(tab));
        ASSERT_EQ(tabs.tab(), tab) << tabs.name();
    }
    // Types into the widget with Qt's focus, as a person at the keyboard, and
    // ends with the key `last` where one is given (Enter into a grid cell),
    // before the program answers.
    void keys(const QString& text, Qt::Key last = Qt::Key_unknown) {
        for (QChar ch : text) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << "no focus to type into";
            QTest::keyClick(focus, ch.toLatin1());
        }
        if (last != Qt::Key_unknown) {
            QWidget* focus = QApplication::focusWidget();
            ASSERT_NE(focus, nullptr) << "no focus for a key";
            QTest::keyClick(focus, last);
        }
        session.settle();
    }
    // A key to the widget with Qt's focus.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr) << "no focus for a key";
        QTest::keyClick(focus, k, mods);
        session.settle();
    }
    // A cell clicked, the text typed, and Enter, each answered in turn.
    void typeInCell(ui::Form& form, ui::Grid& grid, int col, int row, const QString& text) {
        clickCell(form, grid, col, row);
        keys(text);
        key(Qt::Key_Return);
    }
    // A panel's slide runs out.
    void waitForSlide(ui::Timer& timer, int timeoutMs = 3000) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return !timer.enabled(); }, timeoutMs));
        session.settle();
    }
};

// A window test in a real X server with a window manager
// (scripts/in-x-server.sh): a click lands on what the screen shows there.
class OnScreenTest : public WindowTest {
  protected:
    void SetUp() override {
        ASSERT_EQ(QGuiApplication::platformName(), "xcb")
            << "run it through scripts/in-x-server.sh";
    }

    // The top window of a form, brought to the front as a person's click on
    // it would.
    QWidget& raise(ui::Form& form) {
        QWidget* top = session.window(form).topWidget()->window();
        top->raise();
        top->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(top, 3000)) << form.name() << " is not active";
        session.settle();
        return *top;
    }

    // Clicks a point of a widget, scrolled into view first: the click goes to
    // whatever lies in front there, which must be the widget itself.
    void clickAt(QWidget& widget, QPoint point, const std::string& what) override {
        (void)bringIntoSight(widget);
        session.settle();
        const QPoint global = widget.mapToGlobal(point);
        ASSERT_TRUE(widget.screen()->geometry().contains(global))
            << what << " lies off the screen at " << global.x() << "," << global.y();
        // The X server may still be stacking and mapping windows: a person
        // waits for the screen to settle before clicking.
        QWidget* target = nullptr;
        const auto reached = [&] {
            target = QApplication::widgetAt(global);
            return target == &widget || widget.isAncestorOf(target);
        };
        (void)QTest::qWaitFor(reached, 3000);
        ASSERT_NE(target, nullptr) << "nothing under the mouse at " << what;
        ASSERT_TRUE(target == &widget || widget.isAncestorOf(target))
            << what << " is covered by " << target->metaObject()->className() << " "
            << target->objectName().toStdString();
        // The mouse goes there first, as a person's hand moves it.
        QTest::mouseMove(target, target->mapFromGlobal(global));
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFromGlobal(global));
        session.settle();
    }
    // The grid is scrolled into sight whole before its cell is.
    void clickCell(ui::Form& form, ui::Grid& grid, int col, int row) override {
        QWidget* w = session.window(form).widgetOf(grid);
        ASSERT_NE(w, nullptr) << grid.name();
        (void)bringIntoSight(*w);
        WindowTest::clickCell(form, grid, col, row);
    }
};

// One state of one window, as a person meets it. `enter` brings the window
// into the state through the forms (as the program's own code or a click
// would); `panels` names the frames opened in this state, which must lie
// wholly in front of whatever they cover.
struct WindowState {
    std::string form;
    shell::Edition edition;
    std::string state;
    std::function<void(WindowSession&)> enter;
    std::vector<std::string> panels;
};

// An edition in test names: "Current" or "Legacy".
std::string editionTestName(shell::Edition edition);

// Test output names a state by its form, edition and state.
void PrintTo(const WindowState& state, std::ostream* out);

// Every window of the programs in every state its design puts it in.
const std::vector<WindowState>& windowStates();

}  // namespace levora::windows
