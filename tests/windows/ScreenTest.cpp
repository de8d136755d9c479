// What the screen shows as a person types, read back from the X server
// (QScreen::grabWindow), not painted afresh for the test: a widget's own
// grab() paints it again and so hides a repaint that never happened.
// scripts/in-x-server.sh runs it at the screen size its ctest entry names.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTest>
#include <QWindow>
#include <sstream>
#include <string>
#include <vector>

#include "assets/frmImmovable.h"
#include "formba/screen/frmFormBA.h"
#include "output/frmChallan282.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/qt/FormWindow.h"
#include "shell/frmWealthMain.h"
#include "tests/windows/WindowSession.h"

namespace levora::windows {
namespace {

using shell::Edition;

// A cell of the grid, as the grid counts them.
struct At {
    int col = 0;
    int row = 0;
    bool operator==(const At&) const = default;
};

At activeOf(const ui::Grid& g) { return {g.activeCol(), g.activeRow()}; }

std::string describe(At at) {
    return "(" + std::to_string(at.col) + ", " + std::to_string(at.row) + ")";
}

// The page of a tab control a control lies on, at any depth.
int pageOf(const ui::Control& control, const ui::TabControl& tabs) {
    for (const ui::Control* c = &control; c != nullptr; c = c->container())
        if (c->container() == &tabs) return c->tabPage();
    return -1;
}

class ScreenTest : public OnScreenTest {
  protected:
    shell::frmWealthMain& start() {
        auto& main = session.form<shell::frmWealthMain>(std::string(shell::WealthMainFormName));
        main.show();
        raise(main);
        return main;
    }

    QTableView& viewOf(ui::Form& form, ui::Grid& grid) {
        auto* view = qobject_cast<QTableView*>(session.window(form).widgetOf(grid));
        EXPECT_NE(view, nullptr) << grid.name();
        return *view;
    }

    // The share of a cell's inside that the screen shows in the view's
    // selection colour; the cell in the viewport's coordinates.
    static double selectionShare(const QImage& shot, const QTableView& view, const QRect& cell) {
        const QRect inner = cell.adjusted(2, 2, -2, -2) & QRect(QPoint(0, 0), shot.size());
        if (inner.isEmpty()) return 0;
        std::vector<QColor> colours;
        for (auto group : {QPalette::Active, QPalette::Inactive})
            colours.push_back(view.palette().color(group, QPalette::Highlight));
        const auto near = [](QColor a, QColor b) {
            return std::abs(a.red() - b.red()) <= 8 && std::abs(a.green() - b.green()) <= 8 &&
                   std::abs(a.blue() - b.blue()) <= 8;
        };
        int painted = 0;
        for (int y = inner.top(); y <= inner.bottom(); ++y)
            for (int x = inner.left(); x <= inner.right(); ++x) {
                const QColor pixel = shot.pixelColor(x, y);
                for (const QColor& c : colours)
                    if (near(pixel, c)) {
                        ++painted;
                        break;
                    }
            }
        return static_cast<double>(painted) / (inner.width() * inner.height());
    }

    // What the screen shows of the view's viewport now.
    static QImage shotOf(const QTableView& view) {
        QWidget* port = view.viewport();
        const QPoint corner = port->mapToGlobal(QPoint(0, 0));
        return view.screen()
            ->grabWindow(0, corner.x(), corner.y(), port->width(), port->height())
            .toImage();
    }

    // The active cell lies inside the viewport painted in the selection
    // colour, and the cell the key left (where it still shows) is not. The
    // X server is given a moment to show what the program drew.
    std::string screenFault(const QTableView& view, const ui::Grid& grid, At left) {
        std::string fault;
        const auto shown = [&] {
            fault.clear();
            const At active = activeOf(grid);
            const QRect port = view.viewport()->rect();
            const QRect cell = view.visualRect(view.model()->index(active.row - 1, active.col - 1));
            if (!port.contains(cell)) {
                std::ostringstream out;
                out << "the active cell " << describe(active) << " lies at " << cell.x() << ","
                    << cell.y() << " " << cell.width() << "x" << cell.height()
                    << ", outside the viewport of " << port.width() << "x" << port.height();
                fault = out.str();
                return false;
            }
            const QImage shot = shotOf(view);
            const double onActive = selectionShare(shot, view, cell);
            if (onActive < 0.5) {
                fault = "the active cell " + describe(active) + " shows " +
                        std::to_string(onActive) + " of the selection colour";
                return false;
            }
            if (left == active) return true;
            const QRect leftCell = view.visualRect(view.model()->index(left.row - 1, left.col - 1));
            if (!port.intersects(leftCell)) return true;
            const double onLeft = selectionShare(shot, view, leftCell & port);
            if (onLeft > 0.2) {
                fault = "the cell left " + describe(left) + " still shows " +
                        std::to_string(onLeft) + " of the selection colour";
                return false;
            }
            return true;
        };
        (void)QTest::qWaitFor(shown, 1500);
        return fault;
    }

    // A click on a cell, then Down twenty times, Right, Tab and Enter, the
    // screen read after each.
    void walk(ui::Form& form, ui::Grid& grid, At from) {
        SCOPED_TRACE(form.name() + "." + grid.name());
        QTableView& view = viewOf(form, grid);
        clickCell(form, grid, from.col, from.row);
        ASSERT_EQ(activeOf(grid), from);
        ASSERT_EQ(screenFault(view, grid, from), "") << "after the click";
        std::vector<std::pair<std::string, Qt::Key>> presses;
        for (int i = 1; i <= 20; ++i)
            presses.emplace_back("Down " + std::to_string(i), Qt::Key_Down);
        presses.emplace_back("Right", Qt::Key_Right);
        presses.emplace_back("Tab", Qt::Key_Tab);
        presses.emplace_back("Enter", Qt::Key_Return);
        for (const auto& [name, k] : presses) {
            const At left = activeOf(grid);
            key(k);
            ASSERT_EQ(nameOf(form.activeControl()), grid.name()) << name;
            ASSERT_EQ(screenFault(view, grid, left), "") << "after " << name;
        }
    }

