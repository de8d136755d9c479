/*
 * Keeps a table of typed cells, works out its formulas and turns a person's keys, picks and pastes
 * into checked values. Typing gathers in editBuffer_ until commitEdit sends it through userEdit
 * and accept to store, which writes the text, updates the data counts and has recalcFrom work out
 * the formulas reading that cell. Rows and columns count from 1; slot 0 serves headers or stays
 * unused. Data counts, formula index and damage are derived state, so code that moves or
 * overwrites cells directly must bring them up to date before recalcAll notifies. Inside batch,
 * store's recalculation and the notices wait until the outermost batch ends.
 */
#include "platform/ui/Grid.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <set>
#include <utility>

#include "platform/basic/Conversions.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHost.h"
#include "platform/ui/UiErrors.h"

namespace levora::ui {
namespace {

// A person's number entry: optional sign, digits and at most one point.
std::optional<double> strictNumber(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    // One sign may lead, and at least one digit must follow somewhere. So "-12.5" and "12." pass,
    // while "1,000", "1e5", "." and an empty text give nullopt. text() relies on this to tell a
    // figure it may format from words standing in a number cell.
    std::size_t i = 0;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    bool digits = false;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(s[i])) != 0) {
            digits = true;
        } else if (s[i] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    return basic::val(s);
}

// Last guard against runaway formula chains (a formula reading itself
// through others): a grid of this system holds a few thousand cells at most.
constexpr int MaxRecomputes = 200000;

}  // namespace

// ---- CellType -------------------------------------------------------------

CellType CellType::text(int maxLength) {
    // A maxLength of 0 sets no limit: accept and charLimit test the length just where it is above
    // 0.
    CellType t;
    t.kind = CellKind::Text;
    t.maxLength = maxLength;
    return t;
}

CellType CellType::number(int decimals, double min, double max) {
    CellType t;
    t.kind = CellKind::Number;
    t.decimals = decimals;
    t.min = min;
    t.max = max;
    return t;
}

// With editable false the list is fixed, and typing must begin one of the entries. With it true,
// text outside the list is taken as typed, within maxLength when one is set.
CellType CellType::list(std::vector<std::string> items, bool editable) {
    CellType t;
    t.kind = CellKind::List;
    t.items = std::move(items);
    t.listEditable = editable;
    return t;
}

// In the pattern '9' takes a digit and 'U' a letter, which accept turns to upper case; other
// characters must be typed as they stand.
CellType CellType::patterned(std::string pattern) {
    CellType t;
    t.kind = CellKind::Pattern;
    t.pattern = std::move(pattern);
    return t;
}

CellType CellType::date(std::optional<basic::Date> min, std::optional<basic::Date> max) {
    CellType t;
    t.kind = CellKind::Date;
    t.minDate = min;
    t.maxDate = max;
    return t;
}

CellType CellType::button(std::string caption) {
    CellType t;
    t.kind = CellKind::Button;
    t.caption = std::move(caption);
    return t;
}

CellType CellType::checkBox() {
    CellType t;
    t.kind = CellKind::CheckBox;
    return t;
}

// The limits are in per cent, because accept compares the figure as typed and divides by 100
// afterwards. A max of 100 therefore admits a typed "100", which is stored as "1".
CellType CellType::percent(int decimals, double min, double max) {
    CellType t = number(decimals, min, max);
    t.kind = CellKind::Percent;
    return t;
}

// The kind stays Text, so the figure is kept as typed, without rounding or separators. The amount
// flag is what sends it through the amount checks in accept and through charLimit.
CellType CellType::amountText(int maxLength) {
    CellType t = text(maxLength);
    t.amount = true;
    return t;
}

// The caption shows while the cell's own value is empty. A label with a caption counts as data,
// unlike a button, so it extends dataRowCnt and dataColCnt.
CellType CellType::label(std::string text) {
    CellType t;
    t.kind = CellKind::Label;
    t.caption = std::move(text);
    return t;
}

// ---- Grid: structure ------------------------------------------------------

Grid::Grid(Form& form, std::string name, int maxCols, int maxRows)
    : Control(form, std::move(name), ControlKind::Grid), maxCols_(0), maxRows_(0) {
    // Both setters read the old size, which is why the sizes start at 0 in the initialiser list.
    // Columns come first, so that the rows are then made at their full width.
    setMaxCols(maxCols);
    setMaxRows(maxRows);
}

// When the grid shrinks, the dropped rows leave the data counts first, while maxRows_ still covers
// them: forgetDataRange clamps to it and would skip them later. The vectors hold one slot more
// than the row count because slot 0 is unused. The active row stays at least 1 even in a grid
// without rows, so code using it must still check the range.
void Grid::setMaxRows(int rows) {
    if (rows < 0) throwInvalidPropertyValue();
    const int old = maxRows_;
    const bool shrinking = rows < old;
    if (shrinking) forgetDataRange(1, rows + 1, maxCols_, old);
    maxRows_ = rows;
    rows_.resize(static_cast<std::size_t>(rows) + 1,
                 std::vector<Cell>(static_cast<std::size_t>(maxCols_) + 1));
    rowData_.resize(static_cast<std::size_t>(rows) + 1, 0);
    activeRow_ = std::clamp(activeRow_, 1, std::max(rows, 1));
    if (shrinking) {
        // Dropped rows take their spans and formulas along, and sums over them change.
        std::erase_if(spans_, [&](const CellSpan& s) { return s.row > maxRows_; });
        // The block named lies wholly past the new last row. The rescan drops the index entries
        // standing there and finds no cells to read back in.
        rescanCellFormulas(1, maxRows_ + 1, maxCols_, old);
        recalcAll();
    } else {
        // New rows can hold data at once: a column whose type is a label with a caption gives each
        // new cell a shown text.
        noteDataRange(1, old + 1, maxCols_, rows);
    }
    damageAll();
    notify();
}

void Grid::setMaxCols(int cols) {
    if (cols < 0) throwInvalidPropertyValue();
    const int old = maxCols_;
    const bool shrinking = cols < old;
    if (shrinking) forgetDataRange(cols + 1, 1, old, maxRows_);
    maxCols_ = cols;
    columns_.resize(static_cast<std::size_t>(cols) + 1);
    for (auto& r : rows_) r.resize(static_cast<std::size_t>(cols) + 1);
    colData_.resize(static_cast<std::size_t>(cols) + 1, 0);
    activeCol_ = std::clamp(activeCol_, 1, std::max(cols, 1));
    if (shrinking) {
        std::erase_if(spans_, [&](const CellSpan& s) { return s.col > maxCols_; });
        // The list must be rebuilt before recalcAll, which uses its column numbers to index
        // columns_ and the shortened rows.
        listFormulaColumns();
        rescanCellFormulas(maxCols_ + 1, 1, old, maxRows_);
        recalcAll();
    } else {
        noteDataRange(old + 1, 1, cols, maxRows_);
    }
    damageAll();
    notify();
}

void Grid::checkCell(int col, int row) const {
    if (col < 1 || col > maxCols_ || row < 1 || row > maxRows_) throwInvalidPropertyValue();
}

void Grid::checkCol(int col) const {
    if (col < 1 || col > maxCols_) throwInvalidPropertyValue();
}

const Grid::CellLooks Grid::Cell::NoLooks{};

