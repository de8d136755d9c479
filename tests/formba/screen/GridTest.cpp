/*
 * Drives the return form's grids as a user would, with edits, keystrokes, button clicks and cell
 * moves, and checks what happens to cells, rows and total boxes. The tests open their form through
 * the FormBATest fixture. Cells are addressed column first, then row, with 1 as the first of each,
 * and figures are compared as text. Several tests run a table of cases on one form, so what an
 * earlier case leaves in a grid is still there for the next.
 */
#include "formba/documents/ReturnCodes.h"
#include "formba/screen/FormBADesigns.h"
#include "platform/ui/Keys.h"
#include "tests/formba/screen/FormBAFixture.h"

namespace levora::formba::test {
namespace {

using ui::key::Delete;
using ui::key::Insert;
using ui::key::Return;
constexpr int Ctrl = ui::shift::Ctrl;
constexpr int Shift = ui::shift::Shift;

// Every computed cell, in a row of the first design and in a row added later.
TEST_F(FormBATest, GridFormulasComputeNetAmountsInEveryRow) {
    // value, debt and net are column numbers; v, d and expected are the texts typed into or read
    // from those columns.
    struct Case {
        const char* grid;
        int value;
        int debt;
        int net;
        const char* v;
        const char* d;
        const char* expected;
    };
    // The same kind of shortfall ends differently by grid: immovable property keeps 100 - 300 as
    // -200, while includible wealth stops at 0 for 100000 - 150000.
    const Case cases[] = {
        {"sprImmovableProperty", 12, 13, 14, "500000", "200000", "300000"},
        {"sprImmovableProperty", 12, 13, 14, "100", "300", "-200"},
        {"sprMovableProperty", 2, 3, 4, "900", "100", "800"},
        {"sprJewellery", 7, 8, 9, "70000", "20000", "50000"},
        {"sprInducibleNetWealth", 4, 5, 6, "100000", "150000", "0"},
        {"sprInducibleNetWealth", 4, 5, 6, "150000", "100000", "50000"},
        {"sprAssetInterest", 6, 7, 8, "5000", "1500", "3500"},
    };
    frmFormBA& f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + " " + c.v + " - " + c.d);
        auto& g = f.control<ui::Grid>(c.grid);
        // The schedules that grow compute added rows as their first ones.
        const bool grows = std::string_view(c.grid) != "sprMovableProperty" &&
                           std::string_view(c.grid) != "sprInducibleNetWealth";
        if (grows) {
            // Moving on from the last cell appends a row, so the edits below land in a row that
            // was not in the design. The two fixed grids are tested in row 1 instead.
            g.setActiveCell(g.maxCols(), g.maxRows());
            g.userMoveNext();
        }
        const int r = grows ? g.maxRows() : 1;
        ASSERT_TRUE(g.userEdit(c.value, r, c.v));
        ASSERT_TRUE(g.userEdit(c.debt, r, c.d));
        EXPECT_EQ(g.value(c.net, r), c.expected);
        // The net cell is locked against typing although the formula still writes to it.
        EXPECT_TRUE(g.locked(c.net, r));
    }
}

TEST_F(FormBATest, IncludibleWealthTotalsInItsThirteenthRow) {
    frmFormBA& f = open();
    auto& g = f.sprInducibleNetWealth;
    EXPECT_EQ(g.text(1, InwTotalRow), "Total");
    g.userEdit(4, 1, "100000");
    g.userEdit(5, 1, "150000");
    // Row 12 is the last one above the total, so this proves the sum reaches the end of its range.
    g.userEdit(4, 12, "20000");
    EXPECT_EQ(g.value(4, InwTotalRow), "120000");
    EXPECT_EQ(g.value(5, InwTotalRow), "150000");
    // The total nets the two column sums, not the rows' own nets: 120000 - 150000 falls below zero
    // and gives 0, whereas adding the row nets, 0 and 20000, would give 20000.
    EXPECT_EQ(g.value(6, InwTotalRow), "0");
    EXPECT_EQ(f.txtInducibleNetWealth.text(), "0");
    g.userEdit(4, 2, "100000");
    // The value column now sums to 220000, and 220000 - 150000 = 70000. Adding the row nets would
    // have given 120000.
    EXPECT_EQ(g.value(6, InwTotalRow), "70000");
    EXPECT_EQ(f.txtInducibleNetWealth.text(), "70000");
    EXPECT_FALSE(g.userEdit(4, InwTotalRow, "5"));  // the sum is locked
}

