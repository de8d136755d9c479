/*
 * Exercises the reading of report layouts from XML, by path with loadReport and from a string with
 * parseReport. The example layout is compared with the object tree it should yield, then given
 * data and rendered to show that the loaded parts work together. A missing file and a table of
 * faulty layouts follow, where both the error number and the wording of the message count. The
 * last test covers entity references declared in a DOCTYPE.
 */
#include "platform/report/LayoutFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/basic/Error.h"
#include "platform/report/Errors.h"

namespace levora::report {
namespace {

// The build has to define the directory macro as a string; the tests read their layout from there,
// whatever the working directory is.
const std::filesystem::path Example = std::filesystem::path(LEVORA_REPORT_TEST_DIR) / "example.rpt";

TEST(LayoutFile, ExampleHoldsEveryObjectKind) {
    Report report = loadReport(Example);
    EXPECT_EQ(report.name(), "Example");
    const PageSetup& page = report.pageSetup();
    EXPECT_EQ(page.paperSize, PaperSize::Letter);
    EXPECT_EQ(page.orientation, Orientation::Landscape);
    EXPECT_EQ(page.margins.left, 720);
    EXPECT_EQ(page.margins.top, 540);
    EXPECT_EQ(page.margins.right, 720);
    EXPECT_EQ(page.margins.bottom, 600);

    // A wrong count must stop the test here, because the indexes below would otherwise read past
    // the end.
    ASSERT_EQ(report.sections().size(), 4u);
    EXPECT_EQ(report.sections()[0].kind(), SectionKind::ReportHeader);
    EXPECT_EQ(report.sections()[1].kind(), SectionKind::PageHeader);
    EXPECT_EQ(report.sections()[3].kind(), SectionKind::PageFooter);

    Section& head = report.section("Section1");
    EXPECT_EQ(head.height, 800);
    const auto& title = head.object("txtTitle");
    EXPECT_EQ(title.kind(), ObjectKind::Text);
    EXPECT_EQ(title.text(), "Challan No. 282");
    // The extra parentheses keep the commas inside the braces from splitting the macro's
    // arguments; the other Rect and Font comparisons need them too.
    EXPECT_EQ(title.bounds, (Rect{0, 0, 9000, 400}));
    EXPECT_EQ(title.font, (Font{"Times New Roman", 14, true, false}));
    EXPECT_EQ(title.alignment, Alignment::Center);
    EXPECT_EQ(head.object("boxFrame").kind(), ObjectKind::Box);
    EXPECT_EQ(head.object("boxFrame").lineWidth, 20);
    const auto& rule = head.object("linRule");
    EXPECT_EQ(rule.kind(), ObjectKind::Line);
    // A horizontal line has a height of 0; its thickness is held apart from the bounds, in
    // lineWidth.
    EXPECT_EQ(rule.bounds, (Rect{0, 780, 9000, 0}));
    EXPECT_EQ(rule.lineWidth, 10);

    const auto& pageNo = report.section("PageHeaderSection1").object("fldPage");
    EXPECT_EQ(pageNo.source, FieldSource::PageNofM);
    EXPECT_EQ(pageNo.font, (Font{"Arial", 8.25, false, true}));
    EXPECT_EQ(pageNo.alignment, Alignment::Right);

    Section& data = report.section("secData");
    EXPECT_TRUE(data.canGrow);
    EXPECT_TRUE(data.newPageAfter);
    EXPECT_FALSE(data.Suppress);
    const auto& amount = data.object("fldAmount");
    EXPECT_EQ(amount.column, "Amount");
    EXPECT_EQ(amount.format, FieldFormat::Number);
    EXPECT_EQ(amount.decimals, 2);
    EXPECT_EQ(data.object("fldDate").format, FieldFormat::Date);
    EXPECT_EQ(data.object("fldName").font, Font{});  // no font named: the default
    EXPECT_EQ(data.object("chkWealthTax").column, "WealthTax");
    // This tick is not bound to a column. Its text is what makes it draw, which the render test
    // below counts as the unbound tick.
    EXPECT_EQ(data.object("chkAdvTax").text(), "\xC3\xBC");
    EXPECT_EQ(data.object("bcPAN").kind(), ObjectKind::BarCode);
    EXPECT_EQ(data.object("bcPAN").text(), "*AAAPA0000A*");
    EXPECT_TRUE(data.object("txtNote").Suppress);

    // The subreport is reached from the report by its own name, without naming the section that
    // holds it.
    Report& sub = report.subreport("SchIP");
    ASSERT_EQ(sub.sections().size(), 2u);
    EXPECT_EQ(sub.section("Row").object("fldCol1").column, "Col1");
}

TEST(LayoutFile, ExampleRendersWithItsData) {
    Report report = loadReport(Example);
    RowSet rows({"Assessee_Name", "Amount", "Date_of_Birth", "WealthTax"});
    // The two rows differ in type as well as value: the amount is an integer here and a double in
    // the next row, and the date is ISO text here and empty there.
    rows.addRow({Value{"A B SHAH"}, Value{std::int64_t{250000}}, Value{"1960-07-04"}, Value{"Y"}});
    rows.addRow({Value{"C D RAO"}, Value{12.5}, Value{}, Value{"N"}});
    report.setDataSource(std::move(rows));
    // The lambda is called on the spot, so the rows can be built in a loop and handed over as one
    // RowSet. Its Clause value, "SchIP", is absent from the texts expected below, while the five
    // Col1 values all appear.
    report.subreport("SchIP").setDataSource([] {
        RowSet r({"Clause", "Col1"});
        for (const char* a : {"12 MG ROAD", "FORT", "PUNE", "HAVELI", "MUMBAI"}) {
            r.addRow({Value{"SchIP"}, Value{a}});
        }
        return r;
    }());

    const auto pages = report.render();
    ASSERT_EQ(pages.size(), 2u);  // one row a page: the details section starts a new page after
    // Letter paper on its side is 11 inches wide, and 11 * 1440 twips is 15840.
    EXPECT_EQ(pages[0].width, 15840);
    std::vector<std::string> texts;
    for (const auto& p : pages[0].primitives) {
        if (const auto* t = std::get_if<TextPrimitive>(&p)) texts.push_back(t->text);
    }
    // The order is that of drawing, from the report title down to the page number in the footer.
    // The integer 250000 gains two decimals, the ISO date turns into day/month/year, and the
    // suppressed txtNote leaves no entry. The bar code's text is missing as well, since it is
    // drawn as bars.
    EXPECT_EQ(texts, (std::vector<std::string>{"Challan No. 282", "Page 1 of 2", "A B SHAH",
                                               "250000.00", "04/07/1960", "Address", "12 MG ROAD",
                                               "FORT", "PUNE", "HAVELI", "MUMBAI", "1"}));
    const auto checks = [](const Page& page) {
        int n = 0;
        for (const auto& p : page.primitives) n += std::holds_alternative<CheckMarkPrimitive>(p);
        return n;
    };
    EXPECT_EQ(checks(pages[0]), 2);  // bound "Y" and the unbound tick
    EXPECT_EQ(checks(pages[1]), 1);  // bound "N" does not tick
}

TEST(LayoutFile, MissingFileIsFileNotFound) {
    const auto missing = std::filesystem::path(LEVORA_REPORT_TEST_DIR) / "Report" / "FormBB.rpt";
    try {
        loadReport(missing);
        ADD_FAILURE() << "loaded";
    } catch (const RuntimeError& e) {
        // The missing file has an error number of its own, unlike a file that can be read but
        // holds a bad layout, which gives errnum::EngineFailure.
        EXPECT_EQ(e.number(), err::FileNotFoundVb);
        EXPECT_NE(e.description().find(missing.string()), std::string::npos) << e.description();
    }
}

// Each bad layout fails with the engine error, naming the file, the element and the fault.
TEST(LayoutFile, BadLayoutsNameFileElementAndFault) {
    // Each expected text is a fragment to be found somewhere in the message, so a case pins just
    // the part that matters to it. The pairs 'a' and 'A', 't' and 'T', 's' and 'S' show that names
    // clash regardless of case. The subreport pair sits in two different sections, so subreport
    // names have to be unique across the report, not just within a section.
    const struct {
        const char* xml;
        const char* expected;
    } cases[] = {
        {"<report><section name='a' kind='details'>", "not well-formed XML at line 1"},
        {"<layout/>", "<layout>"},
        {"<report>\n<sections/></report>", "<sections> at line 2: unknown element"},
        {"<report><page paper='A3'/></report>", "'paper' must be one of A4, Letter, Legal"},
        {"<report><page/><page/></report>", "only one <page>"},
        {"<report><page left='-5'/></report>", "'left' must be a whole number not below 0"},
        {"<report><section name='a' height='10'/></report>",
         "<section name=\"a\"> at line 1: attribute 'kind' is missing"},
        {"<report><section kind='details'/></report>", "attribute 'name' is missing"},
        {"<report><section name='a' kind='group'/></report>", "'kind' must be one of"},
        {"<report><section name='a' kind='details' height='1.5'/></report>",
         "'height' must be a whole number"},
        {"<report><section name='a' kind='details' canGrow='yes'/></report>",
         "'canGrow' must be true or false"},
        {"<report><section name='a' kind='details'/><section name='A' kind='details'/></report>",
         "section name is repeated"},
        {"<report><section name='a' kind='details'><text name='t'/><text name='T'/></section>"
         "</report>",
         "<text name=\"T\"> at line 1: object name is repeated"},
        {"<report><section name='a' kind='details'><label name='t'/></section></report>",
         "<label name=\"t\"> at line 1: unknown element in a section"},
        {"<report><section name='a' kind='details'><text name='t' colour='red'/></section>"
         "</report>",
         "unknown attribute 'colour'"},
        {"<report><section name='a' kind='details'><text name='t' font='big'/></section>"
         "</report>",
         "font \"big\" is not in <fonts>"},
        {"<report><fonts><font id='f' name='Arial' size='0'/></fonts></report>",
         "'size' must be a positive number"},
        {"<report><fonts><font id='f' name='Arial' size='9'/><font id='f' name='X' size='9'/>"
         "</fonts></report>",
         "font id \"f\" is repeated"},
        {"<report><section name='a' kind='details'><field name='f'/></section></report>",
         "a field needs either 'column' or 'special'"},
        {"<report><section name='a' kind='details'>"
         "<field name='f' column='c' special='pageNumber'/></section></report>",
         "a field needs either 'column' or 'special'"},
        {"<report><section name='a' kind='details'><field name='f' column='c' format='money'/>"
         "</section></report>",
         "'format' must be one of text, number, date"},
        {"<report><section name='a' kind='details'><barcode name='b'>*ab*</barcode></section>"
         "</report>",
         "<barcode name=\"b\"> at line 1: Invalid property value"},
        {"<report><section name='a' kind='details'><line name='l' left='5'/></section></report>",
         "unknown attribute 'left'"},
        {"<report><section name='a' kind='details'><subreport name='s'><text name='t'/>"
         "</subreport></section></report>",
         "a subreport holds only sections"},
        {"<report><section name='a' kind='details'><subreport name='s'/></section>"
         "<section name='b' kind='details'><subreport name='S'/></section></report>",
         "subreport name is repeated"},
    };
    for (const auto& c : cases) {
        try {
            // The second argument is the name that the message has to quote; the layout itself
            // comes from the string.
            parseReport(c.xml, "Report/Bad.rpt");
            ADD_FAILURE() << "loaded: " << c.xml;
        } catch (const RuntimeError& e) {
            // One number covers every fault in the table. Even the refused bar code text, which
            // raises InvalidPropertyValue when set directly, arrives here as an engine failure
            // with the original wording kept after the element's position.
            EXPECT_EQ(e.number(), errnum::EngineFailure) << c.xml;
            // Searching backwards from position 0 can match at the start alone, so this is a test
            // for the prefix.
            EXPECT_EQ(e.description().rfind("Report file \"Report/Bad.rpt\" cannot be loaded: ", 0),
                      0u)
                << e.description();
            EXPECT_NE(e.description().find(c.expected), std::string::npos)
                << e.description() << "\nexpected: " << c.expected;
        }
    }
}

TEST(LayoutFile, EntitiesOfADoctypeAreNeverExpanded) {
    // The DOCTYPE declares one entity that points to a file and one with inline text, so both
    // external and internal expansion would show up in the text. The &amp; beside them is
    // predefined by XML and needs no declaration.
    const char* xml =
        "<?xml version='1.0'?>\n"
        "<!DOCTYPE report [<!ENTITY secret SYSTEM 'file:///etc/passwd'>"
        "<!ENTITY word 'expanded'>]>\n"
        "<report><section name='a' kind='details'>"
        "<text name='t'>&secret;&word;&amp;</text></section></report>";
    Report report = parseReport(xml, "inline");
    // The two declared references stay in the text as they were written, while the predefined one
    // is still decoded to a plain ampersand.
    EXPECT_EQ(report.section("a").object("t").text(), "&secret;&word;&");
}

}  // namespace
}  // namespace levora::report
