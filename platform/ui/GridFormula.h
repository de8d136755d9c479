#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levora::ui {

// A rectangle of grid cells, 1-based, inclusive.
struct CellRange {
    int col1 = 0;
    int row1 = 0;
    int col2 = 0;
    int row2 = 0;
    bool contains(int col, int row) const {
        return col >= col1 && col <= col2 && row >= row1 && row <= row2;
    }
};

// A grid formula: + - * /, comparisons (= <> < > <= >=), IF, SUM, MIN, MAX,
// ABS, ROUND, cell references in A1 form ("B3") and ranges ("F1:F12"). In a
// column formula "#" stands for the row being computed ("K#-L#").
class GridFormula {
  public:
    // Parses the text; throws RuntimeError(380) on a malformed formula.
    explicit GridFormula(std::string_view text);
    ~GridFormula();
    GridFormula(GridFormula&&) noexcept;
    GridFormula& operator=(GridFormula&&) noexcept;

    const std::string& text() const { return text_; }

    struct Input {
        double number;
        bool empty;
    };
    using CellReader = std::function<Input(int col, int row)>;

    // The result for one row (the row "#" means); nullopt when every cell the
    // formula reads is empty. Division by zero gives 0.
    std::optional<double> evaluate(int row, const CellReader& read) const;
    // The cells the formula reads when computed for the given row.
    std::vector<CellRange> inputs(int row) const;
    // True when some input of the formula for some row is in the given column
    // at that same row ("#" reference), so column formulas can be matched
    // against a change without walking every row.
    bool readsSameRowOf(int col) const;

    // A reference as written: a cell or a range, row 0 standing for "#".
    struct Reference {
        int col1, row1, col2, row2;
    };
    const std::vector<Reference>& references() const { return references_; }

    struct Node;

  private:
    std::string text_;
    std::unique_ptr<Node> root_;
    std::vector<Reference> references_;
};

// Column letters of A1 references: 1 -> "A", 27 -> "AA".
std::string columnLetters(int col);

}  // namespace levora::ui