TEST_F(FormBATest, EmptySummingGridsWriteZero) {
    frmFormBA& f = open();
    // A stale figure is planted first, so the 0 can only come from the change handler, which is
    // called directly on a grid without entries.
    f.txtAggregateImmovableProperty.setText("77");
    f.sprImmovableProperty_Change(0, 0);
    EXPECT_EQ(f.txtAggregateImmovableProperty.text(), "0");
    f.sprJewellery_Change(0, 0);
    EXPECT_EQ(f.txtJewlNetAmtTotal.text(), "0");
}

TEST_F(FormBATest, DeleteClearsOneUnlockedCellAndTheTotalFollowsAtOnce) {
    frmFormBA& f = open();
    auto& g = f.sprImmovableProperty;
    g.userEdit(12, 1, "500000");
    g.userEdit(12, 2, "100000");
    ASSERT_EQ(f.txtAggImmovableProperty.text(), "600000");
    f.focus(g);
    g.setActiveCell(12, 2);
    // The flag is cleared after the edits, so finding it set again shows that Delete itself marked
    // the change.
    g.setChangeMade(false);
    press(g, Delete);
    EXPECT_EQ(g.value(12, 2), "");
    EXPECT_TRUE(g.changeMade());
    // Only row 1 is left, so 600000 drops to 500000, and the net wealth figure follows without any
    // further action.
    EXPECT_EQ(f.txtAggImmovableProperty.text(), "500000");
    EXPECT_EQ(f.txtNETWEALTHInFigure.text(), "500000");

    // A locked net amount keeps its figure, and so does a cell being edited.
    g.setActiveCell(14, 1);
    g.setChangeMade(false);
    press(g, Delete);
    EXPECT_EQ(g.value(14, 1), "500000");
    EXPECT_FALSE(g.changeMade());
    g.setActiveCell(12, 1);
    // A typed character opens the cell editor. Delete then belongs to the editor, and the stored
    // 500000 must survive.
    press(g, 0, 0, '7');
    ASSERT_TRUE(g.editMode());
    press(g, Delete);
    EXPECT_EQ(g.value(12, 1), "500000");
}

TEST_F(FormBATest, DeleteInTheOtherSummingGridsRecomputesTheirTotals) {
    frmFormBA& f = open();
    struct Case {
        const char* grid;
        int col;
        ui::TextBox* box;
    };
    // Each case names the value column that feeds the total box beside it. With no debt entered,
    // 4000 reaches the box unchanged.
    const Case cases[] = {{"sprMovableProperty", 2, &f.txtAggMovableProperty},
                          {"sprInducibleNetWealth", 4, &f.txtInducibleNetWealth},
                          {"sprAssetInterest", 6, &f.txtAggValueOfInterest}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.grid);
        auto& g = f.control<ui::Grid>(c.grid);
        g.userEdit(c.col, 1, "4000");
        ASSERT_EQ(c.box->text(), "4000");
        f.focus(g);
        g.setActiveCell(c.col, 1);
        press(g, Delete);
        // The box shows 0 rather than going blank once its one entry is gone.
        EXPECT_EQ(c.box->text(), "0");
    }
}

