/*
 * Checks that the pointer state kept by the form host and Qt's application-wide override cursor
 * change together. Each test builds a fresh host with a Qt front end attached, changes the pointer
 * through a scope object or directly on the host, then reads both sides. The override must be gone
 * once the scope ends, whether normally or by an exception.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCursor>
#include <stdexcept>

#include "platform/ui/FormHost.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "tests/platform/ui/NoDialogs.h"

namespace levora::ui::qt {
namespace {

class MousePointerTest : public ::testing::Test {
  protected:
    // The cursor the program shows over its windows; none means each
    // widget's own.
    static Qt::CursorShape shown() {
        const QCursor* cursor = QApplication::overrideCursor();
        // An absent override and an arrow override look the same here, so checks for removal
        // compare overrideCursor() with nullptr instead.
        return cursor == nullptr ? Qt::ArrowCursor : cursor->shape();
    }

    // Declaration order matters: the host takes the dialogs and the front end takes the host, and
    // destruction runs in reverse.
    NoDialogs dialogs;
    FormHost host{dialogs};
    QtFrontEnd frontEnd{host};
};

TEST_F(MousePointerTest, TheHourglassIsAnOverrideCursorUntilTheScopeEnds) {
    {
        const MousePointerScope outer(host, MousePointer::Hourglass);
        EXPECT_EQ(host.mousePointer(), MousePointer::Hourglass);
        EXPECT_EQ(shown(), Qt::WaitCursor);
        {
            // Nested long work keeps one override, and the outer one stays.
            const MousePointerScope inner(host, MousePointer::Hourglass);
            EXPECT_EQ(shown(), Qt::WaitCursor);
        }
        // Fails if the inner scope ends on the default instead of the hourglass it found.
        EXPECT_EQ(shown(), Qt::WaitCursor);
    }
    EXPECT_EQ(host.mousePointer(), MousePointer::Default);
    // Qt stacks override cursors, so null means no push was left behind.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MousePointerTest, AnErrorThatLeavesTheScopeTakesTheHourglassAway) {
    EXPECT_THROW(
        {
            const MousePointerScope hourglass(host, MousePointer::Hourglass);
            throw RuntimeError(3022, "Duplicate key");
        },
        RuntimeError);
    EXPECT_EQ(host.mousePointer(), MousePointer::Default);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Any exception, not only the program's own errors.
    EXPECT_THROW(
        {
            const MousePointerScope hourglass(host, MousePointer::Hourglass);
            throw std::bad_alloc();
        },
        std::bad_alloc);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(MousePointerTest, AScopeCanEndOnTheDefaultWhateverWasShownBefore) {
    host.setMousePointer(MousePointer::Hourglass);
    {
        // The third argument sets the pointer to end on; with two, the hourglass set above would
        // come back.
        const MousePointerScope waiting(host, MousePointer::Default, MousePointer::Default);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(host.mousePointer(), MousePointer::Default);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

}  // namespace
}  // namespace levora::ui::qt
