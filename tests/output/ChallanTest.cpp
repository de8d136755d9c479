// The challan window's rules and storage, driven as a person drives it.
#include <gtest/gtest.h>

#include "output/Challan282.h"
#include "output/ReportOutput.h"
#include "output/frmChallan282.h"
#include "platform/basic/Grouping.h"
#include "tests/output/OutputFixture.h"

namespace levora::output {
namespace {

using testing::OutputFixture;

// Each pair of dates sits on the two sides of a boundary: the 15th of September, December and
// March still belongs to the earlier instalment and the 16th starts the next. The count follows
// the April to March year, so 01/01/2015 gives 3 although January is the first month, and
// 01/04/2014 is back at 1. An empty mask, an impossible date such as 31 February and an empty text
// give "0" instead of an error.
TEST(ChallanRules, InstalmentFromTheDate) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"15/09/2014", "1"}, {"16/09/2014", "2"}, {"15/12/2014", "2"}, {"16/12/2014", "3"},
        {"15/03/2015", "3"}, {"16/03/2015", "4"}, {"31/03/2015", "4"}, {"01/04/2014", "1"},
        {"01/01/2015", "3"}, {"__/__/____", "0"}, {"31/02/2015", "0"}, {"", "0"},
    };
    for (const auto& [date, instalment] : cases) {
        SCOPED_TRACE(date);
        EXPECT_EQ(AdvTaxInstallmentNo(date), instalment);
    }
}

// The years at both ends of each rate are listed, so a shifted limit shows up: 2 percent from
// 2005-2006 to 2007-2008, 3 percent for 2008-2009 and 2009-2010, nothing before or after. A rate
// of 0 is a normal answer here, which the form shows as an empty cess box.
TEST(ChallanRules, CessRateByYear) {
    const std::vector<std::pair<const char*, double>> cases = {
        {"2004-2005", 0},    {"2005-2006", 0.02}, {"2007-2008", 0.02}, {"2008-2009", 0.03},
        {"2009-2010", 0.03}, {"2010-2011", 0},    {"2014-2015", 0},
    };
    for (const auto& [year, rate] : cases) {
        SCOPED_TRACE(year);
        EXPECT_EQ(EducationCessRate(year), rate);
    }
}

// The figures fit 56.7 twips to the millimetre, rounded to a whole number: 5 gives 283.5 and so
// 284, 2.5 gives 141.75 and so 142. The exact ratio of 1440 twips to 25.4 mm would put 5 at
// 283.46, which rounds to 283, so changing the factor can move a printed margin. The number at the
// start of the text counts and what follows it is ignored, as in "7mm"; without a number the
// margin is 0.
TEST(ChallanRules, MarginsToTwips) {
    const std::vector<std::pair<const char*, int>> cases = {
        {"5", 284}, {"10", 567}, {"2.5", 142}, {"", 0}, {" ", 0}, {"mm", 0}, {"7mm", 397},
    };
    for (const auto& [text, twips] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(marginTwips(text), twips);
    }
}

// The instalment is added in brackets for advance tax alone, and there only when it is not 0. Code
// 400 with instalment 2 therefore stays a plain "On Assessment", and a code without a text, such
// as 200, gives an empty string.
TEST(ChallanRules, ListTypeTexts) {
    EXPECT_EQ(PaymentTypeText("100", 3), "Adv. Tax (3)");
    EXPECT_EQ(PaymentTypeText("100", 0), "Adv. Tax");
    EXPECT_EQ(PaymentTypeText("300", 0), "SA Tax");
    EXPECT_EQ(PaymentTypeText("400", 2), "On Assessment");
    EXPECT_EQ(PaymentTypeText("200", 0), "");
}

