/*
 * Checks what the asset form stores, loads and hands on, working on its controls directly without
 * a window. A test fills grids as a user would, clicks OK, then reads the tables with SQL or calls
 * f.form() again. OK unloads the form when the save succeeds, so that next f.form() is a new
 * instance read from the tables; references to the earlier one must not be used after it. Later
 * groups cover precious stones, the Total row of a previewed sheet, grid keys, the value handed to
 * other forms and the earlier edition.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "assets/AssetForms.h"
#include "output/frmSprPreview.h"
#include "tests/assets/AssetFormFixture.h"

namespace levora::assets::test {
namespace {

using shell::Edition;
using Rows = std::vector<std::string>;

// Fills every tab of the current edition's form with a small known schedule.
void fillCurrent(frmImmovable& form) {
    // Properties stand in columns, with the captions in column 1, so property n is in column n +
    // 1. The count is 2 but only the first property is filled, which lets the round trip show that
    // an empty counted property is stored too.
    ui::Grid& house = form.sprImmovable;
    form.cboNumberOfProperty.setText("2");
    ASSERT_TRUE(house.userPick(2, 1, 0));
    type(house, 2, 2, "12B");
    ASSERT_TRUE(house.userPick(2, 6, 0));
    type(house, 2, 12, "50000");
    type(house, 2, 19, "300000");
    ASSERT_TRUE(house.userPick(2, 17, 1));

    ui::Grid& urban = form.sprUrbanLand;
    type(urban, 1, 1, "Plot A");
    type(urban, 11, 1, "1000");
    type(urban, 12, 1, "200");
    type(urban, 1, 3, "Plot B");
    type(urban, 11, 3, "500");
    type(urban, 1, 4, "Plot C");
    type(urban, 11, 4, "100");
    type(urban, 12, 4, "300");

    ui::Grid& movable = form.sprMovableProp;
    type(movable, 2, 1, "5000");
    type(movable, 3, 1, "1000");
    type(movable, 2, 3, "200");

    ui::Grid& firm = form.sprAssetInterest;
    type(firm, 1, 1, "Alpha & Co");
    type(firm, 6, 1, "1000");
    type(firm, 7, 1, "100");
    type(firm, 1, 3, "Beta");
    type(firm, 6, 3, "500");

    ui::Grid& jewels = form.sprJewellary;
    // Row 8 is deducted from row 7, so the items come to 50000 - 60000 = -10000 and 1000, an
    // aggregate of -9000.
    form.cboNumberOfJewellery.setText("2");
    type(jewels, 2, 1, "Necklace");
    type(jewels, 2, 7, "50000");
    type(jewels, 2, 8, "60000");
    type(jewels, 3, 1, "Ring");
    type(jewels, 3, 7, "1000");
}

TEST(AssetStorage, EveryTabRoundTripsThroughItsTable) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    fillCurrent(form);
    // A line whose net amount is below 0 counts in the totals but is not stored.
    EXPECT_EQ(form.txtNetUrbanLand.text(), "1100");
    EXPECT_EQ(form.txtNetMovableProperty.text(), "4200");
    EXPECT_EQ(form.txtNetInterestInFirm.text(), "1400");
    EXPECT_EQ(form.txtAggNetAmt.text(), "-9000");
    form.cmdOK.click();
    EXPECT_FALSE(f.formLoaded());
    EXPECT_TRUE(f.startForm().visible());
    // 425000 + 1100 + 4200 + 1400 - 9000 = 422700: a negative jewellery aggregate lowers the total
    // handed to the start form.
    EXPECT_EQ(f.startForm().txtAssetsSec2ea.text(), "422700");

    EXPECT_EQ(f.rows("SELECT PropertyNo, TypeOfProperty, Flat, City, AnnualRent, "
                     "AnnualValueByLocalAuthority, CostOfAcquition, PremiumAddedRate, NetValue "
                     "FROM [Immovable Property Details] ORDER BY PropertyNo"),
              (Rows{"1|Residential House|12B|Mumbai|0|50000|300000|Details|425000",
                    "2||||0|0|0|Details|0"}));
    EXPECT_EQ(f.rows("SELECT UrbanLandDescription, ValueOfUrbanLand, DebtOwed, NetAmount "
                     "FROM [Urban Land]"),
              (Rows{"Plot A|1000|200|800", "Plot B|500|0|500"}));
    EXPECT_EQ(f.rows("SELECT SrNo, MovableDesc, MovableValue, DebtOwed, NetAmount "
                     "FROM [Movable Property Details]"),
              (Rows{"1|Motor Cars|5000|1000|4000", "3|Cash-in-Hand|200|0|200"}));
    EXPECT_EQ(f.rows("SELECT NameAddressofFirm, ValueOfInterest, DebtOwed, NetAmount "
                     "FROM InterestInFirmOrAOP"),
              (Rows{"Alpha & Co|1000|100|900", "|0|0|0", "Beta|500|0|500"}));
    EXPECT_EQ(f.rows("SELECT AssetType, NetImmovableProperty, NetUrbanLand, NetMovableProperty, "
                     "NetInterestInFirm, NetBusinessAssets, TotalNetAsset FROM [Asset Details]"),
              (Rows{"0|425000|1100|4200|1400|0|422700"}));
    EXPECT_EQ(f.rows("SELECT JwelleryNo, ItemDesc, DescAndWeiOfPreAndSemiPreStones, "
                     "TotalValOfJewellery, NetAmt FROM jewellery ORDER BY JwelleryNo"),
              (Rows{"1|Necklace|0|50000|-10000.00", "2|Ring|0|1000|1000.00"}));

    frmImmovable& again = f.form();
    EXPECT_EQ(again.cboNumberOfProperty.text(), "2");
    EXPECT_EQ(again.sprImmovable.value(2, 2), "12B");
    EXPECT_EQ(again.sprImmovable.text(2, 11), "Details");
    EXPECT_EQ(again.sprImmovable.value(2, 29), "425000");
    EXPECT_EQ(again.sprImmovable.value(3, 12), "");       // a stored 0 loads empty
    EXPECT_EQ(again.sprUrbanLand.value(1, 2), "Plot B");  // the blank line is gone
    // Plot C was not stored, so the grid's total loads as 800 + 500 = 1300. The strip total still
    // comes back as 422700, which needs the 1100 kept in [Asset Details]; with 1300 it would be
    // 422900.
    EXPECT_EQ(again.txtNetAmount.text(), "1300");
    EXPECT_EQ(again.sprMovableProp.value(4, 3), "200");
    EXPECT_EQ(again.sprAssetInterest.value(1, 3), "Beta");  // the blank line is kept
    EXPECT_EQ(again.txtTotalInterestInFirm.text(), "1400");
    EXPECT_EQ(again.cboNumberOfJewellery.text(), "2");
    EXPECT_EQ(again.sprJewellary.value(3, 1), "Ring");
    EXPECT_EQ(again.txtTotalNetAmount.text(), "422700");

    // A second save updates the summary in place.
    again.cmdOK.click();
    // Saving again must not add a second summary row for the same assessee, year and mode.
    EXPECT_EQ(f.rows("SELECT COUNT(*) FROM [Asset Details]"), Rows{"1"});
    EXPECT_TRUE(f.dialogs.errorBoxes.empty());
}

TEST(AssetStorage, EachModeKeepsItsOwnRowsButSharesTheJewellery) {
    AssetFormFixture f(Edition::Current);
    fillCurrent(f.form());
    f.form().cmdOK.click();
    // The flags are set before the form is loaded again, so the new instance takes its mode from
    // them. Its rows carry AssetType 1, while the normal mode's carry 0.
    f.app.handOver.FromBusinessAssets = true;
    f.app.handOver.FromDeemedAssets = true;  // business mode wins
    frmImmovable& business = f.form();
    EXPECT_EQ(business.AssetKind(), 1);
    EXPECT_EQ(business.cboNumberOfProperty.text(), "0");
    EXPECT_EQ(business.sprUrbanLand.dataRowCnt(), 0);
    // The jewellery has no AssetType of its own, so the item saved in normal mode appears here
    // while the properties and land start empty.
    EXPECT_EQ(business.sprJewellary.value(2, 1), "Necklace");
    business.cboNumberOfProperty.setText("1");
    type(business.sprImmovable, 2, 2, "Shop");
    business.cmdOK.click();
    // The business save adds its own property and leaves both rows of AssetType 0 as they were,
    // although the property numbers overlap.
    EXPECT_EQ(f.rows("SELECT AssetType, PropertyNo, Flat FROM [Immovable Property Details] "
                     "ORDER BY AssetType, PropertyNo"),
              (Rows{"0|1|12B", "0|2|", "1|1|Shop"}));
}

TEST(AssetStorage, NormalModeNeverShowsAnInstanceLoadedForASchedule) {
    AssetFormFixture f(Edition::Current);
    fillCurrent(f.form());
    f.form().cmdOK.click();
    f.app.handOver.FromBusinessAssets = true;
    frmImmovable& business = f.form();
    EXPECT_EQ(business.sprUrbanLand.dataRowCnt(), 0);
    f.app.handOver.FromBusinessAssets = false;
    // The loaded instance holds business rows, so it can't simply be shown after the flag is
    // cleared. The reference business may be dead from here on; only shown is used.
    auto& shown = dynamic_cast<frmImmovable&>(showAssetFormNormal(f.app));
    f.app.forms().doEvents();
    EXPECT_TRUE(shown.visible());
    EXPECT_EQ(shown.loadedAssetKind(), 0);
    EXPECT_EQ(shown.sprUrbanLand.value(1, 1), "Plot A");
    // An instance already in normal mode is shown as it is.
    type(shown.sprUrbanLand, 1, 1, "Edited");
    // The same address and the edited text together show that no reload took place, which would
    // have thrown away unsaved typing.
    EXPECT_EQ(&showAssetFormNormal(f.app), &shown);
    EXPECT_EQ(shown.sprUrbanLand.value(1, 1), "Edited");
}

TEST(AssetStorage, AFailedSaveLeavesTheStoredRowsAndKeepsTheFormOpen) {
    AssetFormFixture f(Edition::Current);
    fillCurrent(f.form());
    f.form().cmdOK.click();
    frmImmovable& form = f.form();
    // A marker text: a failed OK must not reach the step that writes the total to the start form.
    f.startForm().txtAssetsSec2ea.setText("before");
    form.cboNumberOfProperty.setText("1");
    type(form.sprImmovable, 2, 19, "900000");
    type(form.sprUrbanLand, 1, 1, "Changed");
    // The form is loaded by now, so the missing table makes the save fail and not the load. The
    // changes to properties and urban land are then expected to be undone together with the rest.
    f.execute("DROP TABLE jewellery");
    form.cmdOK.click();
    ASSERT_EQ(f.dialogs.errorBoxes.size(), 1u);
    EXPECT_TRUE(f.formLoaded());
    EXPECT_EQ(f.startForm().txtAssetsSec2ea.text(), "before");
    // Both properties are still there with the old cost, although the form showed one property
    // costing 900000. Had part of the save been kept, the second row or the 300000 would be gone.
    EXPECT_EQ(f.rows("SELECT PropertyNo, CostOfAcquition FROM [Immovable Property Details] "
                     "ORDER BY PropertyNo"),
              (Rows{"1|300000", "2|0"}));
    EXPECT_EQ(f.rows("SELECT UrbanLandDescription FROM [Urban Land]"), (Rows{"Plot A", "Plot B"}));
}

TEST(AssetStorage, ACountOfNoPropertiesStoresNone) {
    AssetFormFixture f(Edition::Current);
    fillCurrent(f.form());
    f.form().cmdOK.click();
    frmImmovable& form = f.form();
    // Text that is no number counts as zero properties, so OK removes the two stored rows and the
    // next instance shows 0.
    form.cboNumberOfProperty.userEdit("none");
    form.cmdOK.click();
    EXPECT_EQ(f.rows("SELECT COUNT(*) FROM [Immovable Property Details]"), Rows{"0"});
    EXPECT_EQ(f.form().cboNumberOfProperty.text(), "0");
}

TEST(AssetStorage, EveryShownPropertyIsStoredWhateverTheCountText) {
    // "3.5" shows four properties (halves to even): all four are kept.
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    form.cboNumberOfProperty.userEdit("3.5");
    ASSERT_EQ(form.ShownPropertyCount, 4);
    // Column 5 holds property 4, the one that would be lost if the text were cut down to 3 when
    // saving.
    type(form.sprImmovable, 5, 19, "70000");
    form.cmdOK.click();
    EXPECT_EQ(f.rows("SELECT PropertyNo, CostOfAcquition FROM [Immovable Property Details] "
                     "ORDER BY PropertyNo"),
              (Rows{"1|0", "2|0", "3|0", "4|70000"}));
    // The count comes back from the number of stored rows, so the typed 3.5 is replaced by 4.
    EXPECT_EQ(f.form().cboNumberOfProperty.text(), "4");
}

TEST(AssetStorage, TypingIntoAShownItemColumnPastTheCountCountsIt) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    ASSERT_EQ(form.cboNumberOfProperty.text(), "0");
    ASSERT_FALSE(form.sprImmovable.colHidden(2));
    // Column 2 is shown even at a count of 0, so a user can type into it. The count then has to
    // follow, or the typed property would be left out of the save.
    type(form.sprImmovable, 2, 19, "300000");
    EXPECT_EQ(form.cboNumberOfProperty.text(), "1");
    EXPECT_EQ(form.ShownPropertyCount, 1);
    // Column 4 is property 3, so the count jumps from 1 to 3 and takes in the still empty property
    // 2 between them.
    type(form.sprImmovable, 4, 19, "70000");
    EXPECT_EQ(form.cboNumberOfProperty.text(), "3");
    // A column within the count leaves it alone.
    type(form.sprImmovable, 3, 19, "5");
    EXPECT_EQ(form.cboNumberOfProperty.text(), "3");
    // The jewellery grid follows the same rule with its own count box: typing into column 2 makes
    // item 1 count.
    form.cboNumberOfJewellery.setText("0");
    type(form.sprJewellary, 2, 7, "1000");
    EXPECT_EQ(form.cboNumberOfJewellery.text(), "1");
    form.cmdOK.click();
    EXPECT_EQ(f.rows("SELECT PropertyNo, CostOfAcquition FROM [Immovable Property Details] "
                     "ORDER BY PropertyNo"),
              (Rows{"1|300000", "2|5", "3|70000"}));
}

TEST(AssetStorage, StoredWorkingsAndCaptionsComeBackOnTheButtons) {
    AssetFormFixture f(Edition::Current);
    // The row is written by hand with a CapitalisedValue below 0, to show which stored values are
    // taken as they are and which are worked out again on loading.
    f.execute(
        "INSERT INTO [Immovable Property Details] (AssesseeNo, FY, AssetType, PropertyNo, "
        "AnnualRent, PremiumAddedRate, CapitalisedValue, PropertyConstructedOn) VALUES (7, "
        "'2014-2015', 0, 1, 115500, '20', -5000, 'Free hold land = (NMR X 12.5)')");
    frmImmovable& form = f.form();
    ui::Grid& g = form.sprImmovable;
    // The button cells of rows 11 and 21 show the stored figures in place of the caption Details
    // that they have without workings.
    EXPECT_EQ(g.text(2, 11), "115500");
    EXPECT_EQ(g.text(2, 21), "20");
    // The valuation that follows the load recomputes what was stored below 0.
    EXPECT_EQ(g.value(2, 18), "1227187.5");  // (115500 - 17325) x 12.5
    EXPECT_TRUE(g.locked(2, 24));
}

TEST(AssetStorage, WorkingsStayWithTheirPropertyWhenAColumnIsDeleted) {
    AssetFormFixture f(Edition::Current);
    // Property p gets p x 100 both as its own rent and in its workings, so a figure tells whose
    // workings are shown: 300 belongs to the one stored as 3.
    for (int p = 1; p <= 3; ++p) {
        const std::string rent = std::to_string(p * 100);
        f.execute(
            "INSERT INTO [Immovable Property Details] (AssesseeNo, FY, AssetType, "
            "PropertyNo, AnnualRent) VALUES (7, '2014-2015', 0, " +
            std::to_string(p) + ", " + rent + ")");
        f.execute(
            "INSERT INTO [Annual Rent] (AssesseeNo, FY, AssetType, PropertyNo, "
            "RecievableRent) VALUES (7, '2014-2015', 0, " +
            std::to_string(p) + ", " + rent + ")");
    }
    frmImmovable& form = f.form();
    ui::Grid& g = form.sprImmovable;
    // The menu's delete works on the active grid and its active cell, so both are set first.
    // Column 3 is property 2.
    form.focus(g);
    g.setActiveCell(3, 3);
    form.mnuDeleteColumn.click();
    ASSERT_EQ(g.text(3, 11), "300");
    // The box of the property now in column 3 shows its own figures at once.
    g.userClickButton(3, 11);
    EXPECT_EQ(form.sprAnnualRent.value(2, 1), "300");
    form.cmdCancelAnnualRent.click();

    // A new property never finds another's figures.
    form.cboNumberOfProperty.setText("3");
    g.userClickButton(4, 11);
    EXPECT_EQ(form.sprAnnualRent.value(2, 1), "");
    form.cmdCancelAnnualRent.click();

    form.cmdOK.click();
    // The former property 3 is saved as number 2 and its workings are renumbered with it, while
    // the 200 of the deleted property is gone.
    EXPECT_EQ(f.rows("SELECT PropertyNo, RecievableRent FROM [Annual Rent] ORDER BY PropertyNo"),
              (Rows{"1|100", "2|300"}));
    frmImmovable& again = f.form();
    again.sprImmovable.userClickButton(3, 11);
    EXPECT_EQ(again.sprAnnualRent.value(2, 1), "300");
}

// Rows stored by a working's own OK for a property that was never stored are
// no property's the OK removes: they stay, and step out of the way of a
// number a stored property takes.
TEST(AssetStorage, AnOkDeletesOnlyTheWorkingsOfThePropertiesItRemoves) {
    AssetFormFixture f(Edition::Current);
    // Properties 1 and 3 stored, the rows of 2 and 4 belong to none.
    for (int p : {1, 3})
        f.execute(
            "INSERT INTO [Immovable Property Details] (AssesseeNo, FY, AssetType, PropertyNo, "
            "AnnualRent) VALUES (7, '2014-2015', 0, " +
            std::to_string(p) + ", " + std::to_string(p * 100) + ")");
    // The rents name the number they started under, so 200 and 400 can be followed as the rows
    // that belong to no stored property.
    for (int p : {1, 2, 3, 4})
        f.execute(
            "INSERT INTO [Annual Rent] (AssesseeNo, FY, AssetType, PropertyNo, RecievableRent) "
            "VALUES (7, '2014-2015', 0, " +
            std::to_string(p) + ", " + std::to_string(p * 100) + ")");
    frmImmovable& form = f.form();
    // Nothing is edited before this OK; closing the gap between properties 1 and 3 is enough to
    // renumber. The 200 has to leave number 2 before the 300 arrives, or two sets of workings
    // would share one number, while the 400 is in nobody's way and stays.
    form.cmdOK.click();
    // Property 3 is stored as 2, the rows that stood on 2 move above every number.
    EXPECT_EQ(f.rows("SELECT PropertyNo, RecievableRent FROM [Annual Rent] ORDER BY PropertyNo"),
              (Rows{"1|100", "2|300", "4|400", "7|200"}));

    // The rows of 4 come back on the column of their number.
    frmImmovable& again = f.form();
    ui::Grid& g = again.sprImmovable;
    g.userClickButton(3, 11);
    EXPECT_EQ(again.sprAnnualRent.value(2, 1), "300");
    again.cmdCancelAnnualRent.click();
    // A count of 4 shows column 5 for number 4, which makes the rows left under that number
    // reachable again.
    again.cboNumberOfProperty.setText("4");
    g.userClickButton(5, 11);
    EXPECT_EQ(again.sprAnnualRent.value(2, 1), "400");
    again.cmdCancelAnnualRent.click();
    // Deleting property 2 removes its rows only; those of 4 follow their column.
    again.focus(g);
    // Column 3 is property 2, which now owns the 300. After the delete the column of number 4
    // becomes number 3, so its 400 moves to 3, and the 200 parked on 7 is not touched.
    g.setActiveCell(3, 3);
    again.mnuDeleteColumn.click();
    again.cmdOK.click();
    EXPECT_EQ(f.rows("SELECT PropertyNo, RecievableRent FROM [Annual Rent] ORDER BY PropertyNo"),
              (Rows{"1|100", "3|400", "7|200"}));
    EXPECT_TRUE(f.dialogs.errorBoxes.empty());
}

// The statements an OK runs for items it stores unchanged: as many for 40
// properties and jewellery items as for 4, each with its workings and stones,
// beside another assessee's rows, and every row stays where it was.
TEST(AssetStorage, AnOkRunsAsManyStatementsForManyUnchangedItemsAsForFew) {
    struct Run {
        long statements = 0;
        Rows workings;
        Rows stones;
    };
    const auto okOver = [](int items) {
        AssetFormFixture f(Edition::Current);
        const auto insert = [&](const std::string& sql, int assessee, int n) {
            // Each statement takes the same three parameters, so one helper serves the five
            // tables. The tables of workings store the length of the text: 6 for Item 1 to Item 9
            // and 7 from Item 10 on.
            f.app.db.WTaxConn.execute(sql, {assessee, n, "Item " + std::to_string(n)});
        };
        // Assessee 8 gets the same numbers as 7, so a statement that forgot to restrict the
        // assessee would show up in the rows compared at the end.
        for (const int assessee : {7, 8}) {
            for (int n = 1; n <= items; ++n) {
                insert(
                    "INSERT INTO [Immovable Property Details] (AssesseeNo, FY, AssetType, "
                    "PropertyNo, Address) VALUES (?, '2014-2015', 0, ?, ?)",
                    assessee, n);
                insert(
                    "INSERT INTO [Annual Rent] (AssesseeNo, FY, AssetType, PropertyNo, "
                    "RecievableRent) VALUES (?, '2014-2015', 0, ?, length(?))",
                    assessee, n);
                insert(
                    "INSERT INTO [Unbuilt Area] (AssesseeNo, FY, AssetType, PropertyNo, "
                    "AggregateAreaOfPlot) VALUES (?, '2014-2015', 0, ?, length(?))",
                    assessee, n);
                insert(
                    "INSERT INTO jewellery (AssesseeNo, FY, JwelleryNo, ItemDesc) VALUES (?, "
                    "'2014-2015', ?, ?)",
                    assessee, n);
                insert(
                    "INSERT INTO PreciousStones (AssesseeNo, FY, JwelleryDetailNo, "
                    "Description) VALUES (?, '2014-2015', ?, ?)",
                    assessee, n);
            }
        }
        // The first OK stores the items as the form keeps them; the second
        // finds them unchanged.
        f.form().cmdOK.click();
        frmImmovable& form = f.form();
        Run run;
        // SQLite calls the function once as each statement starts to run, and the counter's
        // address comes back as the second argument. Tracing starts after the form has loaded, so
        // the statements of the load are not counted.
        sqlite3_trace_v2(
            f.app.db.WTaxConn.handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* count, void*, void*) {
                ++*static_cast<long*>(count);
                return 0;
            },
            &run.statements);
        form.cmdOK.click();
        // Switched off before the rows are read, so that the test's own queries stay out of the
        // count, and before run, which the trace points to, is returned.
        sqlite3_trace_v2(f.app.db.WTaxConn.handle(), 0, nullptr, nullptr);
        EXPECT_TRUE(f.dialogs.errorBoxes.empty());
        run.workings = f.rows(
            "SELECT AssesseeNo, PropertyNo, RecievableRent FROM [Annual Rent] UNION ALL SELECT "
            "AssesseeNo, PropertyNo, AggregateAreaOfPlot FROM [Unbuilt Area] ORDER BY 1, 2, 3");
        run.stones = f.rows(
            "SELECT AssesseeNo, JwelleryDetailNo, Description FROM PreciousStones ORDER BY 1, 2");
        return run;
    };
    const Run few = okOver(4);
    const Run many = okOver(40);
    EXPECT_GT(few.statements, 0);
    // Equal counts mean that unchanged items cost no statement each: one more per item would
    // already make 36 more for 40 items than for 4.
    EXPECT_EQ(many.statements, few.statements);
    // Every working and stone stays under its item's number.
    ASSERT_EQ(many.workings.size(), 160U);
    EXPECT_EQ(many.workings[0], "7|1|6");
    EXPECT_EQ(many.workings[2], "7|2|6");
    EXPECT_EQ(many.workings[79], "7|40|7");
    // 2 assessees x 40 stones make 80 rows, so index 39 is the last of assessee 7 and index 40 the
    // first of assessee 8.
    ASSERT_EQ(many.stones.size(), 80U);
    EXPECT_EQ(many.stones[39], "7|40|Item 40");
    EXPECT_EQ(many.stones[40], "8|1|Item 1");
}

// An OK keeps the stored rows up to the first changed item as they are and
// writes the rest anew; fewer items remove the stored rows past them, more
// add theirs; another assessee's rows stay, and every row keeps its item's order.
TEST(AssetStorage, AnOkRewritesTheRowsFromTheFirstChangedItemOn) {
    AssetFormFixture f(Edition::Current);
    for (const int assessee : {7, 8})
        for (int n = 1; n <= 5; ++n)
            f.app.db.WTaxConn.execute(
                "INSERT INTO jewellery (AssesseeNo, FY, JwelleryNo, ItemDesc) VALUES (?, "
                "'2014-2015', ?, ?)",
                {assessee, n, "Item " + std::to_string(n)});
    const auto stored = [&] {
        // Ordered by rowid and not by number, so the rows must also have been written in item
        // order.
        return f.rows(
            "SELECT AssesseeNo, JwelleryNo, ItemDesc FROM jewellery ORDER BY AssesseeNo, rowid");
    };
    const auto ids = [&] {
        // A row that is left in place keeps its rowid, which is how the test tells a kept row from
        // one that was deleted and written again.
        return f.rows("SELECT rowid FROM jewellery WHERE AssesseeNo = 7 ORDER BY JwelleryNo");
    };
    const Rows others{"8|1|Item 1", "8|2|Item 2", "8|3|Item 3", "8|4|Item 4", "8|5|Item 5"};
    // Saves the hand-written rows once in the form's own shape, so the next save differs from the
    // stored rows in the edited item alone.
    f.form().cmdOK.click();
    const Rows first = ids();
    ASSERT_EQ(first.size(), 5U);

    // Column 4 is item 3. Until OK unloads it, f.form() returns the same instance, so the edit and
    // the click reach one form.
    f.form().sprJewellary.setText(4, 1, "Bangle");
    f.form().cmdOK.click();
    Rows expected{"7|1|Item 1", "7|2|Item 2", "7|3|Bangle", "7|4|Item 4", "7|5|Item 5"};
    expected.insert(expected.end(), others.begin(), others.end());
    EXPECT_EQ(stored(), expected);
    const Rows second = ids();
    ASSERT_EQ(second.size(), 5U);
    // Items 1 and 2 come before the change and keep their rows. Nothing is asked of the ids from
    // item 3 on, since those rows are written anew.
    EXPECT_EQ(second[0], first[0]);
    EXPECT_EQ(second[1], first[1]);

    // An item without its description is not stored.
    f.form().sprJewellary.setText(5, 1, "");
    f.form().sprJewellary.setText(6, 1, "");
    f.form().cmdOK.click();
    expected = {"7|1|Item 1", "7|2|Item 2", "7|3|Bangle"};
    expected.insert(expected.end(), others.begin(), others.end());
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(ids(), (Rows{second[0], second[1], second[2]}));

    f.form().sprJewellary.setText(5, 1, "Ring");
    f.form().cmdOK.click();
    expected = {"7|1|Item 1", "7|2|Item 2", "7|3|Bangle", "7|4|Ring"};
    expected.insert(expected.end(), others.begin(), others.end());
    EXPECT_EQ(stored(), expected);
    EXPECT_TRUE(f.dialogs.errorBoxes.empty());
}

// ---- jewellery and its stones ------------------------------------------------------

void typeStones(frmImmovable& form, int col, const std::vector<std::string>& values) {
    // Opens the stones of the item in column col through its button in row 5 and fills one line
    // for each value, with the description Stone 1, Stone 2 and so on. The jewellery tab is chosen
    // first so that the box can be visible. The box is left open: the caller clicks btnOK, which
    // stores the stones.
    form.SSTabAsset.setTab(4);
    form.sprJewellary.userClickButton(col, 5);
    ASSERT_TRUE(form.frPreciousStone.visible());
    int line = 1;
    for (const std::string& value : values) {
        type(form.sprPreciousStone, 1, line, "Stone " + std::to_string(line));
        type(form.sprPreciousStone, 2, line, "2.5");
        type(form.sprPreciousStone, 3, line, value);
        ++line;
    }
}

TEST(PreciousStones, StayWithTheirItemWhenTheItemsAreRenumbered) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    form.cboNumberOfJewellery.setText("3");
    for (int col : {2, 3, 4}) type(form.sprJewellary, col, 1, "Item " + std::to_string(col - 1));
    // Column 3 is item 2 and column 4 is item 3. Their stones differ in number and value, so a
    // mix-up after renumbering would show.
    typeStones(form, 3, {"700"});
    form.btnOK.click();
    typeStones(form, 4, {"100", "200", "0"});
    EXPECT_EQ(form.txtTotal.text(), "300");
    EXPECT_EQ(form.lblJR.caption(), "3");
    form.btnOK.click();
    EXPECT_FALSE(form.frPreciousStone.visible());
    // The box's OK puts the sum of the stones, 100 + 200 + 0 = 300, into row 6 of the item that
    // opened it.
    EXPECT_EQ(form.sprJewellary.value(4, 6), "300");
    // The stones are in their table as soon as the box is confirmed, before the form's own OK. A
    // stone worth 0 is kept as long as it has a description.
    EXPECT_EQ(
        f.rows("SELECT JwelleryDetailNo, Description, Weight, ValueOfStones FROM "
               "PreciousStones ORDER BY JwelleryDetailNo, rowid"),
        (Rows{"2|Stone 1|2.5|700", "3|Stone 1|2.5|100", "3|Stone 2|2.5|200", "3|Stone 3|2.5|0"}));

    // Item 2 goes: its stones go with it; item 3 keeps its number for now.
    form.sprJewellary.userEdit(3, 1, "");
    form.cmdOK.click();
    EXPECT_EQ(f.rows("SELECT JwelleryNo, ItemDesc FROM jewellery ORDER BY JwelleryNo"),
              (Rows{"1|Item 1", "3|Item 3"}));
    EXPECT_EQ(f.rows("SELECT DISTINCT JwelleryDetailNo FROM PreciousStones"), Rows{"3"});

    // Loaded into the second column, item 3 still opens its own stones, and
    // the save that numbers it 2 moves them along.
    frmImmovable& again = f.form();
    again.SSTabAsset.setTab(4);
    EXPECT_EQ(again.sprJewellary.value(3, 1), "Item 3");
    again.sprJewellary.userClickButton(3, 5);
    EXPECT_EQ(again.txtTotal.text(), "300");
    again.btnOK.click();
    again.cmdOK.click();
    EXPECT_EQ(f.rows("SELECT JwelleryNo, ItemDesc FROM jewellery ORDER BY JwelleryNo"),
              (Rows{"1|Item 1", "2|Item 3"}));
    // All three stones of the item are now filed under number 2; rows left under 3 would be picked
    // up by the next item to get that number.
    EXPECT_EQ(f.rows("SELECT JwelleryDetailNo, COUNT(*) FROM PreciousStones GROUP BY "
                     "JwelleryDetailNo"),
              Rows{"2|3"});
    frmImmovable& third = f.form();
    third.SSTabAsset.setTab(4);
    third.sprJewellary.userClickButton(3, 5);
    EXPECT_EQ(third.sprPreciousStone.value(3, 2), "200");
    EXPECT_TRUE(f.dialogs.errorBoxes.empty());
}

TEST(PreciousStones, StonesWithoutValueLeaveTheButtonAtDetails) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    type(form.sprJewellary, 2, 1, "Bangle");
    type(form.sprJewellary, 2, 6, "75");
    typeStones(form, 2, {"0"});
    // This second line has a value of 0 but no description, so it is not stored and the count
    // below stays at 1.
    type(form.sprPreciousStone, 3, 2, "0");
    form.btnOK.click();
    EXPECT_EQ(form.sprJewellary.text(2, 5), "Details");
    // The stones add up to 0, and a sum of 0 must not overwrite the 75 typed for the item.
    EXPECT_EQ(form.sprJewellary.value(2, 6), "75");
    EXPECT_EQ(f.rows("SELECT COUNT(*) FROM PreciousStones"), Rows{"1"});
}

TEST(PreciousStones, MoreStonesThanLinesAreAllShownAndKept) {
    AssetFormFixture f(Edition::Current);
    // The values run from 1 to 12, so a total of 78 proves that each stone was loaded once. The
    // rows are inserted before the form is loaded.
    for (int i = 1; i <= 12; ++i)
        f.execute(
            "INSERT INTO PreciousStones (AssesseeNo, FY, JwelleryDetailNo, Description, "
            "Weight, ValueOfStones) VALUES (7, '2014-2015', 1, 'S" +
            std::to_string(i) + "', 1, " + std::to_string(i) + ")");
    f.execute(
        "INSERT INTO jewellery (AssesseeNo, FY, JwelleryNo, ItemDesc) VALUES (7, "
        "'2014-2015', 1, 'Crown')");
    frmImmovable& form = f.form();
    form.SSTabAsset.setTab(4);
    form.sprJewellary.userClickButton(2, 5);
    EXPECT_EQ(form.sprPreciousStone.dataRowCnt(), 12);
    EXPECT_EQ(form.sprPreciousStone.value(1, 12), "S12");
    EXPECT_EQ(form.txtTotal.text(), "78");
    form.btnOK.click();
    EXPECT_EQ(f.rows("SELECT COUNT(*) FROM PreciousStones"), Rows{"12"});
}

TEST(PreciousStones, AFailedSaveKeepsTheBoxOpen) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    type(form.sprJewellary, 2, 1, "Bangle");
    typeStones(form, 2, {"50"});
    // The table is dropped after the stones are typed, so it is the box's own save that fails. The
    // box then stays open with the typed lines, and row 6 of the item stays empty because nothing
    // was stored.
    f.execute("DROP TABLE PreciousStones");
    form.btnOK.click();
    EXPECT_EQ(f.dialogs.errorBoxes.size(), 1u);
    EXPECT_TRUE(form.frPreciousStone.visible());
    EXPECT_EQ(form.sprJewellary.value(2, 6), "");
}

// ---- the urban-land sheet and its Total row -------------------------------------------

class UrbanLandSheet : public ::testing::Test {
  protected:
    // Googletest builds a new fixture for each test, so each one starts with its own tables and
    // these two plots, with nets of 1000 - 200 = 800 and 500.
    UrbanLandSheet() {
        frmImmovable& form = f.form();
        type(form.sprUrbanLand, 1, 1, "Plot A");
        type(form.sprUrbanLand, 11, 1, "1000");
        type(form.sprUrbanLand, 12, 1, "200");
        type(form.sprUrbanLand, 1, 2, "Plot B");
        type(form.sprUrbanLand, 11, 2, "500");
        // The right button makes this grid the one that the Preview, Print and Insert Row commands
        // of the menu work on.
        form.sprUrbanLand.mouseUp(ui::mouse::Right);
    }
    AssetFormFixture f{Edition::Current};
};

TEST_F(UrbanLandSheet, PreviewCarriesATotalRowThatNeverCounts) {
    frmImmovable& form = f.form();
    form.mnuPreview.click();
    ui::Grid& g = form.sprUrbanLand;
    auto& preview = f.app.form<output::frmSprPreview>("frmSprPreview");
    EXPECT_TRUE(preview.visible());
    // The preview shows the form's own grid and not a copy. The Total row is therefore really in
    // the grid while the preview is open, and has to be kept out of totals and saves.
    EXPECT_EQ(preview.SpreadPreview.hWndSpread(), &g);
    EXPECT_EQ(f.app.handOver.PreviewGridName, "sprUrbanLand");
    EXPECT_EQ(g.text(1, 3), "Total");
    EXPECT_EQ(g.value(11, 3), "1500");
    EXPECT_EQ(g.value(12, 3), "200");
    EXPECT_EQ(g.value(13, 3), "1300");
    EXPECT_EQ(g.printHeader, "/n /n Assessee Name : Asha Rao/n /n A. Y.  : 2014-2015/n /n/n");
    EXPECT_EQ(g.printMarginLeft, 200);
    EXPECT_TRUE(g.printSmartPrint);

    // With the preview open, an edit leaves the net valuation at 1500. Counting the Total row as a
    // plot would have added its 1500 once more.
    type(g, 11, 1, "2000");
    EXPECT_EQ(form.txtNetValuation.text(), "1500");

    preview.cmdClose.click();
    f.app.forms().doEvents();
    EXPECT_EQ(f.app.handOver.PreviewGridName, "");
    EXPECT_EQ(g.dataRowCnt(), 2);
    // Once the preview is closed the next edit brings the total up to date: 2000 + 500 = 2500,
    // including the change made while it was open.
    type(g, 12, 2, "0");
    EXPECT_EQ(form.txtNetValuation.text(), "2500");
}

TEST_F(UrbanLandSheet, OkWhileThePreviewIsOpenStoresNoTotalRow) {
    frmImmovable& form = f.form();
    form.mnuPreview.click();
    // OK has to take the Total row out before saving and close the preview too, since the preview
    // shows a grid of the form that is about to be unloaded.
    form.cmdOK.click();
    f.app.forms().doEvents();
    EXPECT_EQ(f.rows("SELECT UrbanLandDescription, NetAmount FROM [Urban Land]"),
              (Rows{"Plot A|800", "Plot B|500"}));
    EXPECT_FALSE(f.app.forms().isLoaded("frmSprPreview"));
    EXPECT_EQ(f.app.handOver.PreviewGridName, "");
    // The next instance starts clean.
    EXPECT_EQ(f.form().sprUrbanLand.dataRowCnt(), 2);
}

TEST_F(UrbanLandSheet, ALineInsertedAboveTheTotalRowIsStoredAndTheTotalRowIsNot) {
    frmImmovable& form = f.form();
    form.mnuPreview.click();
    ui::Grid& g = form.sprUrbanLand;
    g.setActiveCell(1, 1);
    g.typeKey({ui::key::Insert, 0, ui::shift::Ctrl});
    ASSERT_EQ(g.text(1, 4), "Total");
    form.cmdOK.click();
    f.app.forms().doEvents();
    EXPECT_EQ(f.rows("SELECT UrbanLandDescription, NetAmount FROM [Urban Land]"),
              (Rows{"Plot A|800", "Plot B|500"}));
}

TEST_F(UrbanLandSheet, ClosingThePreviewRemovesTheTotalRowWhereverLinesWereAdded) {
    frmImmovable& form = f.form();
    form.mnuPreview.click();
    ui::Grid& g = form.sprUrbanLand;
    type(g, 1, 5, "Plot C");
    type(g, 11, 5, "100");
    f.app.form<output::frmSprPreview>("frmSprPreview").cmdClose.click();
    f.app.forms().doEvents();
    // Looks at each line of the grid, because the added plot may have changed where a forgotten
    // Total row would stand.
    for (int r = 1; r <= g.maxRows(); ++r) EXPECT_NE(g.text(1, r), "Total") << r;
    form.cmdOK.click();
    EXPECT_EQ(f.rows("SELECT UrbanLandDescription, NetAmount FROM [Urban Land]"),
              (Rows{"Plot A|800", "Plot B|500", "Plot C|100"}));
}

TEST_F(UrbanLandSheet, PrintLeavesNoTotalRowBehind) {
    frmImmovable& form = f.form();
    form.mnuPrint.click();
    // Printing adds its Total row for the length of the print and then restores the grid, its
    // bottom margin and the recorded grid name.
    EXPECT_EQ(f.app.handOver.PreviewGridName, "");
    EXPECT_EQ(form.sprUrbanLand.dataRowCnt(), 2);
    EXPECT_EQ(form.sprUrbanLand.printMarginBottom, 0);
}

TEST_F(UrbanLandSheet, APrintWhileThePreviewIsOpenTakesNoBottomMargin) {
    frmImmovable& form = f.form();
    form.mnuPreview.click();
    // Starts at -1, so the test also fails if the print hook is never called. The margin is read
    // inside the hook because its value after printing doesn't tell what the sheet was printed
    // with.
    double marginAtPrint = -1;
    f.app.hooks.printGridSheet = [&](ui::Grid& g) { marginAtPrint = g.printMarginBottom; };
    form.mnuPrint.click();
    EXPECT_EQ(marginAtPrint, 0);
}

TEST_F(UrbanLandSheet, TheFirmSheetAddsNoRow) {
    frmImmovable& form = f.form();
    type(form.sprAssetInterest, 1, 1, "Alpha");
    // The right click moves the menu from the urban-land grid, clicked in the fixture, to the firm
    // grid. Neither grid may gain a row from this preview.
    form.sprAssetInterest.mouseUp(ui::mouse::Right);
    form.mnuPreview.click();
    EXPECT_EQ(f.app.handOver.PreviewGridName, "");
    EXPECT_EQ(form.sprAssetInterest.dataRowCnt(), 1);
    EXPECT_EQ(form.sprUrbanLand.dataRowCnt(), 2);
}

// ---- keys of the row grids -----------------------------------------------------------

TEST(RowGridKeys, UrbanLandEscClearsTheCellThenAsksForTheLine) {
    for (const auto answer : {ui::MsgResult::No, ui::MsgResult::Yes}) {
        AssetFormFixture f(Edition::Current);
        ui::Grid& g = f.form().sprUrbanLand;
        type(g, 1, 1, "Plot A");
        type(g, 11, 1, "1000");
        g.setActiveCell(1, 1);
        // The answer is put in the script before the key is sent, because the question is asked
        // and answered while the key is being handled.
        f.dialogs.expectBox("Do you want to delete the Selected row(s) ?", ui::MsgButtons::YesNo,
                            ui::MsgIcon::Question, "ZizaraZez", answer);
        g.typeKey({ui::key::Escape, ui::key::Escape, 0});
        // The active cell is emptied whatever the answer; the 1000 in column 11 tells whether the
        // line as a whole was removed.
        EXPECT_EQ(g.value(1, 1), "");
        EXPECT_EQ(g.value(11, 1), answer == ui::MsgResult::Yes ? "" : "1000");
    }
}

TEST(RowGridKeys, InsertKeysAddALineAtTheActiveLine) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    for (ui::Grid* g : {&form.sprUrbanLand, &form.sprAssetInterest}) {
        const int rows = g->maxRows();
        type(*g, 1, 2, "Second");
        g->setActiveCell(1, 2);
        // The row menu's Insert Row sends the plain Insert key.
        g->mouseUp(ui::mouse::Right);
        form.mnuInsertRow.click();
        // The menu sends a key instead of inserting the line itself, so the form is made active
        // and the pending events are run before the grid is checked.
        f.app.forms().activate(form);
        f.app.forms().doEvents();
        EXPECT_EQ(g->maxRows(), rows + 1) << g->name();
        EXPECT_EQ(g->value(1, 3), "Second") << g->name();
    }
}

TEST(RowGridKeys, FirmDeleteRemovesTheSelectedLineAfterAsking) {
    AssetFormFixture f(Edition::Current);
    ui::Grid& g = f.form().sprAssetInterest;
    g.setActiveCell(1, 1);
    g.typeKey({ui::key::Delete, 0, 0});  // nothing to delete: no question
    type(g, 1, 1, "Alpha");
    type(g, 1, 2, "Alpha");
    type(g, 1, 3, "Gamma");
    g.setActiveCell(1, 1);
    f.dialogs.expectBox("Do you want to delete the selected row(s) ?", ui::MsgButtons::YesNo,
                        ui::MsgIcon::Question, "ZizaraZez", ui::MsgResult::Yes);
    g.typeKey({ui::key::Delete, 0, 0});
    EXPECT_EQ(g.value(1, 1), "Alpha");
    EXPECT_EQ(g.value(1, 2), "Gamma");
}

TEST(RowGridKeys, FirmGridKeepsAnEmptyLineBelowTheOneBeingFilled) {
    AssetFormFixture f(Edition::Current);
    ui::Grid& g = f.form().sprAssetInterest;
    g.setActiveCell(1, 4);
    g.typeKey({ui::key::Right, 0, 0});
    EXPECT_EQ(g.maxRows(), 6);
    g.setActiveCell(1, 6);
    g.typeKey({ui::key::Right, 0, 0});
    EXPECT_EQ(g.maxRows(), 6);
}

// ---- OK hands the value back ---------------------------------------------------------

struct HandBackCase {
    std::string name;
    Edition edition;
    // True opens the form for the business schedule, false for the deemed one.
    bool business;
    // The one tab left visible, counted from 0: 1 is urban land, 2 is movable property.
    int tab;
    std::string schedule;
    // The column of the schedule's grid that receives the net value.
    int column;
};

class HandBackTest : public ::testing::TestWithParam<HandBackCase> {};

TEST_P(HandBackTest, OkWritesTheTabsNetValueIntoTheSchedulesLine) {
    const HandBackCase& c = GetParam();
    AssetFormFixture f(c.edition);
    (c.business ? f.app.handOver.FromBusinessAssets : f.app.handOver.FromDeemedAssets) = true;
    auto& schedule = f.app.form<ScheduleStandIn>(c.schedule);
    schedule.grid.setActiveCell(1, 2);
    frmImmovable& form = f.form();
    // Amounts are typed on two tabs below, and the visible tab decides which net goes back: 5000 -
    // 1000 = 4000 from movable property or 1300 from urban land.
    for (int t = 0; t < form.SSTabAsset.tabs(); ++t) form.SSTabAsset.setTabVisible(t, t == c.tab);
    type(form.sprMovableProp, 2, 1, "5000");
    type(form.sprMovableProp, 3, 1, "1000");
    type(form.sprUrbanLand, form.layout().urbanValuation, 1, "1300");
    EXPECT_EQ(form.txtNetMovableProperty.text(), "");  // not in business or deemed mode
    form.cmdOK.click();
    EXPECT_EQ(schedule.grid.value(c.column, 2), c.tab == 2 ? "4000" : "1300");
    // One entry means that the schedule's change handling ran once for the cell written; without
    // it the schedule would not react to its new value.
    EXPECT_EQ(schedule.changes, (std::vector<std::pair<int, int>>{{c.column, 2}}));
    EXPECT_TRUE(schedule.visible());
    EXPECT_FALSE(f.formLoaded());
    EXPECT_EQ(f.rows("SELECT DISTINCT AssetType FROM [Asset Details]"),
              Rows{c.business ? "1" : "2"});
}

// The deemed schedule takes the value in column 6 in the current edition and in column 5 in the
// earlier one, hence a case for each. The lambda names the cases by their own names instead of
// their index.
INSTANTIATE_TEST_SUITE_P(Cases, HandBackTest,
                         ::testing::Values(HandBackCase{"BusinessMovable", Edition::Current, true,
                                                        2, "frmBusinessAssets", 5},
                                           HandBackCase{"DeemedUrbanLand", Edition::Current, false,
                                                        1, "frmDeemedAsset", 6},
                                           HandBackCase{"EarlierDeemedUrbanLand", Edition::Legacy,
                                                        false, 1, "frmDeemedAsset", 5}),
                         [](const auto& info) { return info.param.name; });

TEST(HandBack, TheStripBoxesStandOutInBoldDarkRed) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    for (const ui::TextBox* box :
         {&form.txtNetImmovableProperty, &form.txtNetUrbanLand, &form.txtNetMovableProperty,
          &form.txtNetInterestInFirm, &form.txtNetBusinessAssets, &form.txtNetJewellery,
          &form.txtTotalNetAmount}) {
        EXPECT_TRUE(box->fontBold()) << box->name();
        // Colours have red in the lowest byte and blue in the highest, so 0x000080 is a red of 128
        // and 0x800000 below is a blue of 128.
        EXPECT_EQ(box->foreColor(), 0x000080) << box->name();  // RGB(128, 0, 0)
        EXPECT_EQ(box->alignment(), ui::Alignment::Right) << box->name();
    }
    EXPECT_TRUE(form.lblTotalNetAmount.fontBold());
    EXPECT_EQ(form.lblTotalNetAmount.foreColor(), 0x800000);  // RGB(0, 0, 128)
}

TEST(HandBack, NormalModeHandsTheStripTotalToTheStartForm) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    // The strip's boxes are filled directly, without any grid line, and the total follows both a
    // value set by code and one typed by the user: 100 + 200 + 50 = 350.
    form.txtNetUrbanLand.setText("100");
    form.txtNetMovableProperty.setText("200");
    form.txtNetBusinessAssets.userEdit("50");
    EXPECT_EQ(form.txtTotalNetAmount.text(), "350");
    form.cmdOK.click();
    EXPECT_EQ(f.startForm().txtAssetsSec2ea.text(), "350");
}

TEST(HandBack, BusinessAssetOpensTheScheduleAndStoresNothing) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    type(form.sprUrbanLand, 1, 1, "Plot A");
    type(form.sprUrbanLand, 11, 1, "1000");
    // This button leaves the form without saving, so the plot typed above never reaches its table.
    form.cmdBusinessAsset.click();
    f.app.forms().doEvents();
    EXPECT_FALSE(f.formLoaded());
    EXPECT_TRUE(f.app.form("frmBusinessAssets").visible());
    EXPECT_EQ(f.rows("SELECT COUNT(*) FROM [Urban Land]"), Rows{"0"});
}

TEST(HandBack, TheWindowsCloseBoxDoesNotLeaveTheForm) {
    AssetFormFixture f(Edition::Current);
    frmImmovable& form = f.form();
    // The form refuses an unload that comes from the window's close box, and stays loaded; its own
    // buttons are the way out.
    EXPECT_FALSE(f.app.forms().unload(form, ui::unload_mode::FormControlMenu));
    EXPECT_TRUE(f.formLoaded());
}

TEST(HandBack, JewelleryReachesTheStripInEveryMode) {
    AssetFormFixture f(Edition::Current);
    f.app.handOver.FromBusinessAssets = true;
    frmImmovable& form = f.form();
    type(form.sprJewellary, 2, 1, "Ring");
    type(form.sprJewellary, 2, 7, "700");
    // In the business mode the nets of the other tabs stay out of the strip, but the jewellery's
    // net is shown and counts in the total.
    EXPECT_EQ(form.txtNetJewellery.text(), "700");
    EXPECT_EQ(form.txtTotalNetAmount.text(), "700");
}

TEST(HandBack, StripTotalsPastAQuadrillionShowEveryDigitAndTakeEditing) {
    AssetFormFixture f(Edition::Current);
    fillCurrent(f.form());
    // A normal save first creates the rows that the updates then enlarge. Urban land and movable
    // property have two stored rows each, so 600000000000000 in each row makes totals of
    // 1200000000000000, the same as the summary is given.
    f.form().cmdOK.click();
    // Stored lines past what a cell takes, their totals past 10^15: "1.2E+15"
    // would be another figure read back, and the box would refuse its own text.
    f.execute(
        "UPDATE [Urban Land] SET ValueOfUrbanLand = 600000000000000, DebtOwed = 0, "
        "NetAmount = 600000000000000");
    f.execute(
        "UPDATE [Movable Property Details] SET MovableValue = 600000000000000, "
        "DebtOwed = 0, NetAmount = 600000000000000");
    f.execute(
        "UPDATE [Asset Details] SET NetUrbanLand = 1200000000000000, "
        "NetMovableProperty = 1200000000000000");
    frmImmovable& form = f.form();
    const std::string twice = "1200000000000000";
    EXPECT_EQ(form.txtNetValuation.text(), twice);
    EXPECT_EQ(form.txtNetAmount.text(), twice);
    EXPECT_EQ(form.txtNetUrbanLand.text(), twice);
    EXPECT_EQ(form.txtNetMovableProperty.text(), twice);

    // A line typed under them carries every digit to the strip.
    type(form.sprUrbanLand, 1, 5, "Plot C");
    type(form.sprUrbanLand, 11, 5, "5");
    EXPECT_EQ(form.txtNetAmount.text(), "1200000000000005");
    EXPECT_EQ(form.txtNetUrbanLand.text(), "1200000000000005");

    // Backspace at the end leaves a figure the box takes.
    form.txtNetUrbanLand.userEdit("120000000000000");
    EXPECT_EQ(form.txtNetUrbanLand.text(), "120000000000000");
    // 425000 + 1400 - 9000 from the houses, firms and jewellery.
    EXPECT_EQ(form.txtTotalNetAmount.text(), "1320000000417400");
    form.cmdOK.click();
    EXPECT_EQ(f.startForm().txtAssetsSec2ea.text(), "1320000000417400");
    EXPECT_TRUE(f.dialogs.errorBoxes.empty());
}

// ---- the earlier edition ---------------------------------------------------------------

TEST(EarlierEdition, HasFourTabsAndItsOwnGridLayouts) {
    AssetFormFixture f(Edition::Legacy);
    frmImmovable& form = f.form();
    EXPECT_EQ(form.SSTabAsset.tabs(), 4);
    EXPECT_EQ(form.sprImmovable.maxRows(), 22);
    EXPECT_EQ(form.sprImmovable.text(1, 2), "Address");
    EXPECT_EQ(form.sprImmovable.text(1, 4), "Annual Rent (Property Let out) ");
    EXPECT_EQ(form.sprUrbanLand.maxCols(), 5);
    EXPECT_EQ(form.sprAssetInterest.maxCols(), 6);
    EXPECT_EQ(form.sprMovableProp.maxRows(), 5);
    EXPECT_EQ(form.sprMovableProp.text(1, 2), "Jwellary, Utensil, Silver etc.");
    EXPECT_FALSE(form.txtNetJewellery.visible());
    // The strip total has no jewellery.
    form.txtNetJewellery.setText("100");
    form.txtNetUrbanLand.setText("5");
    EXPECT_EQ(form.txtTotalNetAmount.text(), "5");
    // A firm net below 0 shows 0.
    type(form.sprAssetInterest, 4, 1, "100");
    type(form.sprAssetInterest, 5, 1, "300");
    EXPECT_EQ(form.sprAssetInterest.value(6, 1), "0");
}

TEST(EarlierEdition, StoresItsOwnColumnsAndLeavesTheJewelleryAlone) {
    AssetFormFixture f(Edition::Legacy);
    // An item that is already stored must survive the save, since this edition has no tab that
    // shows or edits jewellery.
    f.execute(
        "INSERT INTO jewellery (AssesseeNo, FY, JwelleryNo, ItemDesc) VALUES (7, "
        "'2014-2015', 1, 'Crown')");
    frmImmovable& form = f.form();
    form.cboNumberOfProperty.setText("1");
    type(form.sprImmovable, 2, 2, "4 Hill Road");
    ASSERT_TRUE(form.sprImmovable.userPick(2, 3, 2));
    type(form.sprImmovable, 2, 12, "250000");
    ASSERT_TRUE(form.sprImmovable.userPick(2, 10, 1));
    type(form.sprUrbanLand, 1, 1, "Plot A");
    type(form.sprUrbanLand, 2, 1, "Pune");
    type(form.sprUrbanLand, 3, 1, "900");
    type(form.sprAssetInterest, 1, 1, "Alpha");
    type(form.sprAssetInterest, 4, 1, "300");
    form.cmdOK.click();
    // No annual rent is entered here, and the net value is simply the cost of 250000.
    EXPECT_EQ(f.rows("SELECT Address, City, CostOfAcquition, NetValue FROM [Immovable Property "
                     "Details]"),
              Rows{"4 Hill Road|Delhi|250000|250000"});
    EXPECT_EQ(f.rows("SELECT UrbanLandDescription, Address, NetAmount FROM [Urban Land]"),
              Rows{"Plot A|Pune|900"});
    EXPECT_EQ(f.rows("SELECT NameAddressofFirm, ValueOfInterest, NetAmount FROM "
                     "InterestInFirmOrAOP"),
              Rows{"Alpha|300|300"});
    EXPECT_EQ(f.rows("SELECT ItemDesc FROM jewellery"), Rows{"Crown"});
    // 250000 for the house + 900 for the land + 300 for the firm = 251200.
    EXPECT_EQ(f.startForm().txtAssetsSec2ea.text(), "251200");
}

TEST(EarlierEdition, EqualFirmNamesInConsecutiveLinesAreJoined) {
    AssetFormFixture f(Edition::Legacy);
    frmImmovable& form = f.form();
    ui::Grid& g = form.sprAssetInterest;
    type(g, 1, 1, "Alpha");
    type(g, 1, 2, "Alpha");
    std::vector<int> joined;
    for (const ui::CellSpan& s : g.spans())
        if (s.row == 1 && s.rows == 2) joined.push_back(s.col);
    EXPECT_EQ(joined, (std::vector<int>{1, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace levora::assets::test