    // A figure typed into a cell opens its editor there; Down stores it and
    // the highlight moves on with the active cell.
    void typeAndGoDown(ui::Form& form, ui::Grid& grid, At at, const QString& figure) {
        SCOPED_TRACE(form.name() + "." + grid.name() + " typing");
        QTableView& view = viewOf(form, grid);
        clickCell(form, grid, at.col, at.row);
        keys(figure);
        QWidget* editor = QApplication::focusWidget();
        ASSERT_NE(editor, nullptr);
        ASSERT_NE(editor, &view) << "no editor opened";
        const QRect cell = view.visualRect(view.model()->index(at.row - 1, at.col - 1));
        EXPECT_TRUE(cell.contains(editor->geometry().center())) << "the editor is not on the cell";
        key(Qt::Key_Down);
        EXPECT_EQ(grid.value(at.col, at.row), figure.toStdString());
        EXPECT_NE(activeOf(grid), at);
        EXPECT_EQ(screenFault(view, grid, at), "") << "after Down from the editor";
    }

    // The first cell, from the top left, that a person types into without
    // a list opening at the click.
    static At firstTypingCell(const ui::Grid& g) {
        for (int r = 1; r <= g.maxRows(); ++r)
            for (int c = 1; c <= g.maxCols(); ++c) {
                const ui::CellKind kind = g.cellType(c, r).kind;
                if (!g.colHidden(c) && !g.locked(c, r) && kind != ui::CellKind::Label &&
                    kind != ui::CellKind::Button && kind != ui::CellKind::List &&
                    kind != ui::CellKind::CheckBox)
                    return {c, r};
            }
        return {1, 1};
    }

    // The grid holds more lines than its view shows, so the view must scroll.
    void expectTaller(ui::Form& form, ui::Grid& grid) {
        EXPECT_GT(viewOf(form, grid).verticalScrollBar()->maximum(), 0)
            << grid.name() << " fits its view: nothing to scroll";
    }
};

TEST_P(ScreenTest, TheAssetFormsHighlightFollowsTheActiveCell) {
    auto& main = start();
    click(main, main.cmdAssets);
    auto& f = session.form<assets::frmImmovable>(assets::frmImmovable::FormName);
    raise(f);
    expectTaller(f, f.sprImmovable);
    walk(f, f.sprImmovable, firstTypingCell(f.sprImmovable));
    clickTab(f, f.SSTabAsset, pageOf(f.sprMovableProp, f.SSTabAsset));
    walk(f, f.sprMovableProp, firstTypingCell(f.sprMovableProp));
}

TEST_P(ScreenTest, ThePrepaidPanelsHighlightFollowsTheActiveCell) {
    auto& main = start();
    click(main, main.cmdSATaxPayable);
    waitForSlide(main.timSATax, 5000);
    ASSERT_TRUE(main.frSATax.visible());
    expectTaller(main, main.sprSATax);
    walk(main, main.sprSATax, firstTypingCell(main.sprSATax));
    // The amount column of the first line.
    typeAndGoDown(main, main.sprSATax, {6, 1}, "1500");
}

TEST_P(ScreenTest, FormBAsHighlightFollowsTheActiveCell) {
    auto& main = start();
    click(main, main.cmdformBA);
    auto& ret = session.form<formba::frmFormBA>(std::string(formba::FormBAFormName));
    raise(ret);
    // The schedule of the property, lines added with Ctrl+Insert until it is
    // taller than its view.
    ui::Grid& g = ret.sprImmovableProperty;
    clickTab(ret, ret.SSTab1, pageOf(g, ret.SSTab1));
    ASSERT_TRUE(g.shownOnForm()) << g.name();
    const At from = firstTypingCell(g);
    clickCell(ret, g, from.col, from.row);
    QTableView& view = viewOf(ret, g);
    for (int i = 0; i < 30 && view.verticalScrollBar()->maximum() == 0; ++i)
        key(Qt::Key_Insert, Qt::ControlModifier);
    expectTaller(ret, g);
    walk(ret, g, from);
}

// The challan window puts itself in the screen's top left corner as it opens:
// its frame, title bar and close box included, stays on the screen.
TEST_P(ScreenTest, TheChallanWindowsFrameStaysOnTheScreen) {
    auto& main = start();
    click(main, main.cmdChallan);
    auto& challan = session.form<output::frmChallan282>(std::string(output::ChallanFormName));
    QWidget& top = raise(challan);
    // Once the window manager has framed it.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return top.windowHandle()->frameMargins().top() > 0; }, 3000));
    const QRect screen = top.screen()->availableGeometry();
    const auto frame = [&] { return top.frameGeometry(); };
    (void)QTest::qWaitFor([&] { return screen.contains(frame().topLeft()); }, 1500);
    EXPECT_TRUE(screen.contains(frame().topLeft()))
        << "the frame's corner lies at " << frame().x() << "," << frame().y();
    EXPECT_LE(frame().left() - screen.left(), 2);
    EXPECT_LE(frame().top() - screen.top(), 2);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, ScreenTest,
                         ::testing::Values(Edition::Current, Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });

}  // namespace
}  // namespace levora::windows
