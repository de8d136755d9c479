#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/report/TextWidth.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHost.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridPrint.h"
#include "tests/platform/ui/NoDialogs.h"
#include "tests/platform/ui/SheetDesigns.h"

namespace levora::ui {
namespace {

using report::Alignment;
using report::Page;
using report::TextPrimitive;

// Margins count from the printable area, this far inside the paper's edges.
constexpr int Edge = 360;

template <typename T>
std::vector<T> all(const Page& page) {
    std::vector<T> out;
    for (const auto& p : page.primitives)
        if (const auto* x = std::get_if<T>(&p)) out.push_back(*x);
    return out;
}

std::optional<TextPrimitive> findText(const Page& page, const std::string& text) {
    for (const auto& t : all<TextPrimitive>(page))
        if (t.text == text) return t;
    return std::nullopt;
}

TextPrimitive textOn(const Page& page, const std::string& text) {
    const auto t = findText(page, text);
    EXPECT_TRUE(t.has_value()) << "no text \"" << text << "\"";
    return t.value_or(TextPrimitive{});
}

bool inside(const report::Rect& inner, const report::Rect& outer) {
    return inner.left >= outer.left && inner.top >= outer.top &&
           inner.left + inner.width <= outer.left + outer.width &&
           inner.top + inner.height <= outer.top + outer.height;
}

// The right edge and bottom of everything drawn on the page.
std::pair<int, int> extentOf(const Page& page) {
    int right = 0, bottom = 0;
    for (const auto& p : page.primitives) {
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_same_v<T, report::LinePrimitive>) {
                    right = std::max({right, x.x1, x.x2});
                    bottom = std::max({bottom, x.y1, x.y2});
                } else {
                    right = std::max(right, x.box.left + x.box.width);
                    bottom = std::max(bottom, x.box.top + x.box.height);
                }
            },
            p);
    }
    return {right, bottom};
}

// The page's vertical grid lines, left to right.
std::vector<int> columnLines(const Page& page) {
    std::set<int> xs;
    for (const auto& r : all<report::RectPrimitive>(page)) {
        xs.insert(r.box.left);
        xs.insert(r.box.left + r.box.width);
    }
    for (const auto& l : all<report::LinePrimitive>(page))
        if (l.x1 == l.x2) xs.insert(l.x1);
    return {xs.begin(), xs.end()};
}

// Whether the text fits its box whole by the sheet's measure of its type:
// no word wider than the box, its lines, wrapped at blanks, no lower than it.
::testing::AssertionResult fitsWhole(const TextPrimitive& t) {
    const double word = report::longestWordWidth(t.font, t.text);
    const auto lines = report::wrapLines(t.font, t.text, t.box.width).size();
    const double height = static_cast<double>(lines) * t.font.size * 24.0;
    if (word <= t.box.width && height <= t.box.height + 1) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\"" << t.text << "\" at " << t.font.size << " pt needs " << word << " wide, "
           << lines << " lines (" << height << " high); has " << t.box.width << " x "
           << t.box.height;
}

// Whether the text's box lies between two neighbouring grid lines.
::testing::AssertionResult withinOneColumn(const Page& page, const TextPrimitive& t) {
    const auto lines = columnLines(page);
    const auto right = std::lower_bound(lines.begin(), lines.end(), t.box.left + t.box.width);
    if (right != lines.begin() && right != lines.end() && *(right - 1) <= t.box.left)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "\"" << t.text << "\" crosses a grid line";
}

// A schedule grid as the system prints it: a description, two amounts, a
// check box column and a button column, margins of 200 and smart print on.
class GridPrintTest : public ::testing::Test {
  protected:
    GridPrintTest() : host(dialogs), form(host, "frmSheet") {
        spr.setColumnType(1, CellType::text(40));
        spr.setColumnType(2, CellType::number(2, 0, 1e12));
        spr.setColumnType(3, CellType::number(0, 0, 1e12));
        spr.setColumnType(4, CellType::checkBox());
        spr.setColumnType(5, CellType::button("Details"));
        spr.setColumnHeader(1, "Description");
        spr.setColumnHeader(2, "Valuation");
        spr.setColumnHeader(3, "Net Amount");
        spr.printMarginLeft = 200;
        spr.printMarginTop = 200;
        spr.printSmartPrint = true;
    }

