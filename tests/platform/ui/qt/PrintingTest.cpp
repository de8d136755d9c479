/*
 * Prints and exports pages made by hand, by a report or by a grid, then reads the PDF files back
 * with poppler's tools to compare words, page sizes and the place of the ink. Pages go in as twips
 * and come back as points, 20 twips to the point, so A4 at 11906 x 16838 reads as 595 x 842. The
 * failure tests check the error number and text, and also what is left on disk. Files go to a
 * temporary folder that belongs to the running test.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>
#include <QTemporaryDir>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/basic/Error.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHost.h"
#include "platform/ui/Grid.h"
#include "platform/ui/GridPrint.h"
#include "platform/ui/qt/Printing.h"
#include "tests/platform/ui/qt/PdfTools.h"

namespace levora::ui::qt {
namespace {

namespace fs = std::filesystem;
using namespace report;
using test::pdfPageSizes;
using test::pdfPageTexts;
using test::pdfText;

// Pages of the given size holding one word each: "P1", "P2", ...
std::vector<Page> numberedPages(int count, Twips width = 11906, Twips height = 16838) {
    std::vector<Page> pages;
    for (int i = 1; i <= count; ++i) {
        Page p{width, height, {}};
        // One inch in from the left and top, clear of the unprintable edges used below, so these
        // pages need no shift.
        p.primitives.push_back(
            TextPrimitive{{1440, 1440, 4000, 400}, "P" + std::to_string(i), Font{}});
        pages.push_back(p);
    }
    return pages;
}

ReportObject& addAt(Section& s, ObjectKind kind, const std::string& name, Rect r) {
    // The section makes the object and the caller gets a reference to it, so text, a column or a
    // subreport can be set in the same statement.
    ReportObject& o = s.addObject(kind, name);
    o.bounds = r;
    return o;
}

class PrintingTest : public ::testing::Test {
  protected:
    fs::path file(const std::string& name) const {
        return fs::path(dir.path().toStdString()) / name;
    }
    QTemporaryDir dir;
};

TEST_F(PrintingTest, ReportWithTickBarCodeAndSubreportExportsItsWords) {
    Report report("Challan282");
    Section& head = report.addSection(SectionKind::ReportHeader, "Head", 1200);
    addAt(head, ObjectKind::Text, "txtTitle", {0, 0, 6000, 300}).SetText("Challan No. ITNS 282");
    addAt(head, ObjectKind::Tick, "chkWealthTax", {0, 400, 240, 240}).SetText("\xC3\xBC");
    addAt(head, ObjectKind::Text, "txtWealth", {300, 400, 3000, 250}).SetText("(0013) Wealth Tax");
    addAt(head, ObjectKind::BarCode, "bcPAN", {3600, 400, 3820, 500}).SetText("*AAAPA0000A*");
    Section& data = report.addSection(SectionKind::Details, "secData", 400);
    // The subreport's five rows of 260 twips need 1300, more than the section's 400, so the
    // section has to grow to show them all.
    data.canGrow = true;
    Report& sub = addAt(data, ObjectKind::Subreport, "SchIP", {0, 0, 6000, 300}).subreport();
    ReportObject& field = addAt(sub.addSection(SectionKind::Details, "Row", 260), ObjectKind::Field,
                                "fldAddress", {0, 0, 5000, 250});
    // Has to match the column name of the row set below, from which the field takes its text.
    field.column = "Address";
    RowSet rows({"Address"});
    for (int i = 1; i <= 5; ++i)
        rows.addRow({Value{"Flat " + std::to_string(i) + " Marine Drive"}});
    sub.setDataSource(rows);

    const auto pages = report.render();
    exportPdf(file("challan.pdf"), pages, "Challan 282");
    const std::string text = pdfText(file("challan.pdf"));
    // The last flat shows that the subreport was not cut off after its first rows. The tick and
    // the bar code are drawn too but are not among the words looked for.
    for (const char* word : {"Challan No. ITNS 282", "(0013) Wealth Tax", "Flat 1 Marine Drive",
                             "Flat 5 Marine Drive"}) {
        EXPECT_NE(text.find(word), std::string::npos) << word << " in: " << text;
    }
    // One entry also means one page: the grown section still fits on the first sheet.
    EXPECT_EQ(pdfPageSizes(file("challan.pdf")), std::vector<std::string>{"595 x 842"});
}

TEST_F(PrintingTest, GridSheetExportsWithItsHeaderCellsAndFooter) {
    // The form host needs dialogs to be built; these answer at once and are not checked.
    struct NoDialogs : Dialogs {
        MsgResult showMessage(const MessageBoxRequest&) override { return MsgResult::OK; }
        std::optional<fs::path> openFile(const FileDialogRequest&) override { return {}; }
        std::optional<fs::path> saveFile(const FileDialogRequest&) override { return {}; }
        std::optional<PrintSettings> printSetup(const PrintSettings&) override { return {}; }
        void showModal(Form&) override {}
    } dialogs;
    FormHost host(dialogs);
    Form form(host, "frmFormBA");
    Grid grid(form, "sprImmovableProperty", 4, 60);
    grid.setColumnHeader(1, "Description");
    // Two decimals, which is why the 1500 set below is looked for as 1500.00.
    grid.setColumnType(2, CellType::number(2, 0, 1e12));
    for (int r = 1; r <= 60; ++r) {
        grid.setText(1, r, "House " + std::to_string(r));
        grid.setNumber(2, r, 1500);
    }
    grid.printMarginLeft = 200;
    grid.printMarginTop = 200;
    grid.printSmartPrint = true;
    // The slash codes in the header and footer steer the layout; the checks look for the words
    // between them.
    grid.printHeader = "/n /n Assessee Name : A B SHAH/n /n A. Y.  : 2014-2015/n";
    grid.printFooter = "/fz\"9\"/fb1/rTotal: 90000";

    const auto pages = renderSheet(grid);
    // With a single page the checks below could not show that the header, column titles and footer
    // repeat.
    ASSERT_GT(pages.size(), 1u);
    exportPdf(file("sheet.pdf"), pages);
    const auto texts = pdfPageTexts(file("sheet.pdf"));
    ASSERT_EQ(texts.size(), pages.size());
    for (const auto& t : texts) {
        EXPECT_NE(t.find("Assessee Name : A B SHAH"), std::string::npos) << t;
        EXPECT_NE(t.find("Description"), std::string::npos) << t;
        EXPECT_NE(t.find("Total: 90000"), std::string::npos) << t;
    }
    // The blank after the 1 matters: without it House 10 to House 19 would match as well.
    EXPECT_NE(texts.front().find("House 1 "), std::string::npos);
    // The last row has to be on the last page, so no rows are lost and no page without rows
    // follows.
    EXPECT_NE(texts.back().find("House 60"), std::string::npos);
    EXPECT_NE(texts.front().find("1500.00"), std::string::npos);
}

TEST_F(PrintingTest, EachPdfPageTakesItsPagesSizeAndOrientation) {
    std::vector<Page> pages = numberedPages(1);
    // 15840 / 20 = 792 and 12240 / 20 = 612. Two sizes in one file show that the first page's size
    // is not used for the whole document.
    pages.push_back(numberedPages(1, 15840, 12240)[0]);  // Letter landscape
    exportPdf(file("sizes.pdf"), pages);
    EXPECT_EQ(pdfPageSizes(file("sizes.pdf")),
              (std::vector<std::string>{"595 x 842", "792 x 612"}));
}

TEST_F(PrintingTest, PrinterGetsTheCopiesAskedForInTheOrderAsked) {
    struct Case {
        int copies;
        bool collate;
        std::vector<std::string> order;
    };
    // Two pages are enough to tell the orders apart: collated copies repeat the whole set,
    // uncollated ones repeat each page in turn. Zero copies still prints one.
    const std::vector<Case> cases = {
        {1, true, {"P1", "P2"}},
        {2, true, {"P1", "P2", "P1", "P2"}},
        {2, false, {"P1", "P1", "P2", "P2"}},
        {0, true, {"P1", "P2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.copies) + (c.collate ? " collated" : ""));
        // A new printer for each case, so that no setting carries over; each print replaces the
        // file of the one before.
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file("print.pdf").string()));
        PrintOptions options;
        options.copies = c.copies;
        options.collate = c.collate;
        printPages(printer, numberedPages(2), options);
        EXPECT_EQ(pdfPageTexts(file("print.pdf")), c.order);
    }
}

TEST_F(PrintingTest, OffsetMovesThePrintOnThePaper) {
    // A margin of one inch moves the word from one inch to two inches from the left.
    auto leftOfWord = [&](Twips offset) {
        QPrinter printer;
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(file("offset.pdf").string()));
        PrintOptions options;
        options.offsetLeft = offset;
        options.offsetTop = offset;
        printPages(printer, numberedPages(1), options);
        const std::string box = test::runTool(
            "pdftotext", {"-bbox", QString::fromStdString(file("offset.pdf").string()), "-"});
        // The first xMin in the listing is the left edge of the page's one word. Skipping the six
        // characters of the key puts stod at the number, and it stops at the closing quote. With
        // no word found, -1 lies outside both expected ranges.
        const auto at = box.find("xMin=\"");
        return at == std::string::npos ? -1.0 : std::stod(box.substr(at + 6));
    };
    EXPECT_NEAR(leftOfWord(0), 72, 3);
    // 1440 twips are 72 points, so the word moves from 72 to 144.
    EXPECT_NEAR(leftOfWord(1440), 144, 3);
}

// A page drawn from the paper's very corner, as a report printed with empty
// margin boxes is: a word and a rule along the top and left edges.
std::vector<Page> pageAtTheEdge() {
    Page p{11906, 16838, {}};
    p.primitives.push_back(TextPrimitive{{0, 0, 4000, 400}, "EDGE", Font{}});
    // The rule is 30 wide and starts at 15, so its square end reaches 15 - 15 = 0, the very edge
    // of the paper.
    p.primitives.push_back(LinePrimitive{15, 600, 6000, 600, 30});
    return {p};
}

TEST_F(PrintingTest, PrintStaysOffTheEdgeThePrinterCannotReach) {
    struct Case {
        const char* what;
        std::vector<Page> pages;
        // The strip at the left and top that the printer cannot reach, and below it the shift
        // expected for it, both in twips.
        PrintShift edge;
        PrintShift moved;
    };
    std::vector<Page> twoPages = numberedPages(2);  // both one inch in
    // Reaches out to 100 - 10 = 90, so a strip of 240 asks for a shift of 150. At the top both
    // pages start at 1440, beyond 250, so nothing moves down.
    twoPages[1].primitives.push_back(LinePrimitive{100, 2000, 100, 3000, 20});
    const Case cases[] = {
        {"at the corner", pageAtTheEdge(), {240, 250}, {240, 250}},
        {"its own margins are wide enough", numberedPages(1), {240, 250}, {0, 0}},
        // The line's square end reaches half its width (10) further out.
        {"one page of two nearer the edge", twoPages, {240, 250}, {150, 0}},
        {"a printer that prints to the edge", pageAtTheEdge(), {0, 0}, {0, 0}},
        {"nothing drawn", {Page{11906, 16838, {}}}, {240, 250}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // One shift serves all the pages, set by the one whose ink lies nearest the edge. Left and
        // top are worked out apart, and blank pages or wide enough margins give zero.
        EXPECT_EQ(shiftInside(c.pages, c.edge.left, c.edge.top), c.moved);
    }
    // The unprintable edges come from the printer's page layout, in any unit.
    const QPageLayout inches(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                             QPageLayout::Inch, QMarginsF(0.25, 0.5, 0.25, 0.5));
    // The edge is the layout's smallest allowed margin, the last argument, not the margin in use:
    // 0.25 * 1440 = 360 and 0.5 * 1440 = 720.
    EXPECT_EQ(unprintableEdge(inches), (PrintShift{360, 720}));
    const QPageLayout millimetres(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(),
                                  QPageLayout::Millimeter, QMarginsF(4.2, 4.2, 4.2, 4.2));
    // About 238 twips; compared with some slack because the conversion between units may round.
    EXPECT_NEAR(unprintableEdge(millimetres).left, 4.2 * 1440 / 25.4, 3);
}

TEST_F(PrintingTest, APdfOfAPageAtThePapersEdgeKeepsFiveMillimetres) {
    // About 14.17 points. The ink is found on a picture with one pixel to the point, so an edge
    // there falls in pixel 14, hence the floor below.
    const double fiveMillimetres = 5 * 72 / 25.4;
    QPrinter printer;
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QString::fromStdString(file("printed.pdf").string()));
    // Called without options, so the distance from the edge has to be kept by default, by printing
    // and by exporting alike.
    printPages(printer, pageAtTheEdge());
    exportPdf(file("exported.pdf"), pageAtTheEdge());
    for (const char* name : {"printed.pdf", "exported.pdf"}) {
        SCOPED_TRACE(name);
        const test::InkEdge ink = test::pdfInkEdge(file(name));
        EXPECT_GE(ink.left, std::floor(fiveMillimetres));
        EXPECT_GE(ink.top, std::floor(fiveMillimetres));
        EXPECT_LE(ink.left, fiveMillimetres + 2);  // moved in, not further
        EXPECT_EQ(pdfPageTexts(file(name)), std::vector<std::string>{"EDGE"});
    }
}

TEST_F(PrintingTest, APrintThatCannotStartIsAFailureNotASuccess) {
    QPrinter unwritable;
    unwritable.setOutputFormat(QPrinter::PdfFormat);
    unwritable.setOutputFileName(QString::fromStdString(file("no/such/folder/x.pdf").string()));
    QPrinter missing;
    missing.setPrinterName(QStringLiteral("Levora No Such Printer"));
    // A printer that would work, used for the case without pages, so that the missing pages are
    // the one reason to fail.
    QPrinter fine;
    fine.setOutputFormat(QPrinter::PdfFormat);
    fine.setOutputFileName(QString::fromStdString(file("fine.pdf").string()));
    struct Case {
        const char* what;
        // A pointer, because a QPrinter cannot be copied into the table.
        QPrinter* printer;
        std::vector<Page> pages;
        const char* says;
    };
    const Case cases[] = {
        {"unwritable output", &unwritable, numberedPages(1), "could not start printing"},
        {"printer that does not exist", &missing, numberedPages(1), "no printer is available"},
        {"no pages", &fine, {}, "no pages"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            printPages(*c.printer, c.pages);
            // Reached if nothing was thrown, which would mean a print that never happened was
            // taken for done.
            ADD_FAILURE() << "reported as printed";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), printerr::PrinterError);
            // Searching backwards from position 0 can match at the very start alone, so this tests
            // the prefix.
            EXPECT_EQ(e.description().rfind("Printer error", 0), 0u) << e.description();
            EXPECT_NE(e.description().find(c.says), std::string::npos) << e.description();
        }
    }
    // The pages are checked before the output is opened, so not even an empty file appears.
    EXPECT_FALSE(fs::exists(file("fine.pdf")));
}

TEST_F(PrintingTest, ExportFailuresNameTheFileAndLeaveNothingBehind) {
    struct Case {
        fs::path target;
        std::vector<Page> pages;
        long number;
    };
    // A folder under the target's own name: the path exists but cannot be written as a file.
    fs::create_directory(file("taken"));
    // Each cause has its own error number, so a caller can tell a missing folder from a target
    // that cannot be written and from a call with no pages.
    const std::vector<Case> cases = {
        {file("missing") / "x.pdf", numberedPages(1), err::PathNotFound},
        {file("taken"), numberedPages(1), printerr::PathFileAccessError},
        {file("empty.pdf"), {}, err::InvalidProcedureCall},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.target.string());
        try {
            exportPdf(c.target, c.pages);
            ADD_FAILURE() << "reported as exported";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), c.number) << e.description();
        }
    }
    EXPECT_FALSE(fs::exists(file("empty.pdf")));
    // The failed export must not have removed or replaced the folder in its way.
    EXPECT_TRUE(fs::is_directory(file("taken")));
}

// A file size limit stands in for a full disk: the pages are painted and the
// writes past the limit are refused.
bool exportOnAFullDisk(const fs::path& target, std::string& says) {
    rlimit saved{};
    // Returning false here fails the caller's check, so a system without the limit does not pass
    // unnoticed.
    if (getrlimit(RLIMIT_FSIZE, &saved) != 0) return false;
    // By default this signal ends the process at the first write past the limit. Ignored, it lets
    // the write fail with an error that the export can report.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Just the soft limit is lowered. The hard limit keeps its value, so the process may raise the
    // soft one again without special rights.
    small.rlim_cur = 2048;
    if (setrlimit(RLIMIT_FSIZE, &small) != 0) return false;
    bool failed = false;
    try {
        exportPdf(target, numberedPages(4));
    } catch (const RuntimeError& e) {
        failed = true;
        EXPECT_EQ(e.number(), printerr::PathFileAccessError);
        says = e.description();
    }
    // The limit holds for the whole process, so it is lifted before the caller writes again, and
    // before the signal gets its old handling back.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    return failed;
}

TEST_F(PrintingTest, ADiskThatFillsUpMidExportLeavesNoHalfWrittenPdf) {
    std::string says;
    EXPECT_TRUE(exportOnAFullDisk(file("full.pdf"), says)) << "reported as exported";
    EXPECT_NE(says.find("full.pdf"), std::string::npos) << says;
    // Why, as the system said it.
    EXPECT_NE(says.find("(File too large)"), std::string::npos) << says;
    // Part of the document had been written when the limit was hit; none of it may remain under
    // the target's name.
    EXPECT_FALSE(fs::exists(file("full.pdf")));
    // With room again the same export succeeds.
    exportPdf(file("full.pdf"), numberedPages(4));
    // All four pages, which also shows that the limit is lifted and that the failed try does not
    // block a later one.
    EXPECT_EQ(pdfPageTexts(file("full.pdf")).size(), 4u);
}

TEST_F(PrintingTest, AFailedExportOverAnEarlierPdfKeepsTheEarlierPdf) {
    fs::create_directory(file("out"));
    const fs::path target = file("out") / "statement.pdf";
    // One page here against four in the failing export, so the page count below tells which
    // document survived.
    exportPdf(target, numberedPages(1));
    std::string says;
    EXPECT_TRUE(exportOnAFullDisk(target, says)) << "reported as exported";
    EXPECT_NE(says.find("statement.pdf"), std::string::npos) << says;
    ASSERT_TRUE(fs::exists(target));
    // Still one page: the earlier document is whole and readable, neither emptied nor partly
    // overwritten.
    EXPECT_EQ(pdfPageTexts(target).size(), 1u);
    // Nothing else is left in the folder.
    EXPECT_EQ(std::distance(fs::directory_iterator(file("out")), fs::directory_iterator()), 1);
}

}  // namespace
}  // namespace levora::ui::qt
