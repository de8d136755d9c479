#include "platform/ui/GridPrint.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/report/TextWidth.h"
#include "platform/ui/Grid.h"

namespace levora::ui {
namespace {

using report::Alignment;
using report::Font;
using report::Page;
using report::Rect;
using report::Twips;

const Font SheetFont{"Arial", 10.0, false, false};
constexpr double CellPadding = 45;  // twips on each side of a cell's text
constexpr double LinePadding = 30;  // above and below a cell's lines
// Kept between a text and its box for the renderer's rounding and hinting.
constexpr double FitSlack = 1.02;
constexpr double SmallestType = 0.05;  // points: one twip
constexpr Twips Gap = 120;             // between the header or footer and the table
constexpr Twips ThinLine = 15;
constexpr Twips ThickLine = 30;
constexpr long White = 0xFFFFFF;
constexpr double MaxTypeSize = 1000;  // points; a larger size code prints as text

Twips round(double v) { return static_cast<Twips>(std::lround(v)); }

// The height a line of type of that size needs.
double lineHeight(double points) { return points * 24.0; }

// A type size the renderer draws no larger than asked: whole twips.
double typeSize(double points) {
    return std::max(SmallestType, std::floor(points * 20.0 + 1e-9) / 20.0);
}

// The font shrunk, where need be, so that the text fits width on one line.
Font fitted(Font font, const std::string& text, double width) {
    const double needed = report::textWidth(font, text) * FitSlack;
    if (needed > width) font.size = typeSize(font.size * std::max(width, 0.0) / needed);
    return font;
}

// ---- header and footer ----------------------------------------------------

struct TextPart {
    Alignment alignment = Alignment::Left;
    Font font;
    std::string text;
};

struct TextLine {
    std::vector<TextPart> parts;  // at most one per alignment
    double height = 0;
};

class CodeParser {
  public:
    explicit CodeParser(std::string_view codes) : s_(codes) {}

    std::vector<TextLine> parse() {
        std::vector<TextLine> lines;
        if (s_.empty()) return lines;
        TextLine line;
        Alignment alignment = Alignment::Left;
        auto endLine = [&] {
            double size = font_.size;
            for (const auto& p : line.parts) size = std::max(size, p.font.size);
            line.height = lineHeight(size);
            lines.push_back(std::move(line));
            line = {};
            alignment = Alignment::Left;
        };
        std::size_t i = 0;
        while (i < s_.size()) {
            if (s_[i] == '/' && code(i, alignment, endLine)) continue;
            part(line, alignment).text += s_[i];
            ++i;
        }
        endLine();
        return lines;
    }

  private:
    // The part of the line with that alignment; a new part takes the type in force.
    TextPart& part(TextLine& line, Alignment alignment) {
        for (auto& p : line.parts)
            if (p.alignment == alignment) return p;
        line.parts.push_back({alignment, font_, {}});
        return line.parts.back();
    }

    bool startsWith(std::size_t i, std::string_view prefix) const {
        return s_.substr(i, prefix.size()) == prefix;
    }

    // Applies the code at i and moves past it; false when no code starts there.
    template <typename EndLine>
    bool code(std::size_t& i, Alignment& alignment, EndLine& endLine) {
        if (startsWith(i, "/n")) {
            endLine();
            i += 2;
            return true;
        }
        if (startsWith(i, "/r")) {
            alignment = Alignment::Right;
            i += 2;
            return true;
        }
        if (startsWith(i, "/fb1") || startsWith(i, "/fb0")) {
            font_.bold = s_[i + 3] == '1';
            i += 4;
            return true;
        }
        if (startsWith(i, "/fz\"")) {
            const std::size_t close = s_.find('"', i + 4);
            if (close == std::string_view::npos) return false;
            // Read without the locale: the codes always use a point.
            const std::string_view number = s_.substr(i + 4, close - i - 4);
            double size = 0;
            const auto [end, ec] =
                std::from_chars(number.data(), number.data() + number.size(), size);
            if (ec != std::errc() || end != number.data() + number.size() || !(size > 0) ||
                size > MaxTypeSize) {
                return false;
            }
            font_.size = size;
            i = close + 1;
            return true;
        }
        return false;
    }

