#pragma once

// A stored grid line round trip: distinct values in every column, store,
// read the stored row, reload, every value back in its own cell. The columns
// a line is stored under are the stored files' layout, which other readers
// (the return window, the reports) rely on: each test names them itself, so
// two columns swapped in a form's table fail it even where the load swaps
// them back.

#include <gtest/gtest.h>

#include <map>
#include <span>
#include <string>
#include <vector>

#include "platform/basic/Conversions.h"
#include "platform/basic/Strings.h"
#include "platform/ui/Grid.h"

namespace levora::test {

// A stored column and its cell: the grid column of a row grid's line, or the
// grid row of an item grid's column.
struct StoredCell {
    const char* column;
    int cell;
    const char* sample = nullptr;  // what to type where a number will not do (a date)
    const char* copyOf = nullptr;  // the column whose figure a formula of the form copies here
};

enum class Line { Row, ItemColumn };

class GridLine {
  public:
    GridLine(Line kind, int line, std::span<const StoredCell> cells)
        : kind_(kind), line_(line), cells_(cells) {}

    // Types a distinct number into every cell a person can edit (text and
    // amount columns both keep it); larger ones first, so that values less
    // debts stay above 0 and the line is stored. A cell that takes no typing
    // (a list, a button) gets it as its text. Typed from the last cell back,
    // so that what the form works out from earlier cells stands as worked out.
    void fillDistinct(ui::Grid& grid) const {
        for (auto it = cells_.rbegin(); it != cells_.rend(); ++it) {
            const StoredCell& c = *it;
            if (grid.locked(col(c), row(c))) continue;
            const std::string value =
                c.sample != nullptr ? std::string(c.sample) : distinctFigure(grid, c);
            if (!grid.userEdit(col(c), row(c), value)) grid.setText(col(c), row(c), value);
        }
    }

    // The cells' values as the grid shows them, by stored column; every one
    // distinct, or the round trip could not tell two columns apart.
    std::map<std::string, std::string> shown(const ui::Grid& grid) const {
        std::map<std::string, std::string> values;
        std::map<std::string, std::string> columnOf;
        for (const StoredCell& c : cells_) {
            const std::string value = basic::trim(grid.value(col(c), row(c)));
            values[c.column] = value;
            if (c.copyOf != nullptr) continue;  // checked against its original below
            const auto [at, fresh] = columnOf.emplace(value, c.column);
            EXPECT_TRUE(fresh) << grid.name() << ": " << c.column << " and " << at->second
                               << " both show \"" << value << "\"";
        }
        for (const StoredCell& c : cells_) {
            if (c.copyOf == nullptr) continue;
            EXPECT_EQ(values[c.column], values[c.copyOf]) << grid.name() << ": " << c.column;
            const auto at = columnOf.find(values[c.column]);
            EXPECT_TRUE(at != columnOf.end() && at->second == c.copyOf)
                << grid.name() << ": " << c.column << " copies " << c.copyOf << " alone";
        }
        return values;
    }

    // The SELECT list of the stored columns, in the table's order.
    std::string columns() const {
        std::string list;
        for (const StoredCell& c : cells_)
            list += (list.empty() ? "" : ", ") + std::string(c.column);
        return list;
    }

    // The stored row (the fields of `columns()` joined with "|") holds each
    // value under its own column.
    void expectStored(const std::string& row,
                      const std::map<std::string, std::string>& values) const {
        std::vector<std::string> fields;
        std::string::size_type from = 0;
        for (;;) {
            const auto bar = row.find('|', from);
            fields.push_back(row.substr(from, bar - from));
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
        ASSERT_EQ(fields.size(), cells_.size()) << row;
        for (std::size_t i = 0; i < cells_.size(); ++i)
            EXPECT_TRUE(same(fields[i], values.at(cells_[i].column)))
                << cells_[i].column << " holds \"" << fields[i] << "\", the cell showed \""
                << values.at(cells_[i].column) << "\"";
    }

    // The reloaded grid shows each value in its own cell.
    void expectShown(const ui::Grid& grid, const std::map<std::string, std::string>& values) const {
        for (const StoredCell& c : cells_)
            EXPECT_TRUE(same(basic::trim(grid.value(col(c), row(c))), values.at(c.column)))
                << grid.name() << " " << c.column << " (cell " << c.cell << ") shows \""
                << grid.value(col(c), row(c)) << "\", stored from \"" << values.at(c.column)
                << "\"";
    }

  private:
    int col(const StoredCell& c) const { return kind_ == Line::Row ? c.cell : line_; }

    // A figure of its own for the cell, one it takes as typed: the large one
    // where its range allows, else one just under its limit, else its number.
    // A cell that takes none of them gets the large one as its text.
    std::string distinctFigure(const ui::Grid& grid, const StoredCell& c) const {
        const std::string large = std::to_string((100 - c.cell) * 100 + c.cell);
        const double max = grid.cellType(col(c), row(c)).max;
        std::vector<std::string> figures = {large};
        if (max > c.cell && max < 1e9)
            figures.push_back(std::to_string(static_cast<long long>(max) - c.cell));
        figures.push_back(std::to_string(c.cell));
        for (const std::string& figure : figures)
            if (grid.accepts(col(c), row(c), figure)) return figure;
        return large;
    }
    int row(const StoredCell& c) const { return kind_ == Line::Row ? line_ : c.cell; }

    // A number stored as an amount reads back as the same number.
    static bool same(const std::string& a, const std::string& b) {
        if (a == b) return true;
        return !a.empty() && !b.empty() && basic::val(a) == basic::val(b) && basic::val(a) != 0;
    }

    Line kind_;
    int line_;
    std::span<const StoredCell> cells_;
};

}  // namespace levora::test
