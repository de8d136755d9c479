/*
 * Moves values between database records and grid cells by tables of CellFill entries. A load hands
 * each entry's field to its rule, which writes the cell; a save takes the cell's value from the
 * store rule and appends it under the column name. The fill and store functions decide whether an
 * entry's cell number is a grid column or a grid row.
 */
#include "shell/GridFill.h"

#include "platform/basic/Conversions.h"

namespace levora::shell {

namespace cell {

std::string textShown(const db::Value& v) { return v.textOr(""); }

std::string amountShown(const db::Value& v) { return basic::numberToText(v.doubleOr(0)); }

std::string amountTextShown(const db::Value& v) { return basic::figureText(v.doubleOr(0)); }

double amountTextRead(const db::Value& v) { return basic::figureReadBack(v.doubleOr(0)); }

void text(ui::Grid& grid, int col, int row, const db::Value& v) {
    grid.setText(col, row, textShown(v));
}

void textOrZero(ui::Grid& grid, int col, int row, const db::Value& v) {
    grid.setText(col, row, v.textOr("0"));
}

void amount(ui::Grid& grid, int col, int row, const db::Value& v) {
    grid.setText(col, row, amountShown(v));
}

void amountText(ui::Grid& grid, int col, int row, const db::Value& v) {
    grid.setText(col, row, amountTextShown(v));
}

db::Value storedText(const ui::Grid& grid, int col, int row) { return grid.text(col, row); }

db::Value storedValue(const ui::Grid& grid, int col, int row) { return grid.value(col, row); }

db::Value storedAmount(const ui::Grid& grid, int col, int row) {
    return basic::val(grid.value(col, row));
}

}  // namespace cell

void fillRow(ui::Grid& grid, int row, const db::Recordset& rs, std::span<const CellFill> cells) {
    // An entry with no rule is passed over before its field is read, so a column that is only
    // stored need not be in the recordset.
    for (const CellFill& c : cells)
        if (c.rule != nullptr) c.rule(grid, c.cell, row, rs.field(c.column));
}

void fillColumn(ui::Grid& grid, int col, const db::Recordset& rs, std::span<const CellFill> cells) {
    // Here the entry's cell is the grid row: cell 3 with col 2 fills column 2, row 3.
    for (const CellFill& c : cells)
        if (c.rule != nullptr) c.rule(grid, col, c.cell, rs.field(c.column));
}

void storeRow(StoredFields& fields, const ui::Grid& grid, int row,
              std::span<const CellFill> cells) {
    // Nothing is cleared first, so several calls can gather one record. The column names are views
    // and must outlive the fields.
    for (const CellFill& c : cells)
        if (c.store != nullptr) fields.emplace_back(c.column, c.store(grid, c.cell, row));
}

void storeColumn(StoredFields& fields, const ui::Grid& grid, int col,
                 std::span<const CellFill> cells) {
    for (const CellFill& c : cells)
        if (c.store != nullptr) fields.emplace_back(c.column, c.store(grid, col, c.cell));
}

}  // namespace levora::shell