    std::string_view s_;
    Font font_ = SheetFont;
};

// Places the lines one under the other from top, across the printable width.
void placeLines(Page& page, const std::vector<TextLine>& lines, Twips left, Twips width,
                double top) {
    for (const auto& line : lines) {
        for (const auto& p : line.parts) {
            if (p.text.empty()) continue;
            // A part wider than the page is drawn smaller, not cut.
            page.primitives.push_back(
                report::TextPrimitive{Rect{left, round(top), width, round(line.height)}, p.text,
                                      fitted(p.font, p.text, width), p.alignment});
        }
        top += line.height;
    }
}

double totalHeight(const std::vector<TextLine>& lines) {
    double h = 0;
    for (const auto& l : lines) h += l.height;
    return h;
}

// ---- the table --------------------------------------------------------------

report::Color toColor(long bgr) {
    return {static_cast<int>(bgr & 0xFF), static_cast<int>((bgr >> 8) & 0xFF),
            static_cast<int>((bgr >> 16) & 0xFF)};
}

Alignment alignmentOf(CellKind kind) {
    switch (kind) {
        case CellKind::Number:
        case CellKind::Percent:
            return Alignment::Right;
        case CellKind::Button:
        case CellKind::CheckBox:
            return Alignment::Center;
        default:
            return Alignment::Left;
    }
}

// One page's share of the table: the printed columns (0 for the row headers)
// and rows (0 for the column headers), with their edges in twips.
struct Slice {
    std::vector<int> cols;
    std::vector<Twips> colEdges;  // cols.size() + 1 edges
    std::vector<int> rows;
    std::vector<Twips> rowEdges;

    std::optional<std::size_t> colIndex(int col) const { return indexOf(cols, col); }
    std::optional<std::size_t> rowIndex(int row) const { return indexOf(rows, row); }

  private:
    static std::optional<std::size_t> indexOf(const std::vector<int>& v, int x) {
        const auto it = std::find(v.begin(), v.end(), x);
        if (it == v.end()) return std::nullopt;
        return static_cast<std::size_t>(it - v.begin());
    }
};

// A drawn cell: a single cell, or the part of a span that falls on the page.
struct CellBox {
    std::size_t c1, r1, c2, r2;  // slice indexes, inclusive
    int col, row;                // the grid cell whose look and content it shows
    bool content;                // false for a span whose first cell is on another page
};

// What a sheet prints, copied from the grid, so that pages drawn later show
// the grid as it stood when laid out, whatever becomes of it since.
class SheetData {
  public:
    struct Cell {
        std::string text;
        CellKind kind = CellKind::Text;
        bool bold = false;
        bool checked = false;
        long backColor = -1;
    };

    SheetData(const Grid& grid, SheetExtent extent)
        : printHeader(grid.printHeader),
          printFooter(grid.printFooter),
          printMarginLeft(grid.printMarginLeft),
          printMarginTop(grid.printMarginTop),
          printMarginRight(grid.printMarginRight),
          printMarginBottom(grid.printMarginBottom),
          printSmartPrint(grid.printSmartPrint),
          printColHeaders(grid.printColHeaders),
          printRowHeaders(grid.printRowHeaders),
          printGrid(grid.printGrid),
          spans(grid.spans()),
          borders(grid.borders()) {
        const bool max = extent == SheetExtent::Max;
        lastRow = max ? grid.maxRows() : grid.dataRowCnt();
        // Every column the window shows prints, computed ones too; a grid
        // without data prints its page header alone.
        const int lastCol = max || lastRow > 0 ? grid.maxCols() : 0;
        colIndex_.assign(static_cast<std::size_t>(std::max(lastCol, 0)) + 1, -1);
        for (int c = 1; c <= lastCol; ++c) {
            if (grid.colHidden(c)) continue;
            colIndex_[static_cast<std::size_t>(c)] = static_cast<int>(cols.size());
            cols.push_back(c);
        }
        colHeaders_.push_back(grid.columnHeader(0));
        colWidths_.push_back(grid.columnWidth(0));
        for (int c : cols) {
            colHeaders_.push_back(grid.columnHeader(c));
            colWidths_.push_back(grid.columnWidth(c));
        }
        if (printRowHeaders) {
            rowHeaders_.reserve(static_cast<std::size_t>(lastRow));
            for (int r = 1; r <= lastRow; ++r) rowHeaders_.push_back(grid.rowHeader(r));
        }
        cells_.reserve(static_cast<std::size_t>(lastRow) * cols.size());
        for (int r = 1; r <= lastRow; ++r) {
            for (int c : cols) {
                Cell cell;
                cell.kind = grid.cellType(c, r).kind;
                cell.text = grid.text(c, r);
                cell.bold = grid.cellBold(c, r);
                cell.checked = cell.kind == CellKind::CheckBox && grid.value(c, r) == "1";
                cell.backColor = grid.backColor(c, r);
                cells_.push_back(std::move(cell));
            }
        }
        // A span's look comes from its first cell, which may be a hidden column.
        for (const auto& span : spans)
            spanColors_.push_back(span.col > 0 && span.row > 0 ? grid.backColor(span.col, span.row)
                                                               : -1);
    }

