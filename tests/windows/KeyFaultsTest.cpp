// Keys a fast typist presses in the real windows, where the window once did
// something else than the forms: each case types through QTest key events
// sent to the focused widget of the real Qt window, with the cell's editor
// open where a person's typing opens it.

#include <gtest/gtest.h>
#include <QApplication>
#include <QTableView>
#include <QTest>

#include "platform/ui/Grid.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "shell/App.h"
#include "tests/windows/WindowSession.h"

namespace levora::windows {
namespace {

using shell::Edition;

// A session with a window opened in one of windowStates()'s states.
class KeyFaultsTest : public ::testing::Test {
  protected:
    // The form shown in that state; null when it is not shown (the caller
    // asserts it is).
    ui::Form* open(Edition edition, const std::string& form, const std::string& state) {
        session = std::make_unique<WindowSession>(edition);
        for (const WindowState& s : windowStates())
            if (s.form == form && s.edition == edition && s.state == state) s.enter(*session);
        session->settle();
        ui::Form* f = session->app().forms().loaded(form);
        return f != nullptr && f->visible() ? f : nullptr;
    }

    ui::Grid& grid(ui::Form& form, const std::string& name) { return form.control<ui::Grid>(name); }

    QTableView* view(ui::Form& form, ui::Grid& g) {
        return qobject_cast<QTableView*>(session->window(form).widgetOf(g));
    }

    // The grid gets the focus on this cell, as a click would give it.
    void focusCell(ui::Form& form, ui::Grid& g, int col, int row) {
        g.setActiveCell(col, row);
        if (!g.hasFocus()) g.setFocus();
        ui::qt::FormWindow& window = session->window(form);
        window.flush();
        window.topWidget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.topWidget()));
        view(form, g)->setFocus();
        session->settle();
    }

    // A click on a list cell, which opens its list.
    void clickListCell(ui::Form& form, ui::Grid& g, int col, int row) {
        QTableView* v = view(form, g);
        const QModelIndex index = v->model()->index(row - 1, col - 1);
        v->scrollTo(index);
        session->window(form).topWidget()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(session->window(form).topWidget()));
        const QPoint global = v->viewport()->mapToGlobal(v->visualRect(index).center());
        QWidget* target = QApplication::widgetAt(global);
        ASSERT_NE(target, nullptr);
        QTest::mouseClick(target, Qt::LeftButton, {}, target->mapFromGlobal(global));
        session->settle();
        ASSERT_NE(QApplication::activePopupWidget(), nullptr) << "the list did not open";
    }

    void type(const std::string& text) {
        for (char ch : text) QTest::keyClick(QApplication::focusWidget(), ch);
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
        session->settle();
    }

    void expectHighlightOnActiveCell(ui::Form& form, ui::Grid& g) {
        const QModelIndex current = view(form, g)->currentIndex();
        EXPECT_EQ(current.column() + 1, g.activeCol());
        EXPECT_EQ(current.row() + 1, g.activeRow());
    }

    std::unique_ptr<WindowSession> session;
};

// Enter in the first columns of Form BA's property grids walks one cell
// across: the grid's viewport and the grid once both ran the key's events.
TEST_F(KeyFaultsTest, EnterAfterTypingMovesOneCellInFormBAsGrids) {
    struct Case {
        Edition edition;
        std::string grid;
        int col;
        bool nextIsText;  // the cell Enter goes to takes a text, typed next
    };
    for (const Case& c : {Case{Edition::Current, "sprImmovableProperty", 2, true},
                          Case{Edition::Current, "sprAssetsClaimedExempt", 1, false},
                          Case{Edition::Legacy, "sprImmovableProperty", 2, true}}) {
        SCOPED_TRACE(c.grid);
        ui::Form* form = nullptr;
        // The grid's tab, whichever it is.
        for (int tab = 0; tab < 6 && form == nullptr; ++tab) {
            ui::Form* f = open(c.edition, "frmFormBA", "tab-" + std::to_string(tab));
            ASSERT_NE(f, nullptr) << "tab " << tab;
            if (grid(*f, c.grid).shownOnForm()) form = f;
        }
        ASSERT_NE(form, nullptr);
        ui::Grid& g = grid(*form, c.grid);
        focusCell(*form, g, c.col, 1);
        type("Flat 4");
        press(Qt::Key_Return);
        EXPECT_EQ(g.text(c.col, 1), "Flat 4");
        EXPECT_EQ(g.activeCol(), c.col + 1);
        EXPECT_EQ(g.activeRow(), 1);
        ASSERT_EQ(g.cellType(c.col + 1, 1).kind == ui::CellKind::Text, c.nextIsText);
        if (c.nextIsText) {
            type("Baner");
            press(Qt::Key_Return);
            EXPECT_EQ(g.text(c.col + 1, 1), "Baner");
            EXPECT_EQ(g.text(c.col, 1), "Flat 4");
        }
        expectHighlightOnActiveCell(*form, g);
    }
}