// The checked way to a cell. Loops that index rows_ directly skip this check and must keep within
// 1..maxRows_ and 1..maxCols_ themselves.
Grid::Cell& Grid::cell(int col, int row) {
    checkCell(col, row);
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

const Grid::Cell& Grid::cell(int col, int row) const {
    checkCell(col, row);
    return rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

// Reaches the cells that have no type of their own; stored values are not converted. The data
// counts are taken again because whether a cell counts depends on its type: an empty cell counts
// once its column becomes a captioned label.
void Grid::setColumnType(int col, CellType type) {
    checkCol(col);
    columns_[static_cast<std::size_t>(col)].type =
        std::make_shared<const CellType>(std::move(type));
    noteDataRange(col, 1, col, maxRows_);
    damage_.layout = true;
    damageCells(col, 1, col, maxRows_);
    notify();
}

void Grid::setCellType(int col, int row, CellType type) {
    // Read before the type is replaced. damageText marks the layout when the new type is a label,
    // and this flag covers the cell that stops being one.
    const bool wasLabel = cellType(col, row).kind == CellKind::Label;
    cell(col, row).ownLooks().type = std::make_shared<const CellType>(std::move(type));
    noteData(col, row);
    if (wasLabel) damage_.layout = true;
    damageText(col, row);
    notify();
}

// The cell's own type wins over its column's, and the column's must be present, since it is
// dereferenced without a test. The reference is into a shared type and may dangle once that type
// is replaced, so copy it before changing types, as setListEditable does.
const CellType& Grid::cellType(int col, int row) const {
    const Cell& c = cell(col, row);
    return c.looks().type ? *c.looks().type : *columns_[static_cast<std::size_t>(col)].type;
}

// Gives the cell its own copy of the type it has now. From then on a new column type no longer
// reaches this cell.
void Grid::setListEditable(int col, int row, bool editable) {
    CellType t = cellType(col, row);
    t.listEditable = editable;
    setCellType(col, row, std::move(t));
}

// An empty text removes the formula. The column list has to be current before recalcAll, which
// takes from it the columns whose formulas it works out.
void Grid::setColumnFormula(int col, const std::string& formula) {
    checkCol(col);
    auto& column = columns_[static_cast<std::size_t>(col)];
    column.formula = formula.empty() ? nullptr : std::make_shared<const GridFormula>(formula);
    listFormulaColumns();
    recalcAll();
}

// The order matters. The data count is taken after the result flag is settled, the index is
// renewed before recalcFrom looks for readers, and recompute gives the cell its own result before
// the cells reading it are worked out. Removing the cell's formula brings a column formula, if
// there is one, back into force, and recompute then applies that.
void Grid::setCellFormula(int col, int row, const std::string& formula, EmptyInputs empty) {
    Cell& c = cell(col, row);
    c.ownLooks().formula = formula.empty() ? nullptr : std::make_shared<const GridFormula>(formula);
    c.ownLooks().zeroWhenEmpty = empty == EmptyInputs::ShowZero;
    // Without its formula the cell's last result stays as a written value.
    if (formula.empty()) c.formulaResult = false;
    noteData(col, row);
    indexCellFormula(col, row);
    recompute(col, row);
    recalcFrom(col, row);
}

// A formula of the cell's own hides the column's for that cell. The null that setCellFormula
// leaves for an empty text hides nothing.
const GridFormula* Grid::formulaAt(int col, int row) const {
    const Cell& c = cell(col, row);
    if (c.looks().formula) return c.looks().formula.get();
    return columns_[static_cast<std::size_t>(col)].formula.get();
}

std::string Grid::formula(int col, int row) const {
    const auto* f = formulaAt(col, row);
    return f ? f->text() : std::string{};
}

void Grid::setLocked(int col, int row, bool locked) {
    cell(col, row).ownLooks().locked = locked;
    damageCells(col, row, col, row);
    notify();
}

void Grid::setColumnLocked(int col, bool locked) {
    checkCol(col);
    columns_[static_cast<std::size_t>(col)].locked = locked;
    damageCells(col, 1, col, maxRows_);
    notify();
}

// The cell's setting is optional and wins in both directions: a cell set to false stays open
// inside a locked column, and one never set follows its column.
bool Grid::locked(int col, int row) const {
    return cell(col, row).looks().locked.value_or(columns_[static_cast<std::size_t>(col)].locked);
}

void Grid::setBackColor(int col, int row, long color) {
    cell(col, row).ownLooks().backColor = color;
    damageCells(col, row, col, row);
    notify();
}

void Grid::setColumnBackColor(int col, long color) {
    checkCol(col);
    columns_[static_cast<std::size_t>(col)].backColor = color;
    damageCells(col, 1, col, maxRows_);
    notify();
}

long Grid::backColor(int col, int row) const {
    return cell(col, row).looks().backColor.value_or(
        columns_[static_cast<std::size_t>(col)].backColor);
}

void Grid::setColumnHeader(int col, std::string text) {
    if (col < 0 || col > maxCols_) throwInvalidPropertyValue();
    columns_[static_cast<std::size_t>(col)].header = std::move(text);
    damage_.layout = true;
    notify();
}

// A column without a header shows its letters, while column 0, the corner, stays blank. An empty
// text therefore brings the letters back. rowHeader differs: a row header set to an empty text
// stays empty, and the number shows just for a row never given one.
std::string Grid::columnHeader(int col) const {
    if (col < 0 || col > maxCols_) throwInvalidPropertyValue();
    const auto& h = columns_[static_cast<std::size_t>(col)].header;
    return h.empty() && col > 0 ? columnLetters(col) : h;
}

void Grid::setRowHeader(int row, std::string text) {
    if (row == 0) {
        setColumnHeader(0, std::move(text));
        return;
    }
    rowHeaders_[row] = std::move(text);
    damage_.layout = true;
    notify();
}

std::string Grid::rowHeader(int row) const {
    if (row == 0) return columnHeader(0);
    auto it = rowHeaders_.find(row);
    return it != rowHeaders_.end() ? it->second : std::to_string(row);
}

void Grid::setColumnWidth(int col, double characters) {
    if (col < 0 || col > maxCols_ || characters < 0) throwInvalidPropertyValue();
    columns_[static_cast<std::size_t>(col)].width = characters;
    damage_.layout = true;
    notify();
}

double Grid::columnWidth(int col) const {
    if (col < 0 || col > maxCols_) throwInvalidPropertyValue();
    return columns_[static_cast<std::size_t>(col)].width;
}

void Grid::setColHidden(int col, bool hidden) {
    if (col < 1 || col > maxCols_) throwInvalidPropertyValue();
    columns_[static_cast<std::size_t>(col)].hidden = hidden;
    damage_.layout = true;
    notify();
}

bool Grid::colHidden(int col) const {
    if (col < 1 || col > maxCols_) throwInvalidPropertyValue();
    return columns_[static_cast<std::size_t>(col)].hidden;
}

void Grid::setCellBold(int col, int row, bool bold) {
    cell(col, row).ownLooks().bold = bold;
    damageCells(col, row, col, row);
    notify();
}

bool Grid::cellBold(int col, int row) const { return cell(col, row).looks().bold; }

void Grid::setCellNote(int col, int row, std::string note) {
    cell(col, row).ownLooks().note = std::move(note);
    damageCells(col, row, col, row);
    notify();
}

std::string Grid::cellNote(int col, int row) const { return cell(col, row).looks().note; }

// Measures the text as shown, separators and per cent sign included, in bytes rather than
// characters. A grid without rows gives 0.
int Grid::maxTextColWidth(int col) const {
    checkCol(col);
    std::size_t widest = 0;
    for (int r = 1; r <= maxRows_; ++r) widest = std::max(widest, text(col, r).size());
    return static_cast<int>(widest);
}

void Grid::removeSpan(int col, int row) {
    std::erase_if(spans_, [&](const CellSpan& s) { return s.col == col && s.row == row; });
    damage_.spans = true;
    notify();
}

// delta is the number of rows inserted, or minus the number deleted. For deleteRows(5, 2), spans
// anchored in rows 5 and 6 go and one anchored in row 7 moves to row 5. The removal comes before
// the shift, or moved spans could not be told from deleted ones. Spans anchored above fromRow keep
// their size.
void Grid::shiftSpans(int fromRow, int delta) {
    if (delta < 0) {
        // Spans anchored in the deleted rows go with them.
        std::erase_if(
            spans_, [&](const CellSpan& s) { return s.row >= fromRow && s.row < fromRow - delta; });
    }
    for (auto& s : spans_)
        if (s.row >= fromRow) s.row += delta;
    std::erase_if(spans_, [&](const CellSpan& s) { return s.row > maxRows_; });
}

void Grid::addSpan(int col, int row, int cols, int rows) {
    if (cols < 1 || rows < 1) throwInvalidPropertyValue();
    checkCell(col, row);
    spans_.push_back({col, row, cols, rows});
    damage_.spans = true;
    notify();
}

void Grid::setBorder(CellBorder border) {
    borders_.push_back(border);
    notify();
}

// ---- Grid: data -----------------------------------------------------------

std::string Grid::formatNumber(const CellType& type, const std::string& value) const {
    if (value.empty()) return {};
    const int decimals = std::max(type.decimals, 0);
    // A percent cell holds the fraction and shows it in per cent.
    const double scale = type.kind == CellKind::Percent ? 100 : 1;
    // Rounding is to even and comes after the scaling, so 2.5 without decimals shows as "2", and a
    // percent cell holding 0.125 with one decimal shows "12.5%".
    double v = basic::roundHalfEven(basic::val(value) * scale, decimals);
    if (v == 0) v = 0;  // no "-0.00"
    // Written apart from the process locale, which the front end takes from the user's.
    char buf[400];
    // The magnitude is written without its sign, so that the grouping below counts digits alone.
    // The buffer is ample: the largest double has 309 digits before the point and at most 20
    // decimals are asked for.
    const auto written = std::to_chars(buf, buf + sizeof buf, std::fabs(v),
                                       std::chars_format::fixed, std::min(decimals, 20));
    const std::string digits(buf, written.ptr);
    const auto point = digits.find('.');
    const std::string whole = digits.substr(0, point);
    std::string out;
    if (v < 0) out += '-';
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in wherever a multiple of three digits is left. In "1234567" that is before
        // index 1, with 6 left, and before index 4, with 3 left, giving "1,234,567". The test on i
        // keeps a comma from leading.
        if (type.separator && i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    if (point != std::string::npos) out.append(digits, point, std::string::npos);
    if (type.kind == CellKind::Percent) out += '%';
    return out;
}

// The text as the cell shows it. A number or percent cell is formatted if it holds a plain figure;
// anything else stored there, such as a word set by code, shows unchanged.
std::string Grid::text(int col, int row) const {
    const Cell& c = cell(col, row);
    const CellType& t = cellType(col, row);
    switch (t.kind) {
        case CellKind::Button:
        case CellKind::Label:
            return c.value.empty() ? t.caption : c.value;
        case CellKind::Number:
        case CellKind::Percent:
            return strictNumber(c.value) ? formatNumber(t, c.value) : c.value;
        default:
            return c.value;
    }
}

// The text as stored, which the formulas read: a percent cell showing "12.5%" gives "0.125" here.
// Buttons and labels fall back to their caption.
std::string Grid::value(int col, int row) const {
    const Cell& c = cell(col, row);
    const CellType& t = cellType(col, row);
    if ((t.kind == CellKind::Button || t.kind == CellKind::Label) && c.value.empty())
        return t.caption;
    return c.value;
}

void Grid::setText(int col, int row, std::string text) { store(col, row, std::move(text)); }

void Grid::setNumber(int col, int row, double number) {
    store(col, row, basic::numberToText(number));
}

bool Grid::isFormulaResult(int col, int row) const { return cell(col, row).formulaResult; }

// rowTop_ is an upper bound for the last row with data. noteData raises it and this walk lowers
// it, so clearing cells need not search. With data in rows 3 and 7, clearing row 7 leaves the mark
// at 7 until the next call walks down to 3. Code that shifts rows down must raise the mark itself.
int Grid::dataRowCnt() const {
    int r = std::min(rowTop_, maxRows_);
    while (r > 0 && rowData_[static_cast<std::size_t>(r)] == 0) --r;
    rowTop_ = r;
    return r;
}

int Grid::dataColCnt() const {
    int c = std::min(colTop_, maxCols_);
    while (c > 0 && colData_[static_cast<std::size_t>(c)] == 0) --c;
    colTop_ = c;
    return c;
}

// ---- Grid: data extent ----------------------------------------------------

bool Grid::holdsData(int col, int row) const {
    const Cell& cl = rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (cl.formulaResult) return false;
    const CellType& t =
        cl.looks().type ? *cl.looks().type : *columns_[static_cast<std::size_t>(col)].type;
    if (t.kind == CellKind::Button) return false;
    return !cl.value.empty() || (t.kind == CellKind::Label && !t.caption.empty());
}

// Compares the cell's data flag with what it holds now and adjusts the two counts just on a
// difference, so repeated calls do no harm. It must follow each change to a value, a result flag
// or a type, or dataRowCnt and dataColCnt drift.
void Grid::noteData(int col, int row) {
    Cell& cl = rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    const bool data = holdsData(col, row);
    if (data == cl.data) return;
    cl.data = data;
    const int delta = data ? 1 : -1;
    rowData_[static_cast<std::size_t>(row)] += delta;
    colData_[static_cast<std::size_t>(col)] += delta;
    if (data) {
        rowTop_ = std::max(rowTop_, row);
        colTop_ = std::max(colTop_, col);
    }
}

// Takes a cell out of the counts whatever it holds, ahead of its being dropped or overwritten.
// Afterwards it would be too late: its flag would be gone, and the row and column would keep
// counting it.
void Grid::forgetData(int col, int row) {
    Cell& cl = rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
    if (!cl.data) return;
    cl.data = false;
    --rowData_[static_cast<std::size_t>(row)];
    --colData_[static_cast<std::size_t>(col)];
}

void Grid::noteDataRange(int col1, int row1, int col2, int row2) {
    for (int r = std::max(row1, 1); r <= std::min(row2, maxRows_); ++r)
        for (int c = std::max(col1, 1); c <= std::min(col2, maxCols_); ++c) noteData(c, r);
}

void Grid::forgetDataRange(int col1, int row1, int col2, int row2) {
    for (int r = std::max(row1, 1); r <= std::min(row2, maxRows_); ++r)
        for (int c = std::max(col1, 1); c <= std::min(col2, maxCols_); ++c) forgetData(c, r);
}

void Grid::setActiveCell(int col, int row) {
    checkCell(col, row);
    // The edit belongs to the active cell, so it is stored before that moves. The range was
    // checked first, which means that a wrong target leaves the typing untouched. The result is
    // ignored: a refused text is dropped and the move still happens.
    commitEdit();
    activeCol_ = col;
    activeRow_ = row;
    notify();
}

void Grid::store(int col, int row, std::string value) {
    Cell& c = cell(col, row);
    // The same text over a formula's result is still a change, since the cell then holds a written
    // value and starts to count as data.
    if (value == c.value && !c.formulaResult) return;
    c.value = std::move(value);
    c.formulaResult = false;
    noteData(col, row);
    damageText(col, row);
    // In a batch the value is in place at once, but formulas reading it keep their old results
    // until endBatch. Code inside the batch must not rely on totals over cells it has just
    // written.
    if (batches_ > 0) {
        batchCells_.emplace_back(col, row);
        batchNotice_ = true;
        return;
    }
    changed();
    // Works out the readers, not this cell. A value written over a formula therefore stands until
    // something recomputes the cell itself, as recalcAll does.
    recalcFrom(col, row);
}

void Grid::notify() {
    if (batches_ > 0)
        batchNotice_ = true;
    else
        changed();
}

// Batches may nest: batches_ counts them and the outermost one does the closing work. An error
// does not undo writes already made, so the batch is closed and the formulas are brought up to
// date before the error goes on.
void Grid::batch(const std::function<void()>& writes) {
    ++batches_;
    try {
        writes();
    } catch (...) {
        if (--batches_ == 0) endBatch();
        throw;
    }
    if (--batches_ == 0) endBatch();
}

void Grid::endBatch() {
    // Both lists are emptied before any work is done, so a batch started by a handler during the
    // recalculation gathers its own cells.
    std::vector<std::pair<int, int>> cells = std::exchange(batchCells_, {});
    const bool notice = std::exchange(batchNotice_, false);
    // Rows or columns the batch dropped took their cells with them.
    std::erase_if(cells, [&](const auto& c) { return c.first > maxCols_ || c.second > maxRows_; });
    // recalcFrom ends with a notice of its own, so each path gives one for the batch. A cell
    // written several times needs no sorting out, because the readers are collected in a set.
    if (!cells.empty())
        recalcFrom(std::move(cells));
    else if (notice)
        changed();
}

// ---- Grid: formulas -------------------------------------------------------

bool Grid::recompute(int col, int row) {
    const GridFormula* f = formulaAt(col, row);
    if (f == nullptr) return false;
    const auto result = f->evaluate(row, [this](int c, int r) -> GridFormula::Input {
        // A reference outside the grid reads as an empty 0 instead of failing in checkCell, so a
        // formula survives rows or columns being cut away.
        if (c < 1 || c > maxCols_ || r < 1 || r > maxRows_) return {0, true};
        const std::string v = value(c, r);
        return {basic::val(v), v.empty()};
    });
    Cell& cl = cell(col, row);
    std::string v = result                     ? basic::numberToText(*result)
                    : cl.looks().zeroWhenEmpty ? std::string("0")
                                               : std::string{};
    // The flag is tested too: a typed "5" where the formula also gives "5" must still become a
    // result and leave the data counts.
    if (cl.formulaResult && cl.value == v) return false;
    cl.value = std::move(v);
    cl.formulaResult = true;
    noteData(col, row);
    damageText(col, row);
    return true;
}

// Grows one rectangle around the damage so far, with col1 at 0 meaning none yet. Damage at column
// 2, row 2 and at column 5, row 7 becomes the block from 2,2 to 5,7. An empty range, as a grid
// without rows gives, is ignored and cannot distort it.
void Grid::damageCells(int col1, int row1, int col2, int row2) {
    if (col1 > col2 || row1 > row2) return;
    CellRange& d = damage_.cells;
    if (d.col1 == 0) {
        d = {col1, row1, col2, row2};
        return;
    }
    d = {std::min(d.col1, col1), std::min(d.row1, row1), std::max(d.col2, col2),
         std::max(d.row2, row2)};
}

void Grid::damageText(int col, int row) {
    if (cellType(col, row).kind == CellKind::Label) damage_.layout = true;
    damageCells(col, row, col, row);
}

void Grid::damageAll() {
    damage_.layout = true;
    damage_.spans = true;
    damageCells(1, 1, maxCols_, maxRows_);
}

// The formula cells that read the cell, in row-major order, itself left out.
std::vector<Grid::Pos> Grid::readersOf(int col, int row) const {
    std::vector<Pos> out;
    // The index is keyed column first, the reverse of the row-first Pos stored as the reader.
    // indexCellFormula fills it the same way, and swapping one side alone would find the wrong
    // cells.
    const auto [first, last] = cellReaders_.equal_range({col, row});
    for (auto it = first; it != last; ++it) out.push_back(it->second);
    for (const auto& [range, at] : rangeReaders_)
        if (range.contains(col, row)) out.push_back(at);
    for (const int c : formulaColumns_) {
        const GridFormula* f = columns_[static_cast<std::size_t>(c)].formula.get();
        for (const auto& ref : f->references()) {
            if (col < ref.col1 || col > ref.col2) continue;
            // The rows whose copy of the formula reads the cell; "#" is row 0.
            int lo = 1;
            int hi = maxRows_;
            // Both ends on the formula's own row: just the copy in the changed row reads the cell.
            if (ref.row1 == 0 && ref.row2 == 0) {
                lo = hi = row;
            } else if (ref.row1 != 0 && ref.row2 != 0) {
                // Both ends fixed: the copies in all rows read the same block, so either each of
                // them is a reader or none is.
                if (row < std::min(ref.row1, ref.row2) || row > std::max(ref.row1, ref.row2))
                    continue;
            } else {
                // One end fixed, the other moving with the formula's row. For rows 1 to "#" a
                // change in row 5 reaches the copies from row 5 down; for "#" to 10 a change in
                // row 4 reaches those in rows 1 to 4. A change in the fixed row itself reaches
                // them all.
                const int fixed = ref.row1 != 0 ? ref.row1 : ref.row2;
                if (row > fixed) lo = row;
                if (row < fixed) hi = row;
            }
            for (int r = lo; r <= hi; ++r)
                if (!rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]
                         .looks()
                         .formula)
                    out.emplace_back(r, c);
        }
    }
    std::sort(out.begin(), out.end());
    out.erase(std::unique(out.begin(), out.end()), out.end());
    // The cell is left out as its own reader, or a formula naming its own cell would overwrite
    // what was just written there.
    std::erase(out, Pos{row, col});
    return out;
}

// Leaves the columns in ascending order, which the binary search in copyColumn needs.
void Grid::listFormulaColumns() {
    formulaColumns_.clear();
    for (int c = 1; c <= maxCols_; ++c)
        if (columns_[static_cast<std::size_t>(c)].formula) formulaColumns_.push_back(c);
}

// Every cell that holds a formula, in row-major order.
std::vector<Grid::Pos> Grid::formulaCells() const {
    std::vector<Pos> out;
    for (const auto& entry : cellFormulas_) out.push_back(entry.first);
    for (const int c : formulaColumns_) {
        for (int r = 1; r <= maxRows_; ++r)
            if (!rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].looks().formula)
                out.emplace_back(r, c);
    }
    std::sort(out.begin(), out.end());
    return out;
}

// Replaces what the index knows of one cell. The old entries are found through the ranges kept in
// cellFormulas_, because the cell may already hold another formula. The cell's own formula must be
// in place before the call.
void Grid::indexCellFormula(int col, int row) {
    const Pos at{row, col};
    if (auto it = cellFormulas_.find(at); it != cellFormulas_.end()) {
        for (const CellRange& g : it->second) {
            if (g.col1 == g.col2 && g.row1 == g.row2) {
                const auto [first, last] = cellReaders_.equal_range({g.col1, g.row1});
                // Removes one entry for each range listed. A formula naming the same cell twice
                // put in two and is taken out by two passes.
                for (auto r = first; r != last; ++r)
                    if (r->second == at) {
                        cellReaders_.erase(r);
                        break;
                    }
            } else {
                std::erase_if(rangeReaders_, [&](const auto& e) { return e.second == at; });
            }
        }
        cellFormulas_.erase(it);
    }
    const auto& f =
        rows_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)].looks().formula;
    if (!f) return;
    auto ins = f->inputs(row);
    for (const CellRange& g : ins) {
        if (g.col1 == g.col2 && g.row1 == g.row2)
            cellReaders_.emplace(Pos{g.col1, g.row1}, at);
        else
            rangeReaders_.emplace_back(g, at);
    }
    // Recorded even when the formula reads no cells, so that formulaCells still finds it and
    // recalcAll works it out.
    cellFormulas_.emplace(at, std::move(ins));
}