    // For the printed columns, 0 for the row headers.
    const std::string& columnHeader(int col) const { return colHeaders_[slot(col)]; }
    double columnWidth(int col) const { return colWidths_[slot(col)]; }
    // Rows 1 to lastRow, printed with their headers.
    const std::string& rowHeader(int row) const {
        return rowHeaders_[static_cast<std::size_t>(row - 1)];
    }
    // Printed columns, rows 1 to lastRow.
    const Cell& cell(int col, int row) const {
        return cells_[static_cast<std::size_t>(row - 1) * cols.size() + slot(col) - 1];
    }

    // A printed cell's, or a span's by its first cell.
    long backColor(int col, int row) const {
        if (col < static_cast<int>(colIndex_.size()) &&
            colIndex_[static_cast<std::size_t>(col)] >= 0)
            return cell(col, row).backColor;
        for (std::size_t i = 0; i < spans.size(); ++i)
            if (spans[i].col == col && spans[i].row == row) return spanColors_[i];
        return -1;
    }

    std::string printHeader;
    std::string printFooter;
    double printMarginLeft;
    double printMarginTop;
    double printMarginRight;
    double printMarginBottom;
    bool printSmartPrint;
    bool printColHeaders;
    bool printRowHeaders;
    bool printGrid;
    std::vector<CellSpan> spans;
    std::vector<CellBorder> borders;
    int lastRow = 0;
    std::vector<int> cols;  // printed, in order

  private:
    // The column's place in the per-column lists: 0 for the row headers.
    std::size_t slot(int col) const {
        return col == 0 ? 0
                        : static_cast<std::size_t>(colIndex_[static_cast<std::size_t>(col)]) + 1;
    }

    std::vector<int> colIndex_;  // grid column -> index in cols, -1 when not printed
    std::vector<std::string> colHeaders_;
    std::vector<double> colWidths_;
    std::vector<std::string> rowHeaders_;
    std::vector<Cell> cells_;  // [row][printed column]
    std::vector<long> spanColors_;
};

// The sheet laid out into pages at once; each page is drawn when asked for.
class SheetLayout : public report::PageSource {
  public:
    SheetLayout(const Grid& grid, const SheetPageSetup& setup)
        : grid_(grid, setup.extent), setup_(setup) {
        lastRow_ = grid_.lastRow;
        cols_ = grid_.cols;
        const Twips edge = setup.printableEdge;
        left_ = edge + round(grid_.printMarginLeft);
        top_ = edge + round(grid_.printMarginTop);
        printableWidth_ =
            std::max<Twips>(setup.pageWidth - left_ - edge - round(grid_.printMarginRight), 1);
        header_ = CodeParser(grid_.printHeader).parse();
        footer_ = CodeParser(grid_.printFooter).parse();
        if (grid_.printRowHeaders) widths_[0] = naturalWidth(0);
        for (int c : cols_) widths_[c] = naturalWidth(c);
        if (grid_.printColHeaders) headHeight_ = naturalHeight(0);
        heights_.reserve(static_cast<std::size_t>(std::max(lastRow_, 0)));
        for (int r = 1; r <= lastRow_; ++r) heights_.push_back(naturalHeight(r));
        plan();
    }

    int pageCount() const override { return static_cast<int>(plan_.size()); }

    Page page(int index) const override {
        const PagePlan& p = plan_.at(static_cast<std::size_t>(index));
        return page(bands_[p.band], p.first, p.last);
    }

  private:
    // Which band of columns and which rows a page shows.
    struct PagePlan {
        std::size_t band;
        int first;
        int last;
    };

