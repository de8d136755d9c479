#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/basic/Dates.h"
#include "platform/ui/Control.h"
#include "platform/ui/GridFormula.h"

namespace levora::ui {

enum class CellKind { Text, Number, List, Pattern, Date, Button, CheckBox, Percent, Label };

// What a cell accepts from a person and how it shows its value.
struct CellType {
    CellKind kind = CellKind::Text;
    int maxLength = 0;  // text and open lists, in characters; 0 = no limit
    int decimals = 2;   // number and percent (of the figure shown)
    double min = -99999999999999.0;
    double max = 99999999999999.0;
    bool separator = false;              // number shown with digit grouping
    std::vector<std::string> items;      // list
    bool listEditable = false;           // list open to typing
    std::string pattern;                 // "9" digit, "U" capital letter, others literal
    std::optional<basic::Date> minDate;  // date
    std::optional<basic::Date> maxDate;
    std::string caption;  // button caption or label text as designed
    bool amount = false;  // a text cell read as an amount: a person types a figure

    static CellType text(int maxLength = 0);
    static CellType number(int decimals, double min, double max);
    static CellType list(std::vector<std::string> items, bool editable = false);
    static CellType patterned(std::string pattern);
    static CellType date(std::optional<basic::Date> min = {}, std::optional<basic::Date> max = {});
    static CellType button(std::string caption);
    static CellType checkBox();
    // Holds a fraction (0.2) and shows it in per cent ("20.00%"); a person
    // types the per-cent figure, which min and max bound.
    static CellType percent(int decimals, double min, double max);
    static CellType label(std::string text = {});
    // A text cell that holds an amount as typed ("1,50,000"): what is no
    // figure between min and max is refused.
    static CellType amountText(int maxLength);
};

enum class BorderStyle { None, Thin, Thick };

struct CellSpan {
    int col;
    int row;
    int cols;
    int rows;
};

struct CellBorder {
    CellRange range;
    bool left = true, top = true, right = true, bottom = true;
    BorderStyle style = BorderStyle::Thin;
};

// Spreadsheet grid. Cells are addressed (column, row) from 1; row 0 holds the
// column headers and column 0 the row headers. User input is checked against
// the cell's type before any handler runs; code writes are stored as given.
// Formulas recompute whenever a cell they read changes, before any event.
class Grid : public Control {
  public:
    Grid(Form& form, std::string name, int maxCols, int maxRows);

    int maxRows() const { return maxRows_; }
    int maxCols() const { return maxCols_; }
    // Growing keeps the data; shrinking drops what falls outside.
    void setMaxRows(int rows);
    void setMaxCols(int cols);

    // Design: types, formulas, looks. A column setting covers every row,
    // including rows added or inserted later; a cell setting overrides it.
    void setColumnType(int col, CellType type);
    void setCellType(int col, int row, CellType type);
    const CellType& cellType(int col, int row) const;
    // Makes one list cell open to typing or fixed, at run time.
    void setListEditable(int col, int row, bool editable);
    void setColumnFormula(int col, const std::string& formula);
    // What a formula shows while every cell it reads is empty: nothing, or a
    // sum that shows its 0 (a total row, a worked figure of a form).
    enum class EmptyInputs { ShowEmpty, ShowZero };
    void setCellFormula(int col, int row, const std::string& formula,
                        EmptyInputs empty = EmptyInputs::ShowEmpty);
    std::string formula(int col, int row) const;
    void setLocked(int col, int row, bool locked);
    void setColumnLocked(int col, bool locked);
    bool locked(int col, int row) const;
    // Colours as 0xBBGGRR; -1 is the default white.
    void setBackColor(int col, int row, long color);
    void setColumnBackColor(int col, long color);
    long backColor(int col, int row) const;
    // Column 0 is the title over the row headers.
    void setColumnHeader(int col, std::string text);
    std::string columnHeader(int col) const;
    // Row 0 is the same corner cell as column 0.
    void setRowHeader(int row, std::string text);
    // The numbered row header unless a text was set.
    std::string rowHeader(int row) const;
    void setColumnWidth(int col, double characters);
    double columnWidth(int col) const;
    void setColHidden(int col, bool hidden);
    bool colHidden(int col) const;
    // Bold text and a note (shown when the pointer rests on the cell) per cell.
    void setCellBold(int col, int row, bool bold);
    bool cellBold(int col, int row) const;
    void setCellNote(int col, int row, std::string note);
    std::string cellNote(int col, int row) const;
    // The length of the longest shown text in a column, in characters.
    int maxTextColWidth(int col) const;
    // Joins cells; the span moves with its rows when rows are inserted or
    // deleted above it, and goes with its anchor row.
    void addSpan(int col, int row, int cols, int rows);
    // Removes the span anchored at the cell, if any.
    void removeSpan(int col, int row);
    const std::vector<CellSpan>& spans() const { return spans_; }
    void setBorder(CellBorder border);
    const std::vector<CellBorder>& borders() const { return borders_; }

