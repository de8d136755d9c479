// The earlier edition's printed Form BA: what each section writes from the
// screen, the pages it renders to and the PDF that they export to.

#include <QCoreApplication>

#include <algorithm>

#include "formba/screen/PrintedFields.h"
#include "legacy/FormBAReport.h"
#include "platform/ui/qt/Printing.h"
#include "tests/legacy/LegacyFixture.h"
#include "tests/platform/ui/qt/PdfTools.h"

namespace levora::legacy::test {
namespace {

// Fills the boxes and grids of the screen, runs the report over them and compares the text that
// each printed object ends up with. Most tests go through rendered(), which builds a new report,
// renders it once and leaves the pages in the fixture; two tests render one report again and
// again, because they check what a run keeps from the run before. Objects are read back by section
// and name, while the pages serve for tick marks, for text that must not be drawn and for the PDF.
// The last tests turn to the blank form, the control names and a field that cannot be printed.
constexpr const char* Tick = "\xC3\xBC";

class FormBAReportTest : public LegacyTest {
  public:
    // The folder is created first because copy_file does not create it. copy_file also fails when
    // its target already exists, so each test has to start with a program folder that holds no
    // layout yet.
    void SetUp() override {
        std::filesystem::create_directories(install.programFolder() / FormBAReportFolder);
        std::filesystem::copy_file(
            std::filesystem::path(LEVORA_SOURCE_DIR) / "reports" / FormBALayoutFile,
            FormBALayoutPath(install.programFolder()));
        startLegacy();
    }

    // A new report, rendered once, as a preview would.
    report::Report rendered() {
        // The report is returned after rendering so that the tests can read the text its objects
        // were given. The pages of an earlier call are replaced.
        report::Report formBA = FormBA(*app);
        pages = formBA.render();
        return formBA;
    }

    static std::string text(report::Report& r, std::string_view section, std::string_view object) {
        return r.section(section).object(object).text();
    }
    static std::string general(report::Report& r, std::string_view object) {
        return text(r, "General", object);
    }
    static std::string part1(report::Report& r, std::string_view object) {
        return text(r, "NetWealthandTaxStatementPart1", object);
    }
    static std::string part2(report::Report& r, std::string_view object) {
        return text(r, "NetWealthandTaxStatementPart2", object);
    }
    // Reads the object's Suppress flag, not the page, so it tells whether a note is switched on
    // without looking for its wording.
    static bool shown(report::Report& r, std::string_view section, std::string_view object) {
        return !r.section(section).object(object).Suppress;
    }

    // Every text on the rendered pages, in drawing order, blank-separated.
    std::string pageTexts() const {
        // The separator keeps the end of one text and the start of the next from forming a match
        // together, which matters to the tests that search for a text that must be absent.
        std::string all;
        for (const auto& page : pages) {
            for (const auto& p : page.primitives) {
                if (const auto* t = std::get_if<report::TextPrimitive>(&p); t && !t->text.empty())
                    all += t->text + " | ";
            }
        }
        return all;
    }

