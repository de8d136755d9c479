#include "formba/documents/PrintWork.h"

#include <array>
#include <charconv>
#include <cmath>
#include <map>
#include <set>
#include <span>

#include "formba/documents/FormControls.h"
#include "formba/documents/XmlValues.h"
#include "platform/basic/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/db/RowReader.h"
#include "platform/ui/Grid.h"
#include "shell/ReportValue.h"

namespace levora::formba {
namespace {

// Where one column of a staged row comes from.
struct Source {
    enum Kind { None, Cell, Joined, Box, InwTotal, AnnexureOfItem, AnnexureOfStone };
    Kind kind = None;
    int col = 0;
    int lastCol = 0;            // Joined: the cells from col to lastCol, run together
    std::string_view box = {};  // Box: the schedule's total box
};

constexpr Source cell(int c) { return {Source::Cell, c}; }
constexpr Source box(std::string_view b) { return {Source::Box, 0, 0, b}; }

struct StagedSchedule {
    std::string_view clause;
    std::string_view grid;
    std::array<Source, 13> columns;  // Col1 to Col13; Col14 and Col15 stay Null
};

constexpr StagedSchedule Schedules[] = {
    {"SchBTP", "sprScheduleBTP", {cell(1), cell(2), cell(3), cell(4), box("txtAmtBTPTotal")}},
    {"SchIP",
     "sprImmovableProperty",
     {cell(2), Source{Source::Joined, 3, 10}, cell(11), cell(12), cell(13), cell(14), cell(15),
      cell(16), cell(17), box("txtAggregateImmovableProperty")}},
    {"SchMP",
     "sprMovableProperty",
     {cell(1), cell(2), cell(3), cell(4), box("TotalValMovableProp")}},
    {"SchJ",
     "sprJewellery",
     {cell(1), cell(2), cell(3), cell(4), Source{Source::AnnexureOfItem}, cell(6), cell(7), cell(8),
      cell(9), cell(10), cell(11), cell(12), box("txtJewlNetAmtTotal")}},
    {"Annexure",
     "sprPreciousStone",
     {Source{Source::AnnexureOfStone}, cell(1), cell(2), cell(3), cell(4)}},
    {"SchINW",
     "sprInducibleNetWealth",
     {cell(1), cell(2), cell(3), cell(4), cell(5), cell(6), Source{Source::InwTotal}}},
    {"SchFA",
     "sprAssetInterest",
     {cell(1), cell(2), cell(3), cell(4), cell(5), cell(6), cell(7), cell(8),
      box("txtTotalInterestAmount")}},
    {"SchACE", "sprAssetsClaimedExempt", {cell(1), cell(2), cell(3), cell(4)}},
};

constexpr int StagedColumns = 15;

// The number a whole cell text reads as, blanks around it allowed; nothing
// for an empty text or one that is not a number.
std::optional<double> wholeNumber(std::string_view text) {
    const std::string t = basic::trim(text);
    if (t.empty()) return std::nullopt;
    double v = 0;
    const char* first = t.data();
    if (*first == '+') ++first;
    const auto [end, ec] = std::from_chars(first, t.data() + t.size(), v);
    if (ec != std::errc() || end != t.data() + t.size()) return std::nullopt;
    return v;
}

// The jewellery items that have stone rows, by the number in the stones'
// column 1: read once, for every item. A stone row whose item number is empty
// or not a number belongs to no item.
class StoneItems {
  public:
    explicit StoneItems(const ui::Grid& stones) {
        const int rows = stones.dataRowCnt();
        for (int s = 1; s <= rows; ++s)
            if (const auto item = wholeNumber(stones.text(1, s)); item && std::isfinite(*item))
                items_.insert(*item);
    }
    // "Annexure n" for item n when it has a stone row; Null otherwise.
    db::Value annexureOf(int item) const {
        if (!items_.contains(static_cast<double>(item))) return {};
        return "Annexure " + std::to_string(item);
    }