    // Data.
    // The shown text: numbers with their decimals, a button's caption.
    std::string text(int col, int row) const;
    // The plain value: "" when empty, numbers without grouping.
    std::string value(int col, int row) const;
    // Code write, stored as given; formulas that read the cell recompute.
    void setText(int col, int row, std::string text);
    void setValue(int col, int row, std::string value) { setText(col, row, std::move(value)); }
    void setNumber(int col, int row, double number);
    bool isFormulaResult(int col, int row) const;
    int dataRowCnt() const;
    int dataColCnt() const;
    bool changeMade() const { return changeMade_; }
    void setChangeMade(bool v) { changeMade_ = v; }

    // The addressing cursor, separate from the active cell.
    int row() const { return cursorRow_; }
    int col() const { return cursorCol_; }
    void setRow(int row) { cursorRow_ = row; }
    void setCol(int col) { cursorCol_ = col; }

    int activeRow() const { return activeRow_; }
    int activeCol() const { return activeCol_; }
    void setActiveCell(int col, int row);
    bool editMode() const { return editing_; }
    // Whether a person can type into a cell: shown, not locked, not a label,
    // button or check-box cell.
    bool cellTakesTyping(int col, int row) const;
    // The first such cell, row by row from the top left.
    std::optional<std::pair<int, int>> firstTypingCell() const;
    bool takesTyping() const override { return firstTypingCell().has_value(); }
    // Keys given on a label or a locked cell would be dropped: they go to the
    // first cell that takes typing.
    void takeKeys() override;
    // Typing the active cell refuses keeps the grid, as a box keeps a figure
    // it refuses: a page turned or a window closed waits until it is put
    // right, and the refusal is said once.
    bool mayLeave() override;

    // Operations.
    // Clears data only: types, formulas and label texts stay.
    void clearRange(int col1, int row1, int col2, int row2);
    // Inserts empty rows before `row`; rows pushed past MaxRows fall off.
    void insertRows(int row, int count = 1);
    void deleteRows(int row, int count = 1);
    void insertCols(int col, int count = 1);
    void deleteCols(int col, int count = 1);
    // Copies a column's data and cell types onto another column.
    void copyColumn(int fromCol, int toCol);
    // Copies the cells of rows [fromRow, toRow] to start at destRow.
    void copyRowRange(int fromRow, int toRow, int destRow);

    // What changed since the front end last took it, so a window redraws only
    // that: a block of cells whose text or look changed, whether an input of
    // the column widths or row heights changed (size, headers, widths, hidden
    // columns, label texts, row captions), and whether the joined cells did.
    struct Damage {
        CellRange cells;  // none when col1 is 0
        bool layout = false;
        bool spans = false;
    };
    Damage takeDamage() { return std::exchange(damage_, Damage{}); }

    // Code writes gathered into one: while `writes` runs (batches nest) the formulas wait
    // and the window hears nothing; when the outermost batch ends, the formulas that
    // read the cells written recompute once and the window hears of it once. A batch
    // that fails part way still recomputes what it wrote before the failure goes on.
    void batch(const std::function<void()>& writes);