    std::vector<report::Page> pages;
};

// Writes the lists, counted from zero, into cells counted from one: rows[0][3] goes to column 4 of
// row 1. The grid grows when there are more rows than it has, but it is not cleared or shortened,
// so cells beyond the given rows keep what they held.
void fillGrid(ui::Grid& grid, const std::vector<std::vector<std::string>>& rows) {
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (static_cast<int>(r) + 1 > grid.maxRows()) grid.setMaxRows(static_cast<int>(r) + 1);
        for (std::size_t c = 0; c < rows[r].size(); ++c)
            grid.setText(static_cast<int>(c) + 1, static_cast<int>(r) + 1, rows[r][c]);
    }
}

TEST_F(FormBAReportTest, GeneralPrintsTheParticularsInCapitalsAndTheMaskedBoxesAsTyped) {
    Screen& s = screen();
    // The PAN, the name, the address and the wards must come out in capitals, while the fax and
    // the receipt number keep their small letters.
    s.mskPAN.setText("aaapa0000a");
    s.txtName.setText("Ana Fernandes");
    s.chkAddrRes.setValue(ui::CheckBox::Checked);
    s.chkAddrOffice.setValue(ui::CheckBox::Checked);
    s.txtAddress1.setText("12 rua de ourem");
    // With nothing in the fourth line the state is still printed behind its comma, so the object
    // reads ", GOA".
    s.txtAddress4.setText("");
    s.cboState.setText("Goa");
    s.mskPin.setText("403001");
    s.txtFax.setText("fax 2224467");
    s.mskDOB.setText("01/02/1960");
    s.txtWard.setText("ward 1(2)");
    s.txtOldWard.setText("ward 3");
    s.mskAY.setText("2014-2015");
    // The list text is printed as a code, here 3.
    s.cboResStatus.setText("R-NOR");
    s.chkFirstReturnNo.setValue(ui::CheckBox::Checked);
    s.cboReturnType.setText("Revised");
    s.cboReturnTypeSection.setText("17");
    s.txtReceiptNo.setText("rcpt-1");
    s.mskOriFillDate.setText("31/07/2014");
    s.chkAssessedToITYes.setValue(ui::CheckBox::Checked);
    // The screen works out the tax when this box changes, which is why 5000 is expected for
    // txtNetWealthTax although the test does not set it.
    s.txtNETWEALTHInFigure.setText("3500000");
    s.txtLateFilingInterest.setText("120");
    s.txtTotalPrepaidTax.setText("1700");
    s.txtBalanceTaxAndInterest.setText("3420");
    s.txtRefundAmount.setText("0");

    report::Report r = rendered();
    const std::vector<std::pair<const char*, const char*>> expected = {
        {"txtPAN", "AAAPA0000A"},
        {"txtName", "ANA FERNANDES"},
        {"tckAddrRes", Tick},
        {"tckAddrOffice", Tick},  // both boxes of the address for communication print
        {"txtAddress1", "12 RUA DE OUREM"},
        {"txtAddress4", ", GOA"},
        {"txtPin", "403001"},
        {"txtFax", "fax 2224467"},
        {"txtDOB", "01/02/1960"},
        {"tckChangeAddressYes", ""},
        {"txtWard", "WARD 1(2)"},
        {"txtOldWard", "WARD 3"},
        {"txtAY", "2014-2015"},
        {"txtResStatus", "3"},
        {"tckFirstReturnYes", ""},
        {"tckFirstReturnNo", Tick},
        {"tckOriginal", ""},
        {"tckRevised", Tick},
        {"txtReturnSection", "17"},
        {"txtReceiptNo", "rcpt-1"},
        {"txtOriFillDate", "31/07/2014"},
        {"tckAssessedToITYes", Tick},
        {"tckAssessedToITNo", ""},
        {"txtNetWealth", "3500000"},
        {"txtNetWealthWords", "Thirty Five Lakh "},
        {"txtNetWealthTax", "5000"},
        {"txtLateFilingInterest", "120"},
        {"txtTotalPrepaid", "1700"},
        {"txtBalance", "3420"},
        {"txtRefund", "0"},
    };
    for (const auto& [object, value] : expected) {
        SCOPED_TRACE(object);
        EXPECT_EQ(general(r, object), value);
    }
    // A ticked box prints a tick mark on the page.
    std::size_t ticks = 0;
    // The five are the two address boxes, the No of the first return, the revised return and the
    // Yes of the income-tax question. Only the first page is counted.
    for (const auto& p : pages.front().primitives)
        ticks += std::holds_alternative<report::CheckMarkPrimitive>(p);
    EXPECT_EQ(ticks, 5U);
}

// Every amount the printed return shows holds a figure of its own, so an
// object filled from another box or cell shows. The pairs are listed here,
// not read from the report's tables.
TEST_F(FormBAReportTest, EachAmountPrintsItsOwnBoxOrCellsFigure) {
    struct Amount {
        std::string_view section;
        std::string object;
        std::string_view control;  // a box, or the grid of the cell
        // Zero means that the control is a box; a grid cell has a column and a row of one or more.
        int col = 0;
        int row = 0;
    };
    std::vector<Amount> amounts = {
        // The net wealth first: its change handling writes the tax.
        {"General", "txtNetWealth", "txtNETWEALTHInFigure"},
        {"General", "txtAggImmovable", "txtAggImmovableProperty"},
        {"General", "txtAggMovable", "txtAggMovableProperty"},
        {"General", "txtInducible", "txtInducibleNetWealth"},
        {"General", "txtAggInterest", "txtAggValueOfInterest"},
        {"General", "txtNetWealthTax", "txtNetZizaraZez"},
        {"General", "txtLateFilingInterest", "txtLateFilingInterest"},
        {"General", "txtTotalTaxInterest", "txtTotalTaxAndInterest"},
        {"General", "txtTotalPrepaid", "txtTotalPrepaidTax"},
        {"General", "txtBalance", "txtBalanceTaxAndInterest"},
        {"General", "txtRefund", "txtRefundAmount"},
    };
    const std::string_view part1 = "NetWealthandTaxStatementPart1";
    const std::string_view part2 = "NetWealthandTaxStatementPart2";
    for (int row = 1; row <= 3; ++row)
        amounts.push_back({"General", "txtPrepaidAmount" + std::to_string(row),
                           "sprPrepaidTaxAndInterest", 4, row});
    // One building and one plot print in detail.
    for (const auto& [row, kind] : {std::pair{1, "txtBuilding"}, std::pair{2, "txtUrbanLand"}}) {
        // The object name is put together from the kind and the column, so row 1 gives
        // txtBuildingValue from column 4, txtBuildingDebts from column 5 and txtBuildingNet from
        // column 6.
        amounts.push_back({part1, kind + std::string("Value"), "sprImmovableProperty", 4, row});
        amounts.push_back({part1, kind + std::string("Debts"), "sprImmovableProperty", 5, row});
        amounts.push_back({part1, kind + std::string("Net"), "sprImmovableProperty", 6, row});
    }
    for (int row = 1; row <= 4; ++row) {
        const std::string n = std::to_string(row);
        amounts.push_back({part1, "txtMovableValue" + n, "sprMovableProperty", 2, row});
        amounts.push_back({part1, "txtMovableDebts" + n, "sprMovableProperty", 3, row});
        amounts.push_back({part1, "txtMovableNet" + n, "sprMovableProperty", 4, row});
    }
    // The total is read from row 5 of the grid, just below the four lines that print.
    amounts.push_back({part1, "txtMovableTotal", "sprMovableProperty", 4, 5});
    for (int row = 1; row <= 5; ++row) {
        const std::string n = std::to_string(row);
        amounts.push_back({part1, "txtOtherValue" + n, "sprInducibleNetWealth", 3, row});
        amounts.push_back({part1, "txtOtherDebt" + n, "sprInducibleNetWealth", 4, row});
        amounts.push_back({part1, "txtOtherNet" + n, "sprInducibleNetWealth", 5, row});
    }
    // Only rows 1 to 5 print as lines, but the total comes from row 13.
    amounts.push_back({part1, "txtOtherTotal", "sprInducibleNetWealth", 5, 13});
    amounts.push_back({part1, "txtFirmValue", "sprAssetInterest", 4, 1});
    amounts.push_back({part1, "txtFirmDebts", "sprAssetInterest", 5, 1});
    amounts.push_back({part1, "txtFirmNet", "sprAssetInterest", 6, 1});
    for (int row = 1; row <= 5; ++row) {
        const std::string n = std::to_string(row);
        amounts.push_back({part2, "txtExemptValue" + n, "sprAssetsClaimedExempt", 2, row});
        amounts.push_back({part2, "txtExemptDebt" + n, "sprAssetsClaimedExempt", 3, row});
        amounts.push_back({part2, "txtDocFigure" + n, "sprDocumentsAttached", 2, row});
    }

    Screen& s = screen();
    // A row whose kind is not one of these two texts prints nothing, so without them the building
    // and plot objects would stay empty. With one row of each kind the details are printed, not
    // the sums.
    s.sprImmovableProperty.setText(1, 1, "Building(s)");
    s.sprImmovableProperty.setText(1, 2, "Urban Land");
    s.sprAssetInterest.setText(1, 1, "Fernandes & Co");
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        const Amount& a = amounts[i];
        // The figures are 1001, 2002, 3003 and so on, one for each place in the list.
        const std::string figure = std::to_string(1001 * (i + 1));
        if (a.col == 0) {
            ui::setControlText(s, a.control, figure);
        } else {
            auto& grid = s.control<ui::Grid>(a.control);
            if (a.row > grid.maxRows()) grid.setMaxRows(a.row);
            grid.setText(a.col, a.row, figure);
        }
    }
    // What the screen shows of each, every one different from the others.
    std::vector<std::string> shownTexts;
    // Read only after every figure has been entered, because the screen may rewrite a box or
    // format a cell when another one changes. The printed text is compared with what the screen
    // shows, not with the number that was entered.
    for (const Amount& a : amounts) {
        shownTexts.push_back(a.col == 0 ? ui::controlText(s, a.control)
                                        : formba::cellText(s, a.control, a.col, a.row));
        ASSERT_FALSE(shownTexts.back().empty()) << a.object;
    }
    std::vector<std::string> sorted = shownTexts;
    std::sort(sorted.begin(), sorted.end());
    // After sorting, equal texts would be neighbours. Two equal figures would let an object filled
    // from the wrong place pass unseen, so the test stops here if there are any.
    ASSERT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end());

    report::Report r = rendered();
    for (std::size_t i = 0; i < amounts.size(); ++i) {
        SCOPED_TRACE(amounts[i].object);
        EXPECT_EQ(text(r, amounts[i].section, amounts[i].object), shownTexts[i]);
    }
}

