/*
 * Drives the deemed assets schedule as a user would, in both editions, with stubs in place of the
 * start form and the asset form. Amounts and debts typed into the grid are worked into net amounts
 * and a total row; OK then stores the rows, passes the net total to the start form and closes the
 * window, while Cancel and the close box pass on nothing. The helpers look the forms up by name at
 * each call, so the first use after a close opens a new window filled from the table. Columns are
 * taken from the form's own column set, since their positions differ between the editions.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/AssetForms.h"
#include "assets/frmDeemedAsset.h"
#include "output/OutputForms.h"
#include "platform/ui/Keys.h"
#include "tests/assets/ScheduleFixture.h"

namespace levora::assets {
namespace {

using testing::AssetFormStub;
using testing::StartFormStub;
using Rows = std::vector<std::vector<std::string>>;

class DeemedAssetTest : public ::testing::TestWithParam<shell::Edition>,
                        public testing::ScheduleFixture {
  protected:
    DeemedAssetTest() : ScheduleFixture(GetParam()) {
        registerAssetForms(app);
        output::registerOutputForms(app);
        registerStubs();
        // A marker no calculation can produce, so that a total of 0 written to the box can be told
        // from a box left alone.
        start().txtDeemedAssets.setText("untouched");
        app.handOver.FromDeemedAssets = true;  // as the start form's Deemed Assets button leaves it
    }
    bool legacy() const { return GetParam() == shell::Edition::Legacy; }
    StartFormStub& start() { return app.form<StartFormStub>("frmWealthMain"); }
    frmDeemedAsset& schedule() { return app.form<frmDeemedAsset>("frmDeemedAsset"); }
    ui::Grid& grid() { return schedule().sprDeemedAsset; }
    const DeemedColumns& cols() { return schedule().columns(); }
    void pickType(int row, const std::string& type) {
        testing::pickEntry(grid(), cols().type, row, type);
    }
    // An empty text leaves its cell untouched, which differs from typing "0". A refused edit fails
    // the test but returns from this helper alone; the calling test runs on.
    void typeAmounts(int row, const std::string& amount, const std::string& debt) {
        if (!amount.empty()) {
            ASSERT_TRUE(grid().userEdit(cols().amount, row, amount));
        }
        if (!debt.empty()) {
            ASSERT_TRUE(grid().userEdit(cols().debt, row, debt));
        }
    }
    // The order of the columns matters to the callers: index 4 is the amount and the last one is
    // the PAN.
    Rows stored() {
        std::vector<std::string> columns{
            "DeemedAssetDetails", "TypeOfAsset", "NameofOtherPerson", "Relationship",
            "DeemedAssetValue",   "DebtOwed",    "NetAmount",         "PANOther"};
        return rows("DeemedAssetDetails", columns);
    }
};

// The total row must be filled on opening, before an edit has set off a calculation.
TEST_P(DeemedAssetTest, WithNoLinesTheTotalRowShowsZeroSums) {
    const int total = frmDeemedAsset::TotalRow;
    EXPECT_EQ(grid().text(cols().details, total), "Total");
    EXPECT_EQ(grid().value(cols().amount, total), "0");
    EXPECT_EQ(grid().value(cols().debt, total), "0");
    EXPECT_EQ(grid().value(cols().net, total), "0");
}

// A line's net never goes below zero: 1000 less 1500 gives 0, and so does an amount of -500. The
// total row takes the raw figures instead: 1000 + 2000 - 500 = 2500, less a debt of 1500, leaves
// 1000, where the nets would add up to 2000.
TEST_P(DeemedAssetTest, NetAmountsAndTheTotalRow) {
    typeAmounts(1, "1000", "1500");
    typeAmounts(2, "2000", "0");
    typeAmounts(3, "-500", "");
    const int net = cols().net;
    EXPECT_EQ(grid().value(net, 1), "0");
    EXPECT_EQ(grid().value(net, 2), "2000");
    EXPECT_EQ(grid().value(net, 3), "0");
    EXPECT_EQ(grid().text(cols().details, frmDeemedAsset::TotalRow), "Total");
    EXPECT_EQ(grid().value(cols().amount, frmDeemedAsset::TotalRow), "2500");
    EXPECT_EQ(grid().value(cols().debt, frmDeemedAsset::TotalRow), "1500");
    // The net total is the total amount less the total debt, not the sum of the nets.
    EXPECT_EQ(grid().value(net, frmDeemedAsset::TotalRow), "1000");

    schedule().cmdDeemedAssetOk.click();
    EXPECT_EQ(start().txtDeemedAssets.text(), "1000");
    EXPECT_FALSE(app.handOver.FromDeemedAssets);
    EXPECT_TRUE(start().visible());
    EXPECT_FALSE(app.forms().isLoaded("frmDeemedAsset"));
}

TEST_P(DeemedAssetTest, NoRowsGiveAZeroTotalAndStoreNothing) {
    EXPECT_EQ(grid().text(cols().details, frmDeemedAsset::TotalRow), "Total");
    // OK with an empty grid still writes its total, so "0" replaces the marker in the start form's
    // box.
    schedule().cmdDeemedAssetOk.click();
    EXPECT_EQ(start().txtDeemedAssets.text(), "0");
    EXPECT_TRUE(stored().empty());
}

TEST_P(DeemedAssetTest, OkStoresTheRowsWithAnAmountAndTheNextOpeningShowsThem) {
    auto& g = grid();
    pickType(1, "Car");
    ASSERT_TRUE(g.userEdit(cols().name, 1, "Asha"));
    ASSERT_TRUE(g.userEdit(cols().relationship, 1, "Spouse"));
    if (!legacy()) {
        // The PAN is put into capitals as it is typed. The second text is refused: it has the
        // right length but a letter in the sixth place, where the accepted one has a digit.
        ASSERT_TRUE(g.userEdit(cols().pan, 1, "abcde1234f"));
        EXPECT_EQ(g.text(cols().pan, 1), "ABCDE1234F");
        EXPECT_FALSE(g.userEdit(cols().pan, 1, "ABCDEF234F"));
    }
    typeAmounts(1, "1000", "1500");
    ASSERT_TRUE(g.userPick(cols().details, 2, 1));
    pickType(2, "Gold");
    typeAmounts(2, "0", "700");  // no amount: not stored
    // A negative amount counts as an amount, so this row is stored although row 2, with a zero, is
    // not. The gap closes on loading: row 3 comes back as row 2, and the total is 1000 - 500 =
    // 500.
    typeAmounts(3, "-500", "");
    schedule().cmdDeemedAssetOk.click();

    // The earlier edition has no PAN column and leaves the field null; the current one stores an
    // empty text for a row without a PAN.
    const std::string pan = legacy() ? "<Null>" : "ABCDE1234F";
    EXPECT_EQ(stored(), (Rows{{"", "Car", "Asha", "Spouse", "1000", "1500", "0", pan},
                              {"", "", "", "", "-500", "0", "0", legacy() ? "<Null>" : ""}}));

    EXPECT_EQ(g.text(cols().type, 1), "Car");  // a new window loads the stored rows
    EXPECT_EQ(grid().text(cols().name, 1), "Asha");
    EXPECT_EQ(grid().value(cols().amount, 2), "-500");
    EXPECT_EQ(grid().value(cols().amount, 3), "");
    EXPECT_EQ(grid().value(cols().amount, frmDeemedAsset::TotalRow), "500");
}

TEST_P(DeemedAssetTest, AFailedSaveKeepsTheStoredRowsAndTheWindow) {
    typeAmounts(1, "300", "");
    schedule().cmdDeemedAssetOk.click();
    ASSERT_EQ(stored().size(), 1u);

    // The OK above closed the window, so this goes into a new one, over the 300 loaded from the
    // table. The flag is set again below because that OK cleared it.
    typeAmounts(1, "900", "");
    refuseInserts("DeemedAssetDetails");
    expectRefusedSave();
    app.handOver.FromDeemedAssets = true;
    schedule().cmdDeemedAssetOk.click();
    // The old row must survive a save that fails part way: neither lost nor joined by the new 900.
    EXPECT_EQ(stored().size(), 1u);
    EXPECT_EQ(stored()[0][4], "300");
    EXPECT_TRUE(app.forms().isLoaded("frmDeemedAsset"));
    EXPECT_EQ(start().txtDeemedAssets.text(), "300");
    EXPECT_TRUE(app.handOver.FromDeemedAssets);
    EXPECT_NE(errorLog().find("\"frmDeemedAsset - SaveDeemedAsset\""), std::string::npos);
}

TEST_P(DeemedAssetTest, CancelAndTheCloseBoxStoreNothingAndShowTheStartForm) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        // Hidden first, so that finding it visible afterwards proves that the closing brought it
        // back. It also resets what the first round of the loop did.
        start().hide();
        typeAmounts(1, "4000", "");
        if (closeBox)
            app.forms().unload(schedule(), ui::unload_mode::FormControlMenu);
        else
            schedule().cmdDeemedAssetCancel.click();
        // Lets anything the closing has queued run before the windows are looked at.
        app.forms().doEvents();
        EXPECT_FALSE(app.forms().isLoaded("frmDeemedAsset"));
        EXPECT_TRUE(start().visible());
        EXPECT_EQ(start().txtDeemedAssets.text(), "untouched");
        EXPECT_TRUE(stored().empty());
        EXPECT_TRUE(app.handOver.FromDeemedAssets);
    }
}

TEST_P(DeemedAssetTest, DetailsOpensTheTypesTabAndTheHandBackRecomputesTheTotals) {
    pickType(4, "Car");
    typeAmounts(4, "", "200");
    // The active cell is put in another row and the flag is cleared, so the test passes only if
    // the click itself supplies row 4 and sets the flag.
    grid().setActiveCell(1, 1);
    app.handOver.FromDeemedAssets = false;
    grid().userClickButton(cols().button, 4);

    EXPECT_TRUE(app.handOver.FromDeemedAssets);
    auto& assetForm = app.form<AssetFormStub>("frmImmovable");
    EXPECT_TRUE(assetForm.loadedDeemed);
    ASSERT_TRUE(assetForm.visible());
    EXPECT_EQ(assetForm.SSTabAsset.tab(), 2);
    EXPECT_EQ(assetForm.SSTabAsset.tabCaption(2), "Movable Property - Deemed Asset (Car)");
    EXPECT_FALSE(assetForm.SSTabAsset.tabVisible(4 - (legacy() ? 1 : 0)));
    EXPECT_EQ(assetForm.FrameImmovable.width(), assetForm.SSTabAsset.width() - 200);

    // The asset form writes 1200 into the amount without typing. The net must still follow: 1200
    // less the debt of 200 typed before is 1000.
    assetForm.handBack("frmDeemedAsset", "sprDeemedAsset", cols().amount, "1200");
    app.forms().doEvents();
    EXPECT_EQ(grid().value(cols().net, 4), "1000");
    EXPECT_EQ(grid().value(cols().net, frmDeemedAsset::TotalRow), "1000");
    if (!legacy()) {
        EXPECT_EQ(grid().value(cols().pan, 4), "");
    }
}

TEST_P(DeemedAssetTest, DetailsWithoutATabShowsNothing) {
    struct Case {
        int row;
        std::string type;  // "" leaves the row without a type
    };
    // Rows 9 to 12 have their Details cells locked as designed.
    for (const Case& c : {Case{2, ""}, Case{9, "Car"}}) {
        SCOPED_TRACE(c.row);
        if (!c.type.empty()) pickType(c.row, c.type);
        grid().userClickButton(cols().button, c.row);
        const ui::Form* assetForm = app.forms().loaded("frmImmovable");
        // Either outcome will do: the asset form was not loaded, or it was loaded and stayed
        // hidden.
        EXPECT_TRUE(assetForm == nullptr || !assetForm->visible());
    }
}

TEST_P(DeemedAssetTest, KeysKeepTheTotalRowInPlace) {
    auto& g = grid();
    typeAmounts(1, "800", "100");
    g.setActiveCell(cols().net, 1);
    // Deleting a worked-out cell does not last: the net returns as 800 - 100 = 700. Deleting the
    // debt, an input, does last and lifts the net total to 800.
    g.typeKey({ui::key::Delete, 0, 0});
    EXPECT_EQ(g.value(cols().net, 1), "700");
    g.setActiveCell(cols().details, frmDeemedAsset::TotalRow);
    g.typeKey({ui::key::Delete, 0, 0});
    EXPECT_EQ(g.text(cols().details, frmDeemedAsset::TotalRow), "Total");
    g.setActiveCell(cols().debt, 1);
    g.typeKey({ui::key::Delete, 0, 0});
    EXPECT_EQ(g.value(cols().debt, 1), "");
    EXPECT_EQ(g.value(cols().net, frmDeemedAsset::TotalRow), "800");

    // Ctrl+Insert would push the total row to row 14, where nothing reads it.
    g.setActiveCell(cols().amount, 1);
    g.typeKey({ui::key::Insert, 0, ui::shift::Ctrl});
    EXPECT_EQ(g.maxRows(), frmDeemedAsset::TotalRow);
    EXPECT_EQ(g.value(cols().amount, 1), "800");
    EXPECT_EQ(g.text(cols().details, frmDeemedAsset::TotalRow), "Total");
}

TEST_P(DeemedAssetTest, TheGridOfEachEdition) {
    const auto& c = cols();
    EXPECT_EQ(grid().maxCols(), legacy() ? 8 : 9);
    EXPECT_EQ(grid().columnHeader(c.amount), "Amount");
    EXPECT_EQ(grid().columnHeader(c.net), "Net Amount");
    // Column 0 stands for a column the edition does not have.
    EXPECT_EQ(c.pan == 0, legacy());
    // Each row's cell has its own list, and the fourth entry is spelt differently in rows 1 and 2.
    // Both spellings are held here, so giving all rows one list would fail.
    EXPECT_EQ(grid().cellType(c.details, 1).items.at(3), "transferred under revocable transfers");
    EXPECT_EQ(grid().cellType(c.details, 2).items.at(3), "transfered under revocable transfer");
    EXPECT_EQ(grid().cellType(c.type, 1).items.size(), 11u);
}

TEST_P(DeemedAssetTest, OnlyTwelveStoredRowsAreLoadedAboveTheTotal) {
    // The rows go in before the first call of grid(), because the schedule reads the table when it
    // opens. With the values 1 to 13 the total shows what was loaded: 1 to 12 add up to 78, and
    // the thirteenth would make it 91.
    for (int i = 1; i <= 13; ++i)
        app.db.WTaxConn.execute(
            "Insert Into DeemedAssetDetails (AssesseeNo, FY, DeemedAssetValue) Values (?, ?, ?)",
            db::Params{Assessee, std::string(Year), i});
    EXPECT_EQ(grid().value(cols().amount, 12), "12");
    EXPECT_EQ(grid().text(cols().details, frmDeemedAsset::TotalRow), "Total");
    EXPECT_EQ(grid().value(cols().amount, frmDeemedAsset::TotalRow), "78");
}

INSTANTIATE_TEST_SUITE_P(Editions, DeemedAssetTest,
                         ::testing::Values(shell::Edition::Current, shell::Edition::Legacy),
                         testing::editionName);

}  // namespace
}  // namespace levora::assets