// On the earlier edition's prepaid and documents grids Enter in the last
// line's last cell goes nowhere, yet stores the figure typed: the prepaid
// total takes it at once.
TEST_F(KeyFaultsTest, EnterInTheLastCellOfTheEarlierReturnsGridsStoresTheFigure) {
    struct Case {
        std::string grid;
        int col;
    };
    for (const Case& c : {Case{"sprPrepaidTaxAndInterest", 4}, Case{"sprDocumentsAttached", 2}}) {
        SCOPED_TRACE(c.grid);
        ui::Form* form = nullptr;
        for (int tab = 0; tab < 6 && form == nullptr; ++tab) {
            ui::Form* f = open(Edition::Legacy, "frmFormBA", "tab-" + std::to_string(tab));
            ASSERT_NE(f, nullptr) << "tab " << tab;
            if (grid(*f, c.grid).shownOnForm()) form = f;
        }
        ASSERT_NE(form, nullptr);
        ui::Grid& g = grid(*form, c.grid);
        const int last = g.maxRows();
        focusCell(*form, g, c.col, last);
        type("2500");
        press(Qt::Key_Return);
        EXPECT_EQ(g.value(c.col, last), "2500");
        EXPECT_EQ(g.activeRow(), last);
        if (c.grid == "sprPrepaidTaxAndInterest") {
            EXPECT_EQ(ui::controlText(*form, "txtTotalPrepaidTax"), "2500");
        }
    }
}

// Insert while a figure is being typed stores it, then inserts one line
// above it.
TEST_F(KeyFaultsTest, InsertWhileTypingStoresTheTextThenInsertsOneLine) {
    struct Case {
        std::string state;
        std::string grid;
        std::string typed;
    };
    for (const Case& c :
         {Case{"prepaid", "sprSATax", "1500"}, Case{"enclosure", "sprEnclosure", "Deed"}}) {
        SCOPED_TRACE(c.grid);
        ui::Form* opened = open(Edition::Current, "frmWealthMain", c.state);
        ASSERT_NE(opened, nullptr);
        ui::Form& form = *opened;
        ui::Grid& g = grid(form, c.grid);
        int col = 0;
        for (int k = 1; k <= g.maxCols() && col == 0; ++k)
            if (!g.locked(k, 2) && !g.colHidden(k) && g.cellType(k, 2).kind != ui::CellKind::Label)
                col = k;
        ASSERT_GT(col, 0);
        const int rows = g.maxRows();
        focusCell(form, g, col, 2);
        type(c.typed);
        press(Qt::Key_Insert);
        EXPECT_EQ(g.maxRows(), rows + 1);
        EXPECT_EQ(g.text(col, 2), "");
        EXPECT_EQ(g.text(col, 3), c.typed);
        EXPECT_EQ(g.text(col, 4), "");
        EXPECT_EQ(g.activeRow(), 2);
    }
}

