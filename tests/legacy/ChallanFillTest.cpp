// "Fill From Challan Details": the prepaid-tax grid from the saved challans.

#include "tests/legacy/LegacyFixture.h"

namespace levora::legacy::test {
namespace {

// Saves challans in LVForms.mdb, clicks cmdPopulateFromChallan and checks the lines and the total
// that the prepaid-tax grid then shows. Challans are taken by assessee, year and form, and a grid
// that already holds entries is replaced only after the question is answered with Yes. Each test
// starts the program, adds its challans and announces the boxes it expects before the click that
// raises them. One test goes on to save and looks at the stored rows, another drops the table to
// make the query fail.
constexpr const char* Question =
    "This will clear existing data in Challan table below. Click yes to proceed.";

class ChallanFillTest : public LegacyTest {
  public:
    void addChallan(int assessee, const char* ay, const char* form, const db::Value& date,
                    const db::Value& bank, const db::Value& bsr, const db::Value& total) {
        execute("LVForms.mdb",
                "INSERT INTO Challan (AssesseeNo, AY, ChallanNo, ChallanDate, BankBranchName, "
                "BSRCode, Total) VALUES (?, ?, ?, ?, ?, ?, ?)",
                {assessee, ay, form, date, bank, bsr, total});
    }

    // Reads the four columns of each grid line, empty lines included, so a comparison also fixes
    // the number of lines. Rows and columns of the grid count from one.
    std::vector<std::vector<std::string>> lines(const ui::Grid& grid) {
        std::vector<std::vector<std::string>> out;
        for (int row = 1; row <= grid.maxRows(); ++row) {
            out.emplace_back();
            for (int col = 1; col <= 4; ++col) out.back().push_back(grid.value(col, row));
        }
        return out;
    }

