#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace levora::report {

// One value of a data-source row; monostate is Null.
using Value = std::variant<std::monostate, std::int64_t, double, std::string>;

// The in-memory data source of a report or subreport: named columns (found
// ignoring letter case) and rows of values, filled by the system's code from
// its queries.
class RowSet {
  public:
    RowSet() = default;
    explicit RowSet(std::vector<std::string> columns);

    const std::vector<std::string>& columns() const { return columns_; }
    std::optional<std::size_t> columnIndex(std::string_view name) const;

    // Appends a row; it must hold one value per column.
    void addRow(std::vector<Value> row);

    std::size_t rowCount() const { return rows_.size(); }
    bool empty() const { return rows_.empty(); }
    const Value& value(std::size_t row, std::size_t column) const { return rows_[row][column]; }

  private:
    std::vector<std::string> columns_;
    std::vector<std::vector<Value>> rows_;
};

enum class FieldFormat { Text, Number, Date };

// The text a field prints for a value: Null prints empty; Number prints the
// value with a fixed count of decimals (text that is not a number prints as it
// is); Date prints dd/MM/yyyy from the stored "yyyy-MM-dd[ HH:mm:ss]" text.
std::string formatValue(const Value& value, FieldFormat format, int decimals);

// Whether a tick's value means "ticked": a non-zero number, or one of the texts
// "1", "-1", "Y", "Yes", "T", "True" (any case) or the tick character "ü".
bool isTicked(const Value& value);

}  // namespace levora::report