// Right after typing in the firm-interest grid's last-but-one line stores the
// figure, moves on and lets the form add its ready empty line.
TEST_F(KeyFaultsTest, RightAndTabInAnOpenEditorReachTheFormsKeyHandler) {
    for (Qt::Key key : {Qt::Key_Right, Qt::Key_Tab}) {
        SCOPED_TRACE(key == Qt::Key_Right ? "Right" : "Tab");
        ui::Form* opened = open(Edition::Current, "frmImmovable", "tab-firm");
        ASSERT_NE(opened, nullptr);
        ui::Form& form = *opened;
        ui::Grid& g = grid(form, "sprAssetInterest");
        const int rows = g.maxRows();
        ASSERT_GE(rows, 2);
        int col = 0;
        for (int k = 1; k < g.maxCols() && col == 0; ++k)
            if (!g.locked(k, rows - 1) && g.cellType(k, rows - 1).kind == ui::CellKind::Number)
                col = k;
        ASSERT_GT(col, 0);
        focusCell(form, g, col, rows - 1);
        type("12");
        press(key);
        EXPECT_EQ(g.value(col, rows - 1), "12");
        EXPECT_EQ(g.maxRows(), rows + 1);
        EXPECT_NE(g.activeCol(), col);
        expectHighlightOnActiveCell(form, g);
    }
    // Tab in the unbuilt-area working goes down its one column of figures
    // before it moves on, as the form's key handler says.
    ui::Form* opened = open(Edition::Current, "frmImmovable", "unbuilt-area");
    ASSERT_NE(opened, nullptr);
    ui::Form& form = *opened;
    ui::Grid& g = grid(form, "sprUnbuiltArea");
    focusCell(form, g, 2, 1);
    type("1200");
    press(Qt::Key_Tab);
    EXPECT_EQ(g.value(2, 1), "1200");
    // Where the grid's own entry point takes the same key.
    const int afterCol = g.activeCol();
    const int afterRow = g.activeRow();
    g.setActiveCell(2, 1);
    g.typeKey({ui::key::Tab, ui::key::Tab, 0});
    EXPECT_EQ(g.activeCol(), afterCol);
    EXPECT_EQ(g.activeRow(), afterRow);
}

// With no editor open, Enter and Tab move the highlight with the active
// cell, so the next digit goes where the person sees it.
TEST_F(KeyFaultsTest, TheHighlightedCellIsTheActiveCell) {
    ui::Form* opened = open(Edition::Current, "frmWealthMain", "prepaid");
    ASSERT_NE(opened, nullptr);
    ui::Form& form = *opened;
    ui::Grid& g = grid(form, "sprSATax");
    focusCell(form, g, 1, 1);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Tab, Qt::Key_Down, Qt::Key_Tab}) {
        press(key);
        expectHighlightOnActiveCell(form, g);
    }
    // The digit typed next opens its editor on the highlighted cell.
    type("7");
    expectHighlightOnActiveCell(form, g);
    QWidget* editor = QApplication::focusWidget();
    ASSERT_NE(editor, nullptr);
    ASSERT_NE(editor, view(form, g)) << "the digit opened no editor";
    const QRect cell = view(form, g)->visualRect(view(form, g)->currentIndex());
    EXPECT_TRUE(cell.contains(editor->geometry().center()));
}

// Typing at a list cell picks the entry the typing begins, not the first
// letter's; Up and Down move between lines; Tab leaves the cell and what is
// typed next goes on.
TEST_F(KeyFaultsTest, ListCellsTypedAtPickByThePrefixAndMoveLikeOtherCells) {
    ui::Form* opened = open(Edition::Current, "frmImmovable", "tab-house");
    ASSERT_NE(opened, nullptr);
    ui::Form& form = *opened;
    ui::Grid& g = grid(form, "sprImmovable");
    const auto listHolding = [&](const std::string& entry) -> std::pair<int, int> {
        for (int r = 1; r <= g.maxRows(); ++r)
            for (int c = 1; c <= g.maxCols(); ++c) {
                const ui::CellType& t = g.cellType(c, r);
                if (t.kind == ui::CellKind::List && !g.locked(c, r) &&
                    std::find(t.items.begin(), t.items.end(), entry) != t.items.end())
                    return {c, r};
            }
        return {0, 0};
    };
    for (const char* entry : {"Pune", "Maharashtra"}) {
        SCOPED_TRACE(entry);
        const auto [col, row] = listHolding(entry);
        ASSERT_GT(col, 0);
        focusCell(form, g, col, row);
        type(entry);
        press(Qt::Key_Down);
        EXPECT_EQ(g.text(col, row), entry);
        EXPECT_EQ(g.activeRow(), row + 1);
        EXPECT_EQ(g.activeCol(), col);
        expectHighlightOnActiveCell(form, g);
    }
    // Tab out of a list cell, and the next figure lands in the next cell.
    const auto [col, row] = listHolding("Pune");
    focusCell(form, g, col, row);
    type("Pat");
    press(Qt::Key_Up);
    EXPECT_EQ(g.text(col, row), "Patna");
    EXPECT_EQ(g.activeRow(), std::max(row - 1, 1));
    focusCell(form, g, col, row);
    type("Pu");
    press(Qt::Key_Tab);
    EXPECT_EQ(g.text(col, row), "Pune");
    EXPECT_FALSE(g.activeCol() == col && g.activeRow() == row);
    const int nextCol = g.activeCol();
    const int nextRow = g.activeRow();
    // The next property's town comes next.
    ASSERT_FALSE(g.locked(nextCol, nextRow));
    const ui::CellType& next = g.cellType(nextCol, nextRow);
    ASSERT_EQ(next.kind, ui::CellKind::List);
    ASSERT_NE(std::find(next.items.begin(), next.items.end(), "Patna"), next.items.end());
    type("Patna");
    press(Qt::Key_Return);
    EXPECT_EQ(g.text(nextCol, nextRow), "Patna");
}