    // Events. Change is for user edits only.
    std::function<void(int col, int row)> onChange;
    std::function<void(bool forward)> onAdvance;
    std::function<void(int col, int row, int buttonDown)> onButtonClicked;
    std::function<void(int col, int row)> onComboSelChange;

    // User side. Each returns false when the cell refuses the input; a
    // refused figure says why in a message box.
    bool userEdit(int col, int row, const std::string& text);
    // Whether the cell's type takes a person's entry (locks and the grid's
    // state aside); asks nobody.
    bool accepts(int col, int row, const std::string& text) const {
        return accept(col, row, text).has_value();
    }
    bool userPick(int col, int row, int itemIndex);
    void userClickButton(int col, int row);
    void userToggleCheck(int col, int row);
    // The user's Delete on one cell, as a form's key handler grants it: an
    // unlocked cell outside edit mode loses its data and Change runs as for a
    // typed edit, so the totals and row figures that code keeps follow at
    // once. Returns false when the cell was left as it was.
    bool userClear(int col, int row);
    // Moves the active cell as Enter does; past the last cell it runs
    // Advance instead. Tab does the same, passing over the cells that take
    // no typing, and past the last cell that does runs Advance; where
    // Advance neither grows the grid nor moves its active cell, Tab goes on
    // to the next control (ui::controlPast).
    void userMoveNext(bool backwards = false);
    // What the person has typed into the active cell so far, not yet stored:
    // a window's open cell editor tells the grid each change, so the grid's
    // own moves and keys store it (or drop it) as they do typed keys.
    void userEditText(std::string text);
    const std::string& editText() const { return editBuffer_; }
    // Stores the active cell's typing now, as leaving the cell does; kept,
    // a figure refused stays as the typing (false).
    bool userCommitEdit(bool keepRefused = false) { return commitEdit(keepRefused); }
    // Drops it, as Escape does.
    void userCancelEdit();
    // A paste into the active cell: the text (up to a tab or line break,
    // one cell's worth) goes on the cell's typing as if typed, and is
    // stored and checked as typing is. False when the cell takes no typing
    // or a fixed list no such text, or when nothing would be pasted.
    bool userPaste(const std::string& text);
    // What of a pasted text goes into the cell: what follows a tab or a line
    // break would be further cells. An amount cell takes the figure without
    // the blanks round it, with the controls no figure has shown as
    // ui::visibleControls shows them (so the cell never shows "4321" for
    // "1234"), and no more of it than its length holds.
    std::string pastedCell(int col, int row, std::string_view text) const;
    // The most characters a person can put into the cell: a text cell's
    // length, an amount's (ui::AmountLength); 0 for no limit.
    int charLimit(int col, int row) const;

    // Sheet print settings.
    std::string printHeader;
    std::string printFooter;
    double printMarginLeft = 0;
    double printMarginTop = 0;
    double printMarginRight = 0;
    double printMarginBottom = 0;
    bool printSmartPrint = false;
    bool printColHeaders = true;
    bool printRowHeaders = true;
    bool printGrid = true;

  protected:
    bool keyArriving(const KeyStroke& stroke) override;
    void defaultKeyDown(int keyCode, int shift) override;
    void defaultKeyPress(int keyAscii) override;

  private:
    void moveNext(bool backwards, bool byTab);
    void movePastEnd(bool forward, bool leaves);
    // What a cell sets for itself rather than taking from its column: few
    // cells do, so a cell without any keeps none of it.
    struct CellLooks {
        std::shared_ptr<const CellType> type;
        std::shared_ptr<const GridFormula> formula;
        bool zeroWhenEmpty = false;
        std::optional<bool> locked;
        std::optional<long> backColor;
        bool bold = false;
        std::string note;
    };
    // Kept small: a grid of many rows holds one per column and row.
    struct Cell {
        std::string value;
        bool formulaResult = false;
        bool data = false;  // counted in the data extent

        // Copies share their looks until one of them changes its own: a
        // column copied down many rows copies no looks.
        const CellLooks& looks() const { return own_ ? *own_ : NoLooks; }
        CellLooks& ownLooks() {
            if (!own_)
                own_ = std::make_shared<CellLooks>();
            else if (own_.use_count() > 1)
                own_ = std::make_shared<CellLooks>(*own_);
            return *own_;
        }