    void fillRows(int count) {
        for (int r = 1; r <= count; ++r) {
            spr.setText(1, r, "Item " + std::to_string(r));
            spr.setNumber(2, r, r * 1000.5);
        }
    }

    NoDialogs dialogs;
    FormHost host;
    Form form;
    Grid spr{form, "sprSchedule", 6, 200};
};

TEST_F(GridPrintTest, HeaderLinesSplitOnNewLineCodesAndStackDownThePage) {
    fillRows(2);
    spr.printHeader = "/n /n Assessee Name : A  SHAH/n /n A. Y.  : 2014-2015/n /nSCHEDULE- IP/n";
    const auto pages = renderSheet(spr);
    ASSERT_EQ(pages.size(), 1u);
    const auto name = textOn(pages[0], " Assessee Name : A  SHAH");
    const auto year = textOn(pages[0], " A. Y.  : 2014-2015");
    const auto title = textOn(pages[0], "SCHEDULE- IP");
    // Two lines above the name (an empty one and a blank one), one blank line between.
    EXPECT_EQ(name.box.left, Edge + 200);
    EXPECT_EQ(name.box.top, Edge + 200 + 2 * name.box.height);
    EXPECT_EQ(year.box.top, name.box.top + 2 * name.box.height);
    EXPECT_EQ(title.box.top, year.box.top + 2 * name.box.height);
    EXPECT_EQ(name.alignment, Alignment::Left);
    EXPECT_FALSE(name.font.bold);
    // The table starts below the header.
    EXPECT_GT(textOn(pages[0], "Description").box.top, title.box.top + title.box.height);

    // On a device that prints to the paper's edge the margins count from the edge.
    SheetPageSetup edgeToEdge;
    edgeToEdge.printableEdge = 0;
    EXPECT_EQ(textOn(renderSheet(spr, edgeToEdge)[0], " Assessee Name : A  SHAH").box.left, 200);
}

TEST_F(GridPrintTest, PrintCodesSetSizeBoldAndAlignment) {
    struct Expected {
        std::string text;
        double size;
        bool bold;
        Alignment alignment;
    };
    struct Case {
        std::string footer;
        std::vector<Expected> parts;
    };
    const std::vector<Case> cases = {
        {"/fz\"9\"/fb1/rTotal: 1500", {{"Total: 1500", 9, true, Alignment::Right}}},
        {"Name/rPage",
         {{"Name", 10, false, Alignment::Left}, {"Page", 10, false, Alignment::Right}}},
        // Type holds across lines, alignment starts left again on each line.
        {"/fb1/rBold right/nBold left",
         {{"Bold right", 10, true, Alignment::Right}, {"Bold left", 10, true, Alignment::Left}}},
        {"/fb1/fz\"12.5\"On/fb0/nOff",
         {{"On", 12.5, true, Alignment::Left}, {"Off", 12.5, false, Alignment::Left}}},
        // Not codes: printed as they are.
        {"S/O A/B", {{"S/O A/B", 10, false, Alignment::Left}}},
        {"/fz\"big\"x", {{"/fz\"big\"x", 10, false, Alignment::Left}}},
        {"/fz\"9", {{"/fz\"9", 10, false, Alignment::Left}}},
        {"/fz\"1e300\"x", {{"/fz\"1e300\"x", 10, false, Alignment::Left}}},
    };
    fillRows(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.footer);
        spr.printFooter = c.footer;
        const auto pages = renderSheet(spr);
        ASSERT_EQ(pages.size(), 1u);
        for (const auto& e : c.parts) {
            const auto t = textOn(pages[0], e.text);
            EXPECT_DOUBLE_EQ(t.font.size, e.size) << e.text;
            EXPECT_EQ(t.font.bold, e.bold) << e.text;
            EXPECT_EQ(t.alignment, e.alignment) << e.text;
            // Footer parts span the printable width; alignment places them.
            EXPECT_EQ(t.box.left, Edge + 200);
            EXPECT_EQ(t.box.width, pages[0].width - 2 * Edge - 200);
        }
    }
}

