/*
 * Builds reports in code, renders them and checks the primitives that land on each page. Helpers
 * add objects at given bounds and pick texts or shapes back out of a page, so the tests can
 * compare positions in twips, margins included. Two fixtures carry most tests: a single-page form
 * with ticks, a bar code and a subreport, and a list long enough to run over several pages. Format
 * handlers, page breaks inside subreports and paper sizes are covered too. The page-by-page tests
 * hold layOut to the same pages that render gives.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/basic/Error.h"
#include "platform/report/Errors.h"
#include "platform/report/Report.h"

namespace levora::report {
namespace {

// Copies out the primitives of one type and keeps their drawing order, which many tests compare
// directly. Because these are copies, the result stays valid after a temporary page from render()
// is gone.
template <typename T>
std::vector<T> all(const Page& page) {
    std::vector<T> out;
    for (const auto& p : page.primitives) {
        if (const auto* x = std::get_if<T>(&p)) out.push_back(*x);
    }
    return out;
}

// Includes empty texts as well: a field without a value still yields an entry "", and the expected
// lists have to count it.
std::vector<std::string> textsOf(const Page& page) {
    std::vector<std::string> out;
    for (const auto& t : all<TextPrimitive>(page)) out.push_back(t.text);
    return out;
}

// The text primitive with that text; fails the test when there is not exactly one.
TextPrimitive textOn(const Page& page, const std::string& text) {
    std::vector<TextPrimitive> found;
    for (const auto& t : all<TextPrimitive>(page)) {
        if (t.text == text) found.push_back(t);
    }
    EXPECT_EQ(found.size(), 1u) << "text \"" << text << "\"";
    // EXPECT does not leave the function, so an empty result needs a value to return; the caller's
    // own checks then fail against a default primitive instead of reading an empty vector.
    return found.empty() ? TextPrimitive{} : found.front();
}

// Hands back the object itself, not a copy, so that callers can set a text, column, source or
// subreport in the same statement. The bounds are relative to the section; margins and the
// section's position are added at render time.
ReportObject& addAt(Section& s, ObjectKind kind, const std::string& name, Rect r) {
    ReportObject& o = s.addObject(kind, name);
    o.bounds = r;
    return o;
}

ReportObject& addField(Section& s, const std::string& name, const std::string& column, Rect r) {
    ReportObject& o = addAt(s, ObjectKind::Field, name, r);
    o.column = column;
    return o;
}

// Rows are numbered from 1, so rowsOf("Col1", 3, "r") holds r1, r2 and r3. Several tests rely on
// this to tell from the texts alone whether a row was lost, repeated or moved.
RowSet rowsOf(const std::string& column, int count, const std::string& prefix) {
    RowSet rows({column});
    for (int i = 1; i <= count; ++i) rows.addRow({Value{prefix + std::to_string(i)}});
    return rows;
}

// A one-page challan-like report: ticks, the PAN bar code and a subreport of
// five rows in a details section that grows to hold it.
class ChallanLike : public ::testing::Test {
  protected:
    // The margins differ from each other and from 0, so a position that left one out or mixed up
    // the two axes would show in the tests. With a top margin of 400 and a header of 1000, the
    // details start at 1400.
    ChallanLike() {
        report.pageSetup().margins = Margins{500, 400, 500, 400};
        Section& head = report.addSection(SectionKind::ReportHeader, "Head", 1000);
        addAt(head, ObjectKind::Tick, "chkWealthTax", {100, 100, 200, 200}).SetText("\xC3\xBC");
        // With neither a text nor a column, this tick draws nothing.
        addAt(head, ObjectKind::Tick, "chkGiftTax", {400, 100, 200, 200});
        // Twelve characters take 191 units, so a width of 1910 gives a whole unit of 10 twips and
        // the bars fill the box exactly.
        addAt(head, ObjectKind::BarCode, "bcPAN", {1000, 100, 1910, 400}).SetText("*AAAPA0000A*");

        Section& data = report.addSection(SectionKind::Details, "secData", 600);
        data.canGrow = true;
        addField(data, "fldName", "Name", {0, 0, 3000, 250});
        addAt(data, ObjectKind::Tick, "chkMale", {3200, 0, 200, 200}).column = "Male";
        addAt(data, ObjectKind::Tick, "chkFemale", {3600, 0, 200, 200}).column = "Female";
        // The subreport starts 300 below the top of the section and is 250 high, just one of its
        // rows. Five rows therefore need 300 + 1250 = 1550, more than the section's 600.
        Report& sub =
            addAt(data, ObjectKind::Subreport, "SchIP", {200, 300, 5000, 250}).subreport();
        addField(sub.addSection(SectionKind::Details, "Row", 250), "fldCol1", "Col1",
                 {0, 0, 2000, 250});

        Section& foot = report.addSection(SectionKind::ReportFooter, "Foot", 300);
        addAt(foot, ObjectKind::Text, "txtEnd", {0, 0, 1000, 250}).SetText("END");

        RowSet rows({"Name", "Male", "Female"});
        // One tick value is the text "Y" and the other the integer 0, so truth is read from both
        // kinds of value; the Female tick must stay blank.
        rows.addRow({Value{"A B SHAH"}, Value{"Y"}, Value{std::int64_t{0}}});
        report.setDataSource(std::move(rows));
        // The name is given in lower case here although the object is called "SchIP", as the
        // lookup ignores case.
        report.subreport("schip").setDataSource(rowsOf("Col1", 5, "row "));
    }

    Report report{"Challan"};
};

TEST_F(ChallanLike, TicksDrawOnlyForTrueValues) {
    const auto pages = report.render();
    ASSERT_EQ(pages.size(), 1u);
    const auto checks = all<CheckMarkPrimitive>(pages[0]);
    // Two of the four ticks draw: the header tick with a text and the bound Male tick. The header
    // tick without a text and the Female tick, bound to 0, leave nothing.
    ASSERT_EQ(checks.size(), 2u);
    // Margins apply: the header's unbound tick at (500 + 100, 400 + 100).
    EXPECT_EQ(checks[0].box, (Rect{600, 500, 200, 200}));
    // The bound "Male" tick in the details, which start under the 1000-high header.
    EXPECT_EQ(checks[1].box, (Rect{500 + 3200, 1400, 200, 200}));
}

TEST_F(ChallanLike, BarCodeIsDrawnAsBarsInItsBox) {
    const auto bars = all<BarPrimitive>(report.render()[0]);
    ASSERT_EQ(bars.size(), 60u);
    // The box starts at 500 + 1000 across and 400 + 100 down, and the first bar of '*' is narrow,
    // one unit of 10 twips.
    EXPECT_EQ(bars.front().box, (Rect{1500, 500, 10, 400}));
    EXPECT_EQ(bars[2].box.width, 30);
    EXPECT_EQ(bars.back().box.left + bars.back().box.width, 1500 + 1910);
}

TEST_F(ChallanLike, SubreportRowsGrowTheSection) {
    const Page page = report.render()[0];
    // No paper size is set in the fixture, so these are the defaults: A4, upright.
    EXPECT_EQ(page.width, 11906);
    EXPECT_EQ(page.height, 16838);
    EXPECT_EQ(textOn(page, "A B SHAH").box, (Rect{500, 1400, 3000, 250}));
    for (int i = 0; i < 5; ++i) {
        const auto row = textOn(page, "row " + std::to_string(i + 1));
        EXPECT_EQ(row.box, (Rect{500 + 200, 1400 + 300 + 250 * i, 2000, 250}));
    }
    // The section grew from 600 to 300 + 5 * 250, so the footer follows at 1400 + 1550.
    EXPECT_EQ(textOn(page, "END").box.top, 1400 + 1550);
}

TEST_F(ChallanLike, SectionThatCannotGrowCutsTheSubreport) {
    // The fixture is built anew for each test, so this change does not reach the others.
    report.section("secData").canGrow = false;
    const Page page = report.render()[0];
    // The object is 250 high: only the first row fits, and the footer stays at 600 below.
    EXPECT_EQ(textOn(page, "row 1").box.top, 1700);
    // textOn cannot check for absence, as it fails when a text is not found, so the loop goes over
    // the whole page.
    for (const auto& t : textsOf(page)) EXPECT_NE(t, "row 2");
    EXPECT_EQ(textOn(page, "END").box.top, 1400 + 600);
}

TEST_F(ChallanLike, EmptySubreportPrintsNothingAndKeepsTheSectionHeight) {
    // The column is still declared but there are no rows. Such a source prints no detail rows,
    // unlike a report without a source, which prints its details once.
    report.subreport("SchIP").setDataSource(RowSet({"Col1"}));
    const Page page = report.render()[0];
    EXPECT_EQ(textOn(page, "END").box.top, 1400 + 600);
}

TEST_F(ChallanLike, NamesAreFoundIgnoringCaseAndMissingOnesFail) {
    // Comparing addresses proves that the lookup returns the stored section and not a copy;
    // changes made through it would otherwise be lost.
    EXPECT_EQ(&report.section("SECDATA"), &report.sections()[1]);
    EXPECT_EQ(report.section("Head").object("CHKWEALTHTAX").name(), "chkWealthTax");
    // Runs one lookup and requires the subscript error, with the name quoted just as the caller
    // wrote it.
    const auto expectMissing = [](auto&& call, const std::string& name) {
        try {
            call();
            ADD_FAILURE() << name << " was found";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), errnum::SubscriptOutOfRange);
            EXPECT_NE(e.description().find("'" + name + "'"), std::string::npos) << e.description();
        }
    };
    expectMissing([&] { report.section("Section10"); }, "Section10");
    expectMissing([&] { report.section("Head").object("txtMissing"); }, "txtMissing");
    expectMissing([&] { report.subreport("Annexure"); }, "Annexure");
    // A subreport is found by its name only, not by the name of another object.
    expectMissing([&] { report.subreport("fldName"); }, "fldName");
}

TEST_F(ChallanLike, SetTextIsRefusedWhereItMeansNothing) {
    auto& barcode = report.section("Head").object("bcPAN");
    try {
        barcode.SetText("*aaapa0000a*");
        ADD_FAILURE() << "lower-case bar code text was taken";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::InvalidPropertyValue);
        EXPECT_NE(e.description().find("bcPAN"), std::string::npos);
    }
    // A refused text must leave the former one in place, so the check has to come before the
    // object is changed.
    EXPECT_EQ(barcode.text(), "*AAAPA0000A*");
    // A field takes its text from a column and a subreport has sections instead of a text, so both
    // refuse SetText with a different number from that of a bad value.
    for (const char* name : {"fldName", "SchIP"}) {
        try {
            report.section("secData").object(name).SetText("x");
            ADD_FAILURE() << name;
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), errnum::NotSupported);
        }
    }
}

TEST_F(ChallanLike, BoundBarCodeWithBadTextFailsNamingTheObject) {
    Section& data = report.section("secData");
    // Binding to a column names no text yet, so nothing can be refused here. The bad characters
    // come to light when the row is read in render(), and the error then has to say which object
    // was being drawn.
    addAt(data, ObjectKind::BarCode, "bcBound", {0, 0, 1000, 100}).column = "Name";
    RowSet rows({"Name", "Male", "Female"});
    rows.addRow({Value{"*aaapa0000a*"}, Value{}, Value{}});
    report.setDataSource(std::move(rows));
    try {
        report.render();
        ADD_FAILURE() << "bar code of lower-case text rendered";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::InvalidPropertyValue);
        EXPECT_NE(e.description().find("bcBound"), std::string::npos) << e.description();
    }
}

TEST_F(ChallanLike, FieldBoundToAMissingColumnFails) {
    // Setting the column is accepted as it stands, because the data source may still change; the
    // name is matched against the columns during rendering.
    report.section("secData").object("fldName").column = "Assessee_Name";
    try {
        report.render();
        ADD_FAILURE() << "rendered";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::ColumnNotFound);
        EXPECT_NE(e.description().find("Assessee_Name"), std::string::npos);
    }
}

TEST_F(ChallanLike, WithoutDataSourceDetailsPrintOnceWithEmptyFields) {
    // A separate report is needed here, since the fixture's own already has a data source.
    Report plain("Plain");
    Section& data = plain.addSection(SectionKind::Details, "secChallan282Data", 500);
    addField(data, "fldName", "Name", {0, 0, 1000, 250});
    addAt(data, ObjectKind::Text, "txtPan", {0, 250, 1000, 250}).SetText("AAAPA0000A");
    const auto pages = plain.render();
    ASSERT_EQ(pages.size(), 1u);
    // The unbound field still draws a text primitive with an empty string, so the list has two
    // entries and not one.
    EXPECT_EQ(textsOf(pages[0]), (std::vector<std::string>{"", "AAAPA0000A"}));

    // An empty data source prints no details at all, but the headers and footers.
    report.setDataSource(RowSet({"Name", "Male", "Female"}));
    const Page page = report.render()[0];
    // The header's tick remains while the one bound to Male is gone with the details. The footer
    // then follows directly under the header, at 400 + 1000.
    EXPECT_EQ(all<CheckMarkPrimitive>(page).size(), 1u);
    EXPECT_EQ(textOn(page, "END").box.top, 1400);
}

// Master data printed in a header comes from the first row; a footer sees the last.
TEST(DataRows, HeadersReadTheFirstRowAndFootersTheLast) {
    // The four fields spell the column as Col1, col1 and COL1, so the test also relies on column
    // names being matched without regard to case.
    Report report("Statement");
    addField(report.addSection(SectionKind::ReportHeader, "Head", 300), "fldHead", "Col1",
             {0, 0, 1000, 250});
    addField(report.addSection(SectionKind::PageHeader, "Page", 300), "fldPage", "col1",
             {0, 0, 1000, 250});
    addField(report.addSection(SectionKind::Details, "Rows", 300), "fldRow", "COL1",
             {0, 0, 1000, 250});
    addField(report.addSection(SectionKind::ReportFooter, "Foot", 300), "fldFoot", "Col1",
             {0, 0, 1000, 250});
    report.setDataSource(rowsOf("Col1", 3, "r"));
    // The entries are the report header, the page header, the three rows and the report footer:
    // r1, r1, then r1 to r3, then r3.
    EXPECT_EQ(textsOf(report.render()[0]),
              (std::vector<std::string>{"r1", "r1", "r1", "r2", "r3", "r3"}));
}

// Format handlers run before each row's section is laid out and can change
// texts, visibility and the section's own Suppress; what they change stays.
TEST(FormatHandlers, ChangeTextsAndSuppressPerRow) {
    Report report("Statement");
    Section& head = report.addSection(SectionKind::ReportHeader, "ReportHeaderSection1", 500);
    addAt(head, ObjectKind::Text, "txtYear", {0, 0, 2000, 250}).SetText("F.Y.");
    // Starts hidden and without a text. Once the handler shows it, it adds the empty string found
    // second in the expected list.
    addAt(head, ObjectKind::Text, "txtNote", {0, 250, 2000, 250}).Suppress = true;
    head.onFormat = [](Section& s) {
        s.object("txtYear").SetText("F.Y. 2013-2014");
        s.object("txtNote").Suppress = false;
    };
    Section& detail = report.addSection(SectionKind::Details, "DetailSection1", 300);
    addField(detail, "fldCol1", "Col1", {0, 0, 2000, 300});
    int calls = 0;
    // The handler assigns Suppress on every call, both true and false, because the value stays
    // from one row to the next. It must also run for a section that is already suppressed: calls 2
    // and 4 hide their rows, and calls 3 and 5 have to bring the section back.
    detail.onFormat = [&calls](Section& s) { s.Suppress = (calls++ % 2) == 1; };
    report.setDataSource(rowsOf("Col1", 5, "r"));

    const Page page = report.render()[0];
    // All five rows reach the handler, including the two that are not printed.
    EXPECT_EQ(calls, 5);
    EXPECT_EQ(textsOf(page), (std::vector<std::string>{"F.Y. 2013-2014", "", "r1", "r3", "r5"}));
    // Suppressed rows take no room: the printed rows stack one under the other.
    EXPECT_EQ(textOn(page, "r3").box.top, textOn(page, "r1").box.top + 300);
    EXPECT_EQ(textOn(page, "r5").box.top, textOn(page, "r1").box.top + 600);
    // The handler's changes stay in the report.
    EXPECT_FALSE(report.section("ReportHeaderSection1").object("txtNote").Suppress);
    EXPECT_EQ(report.section("ReportHeaderSection1").object("txtYear").text(), "F.Y. 2013-2014");
}

TEST(FormatHandlers, SuppressedSectionAndObjectsPrintNothing) {
    Report report("FormBB");
    // There is no data source, so each of the three details sections prints once, one below the
    // other.
    for (int i = 1; i <= 3; ++i) {
        Section& s = report.addSection(SectionKind::Details, "Section" + std::to_string(i), 400);
        addAt(s, ObjectKind::Text, "txt", {0, 0, 100, 100}).SetText("s" + std::to_string(i));
        addAt(s, ObjectKind::Box, "box", {0, 0, 100, 100});
        addAt(s, ObjectKind::Line, "line", {0, 0, 100, 0});
    }
    report.sections()[1].Suppress = true;
    report.section("Section3").object("box").Suppress = true;
    // Section2 is hidden as a whole and Section3 loses its box. That leaves the texts and lines of
    // sections 1 and 3, but the box of section 1 alone, and section 3 moves up to 400 below
    // section 1.
    const Page page = report.render()[0];
    EXPECT_EQ(textsOf(page), (std::vector<std::string>{"s1", "s3"}));
    EXPECT_EQ(textOn(page, "s3").box.top, textOn(page, "s1").box.top + 400);
    EXPECT_EQ(all<RectPrimitive>(page).size(), 1u);
    EXPECT_EQ(all<LinePrimitive>(page).size(), 2u);
}

// Forty rows of 1000 twips: a report header on page 1, the page header and
// footer on every page, and "Page N of M" known only once all pages are laid.
class Pagination : public ::testing::Test {
  protected:
    Pagination() {
        report.pageSetup().margins = Margins{720, 1000, 720, 1000};
        Section& rh = report.addSection(SectionKind::ReportHeader, "Title", 2000);
        addAt(rh, ObjectKind::Text, "txtTitle", {0, 0, 4000, 400}).SetText("Title");
        Section& ph = report.addSection(SectionKind::PageHeader, "PageHeaderSection1", 500);
        addAt(ph, ObjectKind::Text, "txtHeader", {0, 0, 4000, 250}).SetText("Header");
        addAt(ph, ObjectKind::Field, "fldPage", {6000, 0, 3000, 250}).source =
            FieldSource::PageNofM;
        Section& details = report.addSection(SectionKind::Details, "DetailSection1", 1000);
        addField(details, "fldCol1", "Col1", {0, 0, 4000, 250});
        // The box covers the full height of its row, so the bottom of a box tells whether the
        // whole row stayed inside the page body.
        addAt(details, ObjectKind::Box, "boxRow", {0, 0, 9000, 1000});
        Section& pf = report.addSection(SectionKind::PageFooter, "PageFooterSection1", 400);
        addAt(pf, ObjectKind::Field, "fldNo", {0, 0, 1000, 250}).source = FieldSource::PageNumber;
        addAt(pf, ObjectKind::Field, "fldOf", {1000, 0, 1000, 250}).source =
            FieldSource::TotalPages;
        report.setDataSource(rowsOf("Col1", 40, "row "));
    }

    std::vector<std::string> rowsOn(const Page& page) {
        std::vector<std::string> rows;
        // Keeps the texts that begin with "row ", which leaves out the title, the headers and the
        // page numbers.
        for (const auto& t : textsOf(page)) {
            if (t.rfind("row ", 0) == 0) rows.push_back(t);
        }
        return rows;
    }

    Report report{"List"};
    // The A4 height less the bottom margin and the page footer. Rows must end above this line, and
    // the footer starts on it.
    static constexpr Twips BodyBottom = 16838 - 1000 - 400;
};

TEST_F(Pagination, DetailsThatDoNotFitMoveToTheNextPage) {
    const auto pages = report.render();
    ASSERT_EQ(pages.size(), 4u);
    // Page 1: header 2000 + page header 500 leave 11938 twips: 11 rows; then 13 a page.
    const std::size_t perPage[] = {11, 13, 13, 3};
    // The counter is not reset between pages, so a row dropped or printed twice at a page break
    // shifts every later comparison.
    int next = 1;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const auto rows = rowsOn(pages[p]);
        ASSERT_EQ(rows.size(), perPage[p]) << "page " << p + 1;
        for (const auto& row : rows) EXPECT_EQ(row, "row " + std::to_string(next++));
        for (const auto& box : all<RectPrimitive>(pages[p])) {
            EXPECT_LE(box.box.top + box.box.height, BodyBottom) << "page " << p + 1;
        }
    }
    // Row 12 is the first that no longer fits on page 1. It goes directly under the page header,
    // at the top margin of 1000 plus 500.
    EXPECT_EQ(textOn(pages[1], "row 12").box.top, 1000 + 500);
}

TEST_F(Pagination, PageHeaderAndFooterRepeatWithPageNumbers) {
    const auto pages = report.render();
    ASSERT_EQ(pages.size(), 4u);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const std::string n = std::to_string(p + 1);
        // The report header comes first on page 1, the page header under it.
        EXPECT_EQ(textOn(pages[p], "Header").box.top, p == 0 ? 3000 : 1000);
        EXPECT_EQ(textOn(pages[p], "Page " + n + " of 4").box.left, 720 + 6000);
        std::vector<std::string> footer;
        for (const auto& t : all<TextPrimitive>(pages[p])) {
            // Footer texts are recognised by their position, since a page number such as "4" has
            // nothing in its text to tell it apart.
            if (t.box.top == BodyBottom) footer.push_back(t.text);
        }
        EXPECT_EQ(footer, (std::vector<std::string>{n, "4"}));
    }
    EXPECT_EQ(textsOf(pages[0]).front(), "Title");
    for (std::size_t p = 1; p < pages.size(); ++p) {
        for (const auto& t : textsOf(pages[p])) EXPECT_NE(t, "Title");
    }
}

TEST_F(Pagination, NewPageAfterStartsEachRowOnItsOwnPage) {
    // Three short rows would fit on one page, so the breaks between them come from newPageAfter
    // alone.
    report.setDataSource(rowsOf("Col1", 3, "row "));
    report.section("DetailSection1").newPageAfter = true;
    const auto pages = report.render();
    ASSERT_EQ(pages.size(), 3u);  // no empty page after the last row
    for (std::size_t p = 0; p < 3; ++p) {
        EXPECT_EQ(rowsOn(pages[p]), std::vector<std::string>{"row " + std::to_string(p + 1)});
    }
}

TEST_F(Pagination, PageHeaderHandlerRunsForEveryPage) {
    int pagesFormatted = 0;
    report.section("PageHeaderSection1").onFormat = [&](Section& s) {
        // The handler counts up before it writes, so page 1 gets "Header 1".
        s.object("txtHeader").SetText("Header " + std::to_string(++pagesFormatted));
    };
    const auto pages = report.render();
    // Exactly one call for each page. The total in "Page N of M" is known only at the end, and
    // filling it in must not format the headers a second time.
    EXPECT_EQ(pagesFormatted, 4);
    for (std::size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(textOn(pages[p], "Header " + std::to_string(p + 1)).box.left, 720);
    }
}

TEST_F(Pagination, SubreportLongerThanAPageBreaksBetweenItsRows) {
    // The fixture's own report is left unused; this test borrows its helpers and builds a report
    // without a page footer, so the body runs from 1500 down to the margin at 15838.
    Report tall("Tall");
    tall.pageSetup().margins = Margins{720, 1000, 720, 1000};
    Section& ph = tall.addSection(SectionKind::PageHeader, "PageHeaderSection1", 500);
    addAt(ph, ObjectKind::Text, "txtHeader", {0, 0, 4000, 250}).SetText("Header");
    Section& data = tall.addSection(SectionKind::Details, "DetailSection1", 600);
    data.canGrow = true;
    addAt(data, ObjectKind::Text, "txtAbove", {0, 0, 4000, 250}).SetText("Schedule IP");
    Report& sub = addAt(data, ObjectKind::Subreport, "SchIP", {0, 300, 9000, 300}).subreport();
    Section& row = sub.addSection(SectionKind::Details, "Row", 700);
    addField(row, "fldCol1", "Col1", {0, 0, 4000, 700});

    sub.setDataSource(rowsOf("Col1", 50, "row "));
    const auto pages = tall.render();
    // Fifty rows of 700 are 35000 twips, while two bodies of 14338 hold 28676, so fewer than three
    // pages cannot be enough.
    ASSERT_GE(pages.size(), 3u);
    int next = 1;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        EXPECT_EQ(textOn(pages[p], "Header").box.top, 1000);
        for (const auto& t : all<TextPrimitive>(pages[p])) {
            if (t.text.rfind("row ", 0) != 0) continue;
            EXPECT_EQ(t.text, "row " + std::to_string(next++));
            // Together these two limits keep a row whole: it may neither run into the page header
            // nor cross the bottom margin, so breaks fall between rows.
            EXPECT_GE(t.box.top, 1500) << t.text;
            EXPECT_LE(t.box.top + t.box.height, 16838 - 1000) << t.text;
        }
    }
    // The counter ends one past the last row, which proves that all fifty were seen.
    EXPECT_EQ(next, 51);
    // The rows continue at the top of the next page's body.
    EXPECT_EQ(textOn(pages[1], "row " + std::to_string(rowsOn(pages[0]).size() + 1)).box.top, 1500);
}

// Cutting a long subreport over many pages places each item once, in the
// order its section drew it, whatever the order of their tops.
TEST_F(Pagination, ATallSubreportMovesEachItemOnceInItsDrawingOrder) {
    Report tall("Tall");
    tall.pageSetup().margins = Margins{720, 1000, 720, 1000};
    Section& ph = tall.addSection(SectionKind::PageHeader, "PageHeaderSection1", 500);
    addAt(ph, ObjectKind::Text, "txtHeader", {0, 0, 4000, 250}).SetText("Header");
    Section& data = tall.addSection(SectionKind::Details, "DetailSection1", 600);
    data.canGrow = true;
    Report& sub = addAt(data, ObjectKind::Subreport, "SchIP", {0, 300, 9000, 300}).subreport();
    Section& row = sub.addSection(SectionKind::Details, "Row", 700);
    // The line is added before the field but lies 650 twips lower in the row. Drawing order and
    // order by top therefore differ, and sorting the items by position would put the text first.
    addAt(row, ObjectKind::Line, "linBelow", {0, 650, 9000, 0});
    addField(row, "fldCol1", "Col1", {0, 0, 4000, 600});
    // 600 rows of 700 are 420000 twips, which at 14338 a page comes to about 30 pages; a cost that
    // grew with the number of pages would show clearly in the move count.
    constexpr int Rows = 600;
    sub.setDataSource(rowsOf("Col1", Rows, "row "));

    const auto pages = tall.render();
    std::size_t primitives = 0;
    int next = 1;
    for (const Page& page : pages) {
        primitives += page.primitives.size();
        // Each row's rule comes just before its text, 650 twips below it.
        for (std::size_t i = 0; i < page.primitives.size(); ++i) {
            const auto* text = std::get_if<TextPrimitive>(&page.primitives[i]);
            if (text == nullptr || text->text.rfind("row ", 0) != 0) continue;
            EXPECT_EQ(text->text, "row " + std::to_string(next++));
            // The index is unsigned, so i - 1 at 0 would wrap around to a huge value; the test has
            // to stop before that.
            ASSERT_GT(i, 0u);
            const auto* rule = std::get_if<LinePrimitive>(&page.primitives[i - 1]);
            // The line must be on the same page as its text, directly before it. This fails if a
            // break separates the two or if the order changes.
            ASSERT_NE(rule, nullptr) << text->text;
            EXPECT_EQ(rule->y1, text->box.top + 650) << text->text;
        }
    }
    EXPECT_EQ(next, Rows + 1);
    EXPECT_GT(pages.size(), 20u);
    // The count of moves equals the number of primitives on all the pages, page headers included,
    // so no item was shifted again at each later break.
    EXPECT_EQ(tall.renderMoves(), primitives);
}

// Every primitive of a page as text, in drawing order.
std::string dump(const Page& page) {
    std::string out = std::to_string(page.width) + "x" + std::to_string(page.height) + "\n";
    const auto rect = [](const Rect& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," +
               std::to_string(r.width) + "," + std::to_string(r.height);
    };
    for (const auto& p : page.primitives) {
        if (const auto* t = std::get_if<TextPrimitive>(&p))
            out += "text " + rect(t->box) + " " + t->text + " " + t->font.name +
                   std::to_string(t->font.size) + (t->font.bold ? "b" : "") +
                   std::to_string(static_cast<int>(t->alignment));
        else if (const auto* l = std::get_if<LinePrimitive>(&p))
            out += "line " + std::to_string(l->x1) + "," + std::to_string(l->y1) + "," +
                   std::to_string(l->x2) + "," + std::to_string(l->y2) + "," +
                   std::to_string(l->width);
        else if (const auto* r = std::get_if<RectPrimitive>(&p))
            out += "box " + rect(r->box) + " " + std::to_string(r->lineWidth);
        else if (const auto* b = std::get_if<BarPrimitive>(&p))
            out += "bar " + rect(b->box);
        else if (const auto* c = std::get_if<CheckMarkPrimitive>(&p))
            out += "tick " + rect(c->box);
        // The line break is added for each primitive whatever its type, so the number of lines
        // still matches the number of primitives.
        out += "\n";
    }
    return out;
}

// A details section that grows to hold two subreports side by side, their
// rows of different heights, so that a cut between the rows of one runs
// through a row of the other; rows carry page numbers, and one row is taller
// than a page.
Report sideBySide(bool grows) {
    // The body of a page is 16838 - 2000 - 500 = 14338 twips high. Left rows are 700 high and
    // right rows 1100, so their edges meet only every 7700 twips, and a break that suits one side
    // often cuts the other.
    Report r("Side");
    r.pageSetup().margins = Margins{720, 1000, 720, 1000};
    Section& ph = r.addSection(SectionKind::PageHeader, "PageHeaderSection1", 500);
    addAt(ph, ObjectKind::Field, "fldPage", {0, 0, 3000, 250}).source = FieldSource::PageNofM;
    Section& data = r.addSection(SectionKind::Details, "DetailSection1", 600);
    data.canGrow = grows;
    addAt(data, ObjectKind::Text, "txtAbove", {0, 0, 4000, 250}).SetText("Schedule");
    Report& left = addAt(data, ObjectKind::Subreport, "Left", {0, 300, 4000, 9000}).subreport();
    Section& leftRow = left.addSection(SectionKind::Details, "Row", 700);
    addField(leftRow, "fldCol1", "Col1", {0, 0, 4000, 250});
    // The page number of a row depends on the page where it ends up, so it can't be settled before
    // the cuts are made.
    addAt(leftRow, ObjectKind::Field, "fldNo", {0, 300, 1000, 250}).source =
        FieldSource::PageNumber;
    addAt(leftRow, ObjectKind::Line, "linBelow", {0, 650, 4000, 0});
    addAt(leftRow, ObjectKind::Tick, "chkDone", {3000, 0, 200, 200}).column = "Col1";
    Report& right =
        addAt(data, ObjectKind::Subreport, "Right", {4500, 300, 4000, 9000}).subreport();
    Section& rightRow = right.addSection(SectionKind::Details, "Row", 1100);
    addField(rightRow, "fldAmount", "Amount", {0, 0, 2000, 250}).format = FieldFormat::Number;
    addAt(rightRow, ObjectKind::Box, "boxRow", {0, 0, 4000, 1100});
    addField(rightRow, "fldLate", "Amount", {0, 800, 2000, 250});
    // At 20000 twips this section is higher than a page body and can't be kept whole; its text,
    // 19000 down, has to land on a later page than the section's start.
    Section& rightFoot = right.addSection(SectionKind::ReportFooter, "Foot", 20000);
    addAt(rightFoot, ObjectKind::Text, "txtTall", {0, 19000, 2000, 250}).SetText("tall end");
    // This reference is used after a second subreport was added to the same section, so adding
    // objects must not invalidate the subreports already there.
    left.setDataSource(rowsOf("Col1", 90, "left "));
    RowSet amounts({"Amount"});
    for (int i = 0; i < 70; ++i) amounts.addRow({Value{1000.5 + i}});
    right.setDataSource(std::move(amounts));
    // Cut at its height, the section prints once a row of its own.
    if (!grows) r.setDataSource(rowsOf("Main", 40, "main "));
    return r;
}

Report listed() {
    Report r("List");
    r.pageSetup().margins = Margins{720, 1000, 720, 1000};
    Section& rh = r.addSection(SectionKind::ReportHeader, "Title", 2000);
    addAt(rh, ObjectKind::Text, "txtTitle", {0, 0, 4000, 400}).SetText("Title");
    Section& details = r.addSection(SectionKind::Details, "DetailSection1", 1000);
    addField(details, "fldCol1", "Col1", {0, 0, 4000, 250});
    addAt(details, ObjectKind::Field, "fldOf", {5000, 0, 3000, 250}).source = FieldSource::PageNofM;
    // Rows with code of their own draw at once, as the code left them.
    Section& coded = r.addSection(SectionKind::Details, "DetailSection2", 300);
    addAt(coded, ObjectKind::Text, "txtCount", {0, 0, 4000, 250});
    // The counter lives inside the handler and is not reset between renderings. A report that has
    // been rendered once would go on from its last number, so comparisons need a freshly built
    // one.
    coded.onFormat = [n = 0](Section& s) mutable {
        s.object("txtCount").SetText("coded " + std::to_string(++n));
    };
    Section& pf = r.addSection(SectionKind::PageFooter, "PageFooterSection1", 400);
    addAt(pf, ObjectKind::Field, "fldNo", {0, 0, 1000, 250}).source = FieldSource::PageNumber;
    r.setDataSource(rowsOf("Col1", 60, "row "));
    return r;
}

// Laid out page by page, a report draws the very pages render() draws: rows
// cut between pages, rows with code of their own, page numbers in rows and
// a section too short for its subreports.
TEST(PageByPage, DrawsThePagesRenderDraws) {
    // Each case holds a function that builds the report, not a report, because rendering can
    // change one; lambdas without captures convert to the plain function pointer.
    const struct {
        const char* what;
        Report (*make)();
    } cases[] = {
        {"side by side, growing", [] { return sideBySide(true); }},
        {"side by side, cut at the section's height", [] { return sideBySide(false); }},
        {"a list with coded rows", listed},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Report drawn = c.make();
        const std::vector<Page> expected = drawn.render();
        // A second report is built for layOut, so that handlers start from the same state as they
        // did for render().
        const auto source = layOut(std::make_shared<Report>(c.make()));
        // The number of pages is fixed by the layout, before a single page has been drawn.
        ASSERT_EQ(source->pageCount(), static_cast<int>(expected.size()));
        // With one page there would be no break to compare and no other order in which to ask for
        // pages.
        ASSERT_GE(expected.size(), 2u);
        // Any page may be asked for first.
        for (int p = source->pageCount() - 1; p >= 0; --p)
            EXPECT_EQ(dump(source->page(p)), dump(expected[static_cast<std::size_t>(p)]))
                << "page " << p + 1;
    }
}

// A column missing from the data source fails at the layout, not when its
// page is drawn.
TEST(PageByPage, AMissingColumnFailsAtTheLayout) {
    auto report = std::make_shared<Report>(listed());
    // The section still has its data source, which holds Col1 alone, so the layout can check the
    // name without drawing a row. No page is requested below, so the error has to come from layOut
    // itself.
    report->section("DetailSection1").object("fldCol1").column = "Nowhere";
    try {
        (void)layOut(report);
        ADD_FAILURE() << "laid out";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::ColumnNotFound);
    }
}

TEST(PageSetup, PaperSizesAndOrientation) {
    const struct {
        PaperSize paper;
        Orientation orientation;
        Twips width;
        Twips height;
    } cases[] = {
        {PaperSize::A4, Orientation::Portrait, 11906, 16838},
        {PaperSize::A4, Orientation::Landscape, 16838, 11906},
        {PaperSize::Letter, Orientation::Portrait, 12240, 15840},
        {PaperSize::Letter, Orientation::Landscape, 15840, 12240},
        {PaperSize::Legal, Orientation::Portrait, 12240, 20160},
    };
    for (const auto& c : cases) {
        // A report without sections or data still gives one blank page, so the size can be checked
        // with nothing on it.
        Report report;
        report.pageSetup().paperSize = c.paper;
        report.pageSetup().orientation = c.orientation;
        const auto pages = report.render();
        ASSERT_EQ(pages.size(), 1u);
        // Sizes are in twips, 1440 to the inch: Letter is 8.5 by 11 inches, hence 12240 by 15840.
        // Landscape swaps the two figures.
        EXPECT_EQ(pages[0].width, c.width);
        EXPECT_EQ(pages[0].height, c.height);
    }
}

}  // namespace
}  // namespace levora::report