// GoogleTest builds a new object of this class for each test, so the application, databases and
// scripted dialogs of OutputFixture start afresh every time. Within one test they are shared,
// which is why the tests that loop over cases tidy up after each round.
class ChallanFormTest : public ::testing::Test, public OutputFixture {
  protected:
    // The form belongs to the application and is returned by reference. After an unload the
    // reference must not be used again; call open() once more, as the looping tests do.
    frmChallan282& open() {
        auto& form = app.form<frmChallan282>(ChallanFormName);
        form.show();
        return form;
    }
    // The four columns are assessment year, challan date, payment type and total, in that order.
    static std::vector<std::string> listRow(const frmChallan282& form, int row) {
        std::vector<std::string> out;
        for (int c = 0; c < 4; ++c) out.push_back(form.cboChallanList.columnText(row, c));
        return out;
    }
    // Queue this before the click or pick that raises the question, since the answer has to be
    // waiting when the box appears.
    void expectOverwriteQuestion(ui::MsgResult answer) {
        dialogs.expectBox(
            "Overwrite the changes to existing challan of the same date ?\r\n"
            "Yes - To overwrite in same challan \r\n"
            " No - To create new challan entry",
            ui::MsgButtons::YesNo, ui::MsgIcon::Question, "ZizaraZez", answer);
    }
    // The title is a parameter because the same question comes up in two places: "Levora Forms -
    // Challan" when another row is picked, "Levora Forms - Challan 282" when the window closes.
    void expectSaveQuestion(const char* title, ui::MsgResult answer) {
        dialogs.expectBox("Save Changes made to New / Edited challan ?",
                          ui::MsgButtons::YesNoCancel, ui::MsgIcon::Question, title, answer);
    }
};

TEST_F(ChallanFormTest, OpensWithTheAssesseeTodayAndTheYearsCess) {
    addAssessee({{"PAN", "aaapa0000a"},
                 {"Assessee_Name", "A B SHAH"},
                 {"Address1", "12 MG ROAD"},
                 {"Address2", "FORT"},
                 {"Address3", "NEAR BANK"},
                 {"City", "MUMBAI"},
                 {"Pin", "400001"},
                 {"State", "MAHARASHTRA"}});
    auto& form = open();
    // The PAN is shown as stored; opening the form does not turn it into capitals.
    EXPECT_EQ(form.txtPan.text(), "aaapa0000a");
    EXPECT_EQ(form.txtName.text(), "A B SHAH");
    EXPECT_EQ(form.txtAddress1.text(), "12 MG ROAD, FORT");
    // The second line joins Address3, City, Pin and State, while the first holds Address1 and
    // Address2.
    EXPECT_EQ(form.txtAddress2.text(), "NEAR BANK, MUMBAI - 400001, MAHARASHTRA");
    EXPECT_EQ(form.cboAssessmentYear.text(), "2014-2015");
    // The financial year is the one before the assessment year, so 2014-2015 goes with 2013-2014.
    EXPECT_EQ(form.mskFinancialYear.text(), "2013-2014");
    EXPECT_EQ(form.mskChallanDate.text(), "02/03/2015");
    EXPECT_TRUE(form.optSATax.value());
    EXPECT_EQ(form.paymentTypeCode(), "300");
    EXPECT_FALSE(form.txtInstallmentNo.enabled());
    // Filling the boxes while the form loads must not count as an edit, or closing an untouched
    // window would ask to save.
    EXPECT_FALSE(form.blnChallanChanged);
    EXPECT_EQ(form.intPrevSelIndex, -1);
    // An absent margin setting empties the box, which stores one blank.
    EXPECT_EQ(form.txtTopMargin.text(), "");
}

// With the residential address switched on, the city comes from ResCity and the ordinary City is
// ignored. Empty parts do not remove their separators, so line two is an empty part, ", PUNE", " -
// " with no pin, then ", " with no state.
TEST_F(ChallanFormTest, ResidentialAddressLinesKeepTheirSeparators) {
    app.run.UseResidentialAddress = true;
    addAssessee({{"Assessee_Name", "R K"}, {"ResCity", "PUNE"}, {"City", "MUMBAI"}});
    auto& form = open();
    EXPECT_EQ(form.txtAddress1.text(), ", ");
    EXPECT_EQ(form.txtAddress2.text(), ", PUNE - , ");
}

// The assessee has no name and the challan has a null year and no bank. Both the opening and the
// loading of the row have to cope with the nulls, and the amount beside them must still arrive.
TEST_F(ChallanFormTest, ANullNameOrTextColumnReadsEmptyWithoutAnErrorBox) {
    addAssessee({{"PAN", "AAAPA0000A"}});
    addChallan({{"AY", db::Value()}, {"TypeOfPayment", 300}, {"IncomeTax", 500}});
    auto& form = open();
    EXPECT_EQ(form.txtName.text(), "");
    form.cboChallanList.pick(0);
    EXPECT_EQ(form.txtIncomeTax.text(), "500");
    EXPECT_EQ(form.cboPaymentBank.text(), "");
    EXPECT_TRUE(dialogs.shownBoxes().empty());
}

