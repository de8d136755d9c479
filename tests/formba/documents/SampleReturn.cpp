/*
 * Puts one repeatable sample return into an open window and lists the filled schedule cells back
 * as plain data. The fill sets the header boxes first, then the schedule grids row by row, with
 * most texts built from the row number so that a row or column that moves can be seen. The grids'
 * change handlers are called last, when the rows they work from are in place. The listing only
 * reads the form, so it can be taken before and after a step and the two lists compared.
 */
#include "tests/formba/documents/SampleReturn.h"

#include <algorithm>
#include <string>

#include "formba/documents/XmlValues.h"
#include "formba/screen/FormBADesigns.h"

namespace levora::formba::test {
namespace {

// Only ever enlarges: a grid that already has more rows keeps them, along with what they hold.
void grow(ui::Grid& grid, int rows) {
    if (grid.maxRows() < rows) grid.setMaxRows(rows);
}

std::string n(int i) { return std::to_string(i); }

// The order matters: the other-properties loop walks this table from front to back, which keeps
// rows of one kind together.
const char* const Heads[] = {"AgriculturalLand", "Non-AgriculturalLand", "CommercialBuilding",
                             "ResidentialBuilding"};

}  // namespace

// Nothing is cleared first, so a fill with 2 rows after one with 4 leaves rows 3 and 4 as they
// were; a test that needs exact row counts clears the window in between. With 0 rows the growing
// schedules are left alone, but the header and the movable property are still filled.
void fillSampleReturn(frmFormBA& f, int rows) {
    f.mskPAN.setText("AAAPA1234A");
    f.cboStatus.setText("Individual");
    // The ampersand is there for the writer's replacement to act on; the round trip expects it
    // back as "Ram And Co".
    f.txtFirstName.setText("Ram & Co");
    f.txtMiddleName.setText("Prasad");
    f.txtName.setText("Kumar");
    f.txtAddress1.setText("12A");
    f.txtAddress2.setText("Rose Villa");
    f.txtAddress3.setText("M G Road");
    f.txtAddress4.setText("Civil Lines");
    f.txtTown.setText("New Delhi");
    f.cboState.setText("Delhi");
    f.cboCountry.setText("INDIA");
    f.mskPin.setText("110001");
    f.cboSex.setText("Male");
    f.mskDOB.setText("15/08/1960");
    f.mskSTDCode.setText("011");
    f.mskPhone.setText("23456789");
    f.mskMobileNo.setText("9811012345");
    f.txtEmail.setText("ram.kumar@example.in");
    f.txtWard.setText("Ward 12(3), New Delhi");
    f.cboCitizen.setText("Yes");
    f.cboReturnCode.setListIndex(1);
    f.cboResStatus.setText("Resident");
    f.cboReturnType.setText("Original");
    f.chkFirstReturnYes.setValue(ui::CheckBox::Checked);
    f.mskValuationDate.setText("31/03/2014");
    // The representative's fields below reach the document only while this box is ticked.
    f.ChkCapacityReprYes.setValue(ui::CheckBox::Checked);
    f.txtReprName.setText("Sita Kumar");
    f.txtReprAddress.setText("4 Park Street, Kolkata");
    f.mskReprPAN.setText("BBBPB5678B");
    f.cboApplicableSec.setText("21A");
    f.chkAssessedToITYes.setValue(ui::CheckBox::Checked);
    f.txtNetZizaraZez.setText("12500");
    f.txtLateFilingInterest.setText("250");
    f.txtBankAccountNo.setText("00123456789");
    f.txtMICRCode.setText("SBIN0001234");
    f.cboAccountType.setText("Saving");
    f.cboAudited.setListIndex(1);
    f.txtVerificationName.setText("Ram Kumar");
    f.txtVerificationFather.setText("Shyam Kumar");
    f.mskVerificationPAN.setText("AAAPA1234A");
    f.txtVerificationCapacity.setText("Self");
    f.txtVerificationPlace.setText("New Delhi");
    f.mskVerificationDate.setText("30/07/2014");

    grow(f.sprScheduleBTP, rows);
    for (int r = 1; r <= rows; ++r) {
        f.sprScheduleBTP.setText(1, r, "0510" + n(r));
        // The remainder keeps the day between 10 and 18, a real date for any row: row 8 gives 18,
        // row 9 gives 10, row 10 gives 11.
        f.sprScheduleBTP.setText(2, r, "1" + n(r % 9) + "/07/2014");
        f.sprScheduleBTP.setText(3, r, n(100 + r));
        f.sprScheduleBTP.setNumber(4, r, 1000 * r);
    }
    grow(f.sprImmovableProperty, rows);
    for (int r = 1; r <= rows; ++r) {
        auto& g = f.sprImmovableProperty;
        g.setText(1, r, r % 2 == 1 ? "Building" : "Urban Land");
        g.setText(2, r, "House " + n(r));
        g.setText(3, r, n(r));
        g.setText(4, r, "Premises " + n(r));
        g.setText(5, r, "Road " + n(r));
        g.setText(6, r, "Area " + n(r));
        g.setText(7, r, "Pune");
        g.setText(8, r, "Maharashtra");
        g.setText(9, r, "INDIA");
        g.setText(10, r, "411001");
        g.setText(11, r, "S-" + n(r));
        g.setNumber(12, r, 500000 + r);
        g.setNumber(13, r, 100000);
        g.setText(15, r, "Valuer " + n(r));
        g.setText(16, r, "REG" + n(r));
        g.setText(17, r, "01/02/2014");
    }
    const char* const kinds[] = {"Motor Cars", "Yachts, AirCrafts and Boats etc.", "Cash-in-Hand"};
    for (int r = 1; r <= 3; ++r) {
        f.sprMovableProperty.setText(1, r, kinds[r - 1]);
        f.sprMovableProperty.setNumber(2, r, 20000 * r);
        // Cash in hand carries no debt in the document, so a figure here would not survive saving
        // and reopening.
        if (r != 3) f.sprMovableProperty.setNumber(3, r, 1000);
    }
    grow(f.sprJewellery, rows);
    grow(f.sprPreciousStone, 2 * rows);
    for (int r = 1; r <= rows; ++r) {
        auto& g = f.sprJewellery;
        g.setText(1, r, "Necklace " + n(r));
        g.setText(2, r, "Grams");
        // 50.25 and 45.5 are exact in binary, so no rounding digits can creep into their text.
        g.setNumber(3, r, 50.25);
        g.setNumber(4, r, 45.5);
        g.setNumber(6, r, 2000);
        g.setNumber(7, r, 150000);
        g.setNumber(8, r, 10000);
        g.setText(10, r, "Gem Valuer");
        g.setText(11, r, "GV" + n(r));
        g.setText(12, r, "02/02/2014");
        // Two stones for each item: item 1 takes rows 1 and 2, item 2 rows 3 and 4, and the last
        // item ends at 2 * rows, the size grown above. Column 1 holds the item's number, which
        // ties the stone to it.
        for (int s = 2 * r - 1; s <= 2 * r; ++s) {
            f.sprPreciousStone.setNumber(1, s, r);
            f.sprPreciousStone.setText(2, s, "Diamond " + n(s));
            f.sprPreciousStone.setText(3, s, "0." + n(s) + " ct");
            f.sprPreciousStone.setNumber(4, s, 1000);
        }
    }
    // This grid has a fixed number of persons and is not grown, so a fill of 40 rows stops at
    // InwPersons.
    for (int r = 1; r <= std::min(rows, InwPersons); ++r) {
        f.sprInducibleNetWealth.setText(1, r, "Person " + n(r));
        f.sprInducibleNetWealth.setText(2, r, "Spouse");
        // One digit from the remainder keeps the text at ten characters: row 10 gives CCCPC1230C,
        // and row 11 repeats row 1.
        f.sprInducibleNetWealth.setText(3, r, "CCCPC123" + n(r % 10) + "C");
        f.sprInducibleNetWealth.setNumber(4, r, 80000);
        f.sprInducibleNetWealth.setNumber(5, r, 5000);
    }
    grow(f.sprAssetInterest, rows);
    for (int r = 1; r <= rows; ++r) {
        auto& g = f.sprAssetInterest;
        g.setText(1, r, "Firm " + n(r));
        g.setText(2, r, "Firm Street " + n(r));
        g.setText(3, r, "DDDPD123" + n(r % 10) + "D");
        g.setText(4, r, "Partner " + n(r));
        g.setNumber(5, r, 25);
        g.setNumber(6, r, 300000);
        g.setNumber(7, r, 50000);
    }
    grow(f.sprAssetsClaimedExempt, rows);
    for (int r = 1; r <= rows; ++r) {
        f.sprAssetsClaimedExempt.setText(1, r, "Exempt asset " + n(r));
        f.sprAssetsClaimedExempt.setNumber(2, r, 70000);
        f.sprAssetsClaimedExempt.setNumber(3, r, 0);
        f.sprAssetsClaimedExempt.setText(4, r, "Section 5(1)(vi)");
    }
    // Kept grouped by kind, as a reading brings them back.
    grow(f.sprScheduleOPR, rows);
    for (int r = 1; r <= rows; ++r) {
        auto& g = f.sprScheduleOPR;
        // Integer division spreads the rows over the kinds without ever stepping back: 4 rows give
        // 0, 1, 2, 3, and 2 rows give 0 and 2. Since r - 1 is below rows, the index stays below 4.
        g.setText(1, r, Heads[(r - 1) * 4 / rows]);
        g.setNumber(2, r, 40000 + r);
        g.setText(3, r, "Plot " + n(r));
        g.setText(4, r, n(r) + "B");
        g.setText(5, r, "Tower " + n(r));
        g.setText(6, r, "Lane " + n(r));
        g.setText(7, r, "Sector " + n(r));
        g.setText(8, r, "Noida");
        g.setText(9, r, "Uttar Pradesh");
        g.setText(10, r, "INDIA");
        g.setText(11, r, "201301");
        g.setText(12, r, n(r) + "/2");
    }
    f.txtMovTotalDeposit.setText("10000");
    f.txtMovAmtBondInvestment.setText("20000");
    f.txtMovAmtPostal.setText("30000");
    f.txtMovAmtFirm.setText("40000");
    f.txtMovAmtOther.setText("50000");

    // The handlers are called by hand, once for each grid, after the rows and the deposit boxes
    // are set, so that the totals are worked out from the finished return. A grid without a
    // handler is passed over.
    for (ui::Grid* g :
         {&f.sprScheduleBTP, &f.sprImmovableProperty, &f.sprMovableProperty, &f.sprJewellery,
          &f.sprInducibleNetWealth, &f.sprAssetInterest, &f.sprScheduleOPR})
        if (g->onChange) g->onChange(1, 1);
}

// Cells come grid by grid in the order of ScheduleGrids, then by row, then by column, so two lists
// can be compared directly. Empty cells are skipped, and rows past the last one with data are not
// visited. The grid name in each cell is a view of the name in ScheduleGrids, not a copy.
std::vector<ScheduleCell> scheduleCells(const ui::Form& form) {
    std::vector<ScheduleCell> cells;
    for (std::string_view name : ScheduleGrids) {
        const auto& grid = form.control<ui::Grid>(name);
        for (int r = 1; r <= grid.dataRowCnt(); ++r)
            for (int c = 1; c <= grid.maxCols(); ++c)
                if (std::string text = grid.value(c, r); !text.empty())
                    cells.push_back({name, c, r, std::move(text)});
    }
    return cells;
}

}  // namespace levora::formba::test