TEST_F(FormBAReportTest, SexAndStatusCodesFollowTheStatusList) {
    struct Case {
        int status;  // list position, -1 for none
        const char* sex;
        const char* printedSex;
        const char* printedStatus;
    };
    // The sex prints only for the first status, and there an empty choice prints F. List positions
    // 0, 1 and 2 print the codes 1, 2 and 3. The order of the cases matters: the last one expects
    // the 3 left by the case before it.
    const std::vector<Case> cases = {
        {0, "Male", "M", "1"},  {0, "Female", "F", "1"}, {0, "", "F", "1"}, {1, "Male", "", "2"},
        {2, "Female", "", "3"}, {-1, "Male", "", "3"},  // no status: the code of the previous run
                                                        // stays
    };
    Screen& s = screen();
    // One report serves all the cases, since a new one would have no code left over from a
    // previous run.
    report::Report r = FormBA(*app);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.status) + " " + c.sex);
        s.cboStatus.setListIndex(c.status);
        if (*c.sex == '\0') {
            // An empty sex stands for no choice in the list, which is set by position and not by
            // text.
            s.cboSex.setListIndex(-1);
        } else {
            s.cboSex.setText(c.sex);
        }
        r.render();
        EXPECT_EQ(general(r, "txtSex"), c.printedSex);
        EXPECT_EQ(general(r, "txtStatus"), c.printedStatus);
    }
}