// Rebuilds the index after cells moved; `moved` names where formulas now stand.
void Grid::reindexCellFormulas(const std::map<Pos, std::vector<CellRange>>& moved) {
    // The ranges are worked out afresh from each formula's new row; of `moved` just the positions
    // are used. It must be a map apart from cellFormulas_, which is emptied here before `moved` is
    // read.
    cellFormulas_.clear();
    cellReaders_.clear();
    rangeReaders_.clear();
    for (const auto& entry : moved) indexCellFormula(entry.first.second, entry.first.first);
}

// Takes the cell formulas of a block of cells from the cells themselves.
void Grid::rescanCellFormulas(int col1, int row1, int col2, int row2) {
    std::map<Pos, std::vector<CellRange>> at;
    for (auto& entry : cellFormulas_) {
        const auto [r, c] = entry.first;
        if (r >= row1 && r <= row2 && c >= col1 && c <= col2) continue;
        if (r <= maxRows_ && c <= maxCols_) at.emplace(entry.first, std::vector<CellRange>{});
    }
    for (int r = std::max(row1, 1); r <= std::min(row2, maxRows_); ++r)
        for (int c = std::max(col1, 1); c <= std::min(col2, maxCols_); ++c)
            if (rows_[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)].looks().formula)
                at.emplace(Pos{r, c}, std::vector<CellRange>{});
    reindexCellFormulas(at);
}

