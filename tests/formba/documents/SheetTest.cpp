// Preview Sheet and Print Sheet on the return window's schedule grids.
#include "formba/documents/ScheduleSheets.h"
#include "tests/formba/documents/DocumentFixture.h"

namespace levora::formba::test {
namespace {

// Previewing goes through the real menu item, with a hook standing where the sheet would be shown.
// The hook refers to a local of the call, so each call installs its own before it clicks.
class SheetTest : public DocumentTest {
  protected:
    // Gives the grid the focus and chooses the menu item, as the right button does.
    ui::Grid* previewed(frmFormBA& f, ui::Grid& grid) {
        // Stays null when the menu item hands no grid to the hook, which a test can tell from the
        // wrong grid.
        ui::Grid* shown = nullptr;
        app->hooks.previewGridSheet = [&](ui::Grid& g) { shown = &g; };
        f.focus(grid);
        f.mnuPreviewSheet.click();
        return shown;
    }
};

TEST_F(SheetTest, HeaderNamesTheAssesseeYearFormAndSchedule) {
    frmFormBA& f = openReturn();
    f.txtFirstName.setText("Asha");
    f.txtName.setText("Rao");
    // Long enough to give the column-width check at the end something to measure.
    f.sprImmovableProperty.setText(2, 1, "A rather long description of the house");
    f.sprImmovableProperty.setNumber(12, 1, 5000);
    f.sprImmovableProperty.onChange(12, 1);
    ASSERT_EQ(previewed(f, f.sprImmovableProperty), &f.sprImmovableProperty);
    const ui::Grid& g = f.sprImmovableProperty;
    // Compared whole, so each blank and each line-break mark counts.
    EXPECT_EQ(g.printHeader,
              "/n /n Assessee Name : Asha  Rao/n /n A. Y.  : 2014-2015/n /n Wealth Tax : Form BB"
              "/n /n/n/n SCHEDULE- IP Immovale Property/n/n");
    EXPECT_EQ(g.printFooter, "/fz\"9\"/fb1/rTotal: " + f.txtAggregateImmovableProperty.text());
    EXPECT_EQ(g.printMarginLeft, 200);
    EXPECT_EQ(g.printMarginTop, 200);
    EXPECT_TRUE(g.printSmartPrint);
    EXPECT_EQ(g.columnWidth(2), g.maxTextColWidth(2));
}

// The same grid is previewed twice, because the footer is kept on the grid: the second preview
// must empty what the first one set.
TEST_F(SheetTest, AStaleTotalIsNotPrinted) {
    frmFormBA& f = openReturn();
    f.sprAssetInterest.setNumber(6, 1, 900);
    f.sprAssetInterest.onChange(6, 1);
    previewed(f, f.sprAssetInterest);
    EXPECT_NE(f.sprAssetInterest.printFooter, "");
    f.sprAssetInterest.clearRange(1, 1, 8, 1);
    // Clearing is followed by the handler so that the total drops before the second preview reads
    // it.
    f.sprAssetInterest.onChange(6, 1);
    previewed(f, f.sprAssetInterest);
    EXPECT_EQ(f.sprAssetInterest.printFooter, "");
}

// The total is looked up in row 13, below the twelve persons, rather than in a box of the window.
TEST_F(SheetTest, TheOtherPersonsTotalComesFromItsTotalCell) {
    frmFormBA& f = openReturn();
    f.sprInducibleNetWealth.setText(1, 1, "Asha");
    f.sprInducibleNetWealth.setNumber(4, 1, 700);
    f.sprInducibleNetWealth.onChange(4, 1);
    previewed(f, f.sprInducibleNetWealth);
    EXPECT_EQ(f.sprInducibleNetWealth.printFooter,
              "/fz\"9\"/fb1/rTotal: " + f.sprInducibleNetWealth.value(6, 13));
    EXPECT_NE(f.sprInducibleNetWealth.printHeader.find(
                  "/n SCHEDULE-INW (Includible net wealth on other person)"),
              std::string::npos);
}

// With the focus in a text box the menu item does nothing and shows no message; the same click
// prints once a grid has the focus.
TEST_F(SheetTest, OnlyAGridWithTheFocusIsPutOut) {
    frmFormBA& f = openReturn();
    bool printed = false;
    app->hooks.printGridSheet = [&](ui::Grid&) { printed = true; };
    f.focus(f.txtWard);
    f.mnuPrintSheet.click();
    EXPECT_FALSE(printed);
    EXPECT_TRUE(dialogs.shownBoxes().empty());
    f.focus(f.sprAssetsClaimedExempt);
    f.mnuPrintSheet.click();
    EXPECT_TRUE(printed);
    EXPECT_EQ(f.sprAssetsClaimedExempt.printFooter, "");
}

}  // namespace
}  // namespace levora::formba::test
