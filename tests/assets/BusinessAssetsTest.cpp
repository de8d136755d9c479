/*
 * These tests drive the business asset schedule as a user would, typing into its grid and pressing
 * its buttons, then check the grid, the stored BusinessAsset rows and the asset form that control
 * passes to. The fixture registers the forms with a stub in place of the asset form, and every
 * test runs once for each edition. Forms are fetched by name each time, and fetching one that is
 * not loaded loads it from the stored rows. Tests therefore seed rows before they first touch the
 * grid, and ask isLoaded before they fetch a form again.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "assets/AssetForms.h"
#include "assets/frmBusinessAssets.h"
#include "output/OutputForms.h"
#include "platform/basic/Conversions.h"
#include "platform/ui/Keys.h"
#include "tests/assets/ScheduleFixture.h"

namespace levora::assets {
namespace {

using testing::AssetFormStub;
namespace col = business_col;

class BusinessAssetsTest : public ::testing::TestWithParam<shell::Edition>,
                           public testing::ScheduleFixture {
  protected:
    // The ScheduleFixture base is complete before this body runs, so app can take the
    // registrations. The tests fetch frmImmovable as AssetFormStub, so the stub has to be what
    // that name yields once this constructor ends.
    BusinessAssetsTest() : ScheduleFixture(GetParam()) {
        registerAssetForms(app);
        output::registerOutputForms(app);
        registerStubs();
    }
    // Looked up on each call, because Ok and the close box unload the form and a reference kept
    // from before would then point at the old one.
    frmBusinessAssets& schedule() { return app.form<frmBusinessAssets>("frmBusinessAssets"); }
    ui::Grid& grid() { return schedule().sprAssetOfBusiness; }
    // Types a line as a person would, one cell after the other.
    void typeLine(int row, const std::string& type, const std::string& bookValue,
                  const std::string& ownValue) {
        // An empty argument leaves its cell untouched rather than clearing it. A refused edit
        // fails the test, but ASSERT_TRUE returns only from this helper, so the caller's remaining
        // lines still run.
        auto& g = grid();
        if (!type.empty()) testing::pickEntry(g, col::Asset, row, type);
        if (!bookValue.empty()) {
            ASSERT_TRUE(g.userEdit(col::BalanceSheet, row, bookValue));
        }
        if (!ownValue.empty()) {
            ASSERT_TRUE(g.userEdit(col::OwnValue, row, ownValue));
        }
    }
    void insertStored(const std::string& name, double book, double own, double taken) {
        // Writes past the form, so nothing is calculated here: the caller must pass a value to be
        // taken that agrees with the book and own values. AssetType is fixed at 1, the type the
        // form's own saves also show.
        app.db.WTaxConn.execute(
            "Insert Into BusinessAsset (AssesseeNo, FY, AssetType, AssetName, BalanceSheetAmount, "
            "IndividualAssetValuaton, ValueTobeTaken) Values (?, ?, 1, ?, ?, ?, ?)",
            db::Params{Assessee, std::string(Year), name, book, own, taken});
    }
    // The column order here is the order of the texts in the expected rows of the tests below.
    std::vector<std::vector<std::string>> stored() {
        return rows("BusinessAsset", {"AssetType", "AssetName", "BalanceSheetAmount",
                                      "IndividualAssetValuaton", "ValueTobeTaken"});
    }
};

// All amounts are texts as the grid shows them. The first two are typed, the other three are the
// expected results.
struct ValuationCase {
    std::string book;
    std::string own;
    std::string twenty;
    std::string withTwenty;
    std::string taken;
};

// The own valuation counts only when it exceeds the book value by more than a fifth.
TEST_P(BusinessAssetsTest, ValueTakenFollowsTheTwentyPerCentRule) {
    // With a book value of 100000 the limit is 120000. An own value of exactly 120000 does not
    // exceed it, so the book value stands; 120001 does and is taken. With no own value the book
    // value is taken.
    const std::vector<ValuationCase> cases{
        {"100000", "130000", "20000", "120000", "130000"},
        {"100000", "110000", "20000", "120000", "100000"},
        {"100000", "120000", "20000", "120000", "100000"},
        {"100000", "120001", "20000", "120000", "120001"},
        {"50000", "", "10000", "60000", "50000"},
    };
    // Line 1 and lines 12 on take a typed own value; 2 to 11 get it from Details.
    int row = 12;
    // Earlier lines stay in the grid, so the expected total grows with each case: 130000, 230000,
    // 330000, 450001, 500001.
    double total = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.book + " / " + c.own);
        typeLine(row, "Others", c.book, c.own);
        EXPECT_EQ(grid().value(col::Twenty, row), c.twenty);
        EXPECT_EQ(grid().value(col::BalancePlusTwenty, row), c.withTwenty);
        EXPECT_EQ(grid().value(col::ValueTaken, row), c.taken);
        total += std::stod(c.taken);
        EXPECT_EQ(schedule().txtTotalBusinessAsset.text(), basic::numberToText(total));
        ++row;
    }
}

TEST_P(BusinessAssetsTest, OkStoresLinesWithAValueAndHandsTheTotalToTheAssetForm) {
    typeLine(1, "Car", "250000", "");
    typeLine(12, "Building", "50000", "");
    typeLine(13, "Gold", "", "");        // value to be taken 0: not stored
    typeLine(14, "Others", "-500", "");  // negative: stored
    schedule().cmdBusinessAssetSave.click();

    EXPECT_EQ(stored(),
              (std::vector<std::vector<std::string>>{{"1", "Car", "250000", "0", "250000"},
                                                     {"1", "Building", "50000", "0", "50000"},
                                                     {"1", "Others", "-500", "0", "-500"}}));
    // Has to be asked before grid() or schedule() is called again, since either would load the
    // schedule anew.
    EXPECT_FALSE(app.forms().isLoaded("frmBusinessAssets"));
    EXPECT_FALSE(app.handOver.FromBusinessAssets);
    auto& assetForm = app.form<AssetFormStub>("frmImmovable");
    EXPECT_TRUE(assetForm.visible());
    EXPECT_FALSE(assetForm.loadedBusiness);
    EXPECT_TRUE(assetForm.frWTDetails.visible());
    EXPECT_EQ(assetForm.txtNetBusinessAssets.text(), "299500");

    // The next opening shows the stored lines in their order, with the total.
    EXPECT_EQ(grid().text(col::Asset, 2), "Building");
    EXPECT_EQ(grid().value(col::BalanceSheet, 3), "-500");
    EXPECT_EQ(grid().dataRowCnt(), 3);
    EXPECT_EQ(schedule().txtTotalBusinessAsset.text(), "299500");
}

TEST_P(BusinessAssetsTest, AFailedSaveKeepsTheStoredLinesAndTheScheduleOpen) {
    insertStored("Car", 90000, 0, 90000);
    schedule().show();
    typeLine(2, "Gold", "1000", "");
    // Set only after insertStored, which inserts into the same table and would be refused too.
    refuseInserts("BusinessAsset");
    expectRefusedSave();
    schedule().cmdBusinessAssetSave.click();

    EXPECT_EQ(stored(),
              (std::vector<std::vector<std::string>>{{"1", "Car", "90000", "0", "90000"}}));
    ASSERT_TRUE(app.forms().isLoaded("frmBusinessAssets"));
    EXPECT_EQ(grid().text(col::Asset, 2), "Gold");
    // Asked through isLoaded, because fetching the form by name would load it.
    EXPECT_FALSE(app.forms().isLoaded("frmImmovable"));
    EXPECT_NE(errorLog().find("\"frmBusinessAssets - SaveBusinessAsset\""), std::string::npos);
}

TEST_P(BusinessAssetsTest, MoreStoredLinesThanGridLinesAreAllShownAndKept) {
    // An empty schedule has 20 lines, so 23 stored rows force the grid to grow. Each value is
    // above zero, so Ok has no reason to drop a line.
    for (int i = 1; i <= 23; ++i) insertStored("Line " + std::to_string(i), i, 0, i);
    EXPECT_EQ(grid().maxRows(), 23);
    EXPECT_EQ(grid().text(col::Asset, 23), "Line 23");
    schedule().cmdBusinessAssetSave.click();
    EXPECT_EQ(stored().size(), 23u);
}

// When shown is false, tab and caption are not compared.
struct DetailsCase {
    std::string type;
    bool shown;
    int tab;
    std::string caption;
};

TEST_P(BusinessAssetsTest, DetailsOpensTheAssetFormOnTheTabOfTheLineType) {
    const bool legacy = GetParam() == shell::Edition::Legacy;
    const std::vector<DetailsCase> cases{
        {"Car", true, 2, "Movable Property - Business Asset (Car)"},
        {"Residential House", true, 0, "Immovable Property - Business Asset (Residential House)"},
        {"Urban Land", true, 1, "Urban Land - Business Asset (Urban Land)"},
        {"Interest in Firm or AOP", true, 3, "Interest in Firm or AOP - Business Asset"},
        {"Jewellery", !legacy, 4, "Jewellery - Business Asset"},
        {"", false, -1, ""},
    };
    for (const auto& c : cases) {
        if (c.type == "Jewellery" && legacy) continue;  // not in that edition's list
        SCOPED_TRACE(c.type);
        typeLine(5, c.type, "1000", "");
        grid().setActiveCell(col::Asset, 1);
        grid().userClickButton(col::Details, 5);

        // These hold for the blank type as well: the asset form is loaded in business mode but
        // stays hidden.
        EXPECT_TRUE(app.handOver.FromBusinessAssets);
        EXPECT_EQ(grid().activeRow(), 5);
        auto& assetForm = app.form<AssetFormStub>("frmImmovable");
        EXPECT_TRUE(assetForm.loadedBusiness);
        EXPECT_EQ(assetForm.visible(), c.shown);
        EXPECT_FALSE(assetForm.cmdBusinessAsset.visible());
        if (c.shown) {
            EXPECT_EQ(assetForm.SSTabAsset.tab(), c.tab);
            EXPECT_EQ(assetForm.SSTabAsset.tabCaption(c.tab), c.caption);
            for (int t = 0; t < assetForm.SSTabAsset.tabs(); ++t)
                EXPECT_EQ(assetForm.SSTabAsset.tabVisible(t), t == c.tab) << t;
            EXPECT_FALSE(assetForm.frWTDetails.visible());
        }
        // Each case needs a fresh asset form and an empty line. Without the clearing, the blank
        // type would inherit the type of the case before, since typeLine skips empty texts.
        assetForm.unload();
        app.handOver.FromBusinessAssets = false;
        grid().clearRange(1, 5, col::Count, 5);
    }
}

TEST_P(BusinessAssetsTest, TheOwnValueHandedBackFromDetailsReachesTheTotal) {
    typeLine(3, "Car", "100000", "");
    grid().userClickButton(col::Details, 3);
    auto& assetForm = app.form<AssetFormStub>("frmImmovable");
    // 130000 is above the limit of 120000 for a book value of 100000, so the value taken must
    // change from the book value to the own value.
    assetForm.handBack("frmBusinessAssets", "sprAssetOfBusiness", col::OwnValue, "130000");
    app.forms().doEvents();

    EXPECT_EQ(grid().value(col::ValueTaken, 3), "130000");
    // However the hand-back ran, Ok hands over the sum of column 7.
    schedule().cmdBusinessAssetSave.click();
    EXPECT_EQ(app.form<AssetFormStub>("frmImmovable").txtNetBusinessAssets.text(), "130000");
    EXPECT_EQ(stored(),
              (std::vector<std::vector<std::string>>{{"1", "Car", "100000", "130000", "130000"}}));
}

TEST_P(BusinessAssetsTest, DetailsNeverWorksOnTheAssesseesOwnAssets) {
    // The asset form is open in normal mode beside the schedule (after Cancel).
    auto& normal = app.form<AssetFormStub>("frmImmovable");
    normal.show();
    typeLine(4, "Car", "1000", "");
    grid().userClickButton(col::Details, 4);
    app.forms().doEvents();
    // Fetched again instead of reusing normal, since Details may have replaced the form that
    // reference was bound to.
    auto& assetForm = app.form<AssetFormStub>("frmImmovable");
    EXPECT_TRUE(assetForm.loadedBusiness);
}

TEST_P(BusinessAssetsTest, CancelAndTheCloseBoxLeadToTheAssetFormInNormalMode) {
    typeLine(1, "Car", "5000", "");
    grid().userClickButton(col::Details, 1);
    ASSERT_TRUE(app.form<AssetFormStub>("frmImmovable").loadedBusiness);

    schedule().cmdCancel.click();
    app.forms().doEvents();
    EXPECT_FALSE(app.handOver.FromBusinessAssets);
    auto& normal = app.form<AssetFormStub>("frmImmovable");
    EXPECT_FALSE(normal.loadedBusiness);
    EXPECT_TRUE(normal.visible());
    // Cancel leaves the schedule loaded with its typed line and stores nothing, whereas the close
    // box below unloads it.
    EXPECT_TRUE(app.forms().isLoaded("frmBusinessAssets"));
    EXPECT_EQ(grid().text(col::Asset, 1), "Car");
    EXPECT_TRUE(stored().empty());

    // The close box goes back the same way and closes the schedule.
    normal.unload();
    schedule().show();
    grid().userClickButton(col::Details, 1);
    app.forms().unload(schedule(), ui::unload_mode::FormControlMenu);
    app.forms().doEvents();
    EXPECT_FALSE(app.forms().isLoaded("frmBusinessAssets"));
    EXPECT_FALSE(app.handOver.FromBusinessAssets);
    EXPECT_FALSE(app.form<AssetFormStub>("frmImmovable").loadedBusiness);
    EXPECT_TRUE(app.form<AssetFormStub>("frmImmovable").visible());
    EXPECT_TRUE(stored().empty());
}

TEST_P(BusinessAssetsTest, DeleteClearsAnOpenCellAndCtrlInsertAddsALine) {
    typeLine(1, "Car", "7000", "");
    typeLine(2, "Gold", "3000", "");
    auto& g = grid();

    // 7000 plus a fifth, 1400, gives 8400.
    g.setActiveCell(col::BalancePlusTwenty, 1);
    g.typeKey({ui::key::Delete, 0, 0});
    EXPECT_EQ(g.value(col::BalancePlusTwenty, 1), "8400");  // locked: kept

    // Typing the lines may already have set the flag, so it is reset to make the later check
    // answer for the Delete key alone.
    g.setChangeMade(false);
    g.setActiveCell(col::BalanceSheet, 1);
    g.typeKey({ui::key::Delete, 0, 0});
    EXPECT_EQ(g.value(col::BalanceSheet, 1), "");
    EXPECT_TRUE(g.changeMade());
    // The total follows the key at once.
    EXPECT_EQ(schedule().txtTotalBusinessAsset.text(), "3000");

    g.setActiveCell(col::Asset, 2);
    g.typeKey({ui::key::Insert, 0, ui::shift::Ctrl});
    EXPECT_EQ(g.maxRows(), 21);
    EXPECT_EQ(g.text(col::Asset, 2), "");
    EXPECT_EQ(g.text(col::Asset, 3), "Gold");
    g.typeKey({ui::key::Insert, 0, 0});  // Insert alone does nothing here
    EXPECT_EQ(g.maxRows(), 21);
}

TEST_P(BusinessAssetsTest, TheTypeListOfEachEdition) {
    const auto& items = grid().cellType(col::Asset, 1).items;
    const bool hasJewellery = std::find(items.begin(), items.end(), "Jewellery") != items.end();
    // Comparing the two booleans checks both directions: Jewellery must be present in the current
    // edition and absent in the legacy one, which accounts for the 12 and 11 entries.
    EXPECT_EQ(hasJewellery, GetParam() == shell::Edition::Current);
    EXPECT_EQ(items.size(), GetParam() == shell::Edition::Current ? 12u : 11u);
    EXPECT_EQ(items.back(), "Others");
}

// The edition listed here reaches the fixture constructor through GetParam, and editionName
// supplies the suffix of each test's name.
INSTANTIATE_TEST_SUITE_P(Editions, BusinessAssetsTest,
                         ::testing::Values(shell::Edition::Current, shell::Edition::Legacy),
                         testing::editionName);

}  // namespace
}  // namespace levora::assets