TEST_F(GridPrintTest, FooterSitsAboveTheBottomMarginOnEveryPage) {
    fillRows(150);
    spr.printMarginBottom = 500;
    spr.printHeader = "Sheet";
    spr.printFooter = "/fz\"9\"/fb1/rTotal: 42";
    const auto pages = renderSheet(spr);
    ASSERT_GT(pages.size(), 1u);
    for (const auto& page : pages) {
        const auto footer = textOn(page, "Total: 42");
        EXPECT_EQ(footer.box.top + footer.box.height, page.height - Edge - 500);
        EXPECT_LE(extentOf(page).second, page.height - Edge - 500);
        // The table ends above the footer.
        for (const auto& t : all<TextPrimitive>(page))
            if (t.text != "Total: 42") {
                EXPECT_LT(t.box.top + t.box.height, footer.box.top);
            }
    }
}

TEST_F(GridPrintTest, RowsContinueOnFollowingPagesWithHeaderAndColumnHeadersRepeated) {
    fillRows(150);
    spr.printHeader = "Header line";
    const auto pages = renderSheet(spr);
    ASSERT_GT(pages.size(), 1u);
    std::vector<int> rowsPrinted;
    for (const auto& page : pages) {
        EXPECT_EQ(page.width, 11906);
        EXPECT_EQ(page.height, 16838);
        textOn(page, "Header line");
        const auto head = textOn(page, "Description");
        for (const auto& t : all<TextPrimitive>(page)) {
            if (t.text.rfind("Item ", 0) != 0) continue;
            rowsPrinted.push_back(std::stoi(t.text.substr(5)));
            EXPECT_GT(t.box.top, head.box.top);
        }
        EXPECT_LE(extentOf(page).second, page.height);
    }
    std::vector<int> expected(150);
    for (int i = 0; i < 150; ++i) expected[static_cast<std::size_t>(i)] = i + 1;
    EXPECT_EQ(rowsPrinted, expected);
}

// What a page shows, to compare two drawings of it.
std::vector<std::string> drawn(const Page& page) {
    std::vector<std::string> out{std::to_string(page.primitives.size())};
    for (const auto& t : all<TextPrimitive>(page))
        out.push_back(t.text + " " + std::to_string(t.box.left) + "," + std::to_string(t.box.top) +
                      " " + std::to_string(t.font.size));
    for (const auto& b : all<report::BarPrimitive>(page))
        out.push_back("bar " + std::to_string(b.box.left) + "," + std::to_string(b.box.top));
    return out;
}

TEST_F(GridPrintTest, ALaidOutSheetDrawsEachPageAsPrintedAndKeepsTheGridAsItStood) {
    fillRows(150);
    spr.setBackColor(2, 40, 0x00FFFF);
    // A span starting in a hidden column takes that cell's colour.
    spr.setColHidden(1, true);
    spr.addSpan(1, 90, 2, 1);
    spr.setBackColor(1, 90, 0xFF0000);
    const auto printed = renderSheet(spr);
    const auto laidOut = layOutSheet(spr);
    ASSERT_EQ(laidOut->pageCount(), static_cast<int>(printed.size()));
    ASSERT_GT(printed.size(), 2u);

    spr.setColHidden(1, false);
    spr.setText(2, 100, "");
    spr.setMaxRows(3);
    // Drawn out of order, after the grid changed: each as it was printed.
    for (int i = laidOut->pageCount() - 1; i >= 0; --i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn(laidOut->page(i)), drawn(printed[static_cast<std::size_t>(i)]));
    }
    std::size_t bars = 0;
    for (const auto& page : printed) bars += all<report::BarPrimitive>(page).size();
    EXPECT_EQ(bars, 2u);
}

TEST_F(GridPrintTest, CellsAlignByTypeAndTheRowsOfDataAndEveryShownColumnPrint) {
    fillRows(3);
    spr.setText(4, 2, "1");
    spr.setText(4, 3, "0");
    const auto pages = renderSheet(spr);
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    EXPECT_EQ(textOn(page, "Item 1").alignment, Alignment::Left);
    EXPECT_EQ(textOn(page, "1000.50").alignment, Alignment::Right);
    EXPECT_EQ(textOn(page, "Description").alignment, Alignment::Center);
    // Row headers 1 to 3 only: the empty rows past the data do not print. Every
    // column the window shows does, as the one past the last typed figure.
    textOn(page, "3");
    EXPECT_FALSE(findText(page, "4").has_value());
    textOn(page, "Details");
    textOn(page, "E");
    // One box per check box cell, a mark only for the ticked one.
    EXPECT_EQ(all<report::CheckMarkPrimitive>(page).size(), 1u);

    SheetPageSetup maxExtent;
    maxExtent.extent = SheetExtent::Max;
    const auto whole = renderSheet(spr, maxExtent);
    EXPECT_TRUE(findText(whole[0], "Details").has_value());
    textOn(whole[0], "E");
    textOn(whole[0], "F");
}

