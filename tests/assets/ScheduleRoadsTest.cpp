// The business and deemed roads through the real asset computation form.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "assets/AssetForms.h"
#include "assets/frmBusinessAssets.h"
#include "assets/frmDeemedAsset.h"
#include "output/OutputForms.h"
#include "platform/db/Recordset.h"
#include "tests/assets/ScheduleFixture.h"

namespace levora::assets {
namespace {

using testing::StartFormStub;

class ScheduleRoadsTest : public ::testing::TestWithParam<shell::Edition>,
                          public testing::ScheduleFixture {
  protected:
    ScheduleRoadsTest() : ScheduleFixture(GetParam()) {
        registerAssetForms(app);
        output::registerOutputForms(app);
        app.registerForm<StartFormStub>("frmWealthMain");
    }
    ui::Form& assetForm() { return app.form("frmImmovable"); }
    // Values the one movable item shown on the asset form's movable tab.
    void valueMovableItem(const std::string& value) {
        // Found by name, so the asset form must be loaded with its movable grid before this is
        // called.
        auto& movable = assetForm().control<ui::Grid>("sprMovableProp");
        ASSERT_TRUE(movable.userEdit(2, 1, value));
    }
};

TEST_P(ScheduleRoadsTest, BusinessRoadFromDetailsToTheAssetFormTotal) {
    // The Business Asset button of the asset form opens the schedule.
    assetForm().show();
    assetForm().control<ui::Button>("cmdBusinessAsset").click();
    app.forms().doEvents();
    auto& schedule = app.form<frmBusinessAssets>("frmBusinessAssets");
    ASSERT_TRUE(schedule.visible());
    auto& g = schedule.sprAssetOfBusiness;
    namespace col = business_col;

    testing::pickEntry(g, col::Asset, 1, "Building");
    ASSERT_TRUE(g.userEdit(col::BalanceSheet, 1, "40000"));
    testing::pickEntry(g, col::Asset, 3, "Car");
    ASSERT_TRUE(g.userEdit(col::BalanceSheet, 3, "50000"));
    g.userClickButton(col::Details, 3);
    ASSERT_TRUE(assetForm().visible());
    EXPECT_EQ(assetForm().control<ui::TabControl>("SSTabAsset").tabCaption(2),
              "Movable Property - Business Asset (Car)");
    // Moving about the schedule meanwhile does not change the line valued.
    g.setActiveCell(col::BalanceSheet, 1);
    valueMovableItem("75000");
    assetForm().control<ui::Button>("cmdOK").click();
    app.forms().doEvents();

    EXPECT_FALSE(app.forms().isLoaded("frmImmovable"));
    EXPECT_EQ(g.value(col::OwnValue, 1), "");
    EXPECT_EQ(g.value(col::OwnValue, 3), "75000");
    EXPECT_EQ(g.value(col::ValueTaken, 3), "75000");
    EXPECT_EQ(schedule.txtTotalBusinessAsset.text(), "115000");

    schedule.cmdBusinessAssetSave.click();
    app.forms().doEvents();
    // The form was unloaded after OK, so it is fetched again here instead of keeping a reference
    // from before.
    ui::Form& normal = assetForm();
    EXPECT_TRUE(normal.visible());
    EXPECT_TRUE(normal.control<ui::Control>("cmdBusinessAsset").visible());
    EXPECT_EQ(normal.control<ui::TextBox>("txtNetBusinessAssets").text(), "115000");
    EXPECT_EQ(normal.control<ui::TextBox>("txtTotalNetAmount").text(), "115000");
    // The item valued for the business was stored under the business kind.
    db::Recordset rs;
    rs.open("Select AssetType From [Movable Property Details] Where AssesseeNo = ?",
            app.db.WTaxConn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, {Assessee});
    ASSERT_FALSE(rs.eof());
    // The fallback of -1 keeps a Null from passing for the expected kind.
    EXPECT_EQ(rs["AssetType"].integerOr(-1), 1);
}

TEST_P(ScheduleRoadsTest, DeemedRoadFromDetailsToTheStartForm) {
    app.handOver.FromDeemedAssets = true;
    auto& schedule = app.form<frmDeemedAsset>("frmDeemedAsset");
    auto& g = schedule.sprDeemedAsset;
    // The column numbers come from the form itself, as the two editions place them differently.
    const auto& c = schedule.columns();
    testing::pickEntry(g, c.type, 2, "Gold");
    ASSERT_TRUE(g.userEdit(c.debt, 2, "5000"));
    g.userClickButton(c.button, 2);
    ASSERT_TRUE(assetForm().visible());
    EXPECT_EQ(assetForm().control<ui::TabControl>("SSTabAsset").tabCaption(2),
              "Movable Property - Deemed Asset (Gold)");
    g.setActiveCell(c.name, 5);
    valueMovableItem("20000");
    assetForm().control<ui::Button>("cmdOK").click();
    app.forms().doEvents();

    EXPECT_EQ(g.value(c.amount, 5), "");
    EXPECT_EQ(g.value(c.amount, 2), "20000");
    EXPECT_EQ(g.value(c.net, frmDeemedAsset::TotalRow), "15000");
    schedule.cmdDeemedAssetOk.click();
    EXPECT_EQ(app.form<StartFormStub>("frmWealthMain").txtDeemedAssets.text(), "15000");
}

INSTANTIATE_TEST_SUITE_P(Editions, ScheduleRoadsTest,
                         ::testing::Values(shell::Edition::Current, shell::Edition::Legacy),
                         testing::editionName);

}  // namespace
}  // namespace levora::assets
