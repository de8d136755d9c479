#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/ui/Grid.h"

namespace levora::shell {

// How one stored field goes into its cell.
using CellRule = void (*)(ui::Grid& grid, int col, int row, const db::Value& v);

// What one cell stores in its field.
using StoreRule = db::Value (*)(const ui::Grid& grid, int col, int row);

// One stored column of a record and the cell it fills on a grid line: the
// grid column of a row grid, or the grid row of a grid that keeps one item
// per column. A stored grid's table is walked both ways: a load fills each
// cell by its rule, a save reads each cell by its store rule. A cell with no
// rule only stores (a design label); one with no store rule only loads.
struct CellFill {
    std::string_view column;
    int cell;
    CellRule rule;
    StoreRule store = nullptr;
};

using StoredFields = std::vector<std::pair<std::string_view, db::Value>>;

// The rules more than one grid uses, and the texts they show for a stored
// value (what a reader of the stored rows without the grid counts with).
namespace cell {
std::string textShown(const db::Value& v);
std::string amountShown(const db::Value& v);
std::string amountTextShown(const db::Value& v);
// amountTextShown's text read as an amount, without writing it.
double amountTextRead(const db::Value& v);

// The text as stored; Null leaves the cell empty.
void text(ui::Grid& grid, int col, int row, const db::Value& v);
// The text as stored; Null shows "0".
void textOrZero(ui::Grid& grid, int col, int row, const db::Value& v);
// The amount as a number; Null is 0.
void amount(ui::Grid& grid, int col, int row, const db::Value& v);
// The amount written as its text; Null is "0".
void amountText(ui::Grid& grid, int col, int row, const db::Value& v);

// The cell's text as shown.
db::Value storedText(const ui::Grid& grid, int col, int row);
// The cell's plain value (a button cell's caption, a list cell's entry).
db::Value storedValue(const ui::Grid& grid, int col, int row);
// The cell's value read as an amount (empty reads 0).
db::Value storedAmount(const ui::Grid& grid, int col, int row);
}  // namespace cell

// Fills row `row` of a row grid from the record's fields.
void fillRow(ui::Grid& grid, int row, const db::Recordset& rs, std::span<const CellFill> cells);
// Fills column `col` of an item grid from the record's fields.
void fillColumn(ui::Grid& grid, int col, const db::Recordset& rs, std::span<const CellFill> cells);

// The stored fields of row `row` of a row grid, appended to `fields` in the
// table's order.
void storeRow(StoredFields& fields, const ui::Grid& grid, int row, std::span<const CellFill> cells);
// The stored fields of column `col` of an item grid, appended likewise.
void storeColumn(StoredFields& fields, const ui::Grid& grid, int col,
                 std::span<const CellFill> cells);

}  // namespace levora::shell