// A computed column after the typed ones (a schedule's net amount, a column
// formula) prints with its results, though formula results are no data.
TEST_F(GridPrintTest, AComputedColumnPastTheTypedOnesPrintsWithItsResults) {
    spr.setColumnType(6, CellType::number(0, -1e12, 1e12));
    spr.setColumnHeader(6, "Net");
    spr.setColumnFormula(6, "B#-C#");
    spr.setText(1, 1, "Car");
    spr.setText(2, 1, "75000");
    spr.setText(3, 1, "5000");
    ASSERT_EQ(spr.value(6, 1), "70000");
    ASSERT_EQ(spr.dataColCnt(), 3);
    const Page page = renderSheet(spr)[0];
    textOn(page, "Net");
    textOn(page, "70000");
}

TEST_F(GridPrintTest, HiddenColumnsAndRowAndColumnHeadersFollowTheFlags) {
    fillRows(2);
    spr.setText(3, 1, "77");
    spr.setColHidden(2, true);
    spr.printRowHeaders = false;
    const auto pages = renderSheet(spr);
    const Page& page = pages[0];
    EXPECT_FALSE(findText(page, "Valuation").has_value());
    EXPECT_FALSE(findText(page, "1000.50").has_value());
    EXPECT_FALSE(findText(page, "1").has_value());  // no row headers
    // Net Amount moves up beside Description, the table starting at the margin.
    const auto desc = textOn(page, "Description");
    const auto net = textOn(page, "Net Amount");
    EXPECT_LT(desc.box.left - (Edge + 200), 100);
    EXPECT_LT(net.box.left - (desc.box.left + desc.box.width), 200);
    EXPECT_EQ(textOn(page, "77").alignment, Alignment::Right);

    spr.printColHeaders = false;
    spr.printGrid = false;
    for (int col = 4; col <= spr.maxCols(); ++col) spr.setColHidden(col, true);
    const auto bare = renderSheet(spr)[0];
    EXPECT_FALSE(findText(bare, "Description").has_value());
    EXPECT_TRUE(all<report::LinePrimitive>(bare).empty());
    EXPECT_TRUE(all<report::RectPrimitive>(bare).empty());
}

TEST_F(GridPrintTest, ShadedCellIsFilledWithItsColourUnderItsText) {
    fillRows(2);
    spr.setBackColor(1, 2, 0x0080FF);     // 0xBBGGRR: orange
    spr.setColumnBackColor(3, 0xFFFFFF);  // white needs no fill
    const auto page = renderSheet(spr)[0];
    const auto fills = all<report::BarPrimitive>(page);
    ASSERT_EQ(fills.size(), 1u);
    EXPECT_EQ(fills[0].fill, (report::Color{255, 128, 0}));
    const auto text = textOn(page, "Item 2");
    EXPECT_TRUE(inside(text.box, fills[0].box));
    EXPECT_FALSE(inside(textOn(page, "Item 1").box, fills[0].box));
    // The fill comes before the text, so the text stays visible.
    std::size_t fillAt = 0, textAt = 0;
    for (std::size_t i = 0; i < page.primitives.size(); ++i) {
        if (std::holds_alternative<report::BarPrimitive>(page.primitives[i])) fillAt = i;
        if (const auto* t = std::get_if<TextPrimitive>(&page.primitives[i]))
            if (t->text == "Item 2") textAt = i;
    }
    EXPECT_LT(fillAt, textAt);
}