void Grid::recalcFrom(int col, int row) {
    recalcFrom(std::vector<std::pair<int, int>>{{col, row}});
}

void Grid::recalcFrom(std::vector<std::pair<int, int>> cells) {
    // Most grids hold no formula: nothing reads the cells.
    if (cellReaders_.empty() && rangeReaders_.empty() && formulaColumns_.empty()) {
        notify();
        return;
    }
    // Round by round: a formula that reads many of the cells changed (a total
    // over a column) recomputes once a round, not once a cell.
    std::vector<std::pair<int, int>> work = std::move(cells);
    // Formulas that read each other in a ring may change for ever. The budget ends that after
    // MaxRecomputes evaluations, leaving the last values reached, and the notice still goes out.
    int budget = MaxRecomputes;
    while (!work.empty() && budget > 0) {
        std::set<Pos> readers;
        for (const auto& [c, r] : work)
            for (const Pos& reader : readersOf(c, r)) readers.insert(reader);
        work.clear();
        for (const auto& [r, c] : readers) {
            if (--budget < 0) break;
            // Just a cell whose text changed passes the change on, so a chain stops where a result
            // comes out as before. If rows 1 and 2 change and row 10 sums both, the sum is worked
            // out once in this round.
            if (recompute(c, r)) work.emplace_back(c, r);
        }
    }
    notify();
}