    void plan() {
        double tableWidth = 0;
        for (const auto& [col, width] : widths_) tableWidth += width;
        if (grid_.printSmartPrint && tableWidth > printableWidth_) {
            scale_ = printableWidth_ / tableWidth;
        }
        typeSize_ = typeSize(SheetFont.size * scale_);

        const double headerHeight = totalHeight(header_);
        const double footerHeight = totalHeight(footer_);
        tableTop_ = top_ + headerHeight + (header_.empty() ? 0 : Gap);
        footerTop_ = setup_.pageHeight - setup_.printableEdge - round(grid_.printMarginBottom) -
                     footerHeight;
        const double bodyBottom = footerTop_ - (footer_.empty() ? 0 : Gap);
        const double room = bodyBottom - tableTop_ - headHeight_ * scale_;

        bands_ = bands(tableWidth);
        for (std::size_t band = 0; band < bands_.size(); ++band) {
            int first = 1;
            do {
                const int last = lastRowFitting(first, room);
                plan_.push_back({band, first, last});
                first = last + 1;
            } while (first <= lastRow_);
        }
    }

    // Column headers and the grid's captions break onto more lines, as the
    // screen shows them; a figure or an entry stays on one line.
    bool wraps(int col, int row) const {
        if (row == 0) return true;
        return col > 0 && grid_.cell(col, row).kind == CellKind::Label;
    }

    std::string cellText(int col, int row) const {
        if (row == 0) return grid_.columnHeader(col);
        if (col == 0) return grid_.rowHeader(row);
        return grid_.cell(col, row).text;
    }

    Font cellFont(int col, int row) const {
        Font font = SheetFont;
        font.bold = row > 0 && col > 0 && grid_.cell(col, row).bold;
        return font;
    }

    // A column of w characters holds w characters of the sheet's type and the
    // cell's padding, as on the screen; it is never narrower than the longest
    // word of its header or of a caption in it, and the row headers' column
    // holds their widest caption.
    double naturalWidth(int col) const {
        const double pad = 2 * CellPadding;
        double width = grid_.columnWidth(col) * report::characterWidth(SheetFont) + pad;
        const auto atLeast = [&](double needed) {
            width = std::max(width, needed * FitSlack + pad);
        };
        if (grid_.printColHeaders)
            atLeast(report::longestWordWidth(SheetFont, grid_.columnHeader(col)));
        for (int r = 1; r <= lastRow_; ++r) {
            if (col == 0) {
                atLeast(report::textWidth(SheetFont, grid_.rowHeader(r)));
            } else if (wraps(col, r)) {
                atLeast(report::longestWordWidth(cellFont(col, r), grid_.cell(col, r).text));
            }
        }
        return width;
    }

    // A row is one line high unless a header or a caption in it needs more.
    double naturalHeight(int row) const {
        std::size_t lines = 1;
        for (const auto& [col, width] : widths_) {
            if (!wraps(col, row)) continue;
            const double room = (width - 2 * CellPadding) / FitSlack;
            lines = std::max(
                lines, report::wrapLines(cellFont(col, row), cellText(col, row), room).size());
        }
        return static_cast<double>(lines) * lineHeight(SheetFont.size) + 2 * LinePadding;
    }

    double rowHeight(int row) const {
        return (row == 0 ? headHeight_ : heights_[static_cast<std::size_t>(row - 1)]) * scale_;
    }

    // The last of the rows from first that fit the room; at least first.
    int lastRowFitting(int first, double room) const {
        int last = std::min(first, lastRow_);
        double used = last == first ? rowHeight(first) : 0;
        while (last < lastRow_ && used + rowHeight(last + 1) <= room + 0.5)
            used += rowHeight(++last);
        return last;
    }

    // Groups of columns that fit the printable width side by side; one group
    // when the table fits or smart print shrinks it.
    std::vector<std::vector<int>> bands(double tableWidth) const {
        if (tableWidth * scale_ <= printableWidth_ + 1) return {cols_};
        const double rowHeaderWidth = grid_.printRowHeaders ? widths_.at(0) * scale_ : 0;
        std::vector<std::vector<int>> out(1);
        double used = rowHeaderWidth;
        for (int c : cols_) {
            const double w = widths_.at(c) * scale_;
            if (!out.back().empty() && used + w > printableWidth_) {
                out.emplace_back();
                used = rowHeaderWidth;
            }
            out.back().push_back(c);
            used += w;
        }
        return out;
    }

    Slice slice(const std::vector<int>& band, int firstRow, int lastRow) const {
        Slice s;
        double x = left_;
        auto addCol = [&](int c) {
            s.cols.push_back(c);
            s.colEdges.push_back(round(x));
            x += widths_.at(c) * scale_;
        };
        if (grid_.printRowHeaders) addCol(0);
        for (int c : band) addCol(c);
        s.colEdges.push_back(round(x));

        double y = tableTop_;
        auto addRow = [&](int r) {
            s.rows.push_back(r);
            s.rowEdges.push_back(round(y));
            y += rowHeight(r);
        };
        if (grid_.printColHeaders) addRow(0);
        for (int r = firstRow; r <= lastRow; ++r) addRow(r);
        s.rowEdges.push_back(round(y));
        return s;
    }

