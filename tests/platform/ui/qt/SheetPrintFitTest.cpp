// The sheet print as the page painter draws it: the sheet's measure of its
// type is the painter's font, and every text of a sheet fits its box whole.
#include <gtest/gtest.h>

#include <QFontMetricsF>
#include <functional>
#include <string>
#include <vector>

#include "platform/report/TextWidth.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHost.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridPrint.h"
#include "platform/ui/qt/PagePainter.h"
#include "tests/platform/ui/NoDialogs.h"
#include "tests/platform/ui/SheetDesigns.h"
#include "tests/platform/ui/qt/PageTextFit.h"

namespace levora::ui::qt {
namespace {

TEST(SheetPrintFit, TheSheetsMeasureIsThePaintersFont) {
    // Texts without the face's kerned pairs (as "AV" and "To"), which the
    // measure takes at their full widths.
    const std::vector<std::string> texts = {"500000.00",
                                            "1234567890123.00",
                                            "Debt owed in relation to the Asset",
                                            "WWWWWWWW",
                                            "Name(s) & Address(s) of Firm / AOP",
                                            "iiii llll ,,,,",
                                            "Motor  cars       S.2(ea)(ii)"};
    const std::string kerned = "AVAVAV To";
    // The size also scales the tolerance of the last check: 0.01 * size * 20 allows 2 at size 10,
    // 1.47 at 7.35 and 0.9 at 4.5.
    for (const double size : {10.0, 7.35, 4.5}) {
        for (const bool bold : {false, true}) {
            const report::Font font{"Arial", size, bold, false};
            const QFontMetricsF metrics(pageFont(font));
            SCOPED_TRACE(std::to_string(size) + (bold ? " bold" : ""));
            for (const auto& text : texts) {
                const double painted = metrics.horizontalAdvance(QString::fromStdString(text));
                const double measured = report::textWidth(font, text);
                // Never short, and close.
                EXPECT_GE(measured, painted - 0.5) << text;
                // A measure that is too short would cut text, so the lower bound is tight and the
                // upper one looser: a text painted 100 wide may measure from 99.5 to 104.
                EXPECT_LE(measured, painted * 1.03 + 1) << text;
            }
            // The painter's font draws kerned pairs closer together than their full widths, so the
            // measure may exceed the painted width by more than 3 percent here. The lower bound is
            // therefore checked alone, without the half unit of slack.
            EXPECT_GE(report::textWidth(font, kerned),
                      metrics.horizontalAdvance(QString::fromStdString(kerned)));
            // The grid's character, as the screen's grid takes it.
            EXPECT_NEAR(report::characterWidth(font),
                        std::max(metrics.averageCharWidth(), metrics.horizontalAdvance('0')),
                        0.01 * size * 20);
        }
    }
}

// Sheets of each kind that used to be cut, by their own print settings.
struct Sheet {
    std::string name;
    // Run on a newly made grid, before the test sets the margins, smart print and header.
    std::function<void(Grid&)> fill;
};

// Fills one row across five columns, as setText takes the column before the row. Long words, a
// negative amount and an eleven-digit amount test the widths the design gives.
void exemptAssets(Grid& g) {
    designExemptAssets(g);
    g.setText(1, 1, "Residential building of Former Ruler");
    g.setText(2, 1, "500000.00");
    g.setText(3, 1, "99999999999.00");
    g.setText(4, 1, "-99499999.00");
    g.setText(5, 1, "Exempt under the section for former rulers' palaces");
}

void wideAmounts(Grid& g) {
    for (int c = 1; c <= 12; ++c) {
        g.setColumnType(c, CellType::number(2, 0, 1e15));
        // Columns 3, 6, 9 and 12 get width 4 and the other eight 16, so the set widths sum to 4 *
        // 4 + 8 * 16 = 144. The narrow columns hold the same 16-character amount and the same long
        // heading as the wide ones.
        g.setColumnWidth(c, c % 3 == 0 ? 4 : 16);
        g.setColumnHeader(c,
                          "Value of the Assessee's Interest in the Assets of Firm / AOP as "
                          "per Schedule-III");
        for (int r = 1; r <= 40; ++r) g.setText(c, r, "1234567890123.00");
    }
}

void captionsAndTotals(Grid& g) {
    g.setColumnType(1, CellType::label());
    g.setColumnWidth(1, 10);
    g.setColumnHeader(1, "DESCRIPTION");
    g.setColumnHeader(2, "NET AMOUNT          [ (b) - (c) ]");
    g.setColumnType(2, CellType::number(2, 0, 1e15));
    const std::vector<std::string> captions = {"Motor  cars       S.2(ea)(ii)",
                                               "Jewellery etc.   S.2(ea)(iii)",
                                               "Yachts,  etc.    S.2(ea)(iv)", "Total"};
    for (int r = 1; r <= 4; ++r) {
        // Rows count from 1 and the captions from 0, hence the shift: row 4 takes captions[3],
        // "Total". The runs of blanks inside the captions are part of the text to be fitted.
        g.setText(1, r, captions[static_cast<std::size_t>(r - 1)]);
        g.setText(2, r, "75000000.00");
        g.setRowHeader(r, "Sr. " + std::to_string(r));
    }
    // Bold type is wider than regular type, so the total row needs more room than the rows above
    // it, although its amount is the same.
    g.setCellBold(1, 4, true);
    g.setCellBold(2, 4, true);
    g.setColumnHeader(0, "Sr. No.");
    // Unlike the header the test sets, this text holds no /n, so its length has to be dealt with
    // by the print itself.
    g.printFooter =
        "/fz\"9\"/fb1/rTotal: 225000000.00 and a footer that runs on well past the width of "
        "the printable area of the page at nine points bold";
}

TEST(SheetPrintFit, EveryTextOfASheetFitsItsBoxInThePaintersFont) {
    const std::vector<Sheet> sheets = {
        {"exempt assets", exemptAssets},
        {"wider than the page", wideAmounts},
        {"captions and totals", captionsAndTotals},
    };
    // Dialogs, host, form and grid are each handed to the next, so they are declared in this order
    // and destroyed in the reverse one.
    NoDialogs dialogs;
    FormHost host(dialogs);
    Form form(host, "frmSheet");
    int n = 0;
    for (const auto& sheet : sheets) {
        for (const bool smart : {true, false}) {
            SCOPED_TRACE(sheet.name + (smart ? ", smart print" : ""));
            // A new grid for each pass keeps texts, widths and bold cells of one sheet out of the
            // next. The counter gives the six grids on the one form different names, sprSheet1 to
            // sprSheet6.
            Grid grid{form, "sprSheet" + std::to_string(++n), 12, 60};
            sheet.fill(grid);
            grid.printMarginLeft = 200;
            grid.printMarginTop = 200;
            grid.printSmartPrint = smart;
            grid.printHeader = "/n /n Assessee Name : Asha  Rao/n /n A. Y.  : 2014-2015/n";
            const auto pages = renderSheet(grid);
            // With no pages the loop below would check nothing and the test would pass.
            ASSERT_FALSE(pages.empty());
            // An empty string from pageTextMisfits means that the page has no misfit; otherwise
            // the returned text appears in the failure message, with pages counted from 1.
            for (std::size_t p = 0; p < pages.size(); ++p)
                EXPECT_EQ(pageTextMisfits(pages[p]), "") << "page " << p + 1;
        }
    }
}

}  // namespace
}  // namespace levora::ui::qt