void Grid::recalcAll() {
    const std::vector<Pos> cells = formulaCells();
    // Repeated passes settle chains whatever order the formulas stand in; a
    // chain is never longer than the formulas there are.
    for (std::size_t pass = 0; pass <= cells.size(); ++pass) {
        bool any = false;
        // recompute stands left of the ||, or the first change would short-circuit the rest of the
        // pass. If the first of three formulas reads the second and that the third, the last value
        // may take three passes to reach the first; a fourth finds nothing changed.
        for (const auto& [r, c] : cells) any = recompute(c, r) || any;
        if (!any) break;
    }
    notify();
}

// ---- Grid: operations -----------------------------------------------------

void Grid::clearRange(int col1, int row1, int col2, int row2) {
    // -1 as a start means the whole width or height, whatever the matching end says. Other ranges
    // are cut to the grid, so an outsized one does not throw.
    if (col1 == -1) col1 = 1, col2 = maxCols_;
    if (row1 == -1) row1 = 1, row2 = maxRows_;
    col1 = std::max(col1, 1);
    row1 = std::max(row1, 1);
    col2 = std::min(col2, maxCols_);
    row2 = std::min(row2, maxRows_);
    for (int r = row1; r <= row2; ++r)
        for (int c = col1; c <= col2; ++c) {
            // Labels keep their text. Formulas are kept too: a formula cell is emptied here and
            // recalcAll below writes its result again.
            if (cellType(c, r).kind == CellKind::Label) continue;
            Cell& cl = cell(c, r);
            cl.value.clear();
            cl.formulaResult = false;
            noteData(c, r);
        }
    damageCells(col1, row1, col2, row2);
    recalcAll();
}

namespace {

// Where the cell formulas stand once rows or columns moved: `to` gives a
// position's new place, or nullopt when it fell off the grid.
template <typename Move>
std::map<std::pair<int, int>, std::vector<CellRange>> movedFormulas(
    const std::map<std::pair<int, int>, std::vector<CellRange>>& from, Move to) {
    // The range lists stay empty on purpose, as reindexCellFormulas works them out from the new
    // positions.
    std::map<std::pair<int, int>, std::vector<CellRange>> out;
    for (const auto& entry : from)
        if (const auto at = to(entry.first)) out.emplace(*at, std::vector<CellRange>{});
    return out;
}

}  // namespace

// The grid keeps its size, so rows pushed past the end are lost. With 10 rows, insertRows(4, 2)
// drops rows 9 and 10 and old row 4 becomes row 6. Typing is stored first, while the active row
// still means the cell it was typed in.
void Grid::insertRows(int row, int count) {
    if (row < 1 || row > maxRows_ || count < 1) throwInvalidPropertyValue();
    commitEdit();
    // Takes the rows about to fall off out of the counts. The max covers a count larger than the
    // rows left: no row above the insertion is touched.
    forgetDataRange(1, std::max(row, maxRows_ - count + 1), maxCols_, maxRows_);
    const auto at = rows_.begin() + row;
    rows_.insert(at, static_cast<std::size_t>(count),
                 std::vector<Cell>(static_cast<std::size_t>(maxCols_) + 1));
    rows_.resize(static_cast<std::size_t>(maxRows_) + 1);
    rowData_.insert(rowData_.begin() + row, static_cast<std::size_t>(count), 0);
    rowData_.resize(static_cast<std::size_t>(maxRows_) + 1);
    // Data may have moved down past the old mark, and dataRowCnt just walks upwards from it, so it
    // restarts at the last row.
    rowTop_ = maxRows_;
    noteDataRange(1, row, maxCols_, row + count - 1);
    reindexCellFormulas(movedFormulas(cellFormulas_, [&](Pos p) -> std::optional<Pos> {
        if (p.first >= row) p.first += count;
        if (p.first > maxRows_) return std::nullopt;
        return p;
    }));
    shiftSpans(row, count);
    damageAll();
    recalcAll();
}

void Grid::deleteRows(int row, int count) {
    if (row < 1 || row > maxRows_ || count < 1) throwInvalidPropertyValue();
    commitEdit();
    // A count past the end is cut: in 10 rows, deleteRows(9, 5) removes 2. As many blank rows then
    // join at the bottom to keep the size, and they are counted because a label column gives them
    // a caption.
    const int n = std::min(count, maxRows_ - row + 1);
    forgetDataRange(1, row, maxCols_, row + n - 1);
    rows_.erase(rows_.begin() + row, rows_.begin() + row + n);
    rows_.resize(static_cast<std::size_t>(maxRows_) + 1,
                 std::vector<Cell>(static_cast<std::size_t>(maxCols_) + 1));
    rowData_.erase(rowData_.begin() + row, rowData_.begin() + row + n);
    rowData_.resize(static_cast<std::size_t>(maxRows_) + 1, 0);
    noteDataRange(1, maxRows_ - n + 1, maxCols_, maxRows_);
    reindexCellFormulas(movedFormulas(cellFormulas_, [&](Pos p) -> std::optional<Pos> {
        if (p.first >= row + n)
            p.first -= n;
        else if (p.first >= row)
            return std::nullopt;
        return p;
    }));
    shiftSpans(row, -n);
    damageAll();
    recalcAll();
}

// Columns move with their type, formula, width and header. columns_, the cells of each row and
// colData_ must shift alike, as one column number indexes all three, and noteDataRange reads the
// columns' types and so has to wait for them.
void Grid::insertCols(int col, int count) {
    if (col < 1 || col > maxCols_ || count < 1) throwInvalidPropertyValue();
    forgetDataRange(std::max(col, maxCols_ - count + 1), 1, maxCols_, maxRows_);
    columns_.insert(columns_.begin() + col, static_cast<std::size_t>(count), Column{});
    columns_.resize(static_cast<std::size_t>(maxCols_) + 1);
    for (auto& r : rows_) {
        r.insert(r.begin() + col, static_cast<std::size_t>(count), Cell{});
        r.resize(static_cast<std::size_t>(maxCols_) + 1);
    }
    colData_.insert(colData_.begin() + col, static_cast<std::size_t>(count), 0);
    colData_.resize(static_cast<std::size_t>(maxCols_) + 1);
    colTop_ = maxCols_;
    listFormulaColumns();
    noteDataRange(col, 1, col + count - 1, maxRows_);
    reindexCellFormulas(movedFormulas(cellFormulas_, [&](Pos p) -> std::optional<Pos> {
        if (p.second >= col) p.second += count;
        if (p.second > maxCols_) return std::nullopt;
        return p;
    }));
    damageAll();
    recalcAll();
}