TEST_F(FormBAReportTest, TheFourthAddressLineAndTheNetWealthInWords) {
    struct Case {
        const char* line4;
        const char* state;
        const char* netWealth;
        const char* printedLine4;
        const char* words;
    };
    // A half goes to the even neighbour before it is put into words: 2.5 gives Two and 3.5 gives
    // Four. Grouping commas are accepted, so 1,00,000 gives One Lakh. The three cases after that
    // one rely on its words and must stay behind it.
    const std::vector<Case> cases = {
        {"near the church", "Karnataka", "0", "NEAR THE CHURCH, KARNATAKA", "Nil"},
        {"near the church", "", "2.5", "NEAR THE CHURCH", "Two"},
        {"", "Goa", "3.5", ", GOA", "Four"},
        {"", "", "1,00,000", "", "One Lakh "},
        // No number: the words of the previous run stay, the later items still print.
        {"x", "", "", "X", "One Lakh "},
        {"x", "", "abc", "X", "One Lakh "},
        {"x", "", "99999999999", "X", "One Lakh "},
    };
    Screen& s = screen();
    // Shared by all the cases, so that words which are not written again can be seen to stay.
    report::Report r = FormBA(*app);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.line4) + "/" + c.state + "/" + c.netWealth);
        s.txtAddress4.setText(c.line4);
        if (*c.state == '\0') {
            s.cboState.setListIndex(-1);
        } else {
            s.cboState.setText(c.state);
        }
        s.txtNETWEALTHInFigure.setText(c.netWealth);
        // The refund gets the same text as a witness: it must print just as entered, "abc" for
        // instance, even in a case where no words can be made from it.
        s.txtRefundAmount.setText(c.netWealth);
        r.render();
        EXPECT_EQ(general(r, "txtAddress4"), c.printedLine4);
        EXPECT_EQ(general(r, "txtNetWealthWords"), c.words);
        EXPECT_EQ(general(r, "txtRefund"), c.netWealth);
    }
}

TEST_F(FormBAReportTest, ThreePrepaidLinesPrintAndTheTotalIsTheScreens) {
    Screen& s = screen();
    // The amount is entered as 1000.00 and expected as 1000. The two lines without an entry must
    // print as empty text, not as zero.
    fillGrid(s.sprPrepaidTaxAndInterest, {{"15/03/2014", "State Bank", "0510308", "1000.00"}});
    s.txtTotalPrepaidTax.setText("1000");
    report::Report r = rendered();
    EXPECT_EQ(general(r, "txtPrepaidDate1"), "15/03/2014");
    EXPECT_EQ(general(r, "txtPrepaidBank1"), "State Bank");
    EXPECT_EQ(general(r, "txtPrepaidBSR1"), "0510308");
    EXPECT_EQ(general(r, "txtPrepaidAmount1"), "1000");
    for (const char* object : {"txtPrepaidDate2", "txtPrepaidAmount2", "txtPrepaidBank3"})
        EXPECT_EQ(general(r, object), "") << object;

    // The fourth amount is an unusual figure so that a search of the pages can show that the line
    // was left out.
    fillGrid(s.sprPrepaidTaxAndInterest, {{"1", "a", "b", "100"},
                                          {"2", "a", "b", "200"},
                                          {"3", "a", "b", "300"},
                                          {"4", "a", "b", "4321"},
                                          {"5", "a", "b", "500"}});
    // The printed total must be this text. The three printed lines add up to 600 and all five to
    // 5421, so a total summed by the report could not pass for it.
    s.txtTotalPrepaidTax.setText("1500");
    // A new report is rendered, which also replaces the pages that pageTexts() searches below.
    r = rendered();
    EXPECT_EQ(general(r, "txtPrepaidAmount3"), "300");
    EXPECT_EQ(general(r, "txtTotalPrepaid"), "1500");
    EXPECT_EQ(pageTexts().find("4321"), std::string::npos);
}

