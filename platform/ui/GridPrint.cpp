#include "platform/ui/GridPrint.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>
#include <utility>

#include "platform/ui/Grid.h"

namespace levora::ui {
namespace {

using report::Alignment;
using report::Font;
using report::Page;
using report::Rect;
using report::Twips;

const Font SheetFont{"Arial", 10.0, false, false};
constexpr double RowHeight = 300;  // twips, before smart print shrinks it
constexpr double CellPadding = 45;
constexpr Twips Gap = 120;  // between the header or footer and the table
constexpr Twips ThinLine = 15;
constexpr Twips ThickLine = 30;
constexpr long White = 0xFFFFFF;
constexpr double MaxTypeSize = 1000;  // points; a larger size code prints as text

Twips round(double v) { return static_cast<Twips>(std::lround(v)); }

// The height a line of type of that size needs.
double lineHeight(double points) { return points * 24.0; }

// Column width as the screen shows it (characters to pixels at 96 dpi), in twips.
double columnTwips(const Grid& grid, int col) { return (grid.columnWidth(col) * 8 + 6) * 15.0; }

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
            page.primitives.push_back(report::TextPrimitive{
                Rect{left, round(top), width, round(line.height)}, p.text, p.font, p.alignment});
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

class SheetLayout {
  public:
    SheetLayout(const Grid& grid, const SheetPageSetup& setup) : grid_(grid), setup_(setup) {
        const bool max = setup.extent == SheetExtent::Max;
        lastRow_ = max ? grid.maxRows() : grid.dataRowCnt();
        const int lastCol = max ? grid.maxCols() : grid.dataColCnt();
        for (int c = 1; c <= lastCol; ++c)
            if (!grid.colHidden(c)) cols_.push_back(c);
        const Twips edge = setup.printableEdge;
        left_ = edge + round(grid.printMarginLeft);
        top_ = edge + round(grid.printMarginTop);
        printableWidth_ =
            std::max<Twips>(setup.pageWidth - left_ - edge - round(grid.printMarginRight), 1);
        header_ = CodeParser(grid.printHeader).parse();
        footer_ = CodeParser(grid.printFooter).parse();
    }

    std::vector<Page> pages() {
        const double rowHeaderWidth = grid_.printRowHeaders ? columnTwips(grid_, 0) : 0;
        double tableWidth = rowHeaderWidth;
        for (int c : cols_) tableWidth += columnTwips(grid_, c);
        if (grid_.printSmartPrint && tableWidth > printableWidth_) {
            scale_ = printableWidth_ / tableWidth;
        }
        const double rowHeight = RowHeight * scale_;

        const double headerHeight = totalHeight(header_);
        const double footerHeight = totalHeight(footer_);
        tableTop_ = top_ + headerHeight + (header_.empty() ? 0 : Gap);
        footerTop_ = setup_.pageHeight - setup_.printableEdge - round(grid_.printMarginBottom) -
                     footerHeight;
        const double bodyBottom = footerTop_ - (footer_.empty() ? 0 : Gap);
        const double headRow = grid_.printColHeaders ? rowHeight : 0;
        const int perPage =
            std::max(1, static_cast<int>((bodyBottom - tableTop_ - headRow) / rowHeight));

        std::vector<Page> out;
        for (const auto& band : bands(rowHeaderWidth, tableWidth)) {
            int first = 1;
            do {
                const int last = std::min(lastRow_, first + perPage - 1);
                out.push_back(page(band, first, last, rowHeight));
                first = last + 1;
            } while (first <= lastRow_);
        }
        return out;
    }

  private:
    // Groups of columns that fit the printable width side by side; one group
    // when the table fits or smart print shrinks it.
    std::vector<std::vector<int>> bands(double rowHeaderWidth, double tableWidth) const {
        if (tableWidth * scale_ <= printableWidth_ + 1) return {cols_};
        std::vector<std::vector<int>> out(1);
        double used = rowHeaderWidth;
        for (int c : cols_) {
            const double w = columnTwips(grid_, c) * scale_;
            if (!out.back().empty() && used + w > printableWidth_) {
                out.emplace_back();
                used = rowHeaderWidth;
            }
            out.back().push_back(c);
            used += w;
        }
        return out;
    }

    Slice slice(const std::vector<int>& band, int firstRow, int lastRow, double rowHeight) const {
        Slice s;
        double x = left_;
        auto addCol = [&](int c) {
            s.cols.push_back(c);
            s.colEdges.push_back(round(x));
            x += columnTwips(grid_, c) * scale_;
        };
        if (grid_.printRowHeaders) addCol(0);
        for (int c : band) addCol(c);
        s.colEdges.push_back(round(x));

        double y = tableTop_;
        auto addRow = [&](int r) {
            s.rows.push_back(r);
            s.rowEdges.push_back(round(y));
            y += rowHeight;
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
        for (const auto& span : grid_.spans()) {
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

    void cellContent(Page& page, const Rect& r, int col, int row) const {
        Font font = SheetFont;
        font.size *= scale_;
        const Twips pad = round(CellPadding * scale_);
        const Twips textHeight = std::min(round(lineHeight(font.size)), r.height);
        const Rect textBox{r.left + pad, r.top + (r.height - textHeight) / 2,
                           std::max(r.width - 2 * pad, 0), textHeight};
        if (row == 0 || col == 0) {
            const std::string text = row == 0 ? grid_.columnHeader(col) : grid_.rowHeader(row);
            if (!text.empty())
                page.primitives.push_back(
                    report::TextPrimitive{textBox, text, font, Alignment::Center});
            return;
        }
        const CellType& type = grid_.cellType(col, row);
        if (type.kind == CellKind::CheckBox) {
            const Twips side = std::min(textHeight, r.width);
            const Rect mark{r.left + (r.width - side) / 2, textBox.top, side, side};
            page.primitives.push_back(report::RectPrimitive{mark, ThinLine});
            if (grid_.value(col, row) == "1")
                page.primitives.push_back(report::CheckMarkPrimitive{mark});
            return;
        }
        const std::string text = grid_.text(col, row);
        font.bold = grid_.cellBold(col, row);
        if (!text.empty())
            page.primitives.push_back(
                report::TextPrimitive{textBox, text, font, alignmentOf(type.kind)});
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
        for (const auto& border : grid_.borders()) {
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

    void table(Page& page, const std::vector<int>& band, int firstRow, int lastRow,
               double rowHeight) const {
        const Slice s = slice(band, firstRow, lastRow, rowHeight);
        const auto cells = boxes(s);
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

    Page page(const std::vector<int>& band, int firstRow, int lastRow, double rowHeight) const {
        Page page{setup_.pageWidth, setup_.pageHeight, {}};
        placeLines(page, header_, left_, printableWidth_, top_);
        // A grid without data columns prints its header and footer alone.
        if (!band.empty()) table(page, band, firstRow, lastRow, rowHeight);
        placeLines(page, footer_, left_, printableWidth_, footerTop_);
        return page;
    }

    const Grid& grid_;
    const SheetPageSetup& setup_;
    int lastRow_ = 0;
    std::vector<int> cols_;
    Twips left_ = 0;
    Twips top_ = 0;
    Twips printableWidth_ = 1;
    std::vector<TextLine> header_;
    std::vector<TextLine> footer_;
    double scale_ = 1.0;
    double tableTop_ = 0;
    double footerTop_ = 0;
};

}  // namespace

std::vector<report::Page> renderSheet(const Grid& grid, const SheetPageSetup& setup) {
    return SheetLayout(grid, setup).pages();
}

}  // namespace levora::ui