void Grid::deleteCols(int col, int count) {
    if (col < 1 || col > maxCols_ || count < 1) throwInvalidPropertyValue();
    const int n = std::min(count, maxCols_ - col + 1);
    forgetDataRange(col, 1, col + n - 1, maxRows_);
    columns_.erase(columns_.begin() + col, columns_.begin() + col + n);
    columns_.resize(static_cast<std::size_t>(maxCols_) + 1);
    for (auto& r : rows_) {
        r.erase(r.begin() + col, r.begin() + col + n);
        r.resize(static_cast<std::size_t>(maxCols_) + 1);
    }
    colData_.erase(colData_.begin() + col, colData_.begin() + col + n);
    colData_.resize(static_cast<std::size_t>(maxCols_) + 1, 0);
    // The column numbers have shifted, so the list is rebuilt before the recalculation; a column's
    // formula moved along with the column.
    listFormulaColumns();
    noteDataRange(maxCols_ - n + 1, 1, maxCols_, maxRows_);
    reindexCellFormulas(movedFormulas(cellFormulas_, [&](Pos p) -> std::optional<Pos> {
        if (p.second >= col + n)
            p.second -= n;
        else if (p.second >= col)
            return std::nullopt;
        return p;
    }));
    damageAll();
    recalcAll();
}

void Grid::copyColumn(int fromCol, int toCol) {
    checkCol(fromCol);
    checkCol(toCol);
    forgetDataRange(toCol, 1, toCol, maxRows_);
    columns_[static_cast<std::size_t>(toCol)] = columns_[static_cast<std::size_t>(fromCol)];
    for (auto& r : rows_) {
        r[static_cast<std::size_t>(toCol)] = r[static_cast<std::size_t>(fromCol)];
        // The copied flag says the source was counted. Left on, noteData would see no change and
        // this column's count would stay too low.
        r[static_cast<std::size_t>(toCol)].data = false;  // not yet counted in this column
    }
    // Only the copy's own column joins or leaves the list: a grid grown a
    // column at a time stays linear.
    const auto listed = std::lower_bound(formulaColumns_.begin(), formulaColumns_.end(), toCol);
    const bool wasListed = listed != formulaColumns_.end() && *listed == toCol;
    if (wasListed && !columns_[static_cast<std::size_t>(toCol)].formula)
        formulaColumns_.erase(listed);
    else if (!wasListed && columns_[static_cast<std::size_t>(toCol)].formula)
        formulaColumns_.insert(listed, toCol);
    noteDataRange(toCol, 1, toCol, maxRows_);
    rescanCellFormulas(toCol, 1, toCol, maxRows_);
    damageAll();
    recalcAll();
}

void Grid::copyRowRange(int fromRow, int toRow, int destRow) {
    if (fromRow < 1 || toRow < fromRow || toRow > maxRows_ || destRow < 1)
        throwInvalidPropertyValue();
    // Copied aside first because the two ranges may overlap. Copying rows 1 to 3 onto row 2
    // directly would overwrite row 2 before it was read for row 3. Rows that would land past the
    // end are dropped.
    std::vector<std::vector<Cell>> copy(rows_.begin() + fromRow, rows_.begin() + toRow + 1);
    const int lastRow = std::min(destRow + (toRow - fromRow), maxRows_);
    forgetDataRange(1, destRow, maxCols_, lastRow);
    for (std::size_t i = 0; i < copy.size(); ++i) {
        const auto target = static_cast<std::size_t>(destRow) + i;
        if (target > static_cast<std::size_t>(maxRows_)) break;
        rows_[target] = copy[i];
        for (Cell& c : rows_[target]) c.data = false;  // not yet counted in this row
    }
    noteDataRange(1, destRow, maxCols_, lastRow);
    rescanCellFormulas(1, destRow, maxCols_, lastRow);
    damageAll();
    recalcAll();
}

// Out of range gives false rather than an error, since a grid without rows still has an active
// cell of 1,1. A fixed list counts as taking typing, because typing picks its entries.
bool Grid::cellTakesTyping(int col, int row) const {
    if (col < 1 || row < 1 || col > maxCols_ || row > maxRows_) return false;
    if (colHidden(col) || locked(col, row)) return false;
    switch (cellType(col, row).kind) {
        case CellKind::Button:
        case CellKind::CheckBox:
        case CellKind::Label:
            return false;
        default:
            return true;
    }
}

std::optional<std::pair<int, int>> Grid::firstTypingCell() const {
    for (int r = 1; r <= maxRows_; ++r)
        for (int c = 1; c <= maxCols_; ++c)
            if (cellTakesTyping(c, r)) return std::pair{c, r};
    return std::nullopt;
}

// Moves off a cell that takes no typing, to the first one in row order that does. If there is
// none, the active cell stays where it is.
void Grid::takeKeys() {
    if (cellTakesTyping(activeCol_, activeRow_)) return;
    if (const auto cell = firstTypingCell()) setActiveCell(cell->first, cell->second);
}

// FormHost::unload asks this of the active control before a person's close goes on. It stores
// nothing and keeps the edit open. Just a refused amount holds the person back; other refused
// text, such as a wrong date, does not.
bool Grid::mayLeave() {
    if (!editing_ || !enabled() || locked(activeCol_, activeRow_) ||
        accepts(activeCol_, activeRow_, editBuffer_))
        return true;
    const std::string why = figureRefusalAt(activeCol_, activeRow_, editBuffer_);
    if (why.empty()) return true;
    form().host().dialogs().msgBox(why, MsgButtons::OK, MsgIcon::Exclamation);
    return false;
}

// ---- Grid: user side ------------------------------------------------------

namespace {

// A number or percent cell takes no more decimals than it shows; a text cell
// holding an amount keeps the figure as typed, decimals and all.
std::string figureRefusal(const CellType& t, std::string_view figure) {
    return amountRefusal(figure, t.min, t.max, t.kind == CellKind::Text ? -1 : t.decimals);
}

// Nothing but blanks is no figure typed: the cell is left empty.
bool blank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

}  // namespace

// Turns typed text into what is to be stored, or nullopt when the cell refuses it, and changes
// nothing itself. An empty result is an accepted, emptied cell, which is not the same as a
// refusal.
std::optional<std::string> Grid::accept(int col, int row, const std::string& input) const {
    const CellType& t = cellType(col, row);
    switch (t.kind) {
        case CellKind::Text:
            if (t.maxLength > 0 && basic::charCount(input) > static_cast<std::size_t>(t.maxLength))
                return std::nullopt;
            if (t.amount && !figureRefusal(t, input).empty()) return std::nullopt;
            if (t.amount && blank(input)) return std::string();
            return input;
        case CellKind::Number:
            if (blank(input)) return std::string();
            if (!figureRefusal(t, input).empty()) return std::nullopt;
            // The amount may be dereferenced because figureRefusal found nothing against the
            // figure. Blank input was dealt with before that.
            return basic::numberToText(
                basic::roundHalfEven(*basic::typedAmount(input), std::max(t.decimals, 0)));
        case CellKind::Percent: {
            // The person types the figure in per cent, as the cell shows it.
            std::string_view figure = input;
            if (figure.ends_with('%')) figure.remove_suffix(1);
            if (blank(figure)) return std::string();
            if (!figureRefusal(t, figure).empty()) return std::nullopt;
            // Rounding is done on the figure in per cent, before the division. "12.5%" with one
            // decimal is kept as 12.5 and stored as "0.125"; rounding the fraction to one decimal
            // would give 0.1.
            return basic::numberToText(
                basic::roundHalfEven(*basic::typedAmount(figure), std::max(t.decimals, 0)) / 100);
        }
        case CellKind::List: {
            if (input.empty()) return input;
            for (const auto& item : t.items)
                if (basic::iequals(item, input)) return item;
            if (!t.listEditable) return std::nullopt;
            if (t.maxLength > 0 && basic::charCount(input) > static_cast<std::size_t>(t.maxLength))
                return std::nullopt;
            return input;
        }
        case CellKind::Pattern: {
            // A shorter text passes, as far as it fits the pattern. With "99-U", "12-a" is stored
            // as "12-A" and "12" is taken, while "1a" and "12-AB" are refused.
            if (input.size() > t.pattern.size()) return std::nullopt;
            std::string out = input;
            for (std::size_t i = 0; i < out.size(); ++i) {
                const auto ch = static_cast<unsigned char>(out[i]);
                switch (t.pattern[i]) {
                    case '9':
                        if (std::isdigit(ch) == 0) return std::nullopt;
                        break;
                    case 'U':
                        if (std::isalpha(ch) == 0) return std::nullopt;
                        out[i] = static_cast<char>(std::toupper(ch));
                        break;
                    default:
                        if (out[i] != t.pattern[i]) return std::nullopt;
                }
            }
            return out;
        }
        case CellKind::Date: {
            if (input.empty()) return input;
            const auto d = basic::parseDate(input);
            if (!d) return std::nullopt;
            // Both bounds are themselves allowed. The date is then rewritten by formatDate, so
            // different spellings of a day are stored alike.
            if ((t.minDate && *d < *t.minDate) || (t.maxDate && *d > *t.maxDate))
                return std::nullopt;
            return basic::formatDate(*d);
        }
        case CellKind::CheckBox:
            if (input != "0" && input != "1" && !input.empty()) return std::nullopt;
            return input;
        case CellKind::Button:
        case CellKind::Label:
            return std::nullopt;
    }
    return std::nullopt;
}

