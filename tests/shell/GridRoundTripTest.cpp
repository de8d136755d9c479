// The start form's stored grids: a line of distinct values goes into its
// table's own columns at Exit and comes back into its own cells at the next
// start.
#include "tests/shell/GridRoundTrip.h"
#include "tests/shell/StartFormFixture.h"

namespace levora::shell::test {
namespace {

using levora::test::GridLine;
using levora::test::Line;
using levora::test::StoredCell;

// Only the date needs a sample. Every other cell gets the figure GridLine works out, which is (100
// - cell) * 100 + cell where the cell accepts it, so cell 3 would get 9703 and cell 6 would get
// 9406.
constexpr StoredCell PrepaidTaxes[] = {
    {"BankBranchName", 1}, {"BankBranch", 2}, {"BSRCode", 3}, {"DateOfPayment", 4, "15/03/2015"},
    {"ChallanSrNo", 5},    {"Amount", 6},
};

constexpr StoredCell Enclosures[] = {{"Description", 1}, {"Figure", 2}};

TEST_F(StartFormTest, EachStoredGridKeepsEveryColumnInItsOwnPlace) {
    struct StoredGrid {
        const char* table;
        ui::Grid frmWealthMain::*grid;
        std::span<const StoredCell> cells;
    };
    const StoredGrid grids[] = {{"PrePaidTaxes", &frmWealthMain::sprSATax, PrepaidTaxes},
                                {"Enclosure", &frmWealthMain::sprEnclosure, Enclosures}};
    frmWealthMain& form = start();
    std::vector<std::map<std::string, std::string>> shown;
    for (const StoredGrid& g : grids) {
        const GridLine line(Line::Row, 1, g.cells);
        line.fillDistinct(form.*g.grid);
        // Taken before Exit, because these texts are what both the stored row and the restarted
        // form are compared with. They are pushed in the order of grids, so the same index pairs
        // them in the second loop.
        shown.push_back(line.shown(form.*g.grid));
    }
    form.cmdMainExit.click();
    ASSERT_TRUE(app->programEnded());

    frmWealthMain& again = restart();
    db::Connection wtax = install.open("LVWTax.mdb");
    for (std::size_t i = 0; i < std::size(grids); ++i) {
        SCOPED_TRACE(grids[i].table);
        const GridLine line(Line::Row, 1, grids[i].cells);
        const auto rows =
            levora::testing::rowTexts(wtax, "SELECT " + line.columns() + " FROM " + grids[i].table +
                                                " WHERE AssesseeNo = 1234");
        // An assertion rather than an expectation, since rows[0] is read next. It also fails if
        // the line was stored more than once.
        ASSERT_EQ(rows.size(), 1u);
        line.expectStored(rows[0], shown[i]);
        line.expectShown(again.*grids[i].grid, shown[i]);
    }
}

}  // namespace
}  // namespace levora::shell::test