  private:
    std::set<double> items_;
};

// What a staging reads once rather than for every row: the total boxes, by
// name, and the items with stones.
struct StagingLookups {
    std::map<std::string_view, std::string> boxes;
    std::optional<StoneItems> stoneItems;
};

db::Value sourceValue(const ui::Form& form, const ui::Grid& grid, int row, const Source& s,
                      StagingLookups& lookups) {
    std::optional<StoneItems>& stoneItems = lookups.stoneItems;
    switch (s.kind) {
        case Source::None:
            return {};
        case Source::Cell:
            return grid.text(s.col, row);
        case Source::Joined: {
            std::string joined;
            for (int c = s.col; c <= s.lastCol; ++c) joined += grid.text(c, row);
            return joined;
        }
        case Source::Box: {
            auto box = lookups.boxes.find(s.box);
            if (box == lookups.boxes.end())
                box = lookups.boxes.emplace(s.box, controlText(form, s.box)).first;
            return box->second;
        }
        case Source::InwTotal:
            return grid.text(InwTotalCol, InwTotalRow);
        case Source::AnnexureOfItem:
            if (!stoneItems) stoneItems.emplace(gridOf(form, "sprPreciousStone"));
            return stoneItems->annexureOf(row);
        case Source::AnnexureOfStone:
            return "Annexure " + grid.text(1, row);
    }
    return {};
}

bool isStaged(const StagedSchedule& schedule, const ui::Grid& grid, int row) {
    if (schedule.clause != "SchINW") return true;
    const std::string name = grid.text(1, row);
    return name != "Total" && !name.empty();
}

// The rows a statement puts in at most: 16 values a row stay well inside the
// engine's limit of bound values.
constexpr std::size_t RowsAStatement = 256;

// One statement for `rows` rows.
std::string insertStatement(std::size_t rows) {
    std::string sql = "Insert Into [TempPrint] (Clause";
    for (int i = 1; i <= StagedColumns; ++i) sql += ", Col" + std::to_string(i);
    sql += ") Values ";
    std::string marks = "(?";
    for (int i = 1; i <= StagedColumns; ++i) marks += ", ?";
    marks += ")";
    for (std::size_t r = 0; r < rows; ++r) sql += (r == 0 ? "" : ", ") + marks;
    return sql;
}

// Rows put in a statement at a time, in the order they come: the statements
// for a full batch and for the last one are each prepared once.
class StagedRows {
  public:
    explicit StagedRows(db::Connection& wtax)
        : wtax_(wtax), full_(insertStatement(RowsAStatement)) {
        batch_.reserve(RowsAStatement * (1 + StagedColumns));
    }
    void add(db::Params row) {
        for (auto& value : row) batch_.push_back(std::move(value));
        if (++rows_ == RowsAStatement) flush();
    }
    void flush() {
        if (rows_ == 0) return;
        wtax_.execute(rows_ == RowsAStatement ? full_ : insertStatement(rows_), batch_);
        batch_.clear();
        rows_ = 0;
    }

  private:
    db::Connection& wtax_;
    const std::string full_;
    db::Params batch_;
    std::size_t rows_ = 0;
};

}  // namespace

const report::RowSet& PrintWork::of(std::string_view clause) const {
    static const report::RowSet Empty;
    const auto it = rows.find(clause);
    return it == rows.end() ? Empty : it->second;
}

PrintWork StageSchedules(db::Connection& wtax, const ui::Form& frmFormBA) {
    db::Transaction transaction(wtax);
    wtax.execute("Delete From [TempPrint]");
    // Rows go in by statements of many rows; one read takes them back, a row
    // at a time, straight into the subreports' rows.
    StagedRows staged(wtax);
    StagingLookups lookups;
    for (const StagedSchedule& schedule : Schedules) {
        const ui::Grid& grid = gridOf(frmFormBA, schedule.grid);
        const int rows = grid.dataRowCnt();
        for (int r = 1; r <= rows; ++r) {
            if (!isStaged(schedule, grid, r)) continue;
            db::Params params{std::string(schedule.clause)};
            for (const Source& s : schedule.columns)
                params.push_back(sourceValue(frmFormBA, grid, r, s, lookups));
            params.resize(1 + StagedColumns);
            staged.add(std::move(params));
        }
    }
    staged.flush();

    db::RowReader rs(wtax, "Select * From [TempPrint]", {});
    std::vector<std::string> names;
    for (std::size_t i = 0; i < rs.fieldCount(); ++i) names.push_back(rs.fieldName(i));
    std::size_t clause = 0;
    while (clause < names.size() && !basic::iequals(names[clause], "Clause")) ++clause;
    PrintWork work;
    for (std::string_view c : PrintClauses) work.rows.emplace(std::string(c), names);
    while (rs.next()) {
        const auto set = work.rows.find(clause < names.size() ? rs.field(clause).textOr("") : "");
        if (set == work.rows.end()) continue;
        std::vector<report::Value> row;
        row.reserve(names.size());
        for (std::size_t i = 0; i < names.size(); ++i)
            row.push_back(shell::toReportValue(rs.field(i)));
        set->second.addRow(std::move(row));
    }
    transaction.commit();
    return work;
}

std::optional<PrintWork> SaveBusinessAsset(shell::App& app, const ui::Form& frmFormBA) {
    try {
        return StageSchedules(app.db.WTaxConn, frmFormBA);
    } catch (const RuntimeError& e) {
        app.reportError("frmFormBA - SaveBusinessAsset", e);
        return std::nullopt;
    }
}

}  // namespace levora::formba