bool Grid::userEdit(int col, int row, const std::string& text) {
    if (!enabled() || locked(col, row)) return false;
    const auto accepted = accept(col, row, text);
    if (!accepted) {
        // A figure refused says why, so that a typing slip is never taken for
        // part of a number or for nothing.
        if (const std::string why = figureRefusalAt(col, row, text); !why.empty())
            form().host().dialogs().msgBox(why, MsgButtons::OK, MsgIcon::Exclamation);
        return false;
    }
    // The value is stored, and outside a batch its readers are worked out, before Change fires, so
    // the handler finds the new figures in the grid.
    store(col, row, *accepted);
    changeMade_ = true;
    if (onChange) fire("Change", [&] { onChange(col, row); });
    return true;
}

namespace {

bool holdsAmount(const CellType& t) {
    return t.kind == CellKind::Number || t.kind == CellKind::Percent ||
           (t.kind == CellKind::Text && t.amount);
}

}  // namespace

std::string Grid::figureRefusalAt(int col, int row, const std::string& text) const {
    const CellType& t = cellType(col, row);
    std::string_view figure = text;
    // The per cent sign is dropped as accept drops it, so that the reason given is about the
    // figure that was judged.
    if (t.kind == CellKind::Percent && figure.ends_with('%')) figure.remove_suffix(1);
    return holdsAmount(t) ? figureRefusal(t, figure) : std::string();
}

// 0 means no limit. An amount cell has one in any case: AmountLength, or the cell's own maxLength
// where that is smaller.
int Grid::charLimit(int col, int row) const {
    const CellType& t = cellType(col, row);
    const int length = t.kind == CellKind::Text || t.kind == CellKind::List ? t.maxLength : 0;
    if (!holdsAmount(t)) return length;
    constexpr int Amount = static_cast<int>(AmountLength);
    return length > 0 ? std::min(length, Amount) : Amount;
}

std::string Grid::pastedCell(int col, int row, std::string_view text) const {
    // Of a copied block just the first cell is used: "12\t30" gives "12". A text without tab or
    // line break is taken whole.
    std::string_view cellText = text.substr(0, text.find_first_of("\t\r\n"));
    const auto limit = static_cast<std::size_t>(charLimit(col, row));
    if (!holdsAmount(cellType(col, row)))
        return limit > 0 ? basic::leftChars(cellText, limit) : std::string(cellText);
    // A figure copied from a column set to the right comes with blanks before it.
    cellText.remove_prefix(std::min(cellText.find_first_not_of(' '), cellText.size()));
    cellText = cellText.substr(0, cellText.find_last_not_of(' ') + 1);
    // The limit is applied again at the end, so the result keeps to it even if visibleControls
    // makes the text longer.
    return basic::leftChars(visibleControls(basic::leftChars(cellText, limit)), limit);
}

bool Grid::userPick(int col, int row, int itemIndex) {
    const CellType& t = cellType(col, row);
    if (!enabled() || locked(col, row) || t.kind != CellKind::List) return false;
    if (itemIndex < 0 || itemIndex >= static_cast<int>(t.items.size())) return false;
    store(col, row, t.items[static_cast<std::size_t>(itemIndex)]);
    changeMade_ = true;
    // ComboSelChange comes before Change, and both find the picked entry already stored. An index
    // outside the list fires neither.
    if (onComboSelChange) fire("ComboSelChange", [&] { onComboSelChange(col, row); });
    if (onChange) fire("Change", [&] { onChange(col, row); });
    return true;
}

bool Grid::userClear(int col, int row) {
    if (locked(col, row) || editing_) return false;
    clearRange(col, row, col, row);
    changeMade_ = true;
    if (onChange) fire("Change", [&] { onChange(col, row); });
    return true;
}

void Grid::userClickButton(int col, int row) {
    if (!enabled() || cellType(col, row).kind != CellKind::Button) return;
    if (onButtonClicked) fire("ButtonClicked", [&] { onButtonClicked(col, row, 0); });
}

void Grid::userToggleCheck(int col, int row) {
    if (!enabled() || locked(col, row) || cellType(col, row).kind != CellKind::CheckBox) return;
    // An empty cell counts as unticked, so its first toggle stores "1". The last argument passed
    // to onButtonClicked is 1 for a check box and 0 for a button cell.
    store(col, row, value(col, row) == "1" ? "0" : "1");
    changeMade_ = true;
    if (onButtonClicked) fire("ButtonClicked", [&] { onButtonClicked(col, row, 1); });
    if (onChange) fire("Change", [&] { onChange(col, row); });
}