TEST_F(GridPrintTest, SmartPrintShrinksAWideSheetToThePageWidth) {
    Grid wide{form, "sprWide", 30, 10};
    for (int c = 1; c <= 30; ++c) wide.setText(c, 1, "Cell" + std::to_string(c));
    wide.printMarginLeft = 200;
    wide.printMarginRight = 300;
    wide.printSmartPrint = true;
    const auto fitted = renderSheet(wide);
    ASSERT_EQ(fitted.size(), 1u);
    const int right = fitted[0].width - Edge - 300;
    EXPECT_LE(extentOf(fitted[0]).first, right);
    EXPECT_GE(extentOf(fitted[0]).first, right - 30);  // fills the width
    EXPECT_LT(textOn(fitted[0], "Cell30").font.size, 10);
    EXPECT_LT(textOn(fitted[0], "AD").font.size, 10);

    // Without it the columns run on over further pages, none past the width.
    wide.printSmartPrint = false;
    const auto spread = renderSheet(wide);
    ASSERT_GT(spread.size(), 1u);
    std::set<std::string> seen;
    for (const auto& page : spread) {
        EXPECT_LE(extentOf(page).first, right);
        textOn(page, "1");  // row headers on every band
        for (const auto& t : all<TextPrimitive>(page)) {
            EXPECT_DOUBLE_EQ(t.font.size, 10);
            if (t.text.rfind("Cell", 0) == 0) seen.insert(t.text);
        }
    }
    EXPECT_EQ(seen.size(), 30u);

    // A sheet that fits is not enlarged.
    fillRows(1);
    EXPECT_DOUBLE_EQ(textOn(renderSheet(spr)[0], "Item 1").font.size, 10);
}

// Figures and entries print whole: a figure of w digits fits a column of w
// characters at the sheet's type size; a longer one, or an entry longer than
// its column, is drawn smaller inside its cell, never cut.
TEST_F(GridPrintTest, FiguresAndEntriesPrintWholeInTheirColumns) {
    struct Case {
        double width;
        CellType type;
        std::string text;
        bool fullSize;
    };
    const std::vector<Case> cases = {
        {9, CellType::number(2, 0, 1e12), "500000.00", true},
        {16, CellType::number(2, 0, 1e15), "9999999999999.00", true},
        {4, CellType::number(0, 0, 1e12), "8888", true},
        {9, CellType::number(2, 0, 1e15), "99999999999.00", false},
        {6, CellType::text(60), "Shares of an Indian company", false},
        {8, CellType::text(20), "WWWWWWWW", false},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Grid g{form, "sprCase" + std::to_string(++n), 3, 5};
        g.setColumnType(2, c.type);
        g.setColumnWidth(2, c.width);
        g.setText(1, 1, "Before");
        g.setText(2, 1, c.text);
        g.setText(3, 1, "After");
        const auto pages = renderSheet(g);
        ASSERT_EQ(pages.size(), 1u);
        const auto t = textOn(pages[0], c.text);
        EXPECT_TRUE(fitsWhole(t));
        EXPECT_TRUE(withinOneColumn(pages[0], t));
        if (c.fullSize) {
            EXPECT_DOUBLE_EQ(t.font.size, 10);
        } else {
            EXPECT_LT(t.font.size, 10);
        }
    }
}

// The exempt-asset schedule's headers: each prints whole, on as many lines as
// it needs, and the header row is as high as the longest needs. A caption
// cell wraps the same way and its row grows; other rows stay one line high.
TEST_F(GridPrintTest, HeadersAndCaptionsWrapOntoTheLinesTheyNeed) {
    Grid g{form, "sprAssetExempt", 6, 10};
    designExemptAssets(g);
    // And a header word longer than its column.
    auto design = ExemptAssetColumns;
    design.emplace_back("Reasons", 3);
    g.setColumnHeader(6, "Reasons");
    g.setColumnWidth(6, 3);
    g.setText(1, 1, "Property held under a trust");
    g.setText(2, 1, "500000.00");
    g.setText(3, 1, "120000.00");
    g.setText(4, 1, "380000.00");
    g.setText(5, 1, "Held for the family");
    g.setText(6, 1, "x");
    g.setCellType(1, 2, CellType::label("Motor cars, yachts, boats and aircraft S.2(ea)(ii)"));
    g.setColumnWidth(1, 12);
    const auto pages = renderSheet(g);
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    const double oneLine = 240;  // at 10 points
    for (const auto& [header, width] : design) {
        SCOPED_TRACE(header);
        const auto t = textOn(page, header);
        EXPECT_TRUE(fitsWhole(t));
        EXPECT_TRUE(withinOneColumn(page, t));
        EXPECT_DOUBLE_EQ(t.font.size, 10);
    }
    const auto debt = textOn(page, "Debt owed in relation to the Asset");
    const auto amount = textOn(page, "500000.00");
    EXPECT_GE(debt.box.height, 2 * oneLine);
    EXPECT_LT(debt.box.top + debt.box.height, amount.box.top);
    EXPECT_LE(amount.box.height, oneLine);
    EXPECT_DOUBLE_EQ(amount.font.size, 10);

    const auto caption = textOn(page, "Motor cars, yachts, boats and aircraft S.2(ea)(ii)");
    EXPECT_TRUE(fitsWhole(caption));
    EXPECT_TRUE(withinOneColumn(page, caption));
    EXPECT_GE(caption.box.height, 2 * oneLine);
    EXPECT_DOUBLE_EQ(caption.font.size, 10);
    EXPECT_GT(caption.box.top, amount.box.top + amount.box.height);
}