TEST_F(FormBATest, CtrlInsertInsertsAnEmptyRowWhereTheGridsAllowIt) {
    struct Case {
        const char* grid;
        int shift;
        bool inserts;
    };
    // The shift state has to be Ctrl exactly: adding Shift, or pressing Insert alone, inserts
    // nothing even in a grid that allows new rows.
    const Case cases[] = {
        {"sprImmovableProperty", Ctrl, true},
        {"sprAssetInterest", Ctrl, true},
        {"sprAssetsClaimedExempt", Ctrl, true},
        {"sprImmovableProperty", Ctrl | Shift, false},
        {"sprImmovableProperty", 0, false},
        {"sprMovableProperty", Ctrl, false},
        // The total stays the thirteenth row.
        {"sprInducibleNetWealth", Ctrl, false},
    };
    frmFormBA& f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + " shift " + std::to_string(c.shift));
        auto& g = f.control<ui::Grid>(c.grid);
        // Read afresh for each case, because a row inserted by an earlier case stays in the grid.
        const int rows = g.maxRows();
        for (int r = 1; r <= 3; ++r) g.setText(1, r, "row " + std::to_string(r));
        f.focus(g);
        g.setActiveCell(1, 2);
        press(g, Insert, c.shift);
        if (c.inserts) {
            EXPECT_EQ(g.maxRows(), rows + 1);
            // The new row takes the active position, row 2, and pushes the old rows 2 and 3 down
            // by one.
            EXPECT_EQ(g.text(1, 2), "");
            EXPECT_EQ(g.text(1, 3), "row 2");
            EXPECT_EQ(g.text(1, 4), "row 3");
        } else {
            EXPECT_EQ(g.maxRows(), rows);
            EXPECT_EQ(g.text(1, 2), "row 2");
        }
        // Four rows are cleared because an insertion moves "row 3" to row 4. The total label in
        // row 13 lies outside the range and is checked after the loop.
        g.clearRange(1, 1, 1, 4);
    }
    EXPECT_EQ(f.sprInducibleNetWealth.text(1, InwTotalRow), "Total");
}

TEST_F(FormBATest, EnterMovesAcrossTheFirstColumnsThenDown) {
    struct Case {
        const char* grid;
        int col;
        int row;
        int toCol;
        int toRow;
    };
    // Enter runs through the first five columns of immovable property and the first two of claimed
    // exemptions, then wraps to column 1 of the next row: (5, 2) goes to (1, 3). In a column
    // beyond those it simply moves one to the right.
    const Case cases[] = {
        {"sprImmovableProperty", 1, 1, 2, 1},
        {"sprImmovableProperty", 4, 2, 5, 2},
        {"sprImmovableProperty", 5, 2, 1, 3},
        {"sprImmovableProperty", 7, 2, 8, 2},  // left to the grid
        {"sprAssetsClaimedExempt", 1, 1, 2, 1},
        {"sprAssetsClaimedExempt", 2, 1, 1, 2},
        {"sprAssetsClaimedExempt", 3, 1, 4, 1},
    };
    frmFormBA& f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.grid) + " column " + std::to_string(c.col));
        auto& g = f.control<ui::Grid>(c.grid);
        f.focus(g);
        g.setActiveCell(c.col, c.row);
        press(g, Return, 0, Return);
        EXPECT_EQ(g.activeCol(), c.toCol);
        EXPECT_EQ(g.activeRow(), c.toRow);
    }
}

TEST_F(FormBATest, EnterOnTheLastRowAddsARow) {
    frmFormBA& f = open();
    auto& g = f.sprImmovableProperty;
    f.focus(g);
    // Row 5 is the last row at this point and column 5 is where Enter wraps, so the move down
    // needs a row that does not exist yet.
    g.setActiveCell(5, 5);
    press(g, 0, 0, 'X');  // typed, still in the cell editor
    // One Enter has to do both jobs: store the text still in the editor, then add row 6 and move
    // to its first column.
    press(g, Return, 0, Return);
    EXPECT_EQ(g.text(5, 5), "X");
    EXPECT_EQ(g.maxRows(), 6);
    EXPECT_EQ(g.activeRow(), 6);
    EXPECT_EQ(g.activeCol(), 1);
}