namespace {

// The first entry of a list that the typed text begins, ignoring case; -1
// when none does.
int listEntryStarting(const CellType& type, std::string_view typed) {
    // With "Paid" and "Part", "pa" finds entry 0 and "par" entry 1, so the order of the list
    // decides between entries that begin alike.
    for (std::size_t i = 0; i < type.items.size(); ++i) {
        const std::string& item = type.items[i];
        if (item.size() >= typed.size() &&
            basic::iequals(std::string_view(item).substr(0, typed.size()), typed))
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace

// Replaces the whole typing without a check; length and content are judged when commitEdit hands
// it on.
void Grid::userEditText(std::string text) {
    editing_ = true;
    editBuffer_ = std::move(text);
}

void Grid::userCancelEdit() {
    editing_ = false;
    editBuffer_.clear();
}

// Pastes into the typing, not into the cell: the text joins what is already typed, or begins a new
// entry in place of the old value, and is stored and checked by commitEdit like typed text. A
// false result leaves the edit as it was.
bool Grid::userPaste(const std::string& text) {
    const int c = activeCol_;
    const int r = activeRow_;
    if (!enabled() || c < 1 || r < 1 || locked(c, r)) return false;
    const CellType& type = cellType(c, r);
    if (type.kind == CellKind::Button || type.kind == CellKind::Label ||
        type.kind == CellKind::CheckBox)
        return false;
    // An empty clipboard pastes nothing: typing begun on it would leave the
    // cell empty, the figure that stood there gone.
    const std::string pasted = pastedCell(c, r, text);
    if (pasted.empty()) return false;
    std::string typed = editing_ ? editBuffer_ : std::string();
    typed += pasted;
    if (type.kind == CellKind::List && !type.listEditable && listRefuses(type, typed)) return false;
    // As a box's editor does, a cell keeps what its length holds.
    if (const int limit = charLimit(c, r); limit > 0)
        typed = basic::leftChars(typed, static_cast<std::size_t>(limit));
    editing_ = true;
    editBuffer_ = std::move(typed);
    changed();
    return true;
}

// Returns true after telling the person, so a call can open a message box: ask once for each key
// or paste. Text beginning an entry returns false silently.
bool Grid::listRefuses(const CellType& type, const std::string& typed) {
    if (listEntryStarting(type, typed) >= 0) return false;
    // Said, so the keys are never taken for a pick of another entry.
    std::string why = "No entry of this list begins with " + quoteTyped(typed) + ".";
    for (const std::string& item : type.items)
        if (item.size() >= 5 && basic::iequals(std::string_view(item).substr(0, 5), "Other")) {
            why += " Pick \"" + item + "\" for one that is not listed.";
            break;
        }
    form().host().dialogs().msgBox(why, MsgButtons::OK, MsgIcon::Exclamation);
    return true;
}

bool Grid::commitEdit(bool keepRefused) {
    if (!editing_) return true;
    // The edit is closed and its text taken out before anything else runs. A message box or Change
    // handler that leads back here then finds nothing to store twice.
    editing_ = false;
    const std::string typed = std::exchange(editBuffer_, {});
    const CellType& type = cellType(activeCol_, activeRow_);
    if (type.kind == CellKind::List && !typed.empty()) {
        // Typing in a list picks: a fixed list the first entry the text
        // begins, an open one the entry it names, else the text itself.
        int entry = -1;
        if (type.listEditable) {
            for (std::size_t i = 0; i < type.items.size() && entry < 0; ++i)
                if (basic::iequals(type.items[i], typed)) entry = static_cast<int>(i);
        } else {
            entry = listEntryStarting(type, typed);
        }
        if (entry >= 0) {
            // Typing the entry that already stands there fires no events. The edit is over in
            // either case.
            if (type.items[static_cast<std::size_t>(entry)] != value(activeCol_, activeRow_))
                userPick(activeCol_, activeRow_, entry);
            return true;
        }
        // A fixed list drops text that begins none of its entries, and the person may move on.
        if (!type.listEditable) return true;
    }
    // Without keepRefused, userEdit below gives the message and the typing is lost. With it, the
    // message is given here and the edit reopened, and returning at once keeps userEdit from
    // giving the same message again. Refusals that are not about an amount still go on to
    // userEdit.
    if (keepRefused && enabled() && !locked(activeCol_, activeRow_) &&
        !accepts(activeCol_, activeRow_, typed)) {
        const std::string why = figureRefusalAt(activeCol_, activeRow_, typed);
        if (!why.empty()) {
            // The figure stays as typed, to be put right where it stands, as
            // a box keeps a figure it refuses.
            form().host().dialogs().msgBox(why, MsgButtons::OK, MsgIcon::Exclamation);
            editing_ = true;
            editBuffer_ = typed;
            changed();
            return false;
        }
    }
    return userEdit(activeCol_, activeRow_, typed);
}

// Left and Right are not in the list: defaultKeyDown stores the typing for them, after the
// handlers have had the key.
bool Grid::keyArriving(const KeyStroke& stroke) {
    // A key that leaves the cell stores what was typed there before any
    // handler sees the key, so a handler that inserts a line or moves on
    // finds the cell as the person left it. A figure refused keeps the cell
    // and the key goes no further.
    switch (stroke.keyCode) {
        case key::Return:
        case key::Tab:
        case key::Insert:
        case key::Up:
        case key::Down:
            return commitEdit(true);
        case key::Escape:
            // Escape drops the typing before a handler clears the cell or
            // asks a question: nothing typed is stored behind the question.
            if (editing_) {
                userCancelEdit();
                changed();
            }
            return true;
        default:
            return true;
    }
}

void Grid::userMoveNext(bool backwards) { moveNext(backwards, false); }

// Goes row by row: in three columns, the step after column 3 of row 1 is column 1 of row 2. The
// active cell is not changed until a stop is found, so running off either end leaves it in place
// for movePastEnd. Enter stops at each visible column, Tab just at cells that take typing.
void Grid::moveNext(bool backwards, bool byTab) {
    commitEdit();
    int c = activeCol_;
    int r = activeRow_;
    for (;;) {
        if (backwards) {
            if (--c < 1) {
                c = maxCols_;
                if (--r < 1) {
                    movePastEnd(false, byTab);
                    return;
                }
            }
        } else if (++c > maxCols_) {
            c = 1;
            if (++r > maxRows_) {
                movePastEnd(true, byTab);
                return;
            }
        }
        // Tab stops only where typing goes: a figure typed on a caption or a
        // worked figure would be dropped, and the next ones land a cell off.
        if (byTab ? cellTakesTyping(c, r) : !colHidden(c)) break;
    }
    activeCol_ = c;
    activeRow_ = r;
    notify();
}

void Grid::movePastEnd(bool forward, bool leaves) {
    // Noted before the handler runs. A difference afterwards shows that it moved the cell or
    // changed the number of rows, and then Tab stays in the grid.
    const int col = activeCol_;
    const int row = activeRow_;
    const int rows = maxRows_;
    if (onAdvance) fire("Advance", [&] { onAdvance(forward); });
    // A grid whose Advance neither grew it nor moved on is left by Tab, as
    // Tab leaves any other control: for the next control of what it lies in.
    // Enter stays, so that the next Enter clicks no button it would reach.
    if (!leaves || col != activeCol_ || row != activeRow_ || rows != maxRows_ || !hasFocus())
        return;
    if (Control* next = controlPast(form(), *this, !forward)) form().focus(*next);
}

void Grid::defaultKeyDown(int keyCode, int shift) {
    switch (keyCode) {
        case key::Return:
        case key::Tab:
            // Shift turns the direction round for both keys. Just Tab may leave the grid at its
            // end.
            moveNext((shift & shift::Shift) != 0, keyCode == key::Tab);
            return;
        case key::Left:
        case key::Right:
        case key::Up:
        case key::Down: {
            // A refused amount keeps the cell, so the typing is not carried to a neighbour. At the
            // edge of the grid the edit is stored although nothing moves.
            if (!commitEdit(true)) return;
            // Each comparison counts as 1 or 0, so Right adds one column, Left takes one away and
            // the other two keys leave it unchanged; rows work alike.
            const int c = activeCol_ + (keyCode == key::Right) - (keyCode == key::Left);
            const int r = activeRow_ + (keyCode == key::Down) - (keyCode == key::Up);
            if (c >= 1 && c <= maxCols_ && r >= 1 && r <= maxRows_) {
                activeCol_ = c;
                activeRow_ = r;
                notify();
            }
            return;
        }
        default:
            return;
    }
}

void Grid::defaultKeyPress(int keyAscii) {
    // A window shows the typing in an open cell editor: it hears of each change.
    if (keyAscii == key::Escape) {
        editing_ = false;
        editBuffer_.clear();
        changed();
        return;
    }
    if (keyAscii == key::Back) {
        // Removes a whole character, however many bytes it takes. Without an edit open, Back
        // begins none, so the stored value is safe from it.
        if (editing_ && !editBuffer_.empty())
            editBuffer_ = basic::leftChars(editBuffer_, basic::charCount(editBuffer_) - 1);
        changed();
        return;
    }
    if (keyAscii < 32 || locked(activeCol_, activeRow_)) return;
    const CellKind kind = cellType(activeCol_, activeRow_).kind;
    if (kind == CellKind::Button) {
        // Space presses a button cell, as a click does.
        if (keyAscii == ' ') userClickButton(activeCol_, activeRow_);
        return;
    }
    if (kind == CellKind::Label) return;
    if (kind == CellKind::CheckBox) {
        if (keyAscii == ' ') userToggleCheck(activeCol_, activeRow_);
        return;
    }
    // The first key starts from nothing, so typing replaces the old value instead of adding to it.
    // That value stays stored until the edit is committed, and Escape brings it back to view.
    std::string typed = editing_ ? editBuffer_ : std::string();
    // A key past ASCII (é) is a character of the text, not a byte of it.
    typed += basic::fromChars(std::u32string(1, static_cast<char32_t>(keyAscii)));
    const CellType& type = cellType(activeCol_, activeRow_);
    // A fixed list takes only what begins one of its entries; a text or
    // amount cell no more than its length.
    if (kind == CellKind::List && !type.listEditable && listRefuses(type, typed)) return;
    if (const int limit = charLimit(activeCol_, activeRow_);
        kind != CellKind::List && limit > 0 &&
        basic::charCount(typed) > static_cast<std::size_t>(limit))
        return;
    editing_ = true;
    editBuffer_ = std::move(typed);
    changed();
}

}  // namespace levora::ui