TEST_F(ChallanFormTest, CessByYearInAllThreeHandlers) {
    // Cess is worked out on tax plus surcharge and rounded to whole rupees. At 3 percent 1020
    // gives 30.6, so 31 and a total of 1051; at 2 percent it gives 20.4, so 20 and 1040. At a rate
    // of 0 the box is empty, not "0", and the total stays 1020.
    struct Case {
        const char* year;
        const char* cess;  // tax 1000, surcharge 20 typed in 2014-2015 first
        std::int32_t stored;
        std::int32_t total;
    };
    for (const Case& c : {Case{"2008-2009", "31", 31, 1051}, Case{"2009-2010", "31", 31, 1051},
                          Case{"2006-2007", "20", 20, 1040}, Case{"2004-2005", "", 0, 1020},
                          Case{"2010-2011", "", 0, 1020}}) {
        SCOPED_TRACE(c.year);
        auto& form = open();
        form.txtIncomeTax.userEdit("1000");
        form.txtSurcharge.userEdit("20");
        // The box shows exactly the whole rupees stored, whether the year's
        // choice or the tax typed again works the cess out.
        form.cboAssessmentYear.pick(form.cboAssessmentYear.findItem(c.year));
        EXPECT_EQ(form.txtEducationCess.text(), c.cess);
        EXPECT_EQ(form.lnEducationCess, c.stored);
        // The trailing blank changes the text but not the amount, so the tax is edited again with
        // the same figures and must lead to the same cess.
        form.txtIncomeTax.userEdit("1000 ");
        EXPECT_EQ(form.txtEducationCess.text(), c.cess);
        EXPECT_EQ(form.lnEducationCess, c.stored);
        EXPECT_EQ(form.lnChallanTotal, c.total);
        EXPECT_EQ(form.txtTotal.text(), basic::groupDigits(c.total));
        // Clearing the flag lets the form unload without the save question, for which no answer is
        // queued. The next year then starts on a newly opened form.
        form.blnChallanChanged = false;
        form.unload();
        app.forms().doEvents();
    }
}