      private:
        static const CellLooks NoLooks;
        std::shared_ptr<CellLooks> own_;
    };
    struct Column {
        std::shared_ptr<const CellType> type = std::make_shared<CellType>();
        std::shared_ptr<const GridFormula> formula;
        bool locked = false;
        long backColor = -1;
        std::string header;
        double width = 8.43;
        bool hidden = false;
    };

    void checkCell(int col, int row) const;
    void checkCol(int col) const;
    Cell& cell(int col, int row);
    const Cell& cell(int col, int row) const;
    const GridFormula* formulaAt(int col, int row) const;
    std::optional<std::string> accept(int col, int row, const std::string& input) const;
    void store(int col, int row, std::string value);
    // (row, col): orders cells as the recalculation visits them.
    using Pos = std::pair<int, int>;
    void recalcFrom(int col, int row);
    // The formulas that read any of these cells (col, row), each once a round.
    void recalcFrom(std::vector<std::pair<int, int>> cells);
    void endBatch();
    void recalcAll();
    // Tells the window, or the batch that it must when it ends.
    void notify();
    std::vector<Pos> readersOf(int col, int row) const;
    std::vector<Pos> formulaCells() const;
    void indexCellFormula(int col, int row);
    void reindexCellFormulas(const std::map<Pos, std::vector<CellRange>>& moved);
    void rescanCellFormulas(int col1, int row1, int col2, int row2);
    void listFormulaColumns();
    bool holdsData(int col, int row) const;
    void noteData(int col, int row);
    void forgetData(int col, int row);
    void noteDataRange(int col1, int row1, int col2, int row2);
    void forgetDataRange(int col1, int row1, int col2, int row2);
    void shiftSpans(int fromRow, int delta);
    bool recompute(int col, int row);
    void damageCells(int col1, int row1, int col2, int row2);
    // A cell's text changed: a label's text is also an input of the layout.
    void damageText(int col, int row);
    // Rows or columns came, went or moved.
    void damageAll();
    std::string formatNumber(const CellType& type, const std::string& value) const;
    // Stores the typing as a user edit. A figure the cell refuses is said;
    // kept, it stays as the cell's typing to be put right, else it goes.
    // Returns false when refused.
    bool commitEdit(bool keepRefused = false);
    // Why the cell refuses a figure, for its message box; "" when it takes
    // the text or refuses it without a word.
    std::string figureRefusalAt(int col, int row, const std::string& text) const;
    // Whether a fixed list cell refuses the typing, said in a box.
    bool listRefuses(const CellType& type, const std::string& typed);

    int maxCols_;
    int maxRows_;
    std::vector<Column> columns_;          // index 0 unused
    std::vector<std::vector<Cell>> rows_;  // [row][col], index 0 unused
    std::map<int, std::string> rowHeaders_;
    std::vector<CellSpan> spans_;
    std::vector<CellBorder> borders_;
    // Cell formulas with the ranges they read, and the reverse index a change
    // looks up; column formulas are matched through their references.
    std::map<Pos, std::vector<CellRange>> cellFormulas_;
    std::multimap<Pos, Pos> cellReaders_;  // read cell (col, row) -> formula cell
    std::vector<std::pair<CellRange, Pos>> rangeReaders_;
    std::vector<int> formulaColumns_;  // columns with a column formula, in order
    // Data cells per row and per column; the tops only ever lie high.
    std::vector<int> rowData_;
    std::vector<int> colData_;
    mutable int rowTop_ = 0;
    mutable int colTop_ = 0;
    int cursorRow_ = 1;
    int cursorCol_ = 1;
    int activeRow_ = 1;
    int activeCol_ = 1;
    bool changeMade_ = false;
    bool editing_ = false;
    std::string editBuffer_;
    Damage damage_{{}, true, true};
    int batches_ = 0;
    bool batchNotice_ = false;
    std::vector<std::pair<int, int>> batchCells_;  // written while batched, (col, row)
};

}  // namespace levora::ui
