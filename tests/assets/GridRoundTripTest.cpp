// Every stored grid of the asset computation form, in both editions: a line
// of distinct values goes into its table's own columns and comes back into
// its own cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/assets/AssetFormFixture.h"
#include "tests/shell/GridRoundTrip.h"

namespace levora::assets::test {
namespace {

using levora::test::GridLine;
using levora::test::Line;
using levora::test::StoredCell;
using shell::Edition;

// The number is the row within the property's column. The gaps, such as 13, 15 and 16, are figures
// the form works out and that are not compared with the table here; some worked-out rows, such as
// 18 and 29, are listed. The names go into the SELECT as they stand, so their spelling must match
// the table.
constexpr StoredCell CurrentProperty[] = {
    {"TypeOfProperty", 1},
    {"Flat", 2},
    {"Premises", 3},
    {"Road", 4},
    {"Area", 5},
    {"City", 6},
    {"State", 7},
    {"Country", 8},
    {"pincode", 9},
    {"survey", 10},
    {"AnnualRent", 11},
    {"AnnualValueByLocalAuthority", 12},
    {"TaxesPaid", 14},
    {"PropertyConstructedOn", 17},
    {"CapitalisedValue", 18},
    {"CostOfAcquition", 19},
    {"PremiumAddedRate", 21},
    {"PremiumAmountAdded", 22},
    {"UnearnIncreasePayable", 24},
    {"NetValueOfProperty", 27},
    {"DebtOwed", 28},
    {"NetValue", 29},
    {"NameRegValuer", 30},
    {"RegNoValuer", 31},
    {"DateofReportByValuer", 32},
};

// One address row takes the place of eight separate ones, which moves the rows from the annual
// rent down by 7: 11 becomes 4 and 29 becomes 22. There are no rows for a valuer.
constexpr StoredCell LegacyProperty[] = {
    {"TypeOfProperty", 1},
    {"Address", 2},
    {"City", 3},
    {"AnnualRent", 4},
    {"AnnualValueByLocalAuthority", 5},
    {"TaxesPaid", 7},
    {"PropertyConstructedOn", 10},
    {"CapitalisedValue", 11},
    {"CostOfAcquition", 12},
    {"PremiumAddedRate", 14},
    {"PremiumAmountAdded", 15},
    {"UnearnIncreasePayable", 17},
    {"NetValueOfProperty", 20},
    {"DebtOwed", 21},
    {"NetValue", 22},
};

// Here the number is a column of the grid, because each plot of land takes a row.
constexpr StoredCell CurrentUrbanLand[] = {
    {"UrbanLandDescription", 1},
    {"Flat", 2},
    {"Premises", 3},
    {"Road", 4},
    {"Area", 5},
    {"City", 6},
    {"State", 7},
    {"Country", 8},
    {"pincode", 9},
    {"survey", 10},
    {"ValueOfUrbanLand", 11},
    {"DebtOwed", 12},
    {"NetAmount", 13},
    {"NameRegValuer", 14},
    {"RegNoValuer", 15},
    {"DateofReportByValuer", 16},
};

// With the address in one column the value comes in column 3 instead of 11.
constexpr StoredCell LegacyUrbanLand[] = {
    {"UrbanLandDescription", 1},
    {"Address", 2},
    {"ValueOfUrbanLand", 3},
    {"DebtOwed", 4},
    {"NetAmount", 5},
};

constexpr StoredCell Movable[] = {
    {"MovableDesc", 1},
    {"MovableValue", 2},
    {"DebtOwed", 3},
    {"NetAmount", 4},
};

// The address and the PAN have columns of their own, which puts the value of the interest in
// column 6 instead of 4.
constexpr StoredCell CurrentFirm[] = {
    {"NameAddressofFirm", 1},  {"AddressofFirm", 2},   {"PANOfFirm", 3}, {"NameOfPartner", 4},
    {"ProfitSharingRatio", 5}, {"ValueOfInterest", 6}, {"DebtOwed", 7},  {"NetAmount", 8},
};

constexpr StoredCell LegacyFirm[] = {
    {"NameAddressofFirm", 1}, {"NameOfPartner", 2}, {"ProfitSharingRatio", 3},
    {"ValueOfInterest", 4},   {"DebtOwed", 5},      {"NetAmount", 6},
};

// This table spells its debt and net columns differently from the other tables, so these entries
// cannot be copied from them.
constexpr StoredCell Jewellery[] = {
    {"ItemDesc", 1},
    {"Unit", 2},
    {"GrossWeight", 3},
    {"NetWeight", 4},
    {"DescAndWeiOfPreAndSemiPreStones", 5},
    {"ValOfPreAndSemiPreStones", 6},
    {"TotalValOfJewellery", 7},
    {"DebtOwned", 8},
    {"NetAmt", 9},
    {"NameRegValuer", 10},
    {"RegNoValuer", 11},
    {"DateofReportByValuer", 12},
};

constexpr StoredCell Stones[] = {
    {"Description", 1},
    {"Weight", 2},
    {"ValueOfStones", 3},
};

// Rows 3 and 6 are left out: the form works them out from the rent and the deposit.
constexpr StoredCell AnnualRent[] = {
    {"RecievableRent", 1},
    {"TaxesBorneByTenant", 2},
    {"DepositAccepted", 4},
    {"AmtDepositedformonths", 5},
    {"RecievedAMTforLeaseProperty", 7},
    {"BenefitFromTenantToOwner", 8},
};

constexpr StoredCell UnbuiltArea[] = {
    {"AggregateAreaOfPlot", 1},
    {"BuiltUpAreaOfPlot", 2},
    {"CalculatedPercentage", 7},
};

// The grid is a pointer to member, so one entry serves both the form that is filled and the one
// opened afterwards. The spans point at the constexpr arrays above, which outlive them.
struct FormGrid {
    const char* table;
    ui::Grid frmImmovable::*grid;
    Line kind;
    std::span<const StoredCell> cells;
};

// The grids the form's OK stores, each with one line of distinct values.
void roundTripTheForm(Edition edition, std::span<const FormGrid> grids) {
    // Fills all grids, notes what they show, saves with OK, then checks the tables and a newly
    // opened form against those notes.
    AssetFormFixture f(edition);
    frmImmovable& form = f.form();
    // Sets the counts to one, as a property beyond the count is not stored. The jewellery count is
    // set for the current edition alone, whose list of grids includes jewellery.
    form.cboNumberOfProperty.setText("1");
    if (edition == Edition::Current) form.cboNumberOfJewellery.setText("1");
    std::vector<GridLine> lines;
    std::vector<std::map<std::string, std::string>> shown;
    for (const FormGrid& g : grids) {
        // An item per row starts in row 1. An item per column starts in column 2, because column 1
        // holds the row labels.
        lines.emplace_back(g.kind, g.kind == Line::Row ? 1 : 2, g.cells);
        lines.back().fillDistinct(form.*g.grid);
    }
    // Formulas of one grid may read another's cells: the values stand once all are in.
    for (std::size_t i = 0; i < grids.size(); ++i) {
        SCOPED_TRACE(grids[i].table);
        shown.push_back(lines[i].shown(form.*grids[i].grid));
    }
    form.cmdOK.click();
    // Must hold before the form is asked for again: a window still open would show the typed
    // values without having read the tables. The reference taken above is not used past this
    // point.
    ASSERT_FALSE(f.formLoaded());

    frmImmovable& again = f.form();
    for (std::size_t i = 0; i < grids.size(); ++i) {
        SCOPED_TRACE(grids[i].table);
        const auto rows = f.rows("SELECT " + lines[i].columns() + " FROM [" + grids[i].table + "]");
        // Exactly one row, so that neither a lost line nor an empty extra one passes, and rows[0]
        // below exists.
        ASSERT_EQ(rows.size(), 1u);
        lines[i].expectStored(rows[0], shown[i]);
        lines[i].expectShown(again.*grids[i].grid, shown[i]);
    }
    EXPECT_TRUE(f.dialogs.errorBoxes.empty());
}

TEST(GridRoundTrip, EveryGridOfTheCurrentEditionsFormKeepsEachColumnInItsOwnPlace) {
    const FormGrid grids[] = {
        {"Immovable Property Details", &frmImmovable::sprImmovable, Line::ItemColumn,
         CurrentProperty},
        {"Urban Land", &frmImmovable::sprUrbanLand, Line::Row, CurrentUrbanLand},
        {"Movable Property Details", &frmImmovable::sprMovableProp, Line::Row, Movable},
        {"InterestInFirmOrAOP", &frmImmovable::sprAssetInterest, Line::Row, CurrentFirm},
        {"jewellery", &frmImmovable::sprJewellary, Line::ItemColumn, Jewellery},
    };
    roundTripTheForm(Edition::Current, grids);
}

TEST(GridRoundTrip, EveryGridOfTheEarlierEditionsFormKeepsEachColumnInItsOwnPlace) {
    const FormGrid grids[] = {
        {"Immovable Property Details", &frmImmovable::sprImmovable, Line::ItemColumn,
         LegacyProperty},
        {"Urban Land", &frmImmovable::sprUrbanLand, Line::Row, LegacyUrbanLand},
        {"Movable Property Details", &frmImmovable::sprMovableProp, Line::Row, Movable},
        {"InterestInFirmOrAOP", &frmImmovable::sprAssetInterest, Line::Row, LegacyFirm},
    };
    roundTripTheForm(Edition::Legacy, grids);
}

// The workings and the stones are stored by their own boxes' OK and read
// again when the box opens.
TEST(GridRoundTrip, TheWorkingsAndTheStonesKeepEachColumnInItsOwnPlace) {
    // A box is opened by a button in a cell of another grid: openerRow is that button's row, and
    // tab is the page selected before the click. Saving is done by the box's own button, not by
    // the form's OK.
    struct Box {
        const char* table;
        ui::Grid frmImmovable::*opener;
        int openerRow;
        ui::Grid frmImmovable::*grid;
        Line kind;
        std::span<const StoredCell> cells;
        ui::Button frmImmovable::*ok;
        int tab;
    };
    const Box boxes[] = {
        {"Annual Rent", &frmImmovable::sprImmovable, 11, &frmImmovable::sprAnnualRent,
         Line::ItemColumn, AnnualRent, &frmImmovable::cmdOKAnnualRent, 0},
        {"Unbuilt Area", &frmImmovable::sprImmovable, 21, &frmImmovable::sprUnbuiltArea,
         Line::ItemColumn, UnbuiltArea, &frmImmovable::cmdUnbuiltAreaOk, 0},
        {"PreciousStones", &frmImmovable::sprJewellary, 5, &frmImmovable::sprPreciousStone,
         Line::Row, Stones, &frmImmovable::btnOK, 4},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.table);
        // A new fixture for each box, so that stored rows and error messages of one cannot reach
        // the next.
        AssetFormFixture f(Edition::Current);
        frmImmovable& form = f.form();
        form.cboNumberOfProperty.setText("1");
        form.cboNumberOfJewellery.setText("1");
        type(form.sprJewellary, 2, 1, "Ring");
        form.SSTabAsset.setTab(b.tab);
        (form.*b.opener).userClickButton(2, b.openerRow);
        const GridLine line(b.kind, b.kind == Line::Row ? 1 : 2, b.cells);
        line.fillDistinct(form.*b.grid);
        // Taken before OK, while the figures are on show, as the measure for both the table and
        // the reopened box.
        const auto shown = line.shown(form.*b.grid);
        (form.*b.ok).click();
        const auto rows = f.rows("SELECT " + line.columns() + " FROM [" + b.table + "]");
        ASSERT_EQ(rows.size(), 1u);
        line.expectStored(rows[0], shown);
        (form.*b.grid).clearRange(-1, -1, -1, -1);
        (form.*b.opener).userClickButton(2, b.openerRow);
        // The grid was cleared before the second click, so matching values must have come from the
        // table and not from what was left in the cells. The form itself stays open here.
        line.expectShown(form.*b.grid, shown);
        EXPECT_TRUE(f.dialogs.errorBoxes.empty());
    }
}

}  // namespace
}  // namespace levora::assets::test