// ---- Statement part 1 ----------------------------------------------------------

struct ImmovableCase {
    const char* name;
    std::vector<std::vector<std::string>> rows;  // type, description, address, value, debts, net
    // Whether the note is expected to show, which is the case as soon as one kind has more than
    // one row.
    bool note;
    std::vector<std::string> building;  // address, value, debts, net
    std::vector<std::string> urban;
    const char* total;
};

TEST_F(FormBAReportTest, ImmovablePropertyPrintsDetailOrTotalsWithTheNote) {
    // What the four objects hold when the report writes nothing to them; this differs from the "0"
    // of a kind that was summed but has no rows.
    const std::vector<std::string> unset{"", "", "", ""};
    // With the note, both kinds print sums and no address, even a kind with a single row: two
    // buildings of 1000 and 2000 give 3000, the one plot gives 500, and the nets 2900 + 450 make
    // 3350. Without it, a row prints its own address and its value as the cell shows it, 1,000.00.
    // The kind must match exactly: a small first letter or a trailing blank keeps a row out of the
    // count, the details and the total.
    const std::vector<ImmovableCase> cases = {
        {"empty grid", {}, false, unset, unset, "0"},
        {"two buildings",
         {{"Building(s)", "House", "Panaji", "1000", "100", "900"},
          {"Building(s)", "Flat", "Margao", "2000.5", "0", "2000.5"}},
         true,
         {"", "3000.5", "100", "2900.5"},
         {"", "0", "0", "0"},
         "2900.5"},
        {"two buildings and one plot",
         {{"Building(s)", "House", "Panaji", "1000", "100", "900"},
          {"Urban Land", "Plot", "Porvorim", "500", "50", "450"},
          {"Building(s)", "Flat", "Margao", "2000", "0", "2000"}},
         true,
         {"", "3000", "100", "2900"},
         {"", "500", "50", "450"},
         "3350"},
        {"one of each",
         {{"Urban Land", "Plot", "Porvorim", "500", "50", "450"},
          {"Building(s)", "House", "Panaji", "1000", "100", "900"}},
         false,
         {"Panaji", "1,000.00", "100", "900"},
         {"Porvorim", "500.00", "50", "450"},
         "1350"},
        {"a kind spelt otherwise counts nowhere and prints nothing",
         {{"Building(s)", "House", "Panaji", "1000", "100", "900"},
          {"building(s)", "Flat", "Margao", "7", "0", "7"},
          {"Urban Land ", "Plot", "Porvorim", "5", "0", "5"},
          {"", "", "Nowhere", "3", "0", "3"}},
         false,
         {"Panaji", "1,000.00", "100", "900"},
         unset,
         "900"},
    };
    for (const ImmovableCase& c : cases) {
        SCOPED_TRACE(c.name);
        Screen& s = screen();
        // Gives the value column two decimals and a thousands separator, so that a value copied
        // from its cell, 1,000.00, can be told from a sum, 3000.5. The debts and net columns are
        // left as they are and print 100 and 900.
        s.sprImmovableProperty.setColumnType(4, [] {
            auto t = ui::CellType::number(2, -1e14, 1e14);
            t.separator = true;
            return t;
        }());
        fillGrid(s.sprImmovableProperty, c.rows);
        report::Report r = rendered();
        EXPECT_EQ(shown(r, "NetWealthandTaxStatementPart1", "txtImmovableNote"), c.note);
        EXPECT_EQ(
            (std::vector<std::string>{part1(r, "txtBuildingAddress"), part1(r, "txtBuildingValue"),
                                      part1(r, "txtBuildingDebts"), part1(r, "txtBuildingNet")}),
            c.building);
        EXPECT_EQ((std::vector<std::string>{
                      part1(r, "txtUrbanLandAddress"), part1(r, "txtUrbanLandValue"),
                      part1(r, "txtUrbanLandDebts"), part1(r, "txtUrbanLandNet")}),
                  c.urban);
        EXPECT_EQ(part1(r, "txtImmovableTotal"), c.total);
        // fillGrid does not clear a grid, so the window is unloaded and the next case starts from
        // a fresh one.
        ASSERT_TRUE(s.unload());
    }
}