// A key that begins no entry of a fixed list (a town not in the list) is
// refused with a word that names the entry for a place not listed, instead
// of the typing going silently to another town.
TEST_F(KeyFaultsTest, AKeyThatBeginsNoEntryOfAListIsRefusedWithAWord) {
    for (Edition edition : {Edition::Current, Edition::Legacy}) {
        SCOPED_TRACE(edition == Edition::Current ? "current" : "legacy");
        ui::Form* opened = open(edition, "frmImmovable", "tab-house");
        ASSERT_NE(opened, nullptr);
        ui::Form& form = *opened;
        ui::Grid& g = grid(form, "sprImmovable");
        int col = 0;
        int row = 0;
        for (int r = 1; r <= g.maxRows() && col == 0; ++r)
            for (int c = 1; c <= g.maxCols() && col == 0; ++c) {
                const ui::CellType& t = g.cellType(c, r);
                if (t.kind == ui::CellKind::List && !g.locked(c, r) && !t.listEditable &&
                    std::find(t.items.begin(), t.items.end(), "Other") != t.items.end()) {
                    col = c;
                    row = r;
                }
            }
        ASSERT_GT(col, 0) << "no town cell";
        const std::string before = g.text(col, row);
        for (const char* typed : {"Vi", "Vs"})
            session->dialogs.expectBox("No entry of this list begins with \"" + std::string(typed) +
                                           "\". Pick \"Other\" for one that is not listed.",
                                       ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez",
                                       ui::MsgResult::OK);
        focusCell(form, g, col, row);
        type("Vis");
        session->settle();
        EXPECT_EQ(session->dialogs.pending(), 0U);
        press(Qt::Key_Escape);
        EXPECT_EQ(g.text(col, row), before);
        // The entry for a place not listed is typed as any other.
        focusCell(form, g, col, row);
        type("Oth");
        press(Qt::Key_Return);
        EXPECT_EQ(g.text(col, row), "Other");
        // A click opens the cell's list; keys typed then take the same way.
        g.setActiveCell(col, row);
        g.userPick(col, row, 0);
        const std::string picked = g.text(col, row);
        ASSERT_TRUE(picked != "Other" && picked.rfind('V', 0) != 0) << picked;
        for (const char* typed : {"Vi", "Vs"})
            session->dialogs.expectBox("No entry of this list begins with \"" + std::string(typed) +
                                           "\". Pick \"Other\" for one that is not listed.",
                                       ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez",
                                       ui::MsgResult::OK);
        clickListCell(form, g, col, row);
        type("Vis");
        session->settle();
        EXPECT_EQ(session->dialogs.pending(), 0U);
        press(Qt::Key_Escape);
        EXPECT_EQ(g.text(col, row), picked);
        clickListCell(form, g, col, row);
        type("Other");
        press(Qt::Key_Return);
        EXPECT_EQ(g.text(col, row), "Other");
    }
}

}  // namespace
}  // namespace levora::windows
