// The schedules' stored grids, in both editions: a line of distinct values
// goes into its table's own columns and comes back into its own cells.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "assets/AssetForms.h"
#include "assets/frmAssetExempt.h"
#include "assets/frmBusinessAssets.h"
#include "assets/frmDeemedAsset.h"
#include "output/OutputForms.h"
#include "tests/assets/ScheduleFixture.h"
#include "tests/shell/GridRoundTrip.h"

namespace levora::assets {
namespace {

using levora::test::GridLine;
using levora::test::Line;
using levora::test::StoredCell;

// Each entry pairs a table column with its grid column. The names are looked up in the recordset
// as spelt here, so they must follow the table's spelling. The value taken has no figure of its
// own: it is tied to the valuation, here 50000.
constexpr StoredCell BusinessLine[] = {
    {"AssetName", business_col::Asset},
    {"BalanceSheetAmount", business_col::BalanceSheet},
    // above the book value by more than a fifth: taken
    {"IndividualAssetValuaton", business_col::OwnValue, "50000"},
    {"ValueTobeTaken", business_col::ValueTaken, nullptr, "IndividualAssetValuaton"}};

constexpr StoredCell ExemptLine[] = {{"ExemptedAssetDesc", exempt_col::Asset},
                                     {"ExemptedAmount", exempt_col::Amount},
                                     {"DebtOwed", exempt_col::Debt},
                                     {"NetAmount", exempt_col::Net},
                                     {"ResonsForClaim", exempt_col::Reasons}};

// The other person's PAN sits in column 5 and pushes the amount, debt and net to 6, 8 and 9.
// Column 7 has no table column in this list.
constexpr StoredCell CurrentDeemedLine[] = {{"DeemedAssetDetails", 1}, {"TypeOfAsset", 2},
                                            {"NameofOtherPerson", 3},  {"Relationship", 4},
                                            {"PANOther", 5},           {"DeemedAssetValue", 6},
                                            {"DebtOwed", 8},           {"NetAmount", 9}};

// Without the PAN column the later cells move one to the left: amount 5, debt 7, net 8, with
// column 6 left out.
constexpr StoredCell LegacyDeemedLine[] = {
    {"DeemedAssetDetails", 1}, {"TypeOfAsset", 2}, {"NameofOtherPerson", 3}, {"Relationship", 4},
    {"DeemedAssetValue", 5},   {"DebtOwed", 7},    {"NetAmount", 8}};

class ScheduleRoundTrip : public ::testing::TestWithParam<shell::Edition>,
                          public testing::ScheduleFixture {
  protected:
    ScheduleRoundTrip() : ScheduleFixture(GetParam()) {
        registerAssetForms(app);
        output::registerOutputForms(app);
        // Registered after the real asset forms, since both use the name frmImmovable.
        registerStubs();
    }

    // Types the line, saves it, reads the stored row and loads the schedule afresh.
    template <typename Schedule>
    void roundTrip(const char* formName, ui::Grid Schedule::*grid, const char* table,
                   std::span<const StoredCell> cells, bool (Schedule::*save)()) {
        // One test makes three of these trips, so the trace tells which table a failure belongs
        // to.
        SCOPED_TRACE(table);
        const GridLine line(Line::Row, 1, cells);
        Schedule& form = app.form<Schedule>(formName);
        line.fillDistinct(form.*grid);
        // Taken before the save, this is the measure for both later checks: the stored row and the
        // reloaded grid.
        const auto shown = line.shown(form.*grid);
        ASSERT_TRUE((form.*save)());

        std::vector<std::string> columns;
        for (const StoredCell& c : cells) columns.emplace_back(c.column);
        const auto stored = rows(table, columns);
        // One typed line must give one row; the grid's empty lines may not be stored.
        ASSERT_EQ(stored.size(), 1u);
        std::string row;
        // Joins the fields in the order of cells, so "A" and "B" become "A|B".
        for (const std::string& field : stored[0]) row += (row.empty() ? "" : "|") + field;
        line.expectStored(row, shown);

        // Without the unload the next app.form call could hand back the same form, still holding
        // the typed texts, and the load would go untested.
        ASSERT_TRUE(form.unload());
        app.forms().doEvents();
        line.expectShown(app.form<Schedule>(formName).*grid, shown);
    }
};

// Each trip uses its own form and table, so none disturbs the row count of another. Only the
// deemed schedule needs a column list chosen by edition.
TEST_P(ScheduleRoundTrip, EachScheduleKeepsEveryColumnInItsOwnPlace) {
    roundTrip("frmBusinessAssets", &frmBusinessAssets::sprAssetOfBusiness, "BusinessAsset",
              BusinessLine, &frmBusinessAssets::SaveBusinessAsset);
    roundTrip("frmAssetExempt", &frmAssetExempt::sprAssetExempt, "AssetUnderExemption", ExemptLine,
              &frmAssetExempt::SaveExemptedAsset);
    roundTrip("frmDeemedAsset", &frmDeemedAsset::sprDeemedAsset, "DeemedAssetDetails",
              GetParam() == shell::Edition::Current ? std::span<const StoredCell>(CurrentDeemedLine)
                                                    : std::span<const StoredCell>(LegacyDeemedLine),
              &frmDeemedAsset::SaveDeemedAsset);
}

// Runs the test once for each edition, with editionName supplying the readable suffix.
INSTANTIATE_TEST_SUITE_P(BothEditions, ScheduleRoundTrip,
                         ::testing::Values(shell::Edition::Current, shell::Edition::Legacy),
                         testing::editionName);

}  // namespace
}  // namespace levora::assets