TEST_F(FormBAReportTest, MovableAndIncludibleLinesPrintTheirFixedRowsAndTheScheduleTotal) {
    Screen& s = screen();
    // The lines are printed by position: row 4 goes to txtMovableNet4 and row 5 supplies the
    // total, whatever the first column says.
    fillGrid(s.sprMovableProperty, {{"Motor cars", "500000", "100000", "400000"},
                                    {"Jewellery", "", "", ""},
                                    {"Yachts", "", "", ""},
                                    {"Cash", "25000", "0", "25000"},
                                    {"Total", "", "", "425000"}});
    std::vector<std::vector<std::string>> persons;
    // Seven persons are two more than the form has lines for; the last two must not reach the
    // pages.
    for (int i = 1; i <= 7; ++i)
        persons.push_back({"Person " + std::to_string(i), "Son", "100", "0", "100"});
    fillGrid(s.sprInducibleNetWealth, persons);
    // The schedule's total covers all seven persons, 7 x 100 = 700, while the five printed lines
    // add up to only 500.
    s.sprInducibleNetWealth.setText(5, 13, "700");
    report::Report r = rendered();
    EXPECT_EQ(part1(r, "txtMovableValue1"), "500000");
    EXPECT_EQ(part1(r, "txtMovableNet4"), "25000");
    EXPECT_EQ(part1(r, "txtMovableTotal"), "425000");
    EXPECT_EQ(part1(r, "txtOtherName5"), "Person 5");
    EXPECT_EQ(part1(r, "txtOtherRelation1"), "Son");
    EXPECT_EQ(part1(r, "txtOtherNet5"), "100");
    EXPECT_EQ(part1(r, "txtOtherTotal"), "700");
    EXPECT_EQ(pageTexts().find("Person 6"), std::string::npos);
}

struct FirmCase {
    const char* name;
    // The number of entries is also the number of grid rows, and an empty text is a row without a
    // firm name.
    std::vector<const char*> firms;  // column 1 of each row
    bool note;
};

TEST_F(FormBAReportTest, OneFirmOfUpToThreeRowsPrintsElseTheNote) {
    // The note replaces the details when there are more than three rows, even of a single firm, or
    // when the firm changes from one row to a later one. Empty texts ahead of the first name do
    // not count as a change.
    const std::vector<FirmCase> cases = {
        {"empty grid", {}, false},
        {"one firm on three rows", {"Fernandes & Co", "Fernandes & Co", "Fernandes & Co"}, false},
        {"one firm on four rows",
         {"Fernandes & Co", "Fernandes & Co", "Fernandes & Co", "Fernandes & Co"},
         true},
        {"two firms", {"Fernandes & Co", "Rao Traders"}, true},
        {"first, second, first again", {"Fernandes & Co", "Rao Traders", "Fernandes & Co"}, true},
        {"a leading empty firm text is no change", {"", "", "Fernandes & Co"}, false},
    };
    for (const FirmCase& c : cases) {
        SCOPED_TRACE(c.name);
        Screen& s = screen();
        std::vector<std::vector<std::string>> rows;
        // Each row gets its own partner name but the same ratio and amounts, so the partners show
        // which rows were printed.
        for (std::size_t i = 0; i < c.firms.size(); ++i)
            rows.push_back({c.firms[i], "Partner " + std::to_string(i + 1), "1:3", "300000", "1000",
                            "299000"});
        fillGrid(s.sprAssetInterest, rows);
        report::Report r = rendered();
        EXPECT_EQ(shown(r, "NetWealthandTaxStatementPart1", "txtFirmNote"), c.note);
        // When the note shows, no part of the details may be filled in, not even the first firm or
        // partner.
        if (c.note) {
            EXPECT_EQ(part1(r, "txtFirmName"), "");
            EXPECT_EQ(part1(r, "txtPartner1"), "");
        } else {
            // The printed name is that of the first row. In the last case that row is empty, so an
            // empty name is expected although the third row has a firm.
            const std::string first = c.firms.empty() ? "" : c.firms[0];
            EXPECT_EQ(part1(r, "txtFirmName"), first);
            EXPECT_EQ(part1(r, "txtFirmRatio"), c.firms.empty() ? "" : "1:3");
            EXPECT_EQ(part1(r, "txtFirmNet"), c.firms.empty() ? "" : "299000");
            EXPECT_EQ(part1(r, "txtPartner3"), c.firms.size() >= 3 ? "Partner 3" : "");
        }
        ASSERT_TRUE(s.unload());
    }
}

// ---- Statement part 2 ----------------------------------------------------------