// A sheet wider than the page: smart print shrinks the columns to the page
// and the type with them, headers and figures alike, so each still fits.
TEST_F(GridPrintTest, ASheetWiderThanThePageShrinksItsTypeWithItsColumns) {
    Grid g{form, "sprWideAmounts", 12, 20};
    for (int c = 1; c <= 12; ++c) {
        g.setColumnType(c, CellType::number(2, 0, 1e15));
        g.setColumnWidth(c, 16);
        g.setColumnHeader(c,
                          "Value of the Assessee's Interest in the Assets of Firm / AOP as "
                          "per Schedule-III (" +
                              std::to_string(c) + ")");
        for (int r = 1; r <= 3; ++r) g.setText(c, r, "1234567890123.00");
    }
    g.printMarginLeft = 200;
    g.printMarginTop = 200;
    g.printSmartPrint = true;
    g.printHeader = "/n Assessee Name : A  SHAH/n";
    const auto pages = renderSheet(g);
    ASSERT_EQ(pages.size(), 1u);
    const Page& page = pages[0];
    EXPECT_LE(extentOf(page).first, page.width - Edge);
    const double cellType = textOn(page, "1234567890123.00").font.size;
    EXPECT_LT(cellType, 10);
    for (const auto& t : all<TextPrimitive>(page)) {
        SCOPED_TRACE(t.text);
        EXPECT_TRUE(fitsWhole(t));
        if (t.text.find("Assessee Name") != std::string::npos) continue;
        EXPECT_TRUE(withinOneColumn(page, t));
        // Headers and figures shrink alike, with their columns.
        EXPECT_DOUBLE_EQ(t.font.size, cellType);
    }
}

TEST_F(GridPrintTest, SpanPrintsItsTextAcrossJoinedCellsAndBordersUseTheirStyle) {
    fillRows(3);
    spr.setText(1, 4, "Total");
    spr.setNumber(3, 4, 9);
    spr.addSpan(1, 4, 2, 1);
    spr.setBorder({{1, 4, 3, 4}, false, true, false, false, BorderStyle::Thick});
    const auto page = renderSheet(spr)[0];
    const auto total = textOn(page, "Total");
    const auto item = textOn(page, "Item 1");
    const auto amount = textOn(page, "1000.50");
    EXPECT_EQ(total.box.left, item.box.left);
    EXPECT_GE(total.box.left + total.box.width, amount.box.left + amount.box.width);
    // No grid line between the joined cells.
    for (const auto& l : all<report::LinePrimitive>(page)) {
        const bool vertical = l.x1 == l.x2;
        const bool crossesTotal = l.y1 < total.box.top + total.box.height && l.y2 > total.box.top;
        if (vertical && crossesTotal && l.x1 > total.box.left) {
            EXPECT_GE(l.x1, total.box.left + total.box.width) << "line inside the span";
        }
    }
    // A thick top border over each of the three cells of the total row.
    int thick = 0;
    for (const auto& l : all<report::LinePrimitive>(page))
        if (l.width == 30 && l.y1 == l.y2 && l.y1 < total.box.top) ++thick;
    EXPECT_EQ(thick, 3);
}

TEST_F(GridPrintTest, EmptyGridPrintsOnePageWithItsHeaderOnly) {
    spr.printHeader = "/n Assessee Name : X";
    const auto pages = renderSheet(spr);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].primitives.size(), 1u);
    textOn(pages[0], " Assessee Name : X");
}

TEST_F(GridPrintTest, HugeMarginsStillPrintEveryRow) {
    fillRows(5);
    spr.printMarginTop = 200;
    spr.printMarginBottom = 16500;  // leaves no room for a row
    const auto pages = renderSheet(spr);
    EXPECT_EQ(pages.size(), 5u);
    textOn(pages[4], "Item 5");
}

}  // namespace
}  // namespace levora::ui