    // The cells of the slice, spans joined, each drawn once.
    std::vector<CellBox> boxes(const Slice& s) const {
        std::vector<CellBox> out;
        std::vector<std::vector<bool>> covered(s.rows.size(), std::vector<bool>(s.cols.size()));
        for (const auto& span : grid_.spans) {
            std::optional<CellBox> box;
            for (std::size_t ri = 0; ri < s.rows.size(); ++ri) {
                for (std::size_t ci = 0; ci < s.cols.size(); ++ci) {
                    const int c = s.cols[ci];
                    const int r = s.rows[ri];
                    if (c < span.col || c >= span.col + span.cols || r < span.row ||
                        r >= span.row + span.rows || covered[ri][ci]) {
                        continue;
                    }
                    covered[ri][ci] = true;
                    if (!box) box = CellBox{ci, ri, ci, ri, span.col, span.row, false};
                    box->c1 = std::min(box->c1, ci);
                    box->r1 = std::min(box->r1, ri);
                    box->c2 = std::max(box->c2, ci);
                    box->r2 = std::max(box->r2, ri);
                    if (c == span.col && r == span.row) box->content = true;
                }
            }
            if (box) out.push_back(*box);
        }
        for (std::size_t ri = 0; ri < s.rows.size(); ++ri)
            for (std::size_t ci = 0; ci < s.cols.size(); ++ci)
                if (!covered[ri][ci]) out.push_back({ci, ri, ci, ri, s.cols[ci], s.rows[ri], true});
        return out;
    }

    static Rect rectOf(const Slice& s, const CellBox& b) {
        return {s.colEdges[b.c1], s.rowEdges[b.r1], s.colEdges[b.c2 + 1] - s.colEdges[b.c1],
                s.rowEdges[b.r2 + 1] - s.rowEdges[b.r1]};
    }

    // The text's box inside the cell, its type shrunk where the text would not
    // fit whole: a wrapping text by its longest word and its lines, any other
    // by its width on one line. Text is never cut.
    report::TextPrimitive textIn(const Rect& cell, const std::string& text, Font font,
                                 Alignment alignment, bool wrap) const {
        // However small the table, the text keeps clear of the grid lines.
        const Twips pad = std::max(round(CellPadding * scale_), ThinLine);
        const Twips room = std::max(cell.width - 2 * pad, 1);
        // Cell edges fall on whole twips: a twip either way is no reason to shrink.
        const double fitRoom = room + 1.0;
        std::size_t lines = 1;
        if (wrap) {
            const double word = report::longestWordWidth(font, text) * FitSlack;
            if (word > fitRoom) font.size = typeSize(font.size * fitRoom / word);
            const auto count = [&] {
                return std::max<std::size_t>(
                    1, report::wrapLines(font, text, fitRoom / FitSlack).size());
            };
            lines = count();
            while (static_cast<double>(lines) * lineHeight(font.size) > cell.height &&
                   font.size > SmallestType) {
                font.size = typeSize(font.size * 0.9);
                lines = count();
            }
        } else {
            font = fitted(font, text, fitRoom);
        }
        const Twips height =
            std::min(round(static_cast<double>(lines) * lineHeight(font.size)), cell.height);
        return {Rect{cell.left + pad, cell.top + (cell.height - height) / 2, room, height}, text,
                font, alignment};
    }

    void cellContent(Page& page, const Rect& r, int col, int row) const {
        const bool header = row == 0 || col == 0;
        const CellKind kind = header ? CellKind::Text : grid_.cell(col, row).kind;
        if (kind == CellKind::CheckBox) {
            const Twips textHeight = std::min(round(lineHeight(typeSize_)), r.height);
            const Twips side = std::min(textHeight, r.width);
            const Rect mark{r.left + (r.width - side) / 2, r.top + (r.height - textHeight) / 2,
                            side, side};
            page.primitives.push_back(report::RectPrimitive{mark, ThinLine});
            if (grid_.cell(col, row).checked)
                page.primitives.push_back(report::CheckMarkPrimitive{mark});
            return;
        }
        const std::string text = cellText(col, row);
        if (text.empty()) return;
        Font font = cellFont(col, row);
        font.size = typeSize_;
        page.primitives.push_back(
            textIn(r, text, font, header ? Alignment::Center : alignmentOf(kind), wraps(col, row)));
    }