TEST_F(FormBAReportTest, ExemptAssetsAndDocumentsPrintFiveRowsElseTheirObject) {
    // Five rows are the most that fit, so these two counts lie on either side of the limit.
    for (int rows : {5, 6}) {
        SCOPED_TRACE(rows);
        Screen& s = screen();
        std::vector<std::vector<std::string>> exempt;
        std::vector<std::vector<std::string>> documents;
        for (int i = 1; i <= rows; ++i) {
            exempt.push_back({"Asset " + std::to_string(i), "100", "0", "Section 5"});
            documents.push_back({"Document " + std::to_string(i), std::to_string(i * 100)});
        }
        fillGrid(s.sprAssetsClaimedExempt, exempt);
        fillGrid(s.sprDocumentsAttached, documents);
        report::Report r = rendered();
        const bool more = rows > 5;
        EXPECT_EQ(shown(r, "NetWealthandTaxStatementPart2", "txtExemptNote"), more);
        EXPECT_EQ(shown(r, "NetWealthandTaxStatementPart2", "txtDocNote"), more);
        // With six rows the first five are not printed either; the note stands in for the whole
        // list.
        EXPECT_EQ(part2(r, "txtExemptDesc5"), more ? "" : "Asset 5");
        EXPECT_EQ(part2(r, "txtExemptReason1"), more ? "" : "Section 5");
        EXPECT_EQ(part2(r, "txtDocDesc5"), more ? "" : "Document 5");
        // The second document has the amount 200. Its words end in a blank, as "One Lakh " does,
        // while short ones such as Two and Nil do not.
        EXPECT_EQ(part2(r, "txtDocWords2"), more ? "" : "Two Hundred ");
        ASSERT_TRUE(s.unload());
    }
}

TEST_F(FormBAReportTest, DocumentAmountsInWordsAndTheVerification) {
    Screen& s = screen();
    // Each row tests one kind of amount: zero gives Nil, 2.5 is rounded to Two, and an empty or
    // unreadable amount gives no words. A row without an amount still prints its description.
    fillGrid(
        s.sprDocumentsAttached,
        {{"Valuation report", "0"}, {"Rent", "2.5"}, {"Note without amount", ""}, {"Text", "abc"}});
    // The name, the father's name and the capacity print in capitals, but the place below prints
    // as typed.
    s.txtVerificationName.setText("Ana Fernandes");
    s.txtVerificationFather.setText("jose fernandes");
    s.txtVerificationCapacity.setText("self");
    s.txtVerificationPlace.setText("Panaji");
    s.mskVerificationAY.setText("2014-2015");
    s.mskVerificationDate.setText("30/07/2014");
    s.mskVerificationValuationDate.setText("31/03/2014");
    report::Report r = rendered();
    EXPECT_EQ(part2(r, "txtDocFigure1"), "0");
    EXPECT_EQ(part2(r, "txtDocWords1"), "Nil");
    EXPECT_EQ(part2(r, "txtDocWords2"), "Two");
    EXPECT_EQ(part2(r, "txtDocDesc3"), "Note without amount");
    EXPECT_EQ(part2(r, "txtDocFigure3"), "");
    EXPECT_EQ(part2(r, "txtDocWords3"), "");
    EXPECT_EQ(part2(r, "txtDocWords4"), "");
    EXPECT_EQ(part2(r, "txtVerName"), "ANA FERNANDES");
    EXPECT_EQ(part2(r, "txtVerFather"), "JOSE FERNANDES");
    EXPECT_EQ(part2(r, "txtVerCapacity"), "SELF");
    EXPECT_EQ(part2(r, "txtVerPlace"), "Panaji");
    EXPECT_EQ(part2(r, "txtVerAY"), "2014-2015");
    EXPECT_EQ(part2(r, "txtVerDate"), "30/07/2014");
    EXPECT_EQ(part2(r, "txtVerValuationDate"), "31/03/2014");
}

// ---- Pages and PDF ---------------------------------------------------------------

