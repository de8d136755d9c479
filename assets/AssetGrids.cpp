// The urban-land, movable-property, firm-interest and jewellery grids with
// their totals, keys and the precious-stones box.
#include <algorithm>

#include "assets/frmImmovable.h"
#include "platform/basic/Conversions.h"
#include "platform/ui/Keys.h"
#include "shell/modules/LevoraMod.h"

namespace levora::assets {
namespace {

double amountOf(const ui::Grid& grid, int col, int row) { return basic::val(grid.value(col, row)); }

bool isInsert(int keyCode) { return keyCode == ui::key::Insert; }

}  // namespace

void frmImmovable::sprUrbanLand_Change(int /*col*/, int /*row*/) {
    // The Total row of a sheet never counts.
    if (hasTotalRow()) return;
    double valuation = 0;
    double debts = 0;
    double net = 0;
    for (int r = 1; r <= sprUrbanLand.dataRowCnt(); ++r) {
        valuation += amountOf(sprUrbanLand, layout_.urbanValuation, r);
        debts += amountOf(sprUrbanLand, layout_.urbanDebts, r);
        net += amountOf(sprUrbanLand, layout_.urbanNet, r);
    }
    txtNetValuation.setText(basic::figureText(valuation));
    txtNetDebtsOwed.setText(basic::figureText(debts));
    txtNetAmount.setText(basic::figureText(net));
}

void frmImmovable::sprUrbanLand_KeyDown(int& keyCode, int shift) {
    ui::Grid& g = sprUrbanLand;
    const int c = g.activeCol();
    const int r = g.activeRow();
    if (keyCode == ui::key::Delete) {
        if (!g.userClear(c, r)) g.clearRange(c, r, c, r);
    } else if (keyCode == ui::key::Escape) {
        g.clearRange(c, r, c, r);
        if (app_.dialogs().msgBox("Do you want to delete the Selected row(s) ?",
                                  ui::MsgButtons::YesNo,
                                  ui::MsgIcon::Question) == ui::MsgResult::Yes)
            g.clearRange(1, r, g.maxCols(), r);
        // The totals never keep a figure the grid no longer shows.
        sprUrbanLand_Change(c, r);
    } else if (isInsert(keyCode) && (shift == ui::shift::Ctrl || shift == 0)) {
        // The plain Insert key, which the row menu sends, inserts as Ctrl+Insert does.
        g.setMaxRows(g.maxRows() + 1);
        g.insertRows(r, 1);
    }
}

void frmImmovable::sprMovableProp_Change(int col, int row) {
    ui::Grid& g = sprMovableProp;
    const int total = layout_.movableTotal();
    if (col == 2 || col == 3) {
        for (int c = 2; c <= 3; ++c) {
            double sum = 0;
            for (int r = 1; r < total; ++r) sum += amountOf(g, c, r);
            g.setNumber(c, total, sum);
        }
        if (row >= 1 && row < total) g.setNumber(4, row, amountOf(g, 2, row) - amountOf(g, 3, row));
    }
    if (normalMode()) txtNetMovableProperty.setText(basic::figureText(amountOf(g, 4, total)));
}

void frmImmovable::sprMovableProp_KeyDown(int& keyCode, int shift) {
    ui::Grid& g = sprMovableProp;
    if (keyCode == ui::key::Delete || keyCode == ui::key::Escape) {
        const int c = g.activeCol();
        const int r = g.activeRow();
        if (c >= 2 && c <= 4) g.clearRange(c, r, c, r);
        if (keyCode == ui::key::Delete && !g.locked(c, r) && !g.editMode()) g.setChangeMade(true);
        // The line's net and the total row never keep a cleared amount.
        sprMovableProp_Change(c, r);
    } else if (isInsert(keyCode) && shift == ui::shift::Ctrl) {
        // The four rows have fixed meanings: no line is inserted.
        keyCode = 0;
    }
}

void frmImmovable::sprAssetInterest_Change(int col, int row) {
    if (layout_.firmJoinsEqualNames && col == 1) joinEqualFirmNames(row);
    if (col != layout_.firmValue && col != layout_.firmDebt && col != layout_.firmNet) return;
    shell::BoxTotal total;
    const int last = sprAssetInterest.dataRowCnt();
    for (int r = 1; r <= last; ++r) total.add(amountOf(sprAssetInterest, layout_.firmNet, r));
    total.writeTo(txtTotalInterestInFirm);
}

void frmImmovable::joinEqualFirmNames(int row) {
    ui::Grid& g = sprAssetInterest;
    if (row <= 1 || row > g.maxRows()) return;
    const std::string name = g.text(1, row);
    int first = row;
    while (first > 1 && g.text(1, first - 1) == name) --first;
    if (first == row) return;
    for (int c : {1, 3, 4, 5, 6}) g.addSpan(c, first, 1, row - first + 1);
}

void frmImmovable::sprAssetInterest_KeyDown(int& keyCode, int shift) {
    ui::Grid& g = sprAssetInterest;
    const int r = g.activeRow();
    if (keyCode == ui::key::Delete || keyCode == ui::key::Escape) {
        if (g.dataRowCnt() > 0 && r >= 1 &&
            app_.dialogs().msgBox("Do you want to delete the selected row(s) ?",
                                  ui::MsgButtons::YesNo,
                                  ui::MsgIcon::Question) == ui::MsgResult::Yes) {
            g.deleteRows(r, 1);  // the selected line alone
            sprAssetInterest_Change(layout_.firmNet, r);
        }
    } else if (isInsert(keyCode) && (shift == 0 || shift == ui::shift::Ctrl)) {
        if (r >= 1) {
            g.setMaxRows(g.maxRows() + 1);
            g.insertRows(r, 1);
        }
    } else if ((keyCode == ui::key::Right || keyCode == ui::key::Tab) && r == g.maxRows() - 1) {
        // An empty line stays ready below the one being filled.
        g.setMaxRows(g.maxRows() + 1);
    }
}

void frmImmovable::sprJewellary_Change(int col, int row) {
    ui::Grid& g = sprJewellary;
    if ((row == 7 || row == 8) && col >= 2 && col <= g.maxCols())
        g.setNumber(col, 9, amountOf(g, col, 7) - amountOf(g, col, 8));
    // A load shows the total once, after its last item.
    if (itemsLoading_) return;
    shell::BoxTotal total;
    const int last = g.dataColCnt();
    for (int c = 2; c <= last; ++c) total.add(amountOf(g, c, 9));
    total.writeTo(txtAggNetAmt);
}

int frmImmovable::stoneKey(int col) { return jewelleryNumbers_.of(col); }

void frmImmovable::sprJewellary_ButtonClicked(int col, int row) {
    if (row != 5) return;
    sprJewellary.setActiveCell(col, row);
    frPreciousStone.setVisible(true);
    stonesCol_ = col;
    lblJR.setCaption(std::to_string(col - 1));
    LoadPreciousStones();
}

void frmImmovable::sprPreciousStone_Change(int /*col*/, int /*row*/) {
    shell::BoxTotal total;
    const int last = sprPreciousStone.dataRowCnt();
    for (int r = 1; r <= last; ++r) total.add(amountOf(sprPreciousStone, 3, r));
    total.writeTo(txtTotal);
}

void frmImmovable::btnOK_Click() {
    // A failed save keeps the box open with the stones typed.
    if (!SavePreciousStones()) return;
    frPreciousStone.setVisible(false);
    // Back to the cell that opened the box, not the next control in tab order.
    focus(sprJewellary);
    if (stonesCol_ < 2 || stonesCol_ > sprJewellary.maxCols()) return;
    if (basic::val(txtTotal.text()) > 0)
        sprJewellary.setText(stonesCol_, 6, txtTotal.text());
    else
        sprJewellary.setText(stonesCol_, 5, "Details");
}

}  // namespace levora::assets