TEST_F(FormBATest, MovingPastTheLastCellAddsARowInTheGrowingGrids) {
    frmFormBA& f = open();
    for (ui::Grid* g :
         {&f.sprScheduleBTP, &f.sprImmovableProperty, &f.sprJewellery, &f.sprPreciousStone,
          &f.sprAssetInterest, &f.sprAssetsClaimedExempt, &f.sprScheduleOPR}) {
        SCOPED_TRACE(g->name());
        const int rows = g->maxRows();
        // The move starts from the very last cell, the one place where going forward has no cell
        // left to enter.
        g->setActiveCell(g->maxCols(), rows);
        g->userMoveNext();
        EXPECT_EQ(g->maxRows(), rows + 1);
        EXPECT_EQ(g->activeCol(), 1);
        EXPECT_EQ(g->activeRow(), rows + 1);
        g->setActiveCell(1, 1);
        g->userMoveNext(true);  // backwards past the first cell: nothing
        EXPECT_EQ(g->maxRows(), rows + 1);
    }
    // These two grids have a fixed number of rows, so the same move must leave the count alone.
    for (ui::Grid* g : {&f.sprMovableProperty, &f.sprInducibleNetWealth}) {
        const int rows = g->maxRows();
        g->setActiveCell(g->maxCols(), rows);
        g->userMoveNext();
        EXPECT_EQ(g->maxRows(), rows) << g->name();
    }
}

TEST_F(FormBATest, RightButtonOpensTheGridMenuExceptOnTaxPaid) {
    frmFormBA& f = open();
    int popups = 0;
    // Stands in for the real front end and counts requests for the grid menu by name, so a popup
    // of some other menu would not be counted.
    struct CountingFrontEnd : ui::FrontEnd {
        int& count;
        explicit CountingFrontEnd(int& c) : count(c) {}
        void popupMenu(ui::Form&, ui::Menu& menu) override {
            if (menu.name() == "mnuSpreadContext") ++count;
        }
    } frontEnd(popups);
    app->forms().setFrontEnd(&frontEnd);
    f.sprScheduleBTP.mouseUp(ui::mouse::Right);
    EXPECT_EQ(popups, 0);
    f.sprImmovableProperty.mouseUp(ui::mouse::Right);
    f.sprScheduleOPR.mouseUp(ui::mouse::Right);
    f.sprScheduleOPR.mouseUp(ui::mouse::Left);
    // The two right clicks count and the left click adds nothing.
    EXPECT_EQ(popups, 2);
    // The counter is local while the App outlives the test body, so it must be detached before it
    // goes out of scope.
    app->forms().setFrontEnd(nullptr);
    // "Delete Row" changes nothing.
    f.sprImmovableProperty.setText(2, 1, "kept");
    f.mnuDeleteRow.click();
    EXPECT_EQ(f.sprImmovableProperty.text(2, 1), "kept");
}

TEST_F(FormBATest, StonesButtonShowsTheStonesFrameAndOkHidesIt) {
    frmFormBA& f = open();
    EXPECT_FALSE(f.frPreciousStone.visible());
    f.SSTab1.setTab(3);
    // The stones frame starts hidden, and a click on the button cell in column 5 of the jewellery
    // grid brings it up.
    f.sprJewellery.userClickButton(5, 3);
    EXPECT_TRUE(f.frPreciousStone.visible());
    f.sprPreciousStone.setText(2, 1, "Ruby");
    f.cmdOK.click();
    EXPECT_FALSE(f.frPreciousStone.visible());
    // OK only hides the frame; what was entered in the stones grid stays there.
    EXPECT_EQ(f.sprPreciousStone.text(2, 1), "Ruby");
}

// No state or country of the lists goes out as "99" or without a dialling code.
TEST_F(FormBATest, EveryListedStateAndCountryHasItsCode) {
    for (const auto* list : {&stateList(), &oprStateList()})
        for (const std::string& state : *list) {
            // The two lists spell the catch-all entry differently. The check works both ways: that
            // entry must give "99", and a named state must not.
            const bool other = state == "OTHERS" || state == "Others";
            EXPECT_EQ(shell::StateCode(state) == "99", other) << state;
        }
    EXPECT_EQ(stateList().size(), 37u);
    EXPECT_EQ(oprStateList().size(), 36u);
    EXPECT_EQ(countryList().size(), 241u);
    EXPECT_EQ(countryList().front(), "INDIA");
    for (const std::string& country : countryList())
        EXPECT_FALSE(shell::CountryDialCode(country).empty()) << country;
    frmFormBA& f = open();
    // The combo box must offer as many entries as countryList() holds.
    EXPECT_EQ(f.cboCountry.listCount(), 241);
    EXPECT_EQ(f.cboState.list(32), "CHHATISHGARH");
}

}  // namespace
}  // namespace levora::formba::test
