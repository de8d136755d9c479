// The house property grid: valuation of a property column, its net amount,
// and the annual-rent and unbuilt-area workings behind two of its rows.
#include <algorithm>
#include <cstdint>
#include <limits>

#include "assets/PropertyValuation.h"
#include "assets/frmImmovable.h"
#include "platform/basic/Conversions.h"
#include "platform/ui/Keys.h"
#include "shell/modules/LevoraMod.h"

namespace levora::assets {
namespace {

double amountOf(const ui::Grid& grid, int col, int row) { return basic::val(grid.value(col, row)); }

void write(ui::Grid& grid, int col, int row, double v) { grid.setNumber(col, row, v); }

// num / den rounded half to even, exactly (den > 0).
std::int64_t divideRounded(std::int64_t num, std::int64_t den) {
    std::int64_t q = num / den;
    std::int64_t r = num % den;
    if (r < 0) {
        r += den;
        --q;
    }
    if (2 * r > den || (2 * r == den && q % 2 != 0)) ++q;
    return q;
}

}  // namespace

std::int32_t frmImmovable::wholeOf(ui::Grid& grid, int col, int row) {
    if (const auto v = wholeFigure(amountOf(grid, col, row))) return *v;
    grid.setText(col, row, "");
    app_.dialogs().msgBox(
        "The amount is too large. Please enter an amount from -2147483648 to "
        "2147483647.",
        ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
    return 0;
}

void frmImmovable::sprImmovable_Change(int col, int row) {
    const HouseRows& h = layout_.house;
    ui::Grid& g = sprImmovable;
    const bool trigger = std::find(h.triggers.begin(), h.triggers.end(), row) != h.triggers.end();
    if (trigger && col >= 2 && col <= g.maxCols()) {
        struct Column {
            frmImmovable& form;
            ui::Grid& grid;
            int col;
            double amount(int row) const { return basic::val(grid.value(col, row)); }
            std::string text(int row) const { return grid.value(col, row); }
            void write(int row, double v) const { grid.setNumber(col, row, v); }
            double whole(int row) const {
                return static_cast<double>(form.wholeOf(grid, col, row));
            }
        } cells{*this, g, col};
        if (valueProperty(cells, h, layout_.wholeNumberValuation)) {
            g.setLocked(col, h.unearned, true);
            g.setBackColor(col, h.unearned, Grey);
            g.setNumber(col, h.unearned, 0);
            g.setNumber(col, h.half, 0);
        } else {
            g.setLocked(col, h.unearned, false);
            g.setBackColor(col, h.unearned, White);
        }
    }

    // The net amount of the properties the count shows, which are the ones stored.
    // A load shows the total once, after its last property.
    if (itemsLoading_) return;
    shell::BoxTotal net;
    const int last = std::min<int>(ShownPropertyCount + 1, g.maxCols());
    for (int c = 2; c <= last; ++c) net.add(amountOf(g, c, h.netValue));
    net.writeTo(txtImmovableNetAmount);
    txtNetImmovableProperty.setText(txtImmovableNetAmount.text());
}

void frmImmovable::sprImmovable_ButtonClicked(int col, int row) {
    // The clicked cell is the property the working is for.
    sprImmovable.setActiveCell(col, row);
    if (row == layout_.house.annualRent) {
        frAnnualRent.setVisible(true);
        frAnnualRent.bringToFront();
        rentCol_ = col;
        LoadAnnualRent();
    } else if (row == layout_.house.premiumRate) {
        frUnbuiltArea.setVisible(true);
        frUnbuiltArea.bringToFront();
        unbuiltCol_ = col;
        const std::string city = sprImmovable.text(col, layout_.house.city);
        sprUnbuiltArea.setCellType(
            1, 4,
            ui::CellType::label("Specified Area of Property In " +
                                (city == "Other" ? std::string("Other(City)") : city)));
        LoadUnbuiltArea();
    }
}

void frmImmovable::sprImmovable_ComboSelChange(int col, int row) {
    // "Other" lets the user type the city's name.
    if (row == layout_.house.city)
        sprImmovable.setListEditable(col, row, sprImmovable.text(col, row) == "Other");
}

void frmImmovable::clearActiveCell(ui::Grid& grid) {
    (void)grid.userClear(grid.activeCol(), grid.activeRow());
}

void frmImmovable::sprImmovable_KeyDown(int& keyCode, int shift) {
    ui::Grid& g = sprImmovable;
    if (keyCode == ui::key::Delete) {
        clearActiveCell(g);
    } else if (keyCode == ui::key::Insert) {
        // The rows have fixed meanings: no row is inserted here.
        keyCode = 0;
    } else if ((keyCode == ui::key::Right || keyCode == ui::key::Tab) && shift == 0) {
        if (g.activeCol() == basic::val(cboNumberOfProperty.text()) - 1 &&
            g.activeRow() < g.maxRows())
            g.setActiveCell(g.activeCol(), g.activeRow() + 1);
    }
}

// ---- annual rent ---------------------------------------------------------------

void frmImmovable::sprAnnualRent_Change(int /*col*/, int row) {
    ui::Grid& g = sprAnnualRent;
    if (row == 1 || row == 3) {
        const std::int64_t rent = wholeOf(g, 2, 1);
        write(g, 2, 3, g.value(1, 3) == "1" ? static_cast<double>(divideRounded(rent, 9)) : 0);
    } else if (row == 4 || row == 5) {
        const std::int64_t deposit = wholeOf(g, 2, 4);
        const std::int64_t months = wholeOf(g, 2, 5);
        // 15 % a year of the deposit for the months held, in whole rupees.
        write(g, 2, 6,
              months <= 0 ? 0 : static_cast<double>(divideRounded(deposit * 15 * months, 1200)));
    }
    shell::BoxTotal total;
    const int last = g.dataRowCnt();
    for (int r = 1; r <= last; ++r)
        if (r != 4 && r != 5) total.add(amountOf(g, 2, r));
    total.writeTo(txtTotalAnnualRent);
}

void frmImmovable::cmdOKAnnualRent_Click() {
    // A failed save keeps the box open, so the figures can be stored again.
    if (!SaveAnnualRent()) return;
    closeWorking(frAnnualRent);
    sprImmovable.setText(rentCol_, layout_.house.annualRent, txtTotalAnnualRent.text());
    sprImmovable_Change(rentCol_, layout_.house.annualRent);
}

void frmImmovable::cmdCancelAnnualRent_Click() { closeWorking(frAnnualRent); }

void frmImmovable::closeWorking(ui::Frame& box) {
    box.setVisible(false);
    // The focus goes back to the button cell that opened the box, which is
    // still the active cell; left to itself it would fall to the next control
    // in tab order, an editable total a stray key would overwrite.
    focus(sprImmovable);
}

// ---- unbuilt area ----------------------------------------------------------------

void frmImmovable::sprUnbuiltArea_Change(int /*col*/, int row) {
    ui::Grid& g = sprUnbuiltArea;
    if (row == 1) {
        const std::string city = unbuiltCol_ >= 2 && unbuiltCol_ <= sprImmovable.maxCols()
                                     ? sprImmovable.text(unbuiltCol_, layout_.house.city)
                                     : std::string();
        write(g, 2, 4, amountOf(g, 2, 1) * specifiedAreaFactor(city));
    }
    const double percentage = amountOf(g, 2, 6);
    write(g, 2, 7, percentage);
    write(g, 2, 8, premiumRateFor(percentage));
}

void frmImmovable::cmdUnbuiltAreaOk_Click() {
    if (!SaveUnbuiltArea()) return;
    closeWorking(frUnbuiltArea);
    sprImmovable.setText(unbuiltCol_, layout_.house.premiumRate,
                         basic::numberToText(amountOf(sprUnbuiltArea, 2, 8) * 100));
    sprImmovable_Change(unbuiltCol_, layout_.house.annualRent);
}

void frmImmovable::cmdUnbuiltAreaCancel_Click() { closeWorking(frUnbuiltArea); }

}  // namespace levora::assets
