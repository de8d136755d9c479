#pragma once

#include <span>
#include <string_view>

#include "platform/db/Recordset.h"
#include "platform/ui/Grid.h"

namespace levora::shell {

// How one stored field goes into its cell.
using CellRule = void (*)(ui::Grid& grid, int col, int row, const db::Value& v);

// One stored column of a record and the cell it fills on a grid line: the
// grid column of a row grid, or the grid row of a grid that keeps one item
// per column.
struct CellFill {
    std::string_view column;
    int cell;
    CellRule rule;
};

// The rules more than one grid uses.
namespace cell {
// The text as stored; Null leaves the cell empty.
void text(ui::Grid& grid, int col, int row, const db::Value& v);
// The text as stored; Null shows "0".
void textOrZero(ui::Grid& grid, int col, int row, const db::Value& v);
// The amount as a number; Null is 0.
void amount(ui::Grid& grid, int col, int row, const db::Value& v);
// The amount written as its text; Null is "0".
void amountText(ui::Grid& grid, int col, int row, const db::Value& v);
}  // namespace cell

// Fills row `row` of a row grid from the record's fields.
void fillRow(ui::Grid& grid, int row, const db::Recordset& rs, std::span<const CellFill> cells);
// Fills column `col` of an item grid from the record's fields.
void fillColumn(ui::Grid& grid, int col, const db::Recordset& rs, std::span<const CellFill> cells);

}  // namespace levora::shell