    void gridLines(Page& page, const Slice& s, const std::vector<CellBox>& boxes) const {
        const Twips l = s.colEdges.front(), t = s.rowEdges.front();
        const Twips r = s.colEdges.back(), b = s.rowEdges.back();
        if (r <= l || b <= t) return;
        page.primitives.push_back(report::RectPrimitive{Rect{l, t, r - l, b - t}, ThinLine});
        for (const auto& box : boxes) {
            const Rect x = rectOf(s, box);
            const Twips right = x.left + x.width, bottom = x.top + x.height;
            if (right < r)
                page.primitives.push_back(
                    report::LinePrimitive{right, x.top, right, bottom, ThinLine});
            if (bottom < b)
                page.primitives.push_back(
                    report::LinePrimitive{x.left, bottom, right, bottom, ThinLine});
        }
    }

    void borders(Page& page, const Slice& s) const {
        for (const auto& border : grid_.borders) {
            if (border.style == BorderStyle::None) continue;
            const Twips w = border.style == BorderStyle::Thick ? ThickLine : ThinLine;
            for (int row = border.range.row1; row <= border.range.row2; ++row) {
                const auto ri = s.rowIndex(row);
                if (!ri || row == 0) continue;
                for (int col = border.range.col1; col <= border.range.col2; ++col) {
                    const auto ci = s.colIndex(col);
                    if (!ci || col == 0) continue;
                    const Rect x = rectOf(s, CellBox{*ci, *ri, *ci, *ri, col, row, true});
                    const Twips right = x.left + x.width, bottom = x.top + x.height;
                    auto line = [&](Twips x1, Twips y1, Twips x2, Twips y2) {
                        page.primitives.push_back(report::LinePrimitive{x1, y1, x2, y2, w});
                    };
                    if (border.left) line(x.left, x.top, x.left, bottom);
                    if (border.top) line(x.left, x.top, right, x.top);
                    if (border.right) line(right, x.top, right, bottom);
                    if (border.bottom) line(x.left, bottom, right, bottom);
                }
            }
        }
    }

    void table(Page& page, const std::vector<int>& band, int firstRow, int lastRow) const {
        const Slice s = slice(band, firstRow, lastRow);
        const auto cells = boxes(s);
        // A cell draws its text and two lines at most: the page's list grows once.
        page.primitives.reserve(page.primitives.size() + 3 * cells.size() + 1);
        for (const auto& box : cells) {
            if (box.row == 0 || box.col == 0) continue;
            const long color = grid_.backColor(box.col, box.row);
            if (color < 0 || color == White) continue;
            page.primitives.push_back(report::BarPrimitive{rectOf(s, box), toColor(color)});
        }
        for (const auto& box : cells)
            if (box.content) cellContent(page, rectOf(s, box), box.col, box.row);
        if (grid_.printGrid) gridLines(page, s, cells);
        borders(page, s);
    }

    Page page(const std::vector<int>& band, int firstRow, int lastRow) const {
        Page page{setup_.pageWidth, setup_.pageHeight, {}};
        placeLines(page, header_, left_, printableWidth_, top_);
        // A grid without data columns prints its header and footer alone.
        if (!band.empty()) table(page, band, firstRow, lastRow);
        placeLines(page, footer_, left_, printableWidth_, footerTop_);
        return page;
    }

    SheetData grid_;
    SheetPageSetup setup_;
    int lastRow_ = 0;
    std::vector<int> cols_;
    Twips left_ = 0;
    Twips top_ = 0;
    Twips printableWidth_ = 1;
    std::vector<TextLine> header_;
    std::vector<TextLine> footer_;
    // Measures at the sheet's own type size, before smart print shrinks them.
    std::map<int, double> widths_;  // printed columns, 0 for the row headers
    double headHeight_ = 0;
    std::vector<double> heights_;  // rows 1 to lastRow_
    double scale_ = 1.0;
    double typeSize_ = SheetFont.size;
    double tableTop_ = 0;
    double footerTop_ = 0;
    std::vector<std::vector<int>> bands_;
    std::vector<PagePlan> plan_;
};

}  // namespace

std::shared_ptr<const report::PageSource> layOutSheet(const Grid& grid,
                                                      const SheetPageSetup& setup) {
    return std::make_shared<const SheetLayout>(grid, setup);
}

std::vector<report::Page> renderSheet(const Grid& grid, const SheetPageSetup& setup) {
    return SheetLayout(grid, setup).all();
}

}  // namespace levora::ui
