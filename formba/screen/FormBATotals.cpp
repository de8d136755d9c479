// The figures of the return that keep themselves current, and the grid events
// that start them.

#include <algorithm>

#include "formba/screen/FormBADesigns.h"
#include "formba/screen/frmFormBA.h"
#include "platform/basic/Conversions.h"
#include "platform/ui/Keys.h"

namespace levora::formba {
namespace {

double amount(const ui::TextBox& box) { return basic::val(box.text()); }

void writeAmount(ui::TextBox& box, double value) { box.setText(basic::figureText(value)); }

bool typedAmountCharacter(int keyAscii) {
    return keyAscii == ui::key::Back || keyAscii == '-' || keyAscii == '.' ||
           (keyAscii >= '0' && keyAscii <= '9');
}

}  // namespace

// ---- Grid totals --------------------------------------------------------------

// Summed as the box's text would round it row by row, and written once: the
// figures below the box see "0", then the total.
void frmFormBA::sumColumnInto(const ui::Grid& grid, int col, ui::TextBox& box) {
    shell::BoxTotal total;
    const int last = grid.dataRowCnt();
    for (int r = 1; r <= last; ++r) total.add(basic::val(grid.value(col, r)));
    total.writeTo(box);
}

void frmFormBA::sprScheduleBTP_Change(int, int) {
    sumColumnInto(sprScheduleBTP, 4, txtAmtBTPTotal);
}

void frmFormBA::sprImmovableProperty_Change(int col, int) {
    if (!legacy()) {
        sumColumnInto(sprImmovableProperty, 14, txtAggregateImmovableProperty);
        return;
    }
    // The earlier edition sums its net column straight into the statement.
    if (col >= 4 && col <= 6) sumColumnInto(sprImmovableProperty, 6, txtAggImmovableProperty);
}

void frmFormBA::sprMovableProperty_Change(int, int) {
    if (!legacy()) {
        sumColumnInto(sprMovableProperty, 4, TotalValMovableProp);
        return;
    }
    writeAmount(txtAggMovableProperty, basic::val(sprMovableProperty.value(4, 5)));
}

void frmFormBA::sprJewellery_Change(int, int) {
    sumColumnInto(sprJewellery, 9, txtJewlNetAmtTotal);
}

void frmFormBA::sprInducibleNetWealth_Change(int, int) {
    const int net = legacy() ? 5 : 6;
    writeAmount(txtInducibleNetWealth, basic::val(sprInducibleNetWealth.value(net, InwTotalRow)));
}

void frmFormBA::sprAssetInterest_Change(int col, int row) {
    if (!legacy()) {
        sumColumnInto(sprAssetInterest, 8, txtTotalInterestAmount);
        return;
    }
    if (col == 1) joinEqualFirms(row);
    if (col >= 4 && col <= 6) sumColumnInto(sprAssetInterest, 6, txtTotalInterestAmount);
}

// Several partners of one firm stand in consecutive rows under the same firm
// name: the earlier edition shows that run as one firm, its cells joined.
void frmFormBA::joinEqualFirms(int row) {
    auto& g = sprAssetInterest;
    if (row <= 1 || row > g.maxRows()) return;
    const std::string name = g.value(1, row);
    int first = row;
    while (first > 1 && g.value(1, first - 1) == name) --first;
    if (first == row) return;
    for (const int col : {1, 3, 4, 5, 6}) {
        for (int r = first; r <= row; ++r) g.removeSpan(col, r);
        g.addSpan(col, first, 1, row - first + 1);
    }
}

void frmFormBA::sprScheduleOPR_Change(int, int) {
    dblOPR = 0;
    const int last = sprScheduleOPR.dataRowCnt();
    for (int r = 1; r <= last; ++r) dblOPR += basic::val(sprScheduleOPR.value(2, r));
    OtherPropertyTerm_Change();
}

// ---- Grid keys, moves and menu -------------------------------------------------

void frmFormBA::advancePastLast(ui::Grid& grid, bool forward) {
    if (!forward) return;
    grid.setMaxRows(grid.maxRows() + 1);
    grid.setActiveCell(1, grid.maxRows());
}

void frmFormBA::gridKeyDown(ui::Grid& grid, int& keyCode, int shift, bool ctrlInsert) {
    grid.setRow(grid.activeRow());
    grid.setCol(grid.activeCol());
    const int c = grid.activeCol();
    const int r = grid.activeRow();
    if (keyCode == ui::key::Delete) {
        // The total follows at once, so nothing saved right after the key
        // carries the cleared figure.
        (void)grid.userClear(c, r);
    } else if (keyCode == ui::key::Insert && shift == ui::shift::Ctrl && ctrlInsert) {
        grid.setMaxRows(grid.maxRows() + 1);
        grid.insertRows(r, 1);
    }
}

void frmFormBA::sprImmovableProperty_KeyDown(int& keyCode, int shift) {
    // Enter in the first five columns moves the way the key-press handler says.
    if (keyCode == ui::key::Return && sprImmovableProperty.activeCol() <= 5) keyCode = 0;
    gridKeyDown(sprImmovableProperty, keyCode, shift, true);
}

void frmFormBA::sprMovableProperty_KeyDown(int& keyCode, int shift) {
    gridKeyDown(sprMovableProperty, keyCode, shift, false);
}

void frmFormBA::sprInducibleNetWealth_KeyDown(int& keyCode, int shift) {
    // Its total stays the thirteenth row, where the figures and the documents
    // look for it: no row is inserted above it.
    gridKeyDown(sprInducibleNetWealth, keyCode, shift, false);
}

void frmFormBA::sprAssetInterest_KeyDown(int& keyCode, int shift) {
    gridKeyDown(sprAssetInterest, keyCode, shift, true);
}

void frmFormBA::sprAssetsClaimedExempt_KeyDown(int& keyCode, int shift) {
    if (keyCode == ui::key::Return && sprAssetsClaimedExempt.activeCol() <= 2) keyCode = 0;
    gridKeyDown(sprAssetsClaimedExempt, keyCode, shift, true);
}

// Enter walks the first columns of a row, then goes on to the next row; on the
// last row it adds one, as moving past the last cell does.
void frmFormBA::enterAcross(ui::Grid& grid, int lastAcross) {
    const int c = grid.activeCol();
    const int r = grid.activeRow();
    if (c < lastAcross) {
        grid.setActiveCell(c + 1, r);
    } else if (c == lastAcross) {
        if (r == grid.maxRows())
            advancePastLast(grid, true);
        else
            grid.setActiveCell(1, r + 1);
    }
}

void frmFormBA::sprImmovableProperty_KeyPress(int& keyAscii) {
    if (keyAscii == ui::key::Return) enterAcross(sprImmovableProperty, 5);
}

void frmFormBA::sprAssetsClaimedExempt_KeyPress(int& keyAscii) {
    if (keyAscii == ui::key::Return) enterAcross(sprAssetsClaimedExempt, 2);
}

void frmFormBA::gridMouseUp(int button) {
    if (button == ui::mouse::Right) popupMenu(mnuSpreadContext);
}

void frmFormBA::sprJewellery_ButtonClicked(int, int, int) {
    frPreciousStone.setVisible(true);
    frPreciousStone.bringToFront();
}

// ---- The chain of figures ------------------------------------------------------

void frmFormBA::txtAmtBTPTotal_Change() { writeAmount(txtTaxInterestPaid, amount(txtAmtBTPTotal)); }

void frmFormBA::txtAggregateImmovableProperty_Change() {
    writeAmount(txtAggImmovableProperty, amount(txtAggregateImmovableProperty));
}

void frmFormBA::TotalValMovableProp_Change() {
    writeAmount(txtAggMovableProperty, amount(TotalValMovableProp));
}

void frmFormBA::txtJewlNetAmtTotal_Change() {
    writeAmount(txtAggrValOfJewellery, amount(txtJewlNetAmtTotal));
}

// Copied as typed: the statement shows what the schedule shows.
void frmFormBA::txtTotalInterestAmount_Change() {
    txtAggValueOfInterest.setText(txtTotalInterestAmount.text());
}

void frmFormBA::NetWealthTerm_Change() {
    if (legacy()) {
        // The earlier edition has no jewellery item and rounds to hundreds.
        writeAmount(
            txtNETWEALTHInFigure,
            shell::RoundToHundred(amount(txtAggImmovableProperty) + amount(txtAggMovableProperty) +
                                  amount(txtInducibleNetWealth) + amount(txtAggValueOfInterest)));
        return;
    }
    writeAmount(txtNETWEALTHInFigure,
                amount(txtAggImmovableProperty) + amount(txtAggMovableProperty) +
                    amount(txtAggrValOfJewellery) + amount(txtInducibleNetWealth) +
                    amount(txtAggValueOfInterest));
}

void frmFormBA::TaxTerm_Change() {
    writeAmount(txtTotalTaxAndInterest, amount(txtNetZizaraZez) + amount(txtLateFilingInterest));
}

void frmFormBA::Settlement_Change() {
    const double total = amount(txtTotalTaxAndInterest);
    const double paid = amount(taxesPaidBox());
    if (total - paid > 0) {
        writeAmount(payableBox(), total - paid);
        txtRefundAmount.setText("0");
    } else {
        writeAmount(txtRefundAmount, paid - total);
        payableBox().setText("0");
    }
}

void frmFormBA::OtherPropertyTerm_Change() {
    writeAmount(txtTotalValOtherProperty, amount(txtMovTotalDeposit) +
                                              amount(txtMovAmtBondInvestment) +
                                              amount(txtMovAmtPostal) + amount(txtMovAmtFirm) +
                                              amount(txtMovAmtOther) + dblOPR);
}

void frmFormBA::OtherPropertyNet_Change() {
    writeAmount(txtNetAmtOthProperty,
                amount(txtTotalValOtherProperty) - amount(txtTotalLiabilityOtherProp));
}

void frmFormBA::txtNetZizaraZez_KeyPress(int& keyAscii) {
    if (!typedAmountCharacter(keyAscii)) keyAscii = 0;
}

void frmFormBA::txtLateFilingInterest_KeyPress(int& keyAscii) {
    if (!typedAmountCharacter(keyAscii)) keyAscii = 0;
}

}  // namespace levora::formba
