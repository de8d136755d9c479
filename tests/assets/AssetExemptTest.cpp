/*
 * Exercises the exempted-assets schedule through its grid, buttons and menu, and checks three
 * results: the total on the form, the rows in AssetUnderExemption, and the figure handed to the
 * start form stub. The helpers reach the forms through app.form, so a test that needs stored rows
 * inserts them before its first call to grid() or schedule(). After OK or Cancel the next such
 * call opens the schedule anew from the database, which several tests use to check what was saved.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/AssetForms.h"
#include "assets/frmAssetExempt.h"
#include "output/OutputForms.h"
#include "output/frmSprPreview.h"
#include "platform/ui/Keys.h"
#include "tests/assets/ScheduleFixture.h"

namespace levora::assets {
namespace {

using testing::StartFormStub;
using Rows = std::vector<std::vector<std::string>>;
namespace col = exempt_col;

// The schedule is the same in both editions.
class AssetExemptTest : public ::testing::Test, public testing::ScheduleFixture {
  protected:
    AssetExemptTest() : ScheduleFixture(shell::Edition::Current) {
        registerAssetForms(app);
        output::registerOutputForms(app);
        registerStubs();
        // A marker that no total can equal, so a test can tell a schedule that handed over "0"
        // from one that handed over nothing.
        start().txtExemptedAssets.setText("untouched");
    }
    StartFormStub& start() { return app.form<StartFormStub>("frmWealthMain"); }
    frmAssetExempt& schedule() { return app.form<frmAssetExempt>("frmAssetExempt"); }
    ui::Grid& grid() { return schedule().sprAssetExempt; }
    // An empty argument leaves its cell alone, so this cannot be used to clear one. A failed
    // ASSERT here ends only the helper; the calling test carries on.
    void typeRow(int row, const std::string& amount, const std::string& debt,
                 const std::string& reason = {}) {
        if (!amount.empty()) {
            ASSERT_TRUE(grid().userEdit(col::Amount, row, amount));
        }
        if (!debt.empty()) {
            ASSERT_TRUE(grid().userEdit(col::Debt, row, debt));
        }
        if (!reason.empty()) {
            ASSERT_TRUE(grid().userEdit(col::Reasons, row, reason));
        }
    }
    // Stores a debt of 0 and a net equal to the amount. A null reason is written as a database
    // null, not as an empty text.
    void insertStored(const std::string& desc, double amount, const char* reason) {
        app.db.WTaxConn.execute(
            "Insert Into AssetUnderExemption (AssesseeNo, FY, ExemptedAssetDesc, ExemptedAmount, "
            "DebtOwed, NetAmount, ResonsForClaim) Values (?, ?, ?, ?, 0, ?, ?)",
            db::Params{Assessee, std::string(Year), desc, amount, amount,
                       reason ? db::Value(reason) : db::Value()});
    }
    // Expected rows must list their values in this column order: description, amount, debt, net,
    // reason.
    Rows stored() {
        return rows("AssetUnderExemption", {"ExemptedAssetDesc", "ExemptedAmount", "DebtOwed",
                                            "NetAmount", "ResonsForClaim"});
    }
    // Call this before the key or click that raises the question, since the box is matched at the
    // moment it is shown.
    void expectDeleteQuestion(ui::MsgResult answer) {
        dialogs.expectBox("Do you want to delete the selected row(s) ?", ui::MsgButtons::YesNo,
                          ui::MsgIcon::Question, "ZizaraZez", answer);
    }
};

TEST_F(AssetExemptTest, NoStoredRowsHandOverZero) {
    EXPECT_EQ(grid().maxRows(), frmAssetExempt::DesignRows);
    EXPECT_EQ(schedule().txtTotalAssetExempt.text(), "0");
    EXPECT_FALSE(schedule().mnuSpread.visible());
    // OK on an untouched grid replaces the marker with "0" but writes no blank rows.
    schedule().cmdOk.click();
    EXPECT_EQ(start().txtExemptedAssets.text(), "0");
    EXPECT_TRUE(start().visible());
    EXPECT_TRUE(stored().empty());
}

TEST_F(AssetExemptTest, TheHouseRowCarriesItsNote) {
    EXPECT_EQ(grid().cellNote(col::Asset, 6),
              "House is treated as exemption Whether it is self-Occupied or let out");
    // The neighbouring row is checked to show that the note belongs to row 6 alone and not to the
    // whole column.
    EXPECT_EQ(grid().cellNote(col::Asset, 5), "");
}

TEST_F(AssetExemptTest, NetAmountsMayBeNegativeAndEmptyRowsBetweenAreStored) {
    ASSERT_TRUE(grid().userPick(col::Asset, 1, 5));
    typeRow(1, "100", "250", "self-occupied");
    typeRow(3, "1000", "");
    // 100 less a debt of 250 gives -150, and the total adds row 3: -150 + 1000 = 850. The negative
    // net is not cut off at zero.
    EXPECT_EQ(grid().value(col::Net, 1), "-150");
    EXPECT_EQ(schedule().txtTotalAssetExempt.text(), "850");
    schedule().cmdOk.click();
    EXPECT_EQ(start().txtExemptedAssets.text(), "850");
    // Row 2 was never filled but is stored with zeros because row 3 follows it, which keeps row 3
    // in its place. The empty rows after row 3 are not stored.
    EXPECT_EQ(stored(),
              (Rows{{"One house or a part of house", "100", "250", "-150", "self-occupied"},
                    {"", "0", "0", "0", ""},
                    {"", "1000", "0", "1000", ""}}));

    // The next opening shows the empty row again, in its place.
    EXPECT_EQ(grid().value(col::Amount, 2), "0");
    EXPECT_EQ(grid().value(col::Amount, 3), "1000");
    EXPECT_EQ(schedule().txtTotalAssetExempt.text(), "850");
}

TEST_F(AssetExemptTest, StoredRowsBeyondTheDesignGrowTheGrid) {
    for (int i = 1; i <= 8; ++i)
        insertStored("Asset " + std::to_string(i), i * 10, i == 2 ? nullptr : "reason");
    // Eight stored rows exceed the six of the design, so the grid grows to hold them.
    EXPECT_EQ(grid().maxRows(), 8);
    EXPECT_EQ(grid().text(col::Asset, 8), "Asset 8");
    // Row 7 was added for stored data and is plain text, while row 6 still has the design's list.
    EXPECT_EQ(grid().cellType(col::Asset, 7).kind, ui::CellKind::Text);
    EXPECT_EQ(grid().cellType(col::Asset, 6).kind, ui::CellKind::List);
    EXPECT_EQ(grid().text(col::Reasons, 2), "");
    // 10 + 20 + ... + 80 = 360, so the rows beyond the design count in the total too.
    EXPECT_EQ(schedule().txtTotalAssetExempt.text(), "360");
}

TEST_F(AssetExemptTest, ATypedTotalIsHandedOverUntilAnAmountChanges) {
    typeRow(1, "500", "");
    // The typed figure wins over the computed 500 as long as no amount is edited afterwards.
    schedule().txtTotalAssetExempt.userEdit("999");
    schedule().cmdOk.click();
    EXPECT_EQ(start().txtExemptedAssets.text(), "999");

    // The schedule is open again with the saved 500 in row 1. Typing 20 in row 2 discards the 999
    // and gives 500 + 20 = 520; the reason typed next leaves that total as it is.
    schedule().txtTotalAssetExempt.userEdit("999");
    typeRow(2, "20", "");
    ASSERT_TRUE(grid().userEdit(col::Reasons, 2, "changes nothing"));
    EXPECT_EQ(schedule().txtTotalAssetExempt.text(), "520");
}

TEST_F(AssetExemptTest, AFailedSaveKeepsTheStoredRowsAndTheWindow) {
    insertStored("Asset", 70, "kept");
    typeRow(2, "30", "");
    // This has to follow insertStored, which itself inserts into the same table.
    refuseInserts("AssetUnderExemption");
    expectRefusedSave();
    schedule().cmdOk.click();
    // The save must be all or nothing: neither the new 30 appears nor is the old row lost, as it
    // would be if old rows were deleted for good before the inserts failed.
    EXPECT_EQ(stored(), (Rows{{"Asset", "70", "0", "70", "kept"}}));
    EXPECT_TRUE(app.forms().isLoaded("frmAssetExempt"));
    EXPECT_EQ(start().txtExemptedAssets.text(), "untouched");
    EXPECT_NE(errorLog().find("\"frmAssetExempt - SaveExemptedAsset\""), std::string::npos);
}

TEST_F(AssetExemptTest, CancelAndTheCloseBoxStoreNothingAndShowTheStartForm) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        typeRow(1, "40", "");
        if (closeBox)
            app.forms().unload(schedule(), ui::unload_mode::FormControlMenu);
        else
            schedule().cmdCancel.click();
        EXPECT_FALSE(app.forms().isLoaded("frmAssetExempt"));
        EXPECT_TRUE(start().visible());
        EXPECT_EQ(start().txtExemptedAssets.text(), "untouched");
        EXPECT_TRUE(stored().empty());
        // Hides the stub again so that the visibility check in the second pass proves something.
        // The schedule itself is reopened by that pass's typeRow.
        start().hide();
    }
}

TEST_F(AssetExemptTest, EscAsksBeforeEmptyingTheActiveRow) {
    typeRow(1, "10", "", "first");
    typeRow(2, "20", "", "second");
    schedule().show();
    grid().setActiveCell(col::Reasons, 1);
    schedule().focus(grid());

    expectDeleteQuestion(ui::MsgResult::No);
    // Answering No must leave the row as it was; the queued box also proves that the question was
    // asked.
    grid().typeKey({ui::key::Escape, ui::key::Escape, 0});
    EXPECT_EQ(grid().text(col::Reasons, 1), "first");

    // The menu item sends the same key to the grid.
    expectDeleteQuestion(ui::MsgResult::Yes);
    schedule().mnuDeleteRow.click();
    // Lets the key sent by the menu item reach the grid before the checks.
    app.forms().doEvents();
    EXPECT_EQ(grid().text(col::Reasons, 1), "");
    EXPECT_EQ(grid().value(col::Amount, 1), "");
    EXPECT_EQ(grid().maxRows(), frmAssetExempt::DesignRows);
    EXPECT_EQ(schedule().txtTotalAssetExempt.text(), "20");

    schedule().cmdOk.click();
    // Row 1 is emptied, not removed: row 2 does not move up, and the blank row before it is stored
    // with zeros.
    EXPECT_EQ(stored(), (Rows{{"", "0", "0", "0", ""}, {"", "20", "0", "20", "second"}}));
}

TEST_F(AssetExemptTest, InsertGrowsTheGridSoTheLastRowStays) {
    // Each row holds its own number, so the "6" of the last row shows where that row ends up after
    // every insertion.
    for (int r = 1; r <= frmAssetExempt::DesignRows; ++r) typeRow(r, std::to_string(r), "");
    schedule().show();
    grid().setActiveCell(col::Amount, 2);
    schedule().focus(grid());
    struct Case {
        const char* name;
        ui::KeyStroke key;
    };
    int rows = frmAssetExempt::DesignRows;
    for (const Case& c : {Case{"Insert", {ui::key::Insert, 0, 0}},
                          Case{"Ctrl+Insert", {ui::key::Insert, 0, ui::shift::Ctrl}}}) {
        SCOPED_TRACE(c.name);
        grid().typeKey(c.key);
        ++rows;
        EXPECT_EQ(grid().maxRows(), rows);
        // The new row opens at the active row 2 and pushes the rest down. The grid grows from 6 to
        // 7 and then 8 rows, with the "6" in the last one each time.
        EXPECT_EQ(grid().value(col::Amount, 2), "");
        EXPECT_EQ(grid().value(col::Amount, rows), "6");
    }
    schedule().mnuInsertRow.click();
    app.forms().doEvents();
    EXPECT_EQ(grid().maxRows(), rows + 1);
    EXPECT_EQ(grid().value(col::Amount, rows + 1), "6");
}

TEST_F(AssetExemptTest, AdvancingPastTheLastCellAppendsARowLikeTheOneAbove) {
    typeRow(frmAssetExempt::DesignRows, "60", "");
    grid().setActiveCell(col::Reasons, frmAssetExempt::DesignRows);
    grid().userMoveNext();
    EXPECT_EQ(grid().maxRows(), frmAssetExempt::DesignRows + 1);
    const int added = frmAssetExempt::DesignRows + 1;
    // The appended row copies the list cell from row 6 but not its amount of 60. A row 7 added for
    // stored data gets a text cell instead.
    EXPECT_EQ(grid().cellType(col::Asset, added).kind, ui::CellKind::List);
    EXPECT_EQ(grid().value(col::Amount, added), "");
    // Appending does not move the active cell into the new row.
    EXPECT_EQ(grid().activeRow(), frmAssetExempt::DesignRows);
}

TEST_F(AssetExemptTest, DeleteClearsTheActiveCellAndTheTotal) {
    typeRow(1, "10", "");
    typeRow(2, "20", "");
    grid().setActiveCell(col::Amount, 2);
    // Unlike Escape, Delete acts on the one cell and asks nothing: no box is queued here, so a
    // question would fail the test. The total drops from 30 to 10.
    grid().typeKey({ui::key::Delete, 0, 0});
    EXPECT_EQ(grid().value(col::Amount, 2), "");
    EXPECT_EQ(schedule().txtTotalAssetExempt.text(), "10");
}

TEST_F(AssetExemptTest, PreviewSheetShowsTheGridWithTheSheetHeader) {
    typeRow(1, "10", "");
    schedule().show();
    schedule().focus(grid());
    schedule().mnuPreviewSheet.click();
    EXPECT_EQ(grid().printHeader, "/n /n Assessee Name : Meera Rao/n /n A. Y.  : 2014-2015/n /n/n");
    EXPECT_EQ(grid().printMarginLeft, 200);
    EXPECT_EQ(grid().printMarginTop, 200);
    EXPECT_TRUE(grid().printSmartPrint);
    auto& preview = app.form<output::frmSprPreview>("frmSprPreview");
    EXPECT_TRUE(preview.visible());
    // The preview refers to the schedule's own grid, not a copy, so the schedule has to stay
    // loaded while the preview is open.
    EXPECT_EQ(preview.SpreadPreview.hWndSpread(), &grid());
    EXPECT_FALSE(preview.SpreadPreview.pages().empty());
    EXPECT_TRUE(schedule().visible());
}

}  // namespace
}  // namespace levora::assets
