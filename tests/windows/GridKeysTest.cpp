// The grids as a person works them in a real X server with a window manager:
// keys and clicks through XTest, pastes from the X clipboard and the primary
// selection that another process owns, and the program's real message boxes,
// which take the focus from the window while they are up. A key sent to a
// widget, or a box answered by a script, would pass by all of that.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTabBar>
#include <QTableView>
#include <functional>
#include <string>
#include <vector>

#include "assets/frmImmovable.h"
#include "formba/screen/frmFormBA.h"
#include "platform/basic/Conversions.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/qt/FormWindow.h"
#include "shell/frmWealthMain.h"
#include "tests/windows/KeysAtScreen.h"

namespace levora::windows {
namespace {

using shell::Edition;

class GridKeysTest : public KeysAtScreenTest {
  protected:
    assets::frmImmovable& assetForm() {
        auto& main = start();
        press(main, main.cmdAssets);
        auto& f = session.form<assets::frmImmovable>(assets::frmImmovable::FormName);
        EXPECT_TRUE(x.activate(*session.window(f).topWidget())) << "the asset form";
        return f;
    }

    // The start form with its prepaid-tax panel slid open by a click.
    shell::frmWealthMain& prepaidPanel() {
        auto& main = start();
        press(main, main.cmdSATaxPayable);
        waitForSlide(main.timSATax, 5000);
        EXPECT_TRUE(main.frSATax.visible()) << "the prepaid-tax panel";
        return main;
    }

    void turnTo(ui::Form& form, ui::TabControl& tabs, const ui::Control& on) {
        const int page = pageOf(on, tabs);
        auto* bar = widgetOf(form, tabs).findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        x.click(bar->mapToGlobal(bar->tabRect(page).center()));
        ASSERT_EQ(tabs.tab(), page) << on.name();
    }

    // The cell editor open in the grid's view, with the keys.
    QLineEdit* openEditor(ui::Form& form, ui::Grid& grid) {
        auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        if (line == nullptr || !viewOf(form, grid).isAncestorOf(line)) return nullptr;
        return line;
    }