TEST_F(FormBAReportTest, TheReportRendersThreeA4PagesThatExportToAReadablePdf) {
    Screen& s = screen();
    s.txtName.setText("Ana Fernandes");
    s.mskPAN.setText("AAAPA0000A");
    s.txtNETWEALTHInFigure.setText("3500000");
    fillGrid(s.sprImmovableProperty,
             {{"Building(s)", "House", "Rua de Ourem", "1000", "0", "1000"}});
    fillGrid(s.sprDocumentsAttached, {{"Valuation report", "1500"}});
    s.txtVerificationPlace.setText("Panaji");
    report::Report r = rendered();
    ASSERT_EQ(pages.size(), 3U);
    for (const auto& page : pages) {
        // The sizes are in twips, 1440 to the inch: 11906 by 16838 is 210 by 297 mm.
        EXPECT_EQ(page.width, 11906);
        EXPECT_EQ(page.height, 16838);
    }

    const auto pdf = install.root() / "FormBA.pdf";
    // The PDF is made from the pages kept by rendered(), so the checks below cover the drawing and
    // the export, not only the text of the objects.
    ui::qt::exportPdf(pdf, pages, "Form BA");
    const auto texts = ui::qt::test::pdfPageTexts(pdf);
    // Stops the test when a page is missing, since the checks below index the three texts
    // directly.
    ASSERT_EQ(texts.size(), 3U);
    for (const char* expected : {"FORM BA", "ANA FERNANDES", "AAAPA0000A", "Thirty Five Lakh",
                                 "PART C - STATEMENT OF TAX", "Page 1 of 3"})
        EXPECT_NE(texts[0].find(expected), std::string::npos) << expected << "\n" << texts[0];
    for (const char* expected : {"28.1 Immovable property", "Rua de Ourem", "Page 2 of 3"})
        EXPECT_NE(texts[1].find(expected), std::string::npos) << expected << "\n" << texts[1];
    for (const char* expected :
         {"VERIFICATION", "Valuation report", "One Thousand Five Hundred", "Panaji"})
        EXPECT_NE(texts[2].find(expected), std::string::npos) << expected << "\n" << texts[2];
    // The notes stay hidden.
    EXPECT_EQ(ui::qt::test::pdfText(pdf).find("statement attached"), std::string::npos);
}

TEST_F(FormBAReportTest, TheBlankReturnFormBesideTheProgramsIsTheEmptyPrintedForm) {
    // The blank form is looked for in the folder of the running test program, so it has to be put
    // there before this test runs.
    const auto blank = std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()) /
                       BlankReturnFormFile;
    ASSERT_TRUE(std::filesystem::exists(blank)) << blank;
    const auto texts = ui::qt::test::pdfPageTexts(blank);
    ASSERT_EQ(texts.size(), 3U);
    EXPECT_NE(texts[0].find("FORM BA [See rule 3] RETURN OF NET WEALTH"), std::string::npos)
        << texts[0];
    EXPECT_NE(texts[0].find("1. Permanent Account Number 2. Name"), std::string::npos) << texts[0];
    EXPECT_NE(texts[2].find("VERIFICATION"), std::string::npos);
    // A net wealth of 0 prints as Nil, so that word would show that the form was made with amounts
    // filled in.
    EXPECT_EQ(texts[0].find("Nil"), std::string::npos);
}

// The printed form names the screen's controls by text: each is a control of
// the real screen that the earlier edition shows.
TEST_F(FormBAReportTest, EveryControlThePrintedFormReadsIsOnTheRealScreen) {
    const Screen& s = screen();
    const std::vector<std::string_view> names = printedControls();
    // Without this an empty list would pass, because the loop below would have nothing to check.
    EXPECT_FALSE(names.empty());
    for (std::string_view name : names) {
        const ui::Control* control = s.findControl(name);
        // Ends the test at an unknown name, because the next check uses the pointer.
        ASSERT_NE(control, nullptr) << name;
        EXPECT_TRUE(control->visible()) << name << " is not part of the earlier edition's screen";
    }
}

// A field of the particulars that cannot be printed keeps its object's text,
// the others print all the same, and the error log names the field.
TEST_F(FormBAReportTest, AFieldPassedOverIsLoggedAndTheOthersPrint) {
    Screen& s = screen();
    s.txtFax.setText("0832-2224467");
    s.mskPhone.setText("0832-2224466");
    s.txtWard.setText("Ward 1");
    report::Report r = FormBA(*app);
    // Taken by reference, so that erasing from it changes the report's own section.
    auto& objects = r.section("General").objects();
    const auto fax =
        std::find_if(objects.begin(), objects.end(),
                     [](const report::ReportObject& o) { return o.name() == "txtFax"; });
    // Erasing the end position is undefined, so the object must have been found first.
    ASSERT_NE(fax, objects.end());
    // The field for the fax now names an object that the section lacks, which makes this one field
    // fail.
    objects.erase(fax);
    // Called directly, so that only this section is filled and no pages are rendered.
    General_Format(*app, r.section("General"));
    EXPECT_EQ(general(r, "txtTelephone"), "0832-2224466");
    EXPECT_EQ(general(r, "txtWard"), "WARD 1");
    const std::string log = errorLog();
    EXPECT_NE(log.find("FormBA - General_Format"), std::string::npos) << log;
    // The log must give the object and the control, not only the routine, so that the field can be
    // found from the log alone.
    EXPECT_NE(log.find("object txtFax, control txtFax"), std::string::npos) << log;
}

}  // namespace
}  // namespace levora::legacy::test