TEST_F(ChallanFormTest, AmountBoxesTakeWholeRupeesAsShownAndDropOtherKeys) {
    auto& form = open();
    // A challan holds whole rupees: paise are refused by name rather than
    // shown while another figure is stored.
    const auto paise = [&](const std::string& typed) {
        dialogs.expectBox(
            "The amount " + typed + " has decimals: this field takes whole numbers only.",
            ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
    };
    struct Case {
        const char* typed;
        bool refused;
        const char* shown;
        std::int32_t amount;
    };
    // The order matters, as all cases run on the same box. The two refused entries show 12 because
    // that was the last accepted value. Zero decimals pass, so "13.00" stays as typed and counts
    // as 13; a minus sign and a grouping comma pass too, and an empty box counts as 0.
    const Case cases[] = {{"12", false, "12", 12},
                          {"12.5", true, "12", 12},
                          {"1,000.50", true, "12", 12},
                          {"13.00", false, "13.00", 13},
                          {"-7", false, "-7", -7},
                          {"1,500", false, "1,500", 1500},
                          {"", false, "", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        if (c.refused) paise(c.typed);
        form.txtPenalty.userEdit(c.typed);
        // Checking inside the loop ties a missing message to the case that should have raised it.
        dialogs.verifyAllConsumed();
        EXPECT_EQ(form.txtPenalty.text(), c.shown);
        EXPECT_EQ(form.lnChallanPenalty, c.amount);
    }
    form.txtOther.userEdit("");
    form.focus(form.txtOther);
    // The box is queued before the keys because the last one raises it. The letters are dropped,
    // so "4" and "." leave "4.", which still counts as 4; the final 5 would make "4.5" and is
    // refused, and the text goes back to "4.".
    paise("4.5");
    for (char key : std::string("4a.x5")) form.txtOther.typeKey(ui::charKey(key));
    EXPECT_EQ(form.txtOther.text(), "4.");
    EXPECT_EQ(form.lnChallanOther, 4);
}

TEST_F(ChallanFormTest, AdvanceTaxTakesItsInstalmentFromTheDate) {
    auto& form = open();
    // The date is set before the option, so the click has to read a date that is already there.
    // The next edit of the date tests the other direction, with advance tax already chosen.
    form.mskChallanDate.userEdit("16/12/2014");
    form.optAdvTax.click();
    EXPECT_EQ(form.paymentTypeCode(), "100");
    EXPECT_TRUE(form.txtInstallmentNo.enabled());
    EXPECT_EQ(form.txtInstallmentNo.text(), "3");
    form.mskChallanDate.userEdit("16/03/2015");
    EXPECT_EQ(form.txtInstallmentNo.text(), "4");
    form.optRegularAssmtTax.click();
    // Leaving advance tax empties the instalment as well as disabling it, so no old number stays
    // behind.
    EXPECT_EQ(form.txtInstallmentNo.text(), "");
    EXPECT_FALSE(form.txtInstallmentNo.enabled());
}

// Later years come first, but within a year the dates run upwards and a challan without a date
// leads. The rows are added in another order, so the list cannot pass by following the order of
// insertion.
TEST_F(ChallanFormTest, TheListShowsTheAssesseesChallansByYearThenDate) {
    addChallan({{"AY", "2013-2014"},
                {"ChallanDate", "2013-06-10"},
                {"TypeOfPayment", 300},
                {"Total", 5000}});
    addChallan({{"AY", "2014-2015"},
                {"ChallanDate", "2014-12-16"},
                {"TypeOfPayment", 100},
                {"InstallmentNo", 3},
                {"Total", 150000}});
    addChallan({{"AY", "2014-2015"},
                {"ChallanDate", "2014-09-01"},
                {"TypeOfPayment", 100},
                {"InstallmentNo", 0},
                {"Total", 20}});
    addChallan({{"AY", "2014-2015"}, {"TypeOfPayment", 400}, {"Total", 7}});
    // Another form number and another assessee are not listed.
    addChallan({{"AY", "2014-2015"}, {"ChallanNo", "ITNS280"}, {"Total", 1}});
    // This row is inserted directly so that it can carry assessee number 8, with the same year and
    // form number as the listed ones. The assessee number alone has to keep it out.
    app.db.FormsConn.execute(
        "INSERT INTO Challan (AssesseeNo, AY, ChallanNo) VALUES (8, '2014-2015', "
        "'ITNS282')");
    auto& form = open();
    ASSERT_EQ(form.cboChallanList.listCount(), 4);
    using Row = std::vector<std::string>;
    EXPECT_EQ(listRow(form, 0), (Row{"2014-2015", "", "On Assessment", "7"}));
    EXPECT_EQ(listRow(form, 1), (Row{"2014-2015", "01/09/2014", "Adv. Tax", "20"}));
    EXPECT_EQ(listRow(form, 2),
              (Row{"2014-2015", "16/12/2014", "Adv. Tax (3)", basic::groupDigits(150000)}));
    EXPECT_EQ(listRow(form, 3), (Row{"2013-2014", "10/06/2013", "SA Tax", "5000"}));
}

// The question is asked when the date is valid and a stored challan already has it. Yes rewrites
// the row when that challan is the one loaded; after New, or on No, a row is added. Moving a
// loaded challan to a free date also adds one and leaves the stored row as it was.
TEST_F(ChallanFormTest, SameDateSaveRule) {
    struct Case {
        const char* name;
        // What happens before the save: load the stored challan, then New.
        bool load;
        bool newAfterLoad;
        const char* date;
        std::optional<ui::MsgResult> answer;         // none: no question is asked
        std::vector<std::vector<std::string>> rows;  // ChallanDate, IncomeTax after the save
    };
    const std::vector<Case> cases = {
        {"free date adds",
         false,
         false,
         "05/03/2015",
         std::nullopt,
         {{"10/01/2015", "100"}, {"05/03/2015", "999"}}},
        {"loaded and saved, Yes rewrites",
         true,
         false,
         "10/01/2015",
         ui::MsgResult::Yes,
         {{"10/01/2015", "999"}}},
        {"loaded and saved, No adds a copy",
         true,
         false,
         "10/01/2015",
         ui::MsgResult::No,
         {{"10/01/2015", "100"}, {"10/01/2015", "999"}}},
        {"after New, Yes adds",
         true,
         true,
         "10/01/2015",
         ui::MsgResult::Yes,
         {{"10/01/2015", "100"}, {"10/01/2015", "999"}}},
        {"no valid date adds without asking",
         false,
         false,
         "__/__/____",
         std::nullopt,
         {{"10/01/2015", "100"}, {"<Null>", "999"}}},
        {"loaded, moved to a free date, adds",
         true,
         false,
         "11/01/2015",
         std::nullopt,
         {{"10/01/2015", "100"}, {"11/01/2015", "999"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one database, so each begins by emptying the table and storing a single
        // challan of 10/01/2015 with a tax of 100. The 999 typed later then tells a rewritten or
        // added row from the untouched one.
        app.db.FormsConn.execute("DELETE FROM Challan");
        addChallan({{"AY", "2014-2015"},
                    {"ChallanDate", "2015-01-10"},
                    {"TypeOfPayment", 300},
                    {"IncomeTax", 100},
                    {"Total", 100}});
        auto& form = open();
        if (c.load) form.cboChallanList.pick(0);
        if (c.newAfterLoad) form.cmdNew.click();
        form.mskChallanDate.userEdit(c.date);
        form.txtIncomeTax.userEdit("999");
        if (c.answer) expectOverwriteQuestion(*c.answer);
        form.cmdSave.click();
        dialogs.verifyAllConsumed();
        std::vector<std::vector<std::string>> rows;
        for (auto& r : challans({"ChallanDate", "IncomeTax"})) {
            // The first ten characters hold day, month and year, which is all the cases compare.
            if (r[0] != "<Null>") r[0] = r[0].substr(0, 10);
            rows.push_back(r);
        }
        EXPECT_EQ(rows, c.rows);
        // The saved challan is the one selected and shown, unedited.
        EXPECT_FALSE(form.blnChallanChanged);
        // intPrevSelIndex has to follow the selection after a save, because the list goes by it to
        // tell which row was left.
        EXPECT_EQ(form.cboChallanList.listIndex(), form.intPrevSelIndex);
        EXPECT_EQ(form.txtIncomeTax.text(), "999");
        EXPECT_EQ(form.cboChallanList.listCount(), static_cast<int>(c.rows.size()));
        form.unload();
        app.forms().doEvents();
    }
}

// The date gives instalment 2, and 150000 plus 250 makes 150250, as 2014-2015 bears no cess.
// ChallanNo holds the form number ITNS282, while the challan's own serial number goes to
// ChallanSrNo. The bank code and serial number are stored as text, which keeps their leading
// zeros.
TEST_F(ChallanFormTest, SavedColumnsAndTheirListRow) {
    auto& form = open();
    form.optZizaraZez.click();
    form.mskChallanDate.userEdit("16/09/2014");
    form.optAdvTax.click();
    form.txtIncomeTax.userEdit("150000");
    form.txtInterest.userEdit("250");
    form.txtChequeNo.userEdit("123456");
    form.mskChqDate.userEdit("15/09/2014");
    form.cboDrawnOn.userEdit("STATE BANK");
    form.cboPaymentBank.userEdit("CITY BANK");
    form.txtBSRCode.userEdit("0510001");
    form.txtChallanSrNo.userEdit("00042");
    form.cmdSave.click();
    const auto rows =
        challans({"AY", "ChallanNo", "TaxApplicable", "TypeOfPayment", "InstallmentNo", "TypeOfTDS",
                  "IncomeTax", "Interest", "Total", "ChqNo", "DrawnOnBank", "BankBranchName",
                  "BSRCode", "ChallanSrNo"});
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0], (std::vector<std::string>{"2014-2015", "ITNS282", "8", "100", "2", "0",
                                                 "150000", "250", "150250", "123456", "STATE BANK",
                                                 "CITY BANK", "0510001", "00042"}));
    EXPECT_EQ(listRow(form, 0), (std::vector<std::string>{"2014-2015", "16/09/2014", "Adv. Tax (2)",
                                                          basic::groupDigits(150250)}));
    // Loaded back: the options, amounts without grouping and the dates.
    form.cmdNew.click();
    // New comes first so that the values checked below are read from the stored row and are not
    // left over from typing.
    form.cboChallanList.pick(0);
    EXPECT_TRUE(form.optZizaraZez.value());
    EXPECT_TRUE(form.optAdvTax.value());
    EXPECT_EQ(form.txtIncomeTax.text(), "150000");
    EXPECT_EQ(form.mskChqDate.text(), "15/09/2014");
    EXPECT_EQ(form.txtBSRCode.text(), "0510001");
    EXPECT_EQ(form.taxApplicableCode(), taxcode::ZizaraZez);
}

TEST_F(ChallanFormTest, LeavingAnEditedChallanAsks) {
    addChallan({{"AY", "2014-2015"},
                {"ChallanDate", "2015-01-10"},
                {"TypeOfPayment", 300},
                {"IncomeTax", 100}});
    addChallan({{"AY", "2014-2015"},
                {"ChallanDate", "2015-01-20"},
                {"TypeOfPayment", 300},
                {"IncomeTax", 200}});
    auto& form = open();
    form.cboChallanList.pick(0);
    form.txtIncomeTax.userEdit("150");

    // Cancel: the edited challan stays, its row selected again.
    expectSaveQuestion("Levora Forms - Challan", ui::MsgResult::Cancel);
    // The pick has already moved the list when the question appears, so Cancel has to put the
    // selection back to row 0 without reloading it, which would lose the 150.
    form.cboChallanList.pick(1);
    EXPECT_EQ(form.cboChallanList.listIndex(), 0);
    EXPECT_TRUE(form.blnChallanChanged);
    EXPECT_EQ(form.txtIncomeTax.text(), "150");

    // No: the edits are dropped and the other challan loads.
    expectSaveQuestion("Levora Forms - Challan", ui::MsgResult::No);
    form.cboChallanList.pick(1);
    EXPECT_EQ(form.txtIncomeTax.text(), "200");
    EXPECT_FALSE(form.blnChallanChanged);
    // The 150 was dropped, so the first row still holds 100.
    EXPECT_EQ(challans({"IncomeTax"}), (std::vector<std::vector<std::string>>{{"100"}, {"200"}}));

    // Yes: saved (its own date asks to overwrite), then the saved row is shown.
    form.txtIncomeTax.userEdit("250");
    // The two answers are queued in the order the questions come: first whether to save, then
    // whether to overwrite, since the challan's date is already in the table.
    expectSaveQuestion("Levora Forms - Challan", ui::MsgResult::Yes);
    expectOverwriteQuestion(ui::MsgResult::Yes);
    form.cboChallanList.pick(0);
    EXPECT_EQ(challans({"IncomeTax"}), (std::vector<std::vector<std::string>>{{"100"}, {"250"}}));
    EXPECT_EQ(form.cboChallanList.listIndex(), 0);
    // The 250 went to the second challan, and the form now shows the first, the one that was
    // picked, with its own 100.
    EXPECT_EQ(form.txtIncomeTax.text(), "100");
}

TEST_F(ChallanFormTest, ReceivingBankEditsAskBeforeClosing) {
    auto& form = open();
    // An edit in the receiving bank's part marks the challan as changed just as an amount does.
    // Cancel makes unload() return false and keeps the edit, so the second try asks again; No lets
    // the window close with nothing stored.
    form.txtChallanSrNo.userEdit("00042");
    EXPECT_TRUE(form.blnChallanChanged);
    expectSaveQuestion("Levora Forms - Challan 282", ui::MsgResult::Cancel);
    EXPECT_FALSE(form.unload());
    expectSaveQuestion("Levora Forms - Challan 282", ui::MsgResult::No);
    EXPECT_TRUE(form.unload());
    EXPECT_TRUE(challans({"ChallanSrNo"}).empty());
}

TEST_F(ChallanFormTest, AFailedSaveOnClosingKeepsTheWindowOpen) {
    // The trigger makes SQLite refuse the insert, so the failure comes from the database itself
    // and takes the form's ordinary error path. The date is left blank so that no overwrite
    // question comes before the insert.
    app.db.FormsConn.execute(
        "CREATE TRIGGER refuse BEFORE INSERT ON Challan BEGIN SELECT RAISE(ABORT, 'disk full'); "
        "END");
    auto& form = open();
    form.mskChallanDate.userEdit("__/__/____");
    form.txtIncomeTax.userEdit("10");
    expectSaveQuestion("Levora Forms - Challan 282", ui::MsgResult::Yes);
    expectErrorBox("-2147467259 disk full");
    // A failed save must count like Cancel: if the window closed here, the typed figures would be
    // lost. The changed flag stays set for the same reason, so that a later close asks again.
    EXPECT_FALSE(form.unload());
    EXPECT_TRUE(app.forms().isLoaded(ChallanFormName));
    EXPECT_TRUE(form.blnChallanChanged);
    EXPECT_EQ(form.cboChallanList.listCount(), 0);
    EXPECT_NE(errorLog().find("\"frmChallan282 - SaveChallan\""), std::string::npos);
    // The edit is given up here so that closing the form at the end of the test raises no
    // question.
    form.blnChallanChanged = false;
}

TEST_F(ChallanFormTest, DeleteAsksAndRemovesTheSelectedChallan) {
    addChallan({{"AY", "2014-2015"}, {"ChallanDate", "2015-01-10"}, {"TypeOfPayment", 300}});
    auto& form = open();
    // No box is queued yet, so a question asked without a selection would be unexpected.
    form.cmdDelete1.click();  // nothing selected: nothing happens
    form.cboChallanList.pick(0);
    dialogs.expectBox("Delete Selected challan?", ui::MsgButtons::YesNo, ui::MsgIcon::Question,
                      "ZizaraZez", ui::MsgResult::No);
    form.cmdDelete1.click();
    EXPECT_EQ(challans({"AY"}).size(), 1u);
    dialogs.expectBox("Delete Selected challan?", ui::MsgButtons::YesNo, ui::MsgIcon::Question,
                      "ZizaraZez", ui::MsgResult::Yes);
    form.cmdDelete1.click();
    EXPECT_TRUE(challans({"AY"}).empty());
    EXPECT_EQ(form.cboChallanList.listCount(), 0);
    EXPECT_FALSE(form.blnChallanChanged);
}

TEST_F(ChallanFormTest, TheBsrCodeFollowsTheReceivingBank) {
    // The three rows cover a name with double quotes in it, a bank without a code and an empty
    // name. The empty one is left out, so two are listed, and SrNo puts NO CODE ahead of the bank
    // that was inserted first.
    app.db.AssesseeConn.execute(
        "INSERT INTO AICustomisedItems (ItemGroup, Item, OtherInfo1, SrNo) VALUES "
        "('Bank', 'CITY \"BANK\"', '0510001', 2), ('Bank', 'NO CODE', '', 1), "
        "('Bank', '', 'x', 3)");
    auto& form = open();
    // The focus goes to the drawn-on box, yet the receiving bank's list is read straight after, so
    // both lists must be filled by then.
    form.focus(form.cboDrawnOn);
    EXPECT_EQ(form.cboDrawnOn.listCount(), 2);
    EXPECT_EQ(form.cboPaymentBank.list(0), "NO CODE");
    form.cboPaymentBank.pick(1);
    EXPECT_EQ(form.txtBSRCode.text(), "0510001");
    form.cboPaymentBank.pick(0);
    // A bank without a code leaves the box alone, so the code of the bank picked before it
    // remains.
    EXPECT_EQ(form.txtBSRCode.text(), "0510001");
    form.blnChallanChanged = false;
}

TEST_F(ChallanFormTest, LegacyYearsAndNoCessAtLoad) {
    // This test needs the other edition, so it builds a second fixture with its own application
    // and databases beside the inherited one.
    OutputFixture legacy(shell::Edition::Legacy);
    legacy.app.run.CurrentAY = shell::TaxYear("2008-2009", shell::Edition::Legacy);
    auto& form = legacy.app.form<frmChallan282>(ChallanFormName);
    EXPECT_EQ(form.cboAssessmentYear.list(form.cboAssessmentYear.listCount() - 1), "2009-2010");
    // The form opens on the last year in its list, 2009-2010, which is one later than the current
    // year set above.
    EXPECT_EQ(form.cboAssessmentYear.text(), "2009-2010");
    EXPECT_EQ(form.mskFinancialYear.text(), "2008-2009");
    // 2009-2010 has a cess rate of 3 percent, but with no tax entered the box stays empty and does
    // not show 0.
    EXPECT_EQ(form.txtEducationCess.text(), "");
}

}  // namespace
}  // namespace levora::output