    // Answers the next box with a key, noting what the grid held meanwhile.
    void answerWith(const std::string& keys, const std::function<void()>& whileUp = {}) {
        x.whenBoxShows([this, keys, whileUp](QMessageBox&) {
            if (whileUp) whileUp();
            x.key(keys);
        });
    }
};

// ---- paste --------------------------------------------------------------------

enum class Route { CtrlV, ShiftInsert, Middle };
enum class Into { Selected, Editor };

struct PasteCase {
    Route route;
    Into into;
};

std::string describe(const PasteCase& c) {
    const char* route = c.route == Route::CtrlV         ? "Ctrl+V"
                        : c.route == Route::ShiftInsert ? "Shift+Insert"
                                                        : "the middle button";
    return std::string(route) +
           (c.into == Into::Selected ? " into the selected cell" : " into the open editor");
}

// A cell of the asset form and what a paste into it leaves there.
struct PasteTarget {
    std::string name;
    ui::Grid* grid;
    int col;
    int row;
    std::string pasted;  // the text the selection holds
    std::string stored;  // the cell's value after Enter; empty when refused
};

class GridPasteTest : public GridKeysTest {
  protected:
    // Puts the text into the cell by the route, then Enter.
    void paste(assets::frmImmovable& f, const PasteTarget& t, const PasteCase& c) {
        clickOnCell(f, *t.grid, t.col, t.row);
        if (c.into == Into::Editor) {
            x.key("F2");
            x.key("ctrl+a");
            // Selecting takes the primary selection: the text goes after.
            x.key("BackSpace");
        }
        const std::string selection = c.route == Route::Middle ? "primary" : "clipboard";
        XInput::setSelection(selection, t.pasted);
        switch (c.route) {
            case Route::CtrlV:
                x.key("ctrl+v");
                break;
            case Route::ShiftInsert:
                x.key("shift+Insert");
                break;
            case Route::Middle:
                x.click(cellPoint(f, *t.grid, t.col, t.row), 2);
                break;
        }
    }
};

TEST_P(GridPasteTest, APasteLandsInTheCellAsTypedOrIsRefusedByName) {
    auto& f = assetForm();
    const auto& layout = f.layout();
    const std::vector<PasteTarget> targets{
        {"house taxes", &f.sprImmovable, 2, layout.house.taxes, "1,500", "1500"},
        {"house address", &f.sprImmovable, 2, 2, "12, Gold Road", "12, Gold Road"},
        {"house taxes refused", &f.sprImmovable, 2, layout.house.taxes, "12,50", ""},
        {"urban valuation", &f.sprUrbanLand, layout.urbanValuation, 1, "2,50,000", "250000"},
        {"urban description", &f.sprUrbanLand, 1, 1, "Plot by the river", "Plot by the river"},
        {"urban valuation refused", &f.sprUrbanLand, layout.urbanValuation, 1, "1e5", ""},
    };
    for (const PasteTarget& t : targets) {
        if (t.grid == &f.sprUrbanLand && f.SSTabAsset.tab() != pageOf(f.sprUrbanLand, f.SSTabAsset))
            turnTo(f, f.SSTabAsset, f.sprUrbanLand);
        for (Route route : {Route::CtrlV, Route::ShiftInsert, Route::Middle}) {
            for (Into into : {Into::Selected, Into::Editor}) {
                const PasteCase c{route, into};
                SCOPED_TRACE(t.name + ": " + describe(c) + " \"" + t.pasted + "\"");
                t.grid->setText(t.col, t.row, "");
                session.settle();
                const std::size_t before = x.boxes().size();
                const bool refused = t.stored.empty();
                if (refused) answerWith("Return");
                paste(f, t, c);
                x.key("Return");
                const std::vector<std::string> said = x.textsSince(before);
                if (refused) {
                    ASSERT_EQ(said.size(), 1u) << "the paste was not refused";
                    EXPECT_NE(said[0].find(t.pasted), std::string::npos) << said[0];
                    EXPECT_EQ(t.grid->value(t.col, t.row), "");
                    // Left in the cell to be put right, here by taking it away.
                    QLineEdit* editor = openEditor(f, *t.grid);
                    ASSERT_NE(editor, nullptr);
                    EXPECT_EQ(editor->text().toStdString(), t.pasted);
                    x.key("ctrl+a");
                    x.key("BackSpace");
                    x.key("Return");
                    EXPECT_EQ(x.boxes().size(), before + 1);
                    continue;
                }
                EXPECT_TRUE(said.empty()) << said.front();
                EXPECT_EQ(t.grid->value(t.col, t.row), t.stored);
            }
        }
    }
}

// A megabyte of text, or a figure behind a right-to-left override, pasted into
// an amount cell: the cell takes no more than an amount can be, and the box
// quotes a short start of it with the override shown, so that neither the
// sentence nor the figure is turned round ("4321" for "1234").
TEST_P(GridPasteTest, ALongOrTurningPasteIsRefusedWithAShortPlainQuote) {
    auto& f = assetForm();
    const int row = f.layout().house.taxes;
    std::string megabyte;
    while (megabyte.size() < (std::size_t{1} << 20))
        megabyte += "Lorem ipsum dolor sit amet 1,500 ";
    const struct {
        std::string name;
        std::string pasted;
        std::string shown;  // how the cell's text, and the box's quote of it, begin
    } cases[] = {
        {"an override", "\u202E1234", "<U+202E>1234"},
        {"an isolate", "12\u2067\u05D0\u2069", "12<U+2067>\u05D0<U+2069>"},
        {"a megabyte", megabyte, "Lorem ipsum dolor sit amet 1,500"},
    };
    for (const auto& c : cases) {
        for (Into into : {Into::Selected, Into::Editor}) {
            SCOPED_TRACE(c.name + ": " + describe({Route::CtrlV, into}));
            f.sprImmovable.setText(2, row, "");
            session.settle();
            const std::size_t before = x.boxes().size();
            answerWith("Return");
            paste(f, {"house taxes", &f.sprImmovable, 2, row, c.pasted, ""}, {Route::CtrlV, into});
            x.key("Return");
            const std::vector<std::string> said = x.textsSince(before);
            ASSERT_EQ(said.size(), 1u) << "the paste was not refused";
            const std::string start = said[0].substr(0, 200);
            EXPECT_NE(said[0].find("\"" + c.shown), std::string::npos) << start;
            EXPECT_LT(said[0].size(), 300u) << start;
            for (const char* control : {"\u202E", "\u2067", "\u2069"})
                EXPECT_EQ(said[0].find(control), std::string::npos) << start;
            EXPECT_EQ(f.sprImmovable.value(2, row), "");
            QLineEdit* editor = openEditor(f, f.sprImmovable);
            ASSERT_NE(editor, nullptr);
            const std::string shown = editor->text().toStdString();
            EXPECT_EQ(shown.substr(0, c.shown.size()), c.shown);
            EXPECT_LE(shown.size(), 40u);
            x.key("Escape");
        }
    }
}

// An empty clipboard or X selection pastes nothing: the figure that stood in
// the cell is still there when the cell is left.
TEST_P(GridPasteTest, APasteOfNothingLeavesTheCellsFigure) {
    auto& f = assetForm();
    const auto& layout = f.layout();
    turnTo(f, f.SSTabAsset, f.sprUrbanLand);
    const int col = layout.urbanValuation;
    for (Route route : {Route::CtrlV, Route::ShiftInsert, Route::Middle}) {
        SCOPED_TRACE(describe({route, Into::Selected}));
        clickOnCell(f, f.sprUrbanLand, col, 1);
        x.type("700");
        x.key("Return");
        ASSERT_EQ(f.sprUrbanLand.value(col, 1), "700");
        paste(f, {"urban valuation", &f.sprUrbanLand, col, 1, "", ""}, {route, Into::Selected});
        x.key("Tab");
        EXPECT_EQ(f.sprUrbanLand.value(col, 1), "700");
    }
    EXPECT_EQ(x.textsSince(0), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(BothEditions, GridPasteTest,
                         ::testing::Values(Edition::Current, Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });

// ---- Esc ----------------------------------------------------------------------

TEST_P(GridKeysTest, EscWhileTypingClearsTheCellBeforeTheDeleteQuestion) {
    auto& f = assetForm();
    ui::Grid& g = f.sprUrbanLand;
    const int col = f.layout().urbanValuation;
    turnTo(f, f.SSTabAsset, g);
    const std::string emptyTotal = f.txtNetValuation.text();
    clickOnCell(f, g, col, 1);
    x.type("9");
    ASSERT_NE(openEditor(f, g), nullptr) << "no editor opened on the typing";
    std::string heldWhileAsked = "?";
    std::string totalWhileAsked = "?";
    answerWith("n", [&] {
        heldWhileAsked = g.value(col, 1);
        totalWhileAsked = f.txtNetValuation.text();
    });
    x.key("Escape");
    ASSERT_EQ(x.boxes().size(), 1u);
    EXPECT_EQ(x.boxes()[0].text, "Do you want to delete the Selected row(s) ?");
    EXPECT_EQ(heldWhileAsked, "");
    EXPECT_EQ(totalWhileAsked, emptyTotal);
    EXPECT_EQ(g.value(col, 1), "");
    EXPECT_EQ(f.txtNetValuation.text(), emptyTotal);
    EXPECT_EQ(openEditor(f, g), nullptr) << "the editor stayed open";
    // The keys go on in the grid: the next figure lands as typed.
    x.type("7");
    x.key("Return");
    EXPECT_EQ(g.value(col, 1), "7");
    EXPECT_EQ(basic::val(f.txtNetValuation.text()), 7);
}

// The start form's prepaid grid asks the same once a line holds data.
TEST_P(GridKeysTest, EscWhileTypingInThePrepaidGridStoresNothingBehindItsQuestion) {
    auto& main = prepaidPanel();
    ASSERT_TRUE(main.frSATax.visible());
    ui::Grid& g = main.sprSATax;
    clickOnCell(main, g, 6, 1);
    x.type("1500");
    x.key("Return");
    ASSERT_EQ(g.value(6, 1), "1500");
    const std::string total = main.txtPrepaidTax.text();
    clickOnCell(main, g, 6, 2);
    x.type("9");
    std::string heldWhileAsked = "?";
    answerWith("n", [&] { heldWhileAsked = g.value(6, 2); });
    x.key("Escape");
    ASSERT_EQ(x.boxes().size(), 1u);
    EXPECT_EQ(x.boxes()[0].text, shell::DeleteRowsQuestion);
    EXPECT_EQ(heldWhileAsked, "");
    EXPECT_EQ(g.value(6, 2), "");
    EXPECT_EQ(g.value(6, 1), "1500");
    EXPECT_EQ(main.txtPrepaidTax.text(), total);
}

// ---- Tab -----------------------------------------------------------------------

// A grid of a window, the cells a fast typist's Tabs reach from the first in
// turn, and the cell the Tab after the last one reaches.
struct TabRun {
    std::string name;
    std::string form;
    std::string grid;
    std::vector<std::pair<int, int>> cells;  // (col, row)
    std::pair<int, int> after;
};

class GridTabTest : public GridKeysTest {
  protected:
    // The window shown with the keys, the grid's page turned to.
    ui::Grid& show(const TabRun& run) {
        ui::Form* form = nullptr;
        if (run.form == assets::frmImmovable::FormName) {
            auto& f = session.form<assets::frmImmovable>(assets::frmImmovable::FormName);
            form = f.visible() ? &f : &assetForm();
        } else if (run.form == formba::FormBAFormName) {
            auto& main = start();
            press(main, main.cmdformBA);
            form = &session.form(run.form);
        } else {
            form = &session.show(run.form);
        }
        EXPECT_TRUE(x.activate(*session.window(*form).topWidget())) << run.form;
        auto& grid = form->control<ui::Grid>(run.grid);
        for (ui::Control* c = grid.container(); c != nullptr; c = c->container())
            if (auto* tabs = dynamic_cast<ui::TabControl*>(c);
                tabs != nullptr && tabs->tab() != pageOf(grid, *tabs))
                turnTo(*form, *tabs, grid);
        return grid;
    }
};

// Figures typed with Tab between them land each in the cell meant, never on a
// grey net amount, a button or a caption, where they would be dropped and the
// next ones land a cell off; Shift+Tab goes back the same way.
TEST_P(GridTabTest, TabStopsOnlyWhereTypingGoes) {
    const bool old = GetParam() == Edition::Legacy;
    using Cells = std::vector<std::pair<int, int>>;
    using Cell = std::pair<int, int>;
    const std::vector<TabRun> runs{
        {"the asset form's movable property", "frmImmovable", "sprMovableProp",
         Cells{{2, 1}, {3, 1}, {2, 2}, {3, 2}, {2, 3}}, Cell{3, 3}},
        {"the asset form's urban land", "frmImmovable", "sprUrbanLand",
         old ? Cells{{3, 1}, {4, 1}} : Cells{{11, 1}, {12, 1}}, old ? Cell{1, 2} : Cell{14, 1}},
        {"the asset form's firm interest", "frmImmovable", "sprAssetInterest",
         old ? Cells{{4, 1}, {5, 1}} : Cells{{6, 1}, {7, 1}}, Cell{1, 2}},
        {"the business assets", "frmBusinessAssets", "sprAssetOfBusiness", Cells{{3, 2}},
         Cell{1, 3}},
        {"the deemed assets", "frmDeemedAsset", "sprDeemedAsset",
         old ? Cells{{5, 1}, {7, 1}} : Cells{{6, 1}, {8, 1}}, Cell{1, 2}},
        {"the return's movable property", "frmFormBA", "sprMovableProperty",
         old ? Cells{{2, 1}, {3, 1}, {2, 2}, {3, 2}, {2, 3}} : Cells{{2, 1}, {3, 1}},
         old ? Cell{3, 3} : Cell{1, 2}},
        {"the return's firm interest", "frmFormBA", "sprAssetInterest",
         old ? Cells{{4, 1}, {5, 1}} : Cells{{6, 1}, {7, 1}}, Cell{1, 2}},
    };
    const std::vector<std::string> figures{"1200000", "300000", "800000", "0", "250000"};
    for (const TabRun& run : runs) {
        SCOPED_TRACE(run.name);
        ui::Grid& g = show(run);
        ui::Form& form = g.form();
        clickOnCell(form, g, run.cells.front().first, run.cells.front().second);
        // What stands in the cells open to typing that no figure is meant
        // for, worked figures aside.
        std::vector<std::vector<std::string>> before(static_cast<std::size_t>(g.maxRows()));
        for (int r = 1; r <= g.maxRows(); ++r)
            for (int c = 1; c <= g.maxCols(); ++c)
                before[static_cast<std::size_t>(r - 1)].push_back(g.value(c, r));
        const auto expectOthersAsTheyWere = [&] {
            for (int r = 1; r <= static_cast<int>(before.size()); ++r) {
                for (int c = 1; c <= g.maxCols(); ++c) {
                    if (std::find(run.cells.begin(), run.cells.end(), Cell{c, r}) !=
                            run.cells.end() ||
                        !g.cellTakesTyping(c, r) || !g.formula(c, r).empty())
                        continue;
                    EXPECT_EQ(
                        g.value(c, r),
                        before[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)])
                        << "cell " << c << "," << r;
                }
            }
        };
        const auto expectFigures = [&](const std::vector<std::string>& typed) {
            for (std::size_t i = 0; i < run.cells.size(); ++i)
                EXPECT_EQ(g.value(run.cells[i].first, run.cells[i].second), typed[i])
                    << "cell " << run.cells[i].first << "," << run.cells[i].second;
            expectOthersAsTheyWere();
        };
        for (std::size_t i = 0; i < run.cells.size(); ++i) {
            x.type(QString::fromStdString(figures[i]));
            x.key("Tab");
        }
        EXPECT_EQ(Cell(g.activeCol(), g.activeRow()), run.after);
        expectFigures(figures);
        // Back the same way, a figure typed at each stop.
        std::vector<std::string> again(run.cells.size());
        for (std::size_t i = run.cells.size(); i-- > 0;) {
            x.key("shift+Tab");
            EXPECT_EQ(Cell(g.activeCol(), g.activeRow()), run.cells[i]);
            again[i] = std::to_string(i + 1) + "1";
            x.type(QString::fromStdString(again[i]));
        }
        x.key("Return");
        expectFigures(again);
    }
    EXPECT_EQ(x.textsSince(0), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(BothEditions, GridTabTest,
                         ::testing::Values(Edition::Current, Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });

// ---- a refused figure ---------------------------------------------------------

TEST_P(GridKeysTest, ARefusedFigureStaysInItsCellToBeCorrected) {
    auto& f = assetForm();
    const auto& layout = f.layout();
    struct Case {
        ui::Grid* grid;
        int col;
        int row;
        std::string leave;
    };
    const std::vector<Case> cases{
        {&f.sprImmovable, 2, layout.house.taxes, "Tab"},
        {&f.sprImmovable, 2, layout.house.taxes, "Return"},
        {&f.sprImmovable, 2, layout.house.taxes, "Down"},
        {&f.sprUrbanLand, layout.urbanValuation, 1, "Tab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid->name() + " left by " + c.leave);
        if (c.grid == &f.sprUrbanLand) turnTo(f, f.SSTabAsset, *c.grid);
        c.grid->setText(c.col, c.row, "");
        session.settle();
        clickOnCell(f, *c.grid, c.col, c.row);
        x.type("12,50");
        const std::size_t before = x.boxes().size();
        answerWith("Return");
        x.key(c.leave);
        const auto said = x.textsSince(before);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find("\"12,50\""), std::string::npos) << said[0];
        EXPECT_EQ(c.grid->activeCol(), c.col);
        EXPECT_EQ(c.grid->activeRow(), c.row);
        EXPECT_EQ(c.grid->value(c.col, c.row), "");
        QLineEdit* editor = openEditor(f, *c.grid);
        ASSERT_NE(editor, nullptr) << "the refused figure's editor is gone";
        EXPECT_EQ(editor->text(), "12,50");
        // Put right where it stands, it is stored and the key moves on.
        x.key("BackSpace");
        x.key("BackSpace");
        x.key("BackSpace");
        x.type(",500");
        x.key(c.leave);
        EXPECT_EQ(c.grid->value(c.col, c.row), "12500");
        EXPECT_TRUE(c.grid->activeCol() != c.col || c.grid->activeRow() != c.row);
        EXPECT_EQ(x.boxes().size(), before + 1);
    }
}

// A click on another cell leaves the cell as the keys do: a refused figure is
// said once and stays in its own cell's editor to be put right, and the cell
// clicked takes nothing.
TEST_P(GridKeysTest, AClickOnAnotherCellKeepsARefusedFigureInItsCell) {
    auto& f = assetForm();
    const auto& layout = f.layout();
    struct Case {
        ui::Grid* grid;
        int col;
        int row;
        int clickCol;
        int clickRow;
    };
    const std::vector<Case> cases{
        {&f.sprImmovable, 2, layout.house.taxes, 2, 2},
        {&f.sprUrbanLand, layout.urbanValuation, 1, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid->name());
        if (c.grid == &f.sprUrbanLand) turnTo(f, f.SSTabAsset, *c.grid);
        c.grid->setText(c.col, c.row, "");
        session.settle();
        const std::string clicked = c.grid->value(c.clickCol, c.clickRow);
        clickOnCell(f, *c.grid, c.col, c.row);
        x.type("12,50");
        const std::size_t before = x.boxes().size();
        answerWith("Return");
        clickOnCell(f, *c.grid, c.clickCol, c.clickRow);
        const auto said = x.textsSince(before);
        ASSERT_EQ(said.size(), 1u);
        EXPECT_NE(said[0].find("\"12,50\""), std::string::npos) << said[0];
        EXPECT_EQ(c.grid->activeCol(), c.col);
        EXPECT_EQ(c.grid->activeRow(), c.row);
        EXPECT_EQ(c.grid->value(c.col, c.row), "");
        EXPECT_EQ(c.grid->value(c.clickCol, c.clickRow), clicked);
        QTableView& view = viewOf(f, *c.grid);
        EXPECT_EQ(view.currentIndex(), view.model()->index(c.row - 1, c.col - 1));
        QLineEdit* editor = openEditor(f, *c.grid);
        ASSERT_NE(editor, nullptr) << "the refused figure's editor is gone";
        EXPECT_EQ(editor->text(), "12,50");
        const QRect cell = view.visualRect(view.model()->index(c.row - 1, c.col - 1));
        EXPECT_TRUE(cell.contains(editor->geometry().center())) << "the editor left its cell";
        // Put right where it stands, it is stored and the click moves on.
        x.key("BackSpace");
        x.key("BackSpace");
        x.key("BackSpace");
        x.type(",500");
        clickOnCell(f, *c.grid, c.clickCol, c.clickRow);
        EXPECT_EQ(c.grid->value(c.col, c.row), "12500");
        EXPECT_EQ(c.grid->activeCol(), c.clickCol);
        EXPECT_EQ(c.grid->activeRow(), c.clickRow);
        EXPECT_EQ(x.boxes().size(), before + 1);
    }
}

// A page turned by the keys while the cell holds a refused figure stays:
// the refusal is said once and the figure waits in its cell, as with Tab.
TEST_P(GridKeysTest, ARefusedFigureKeepsItsPageWhenKeysTurnIt) {
    auto& f = assetForm();
    turnTo(f, f.SSTabAsset, f.sprUrbanLand);
    const int page = f.SSTabAsset.tab();
    const int col = f.layout().urbanValuation;
    for (const char* turn : {"ctrl+Tab", "ctrl+Next", "ctrl+shift+Tab"}) {
        SCOPED_TRACE(turn);
        f.sprUrbanLand.setText(col, 1, "");
        session.settle();
        clickOnCell(f, f.sprUrbanLand, col, 1);
        x.type("12,50");
        const std::size_t before = x.boxes().size();
        answerWith("Return");
        x.key(turn);
        EXPECT_EQ(x.textsSince(before).size(), 1u);
        ASSERT_EQ(f.SSTabAsset.tab(), page);
        EXPECT_EQ(f.sprUrbanLand.value(col, 1), "");
        QLineEdit* editor = openEditor(f, f.sprUrbanLand);
        ASSERT_NE(editor, nullptr) << "the refused figure's editor is gone";
        EXPECT_EQ(editor->text(), "12,50");
        for (int i = 0; i < 3; ++i) x.key("BackSpace");
        x.type(",500");
        x.key("Return");
        EXPECT_EQ(f.sprUrbanLand.value(col, 1), "12500");
        EXPECT_EQ(x.boxes().size(), before + 1);
    }
}

TEST_P(GridKeysTest, ABlankInThePrepaidAmountIsNoFigure) {
    auto& main = prepaidPanel();
    ASSERT_TRUE(main.frSATax.visible());
    ui::Grid& g = main.sprSATax;
    clickOnCell(main, g, 6, 1);
    const std::size_t before = x.boxes().size();
    x.type(" ");
    x.key("Tab");
    EXPECT_EQ(x.textsSince(before), std::vector<std::string>{});
    // Nothing typed but a blank leaves the cell empty, not a figure of 0.
    EXPECT_EQ(g.value(6, 1), "");
    EXPECT_EQ(g.text(6, 1), "");
}

// The same in a box: the real box takes the focus from the window while it
// is up, and the window gives it back to the box that refused, once.
TEST_P(GridKeysTest, ARefusedFigureInABoxIsSaidOnceAndKeepsTheFocus) {
    auto& main = start();
    press(main, main.txtLessDebt);
    x.key("ctrl+a");
    x.type("12,50");
    answerWith("Return");
    x.key("Tab");
    ASSERT_EQ(x.boxes().size(), 1u);
    EXPECT_NE(x.boxes()[0].text.find("\"12,50\""), std::string::npos) << x.boxes()[0].text;
    EXPECT_EQ(main.activeControl(), &main.txtLessDebt);
    EXPECT_EQ(QApplication::focusWidget(), &widgetOf(main, main.txtLessDebt));
    x.key("BackSpace");
    x.key("BackSpace");
    x.key("BackSpace");
    x.type(",500");
    x.key("Tab");
    EXPECT_EQ(main.txtLessDebt.text(), "12,500");
    EXPECT_NE(main.activeControl(), &main.txtLessDebt);
    EXPECT_EQ(x.boxes().size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(BothEditions, GridKeysTest,
                         ::testing::Values(Edition::Current, Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });

}  // namespace
}  // namespace levora::windows
