#include "shell/GridFill.h"

#include "platform/basic/Conversions.h"

namespace levora::shell {

namespace cell {

void text(ui::Grid& grid, int col, int row, const db::Value& v) {
    grid.setText(col, row, v.textOr(""));
}

void textOrZero(ui::Grid& grid, int col, int row, const db::Value& v) {
    grid.setText(col, row, v.textOr("0"));
}

void amount(ui::Grid& grid, int col, int row, const db::Value& v) {
    grid.setNumber(col, row, v.doubleOr(0));
}

void amountText(ui::Grid& grid, int col, int row, const db::Value& v) {
    grid.setText(col, row, basic::numberToText(v.doubleOr(0)));
}

}  // namespace cell

void fillRow(ui::Grid& grid, int row, const db::Recordset& rs, std::span<const CellFill> cells) {
    for (const CellFill& c : cells) c.rule(grid, c.cell, row, rs.field(c.column));
}

void fillColumn(ui::Grid& grid, int col, const db::Recordset& rs, std::span<const CellFill> cells) {
    for (const CellFill& c : cells) c.rule(grid, col, c.cell, rs.field(c.column));
}

}  // namespace levora::shell