    // Must be called before the click, because the answer is needed while the click is being
    // handled.
    void expectQuestion(ui::MsgResult answer) {
        dialogs.expectBox(Question, ui::MsgButtons::YesNo, ui::MsgIcon::Question, "ZizaraZez",
                          answer);
    }
};

TEST_F(ChallanFillTest, TheFinancialYearFillsTheChallansOfItsAssessmentYear) {
    // The year given here is 2013-2014, and the challans expected in the grid are those saved
    // under 2014-2015.
    startLegacy("2013-2014 1234 Individual X 0");
    addChallan(1234, "2014-2015", "ITNS282", "2014-03-15", "State Bank, Panaji", "0510308", 1000);
    // This challan and the next two each differ from a matching one in a single point, the year,
    // the form or the assessee, so each condition of the selection is tested by itself.
    addChallan(1234, "2013-2014", "ITNS282", "2013-03-15", "Other year", "0510308", 7);
    addChallan(1234, "2014-2015", "ITNS280", "2014-03-15", "Income tax", "0510308", 8);
    addChallan(99, "2014-2015", "ITNS282", "2014-03-15", "Other assessee", "0510308", 9);
    // A challan with nothing but its key values still takes a line, and its missing total shows as
    // 0.
    addChallan(1234, "2014-2015", "ITNS282", nullptr, nullptr, nullptr, nullptr);
    addChallan(1234, "2014-2015", "ITNS282", "2014-03-31", "Canara Bank", "0240001", 250);

    Screen& s = screen();
    s.cmdPopulateFromChallan.click();  // an empty grid asks nothing
    const std::vector<std::string> empty{"", "", "", ""};
    EXPECT_EQ(lines(s.sprPrepaidTaxAndInterest),
              (std::vector<std::vector<std::string>>{
                  {"15/03/2014", "State Bank, Panaji", "0510308", "1000"},
                  {"", "", "", "0"},  // a challan without date, bank, code or total
                  {"31/03/2014", "Canara Bank", "0240001", "250"},
                  empty,
                  empty}));
    // 1000 + 0 + 250; the challans left out, of 7, 8 and 9, would show up in this sum.
    EXPECT_EQ(s.txtTotalPrepaidTax.text(), "1250");
    EXPECT_EQ(s.sprPrepaidTaxAndInterest.activeRow(), 1);
    EXPECT_EQ(s.activeControl(), &s.sprPrepaidTaxAndInterest);
}

TEST_F(ChallanFillTest, FilledLinesAreReplacedOnlyAfterYes) {
    startLegacy();
    for (int i = 0; i < 3; ++i)
        addChallan(1234, "2014-2015", "ITNS282", "2014-03-15", "State Bank", "0510308", 100 + i);
    Screen& s = screen();
    // Five lines of 5 make the total of 25 that must survive the answer No.
    for (int row = 1; row <= 5; ++row)
        ASSERT_TRUE(s.sprPrepaidTaxAndInterest.userEdit(4, row, "5"));
    ASSERT_EQ(s.txtTotalPrepaidTax.text(), "25");
    const auto before = lines(s.sprPrepaidTaxAndInterest);

    expectQuestion(ui::MsgResult::No);
    s.cmdPopulateFromChallan.click();
    EXPECT_EQ(lines(s.sprPrepaidTaxAndInterest), before);
    EXPECT_EQ(s.txtTotalPrepaidTax.text(), "25");

    expectQuestion(ui::MsgResult::Yes);
    s.cmdPopulateFromChallan.click();
    // The three challans replace all five typed lines, but the grid keeps its five rows. The total
    // is 100 + 101 + 102 = 303.
    EXPECT_EQ(s.sprPrepaidTaxAndInterest.dataRowCnt(), 3);
    EXPECT_EQ(s.sprPrepaidTaxAndInterest.maxRows(), 5);
    EXPECT_EQ(s.txtTotalPrepaidTax.text(), "303");
}

TEST_F(ChallanFillTest, NoChallanLeavesAnEmptyGridAndATotalOfNought) {
    startLegacy();
    Screen& s = screen();
    // One entry is enough to bring up the question, even with the first line empty.
    ASSERT_TRUE(s.sprPrepaidTaxAndInterest.userEdit(4, 2, "5"));
    expectQuestion(ui::MsgResult::Yes);
    s.cmdPopulateFromChallan.click();
    EXPECT_EQ(s.sprPrepaidTaxAndInterest.dataRowCnt(), 0);
    EXPECT_EQ(s.txtTotalPrepaidTax.text(), "0");
}

TEST_F(ChallanFillTest, TheGridGrowsALineForEachFurtherChallan) {
    startLegacy();
    for (int i = 1; i <= 13; ++i)
        addChallan(1234, "2014-2015", "ITNS282", "2014-03-15", "State Bank", "0510308", i);
    Screen& s = screen();
    s.cmdPopulateFromChallan.click();
    // Thirteen challans need more than the five lines the grid has in the other tests; the amounts
    // 1 to 13 add up to 91.
    EXPECT_EQ(s.sprPrepaidTaxAndInterest.maxRows(), 13);
    EXPECT_EQ(s.sprPrepaidTaxAndInterest.value(4, 13), "13");
    EXPECT_EQ(s.txtTotalPrepaidTax.text(), "91");
}

TEST_F(ChallanFillTest, TheNextSaveStoresTheFilledLines) {
    startLegacy();
    addChallan(1234, "2014-2015", "ITNS282", "2014-03-15", "State Bank", "0510308", 1000);
    // An older saved line for the same assessee and year. After the save only the filled line may
    // be left, so both counts below are 1.
    execute("LVWTax.mdb",
            "INSERT INTO [Form BA PrepaidTax] (AssesseeNo, AY, Amount) VALUES (1234, '2013-2014', "
            "99)");
    Screen& s = screen();
    s.cmdPopulateFromChallan.click();
    s.cmdSave.click();
    EXPECT_EQ(count("LVWTax.mdb",
                    "SELECT COUNT(*) FROM [Form BA PrepaidTax] WHERE AssesseeNo = 1234 AND AY = "
                    "'2013-2014' AND Amount = 1000 AND BankBranchName = 'State Bank' AND "
                    "[Date] = '15/03/2014'"),
              1);
    EXPECT_EQ(count("LVWTax.mdb", "SELECT COUNT(*) FROM [Form BA PrepaidTax]"), 1);
}

TEST_F(ChallanFillTest, AFailingQueryIsReportedAndTheTotalFollowsTheEmptiedGrid) {
    startLegacy();
    // The table goes after the program has started, so it is the query behind the click that
    // fails.
    execute("LVForms.mdb", "DROP TABLE Challan");
    Screen& s = screen();
    ASSERT_TRUE(s.sprPrepaidTaxAndInterest.userEdit(4, 1, "5"));
    // Two boxes are expected from one click: the question, then the error.
    expectQuestion(ui::MsgResult::Yes);
    expectErrorBox(
        "3078 The database engine cannot find the input table or query 'Challan'. "
        "Make sure it exists and that its name is spelled correctly.");
    s.cmdPopulateFromChallan.click();
    EXPECT_NE(errorLog().find("\"frmFormBA - PopulateBAFromChallan\""), std::string::npos)
        << errorLog();
    // The typed 5 is gone although no challan was read, and the total is worked out again from the
    // empty grid.
    EXPECT_EQ(s.sprPrepaidTaxAndInterest.dataRowCnt(), 0);
    EXPECT_EQ(s.txtTotalPrepaidTax.text(), "0");
}

}  // namespace
}  // namespace levora::legacy::test
