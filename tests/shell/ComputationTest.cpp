/*
 * Drives the main form through its boxes and checks the figures that follow, with no explicit call
 * to compute. Assets and deemed assets add up to the total; less debt, rounding and the 3000000
 * exemption it becomes the taxable wealth, and one percent of that is the tax. Interest for late
 * filing is added to give the amount payable, from which prepaid tax leaves a balance or a refund.
 * Tests that loop over one form carry its state from case to case, so the order of steps matters
 * there.
 */
#include "tests/shell/StartFormFixture.h"

namespace levora::shell::test {
namespace {

// One row of inputs with the boxes they lead to. In the first, 4523456.78 less 1000000 is
// 3523456.78, rounded to 3523500; less 3000000 that leaves 523500, taxed at 5235. Net and taxable
// wealth stop at 0 instead of going negative, as with 400000 of assets against 500000 of debt.
struct ChainCase {
    const char* name;
    const char* assets;
    const char* deemed;
    const char* exempted;
    const char* debt;
    // Expected boxes.
    const char* total;
    const char* chargeable;
    const char* net;
    // Rounding takes two steps, first to a whole number and then to a hundred: 1234549.5 becomes
    // 1234550 and then 1234600, while 1234549.49 becomes 1234549 and then 1234500. Rounding
    // straight to the hundred would give 1234500 for both.
    const char* rounded;
    const char* taxable;
    const char* tax;
};

TEST_F(StartFormTest, AmountsRippleDownToTheTax) {
    const ChainCase cases[] = {
        {"worked example", "4523456.78", "", "", "1000000", "4523456.78", "4523456.78",
         "3523456.78", "3523500", "523500", "5235"},
        {"deemed assets add", "2000000", "1500000.5", "", "", "3500000.5", "3500000.5", "3500000.5",
         "3500000", "500000", "5000"},
        {"debts above the assets", "400000", "", "", "500000", "400000", "400000", "0", "0", "0",
         "0"},
        {"rounded equal to the exemption", "3000040", "", "", "", "3000040", "3000040", "3000040",
         "3000000", "0", "0"},
        {"half rounds up", "1234549.5", "", "", "", "1234549.5", "1234549.5", "1234549.5",
         "1234600", "0", "0"},
        {"just below half rounds down", "1234549.49", "", "", "", "1234549.49", "1234549.49",
         "1234549.49", "1234500", "0", "0"},
        {"exempted assets are for reporting only", "4000000", "", "500000", "", "4000000",
         "4000000", "4000000", "4000000", "1000000", "10000"},
        {"grouped amounts read whole, others up to the first other character", "3,500,000",
         "1 000 000abc", "", "", "4500000", "4500000", "4500000", "4500000", "1500000", "15000"},
    };
    frmWealthMain& form = start();
    for (const ChainCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The form is shared by the cases, so all four inputs are written even when blank; an
        // amount left from the case before would otherwise enter the sums.
        form.txtAssetsSec2ea.setText(c.assets);
        form.txtDeemedAssets.setText(c.deemed);
        form.txtExemptedAssets.setText(c.exempted);
        form.txtLessDebt.userEdit(c.debt);
        EXPECT_EQ(form.txtTotalAssets.text(), c.total);
        EXPECT_EQ(form.txtAssetsChargeableToWTax.text(), c.chargeable);
        EXPECT_EQ(form.txtNetWealth.text(), c.net);
        EXPECT_EQ(form.txtNetWealthRoundedOff.text(), c.rounded);
        EXPECT_EQ(form.txtTaxableWealth.text(), c.taxable);
        EXPECT_EQ(form.txtZizaraZezLiability.text(), c.tax);
        // No interest before the due date: payable is the tax alone.
        EXPECT_EQ(form.txtInterest.text(), "");
        EXPECT_EQ(form.txtTaxIntPayable.text(), c.tax);
    }
}

TEST_F(StartFormTest, LockedBoxesRefuseTypingAndTheDebtAndInterestTakeIt) {
    frmWealthMain& form = start();
    // Taken from the form before typing, so the check is that the box stays unchanged, whatever it
    // shows at the start.
    const std::string net = form.txtNetWealth.text();
    form.txtAssetsSec2ea.userEdit("100");
    form.txtNetWealth.userEdit("100");
    EXPECT_EQ(form.txtAssetsSec2ea.text(), "");
    EXPECT_EQ(form.txtNetWealth.text(), net);
    EXPECT_FALSE(form.txtLessDebt.locked());
    EXPECT_FALSE(form.txtInterest.locked());
}

// A calendar month counts once it holds a day after the due date, up to the filing date. From
// 15/09 to 10/10 that is the rest of September and part of October, 2; from 30/09 to 01/12 it is
// October, November and December, 3. A blank date on either side gives 0.
TEST_F(StartFormTest, InterestCountsEveryMonthOrPartAfterTheDueDate) {
    struct Case {
        const char* due;
        const char* filed;
        int months;
    };
    const Case cases[] = {
        {"30/09/2014", "15/10/2014", 1}, {"30/09/2014", "01/12/2014", 3},
        {"15/09/2014", "10/10/2014", 2}, {"01/10/2014", "15/10/2014", 1},
        {"30/09/2014", "30/09/2014", 0}, {"30/09/2014", "29/09/2014", 0},
        {"31/12/2014", "01/01/2015", 1}, {"30/09/2014", "__/__/____", 0},
        {"__/__/____", "15/10/2014", 0}, {"31/01/2014", "01/03/2015", 14},
    };
    frmWealthMain& form = start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.due) + " to " + c.filed);
        form.mskDueDate.setText(c.due);
        form.mskRetDate.setText(c.filed);
        EXPECT_EQ(form.InterestMonths(), c.months);
    }
}

TEST_F(StartFormTest, ReturnDateRoundsTheInterestAndDueDateLeavesItExact) {
    frmWealthMain& form = start();
    form.txtAssetsSec2ea.setText("4523456.78");
    form.txtLessDebt.setText("1000000");
    // The interest figures below all derive from this tax: one month is 52.35 and two months are
    // 104.70.
    ASSERT_EQ(form.txtZizaraZezLiability.text(), "5235");
    form.mskDueDate.setText("30/09/2014");

    // The steps build on each other, as a step changes one date and keeps the other. Moving the
    // due date from 01/10 to 29/09 brings in 30 September as a second month, so 52.35 becomes
    // 104.7; the next return date keeps two months but rounds to 105. Filing on the due date, or a
    // blank return date, empties the interest box.
    struct Step {
        // A pointer to member lets one loop write to either date box.
        ui::MaskedBox frmWealthMain::*box;
        const char* date;
        const char* interest;
        const char* payable;
    };
    const Step steps[] = {
        {&frmWealthMain::mskRetDate, "15/10/2014", "52", "5287"},
        {&frmWealthMain::mskDueDate, "01/10/2014", "52.35", "5287.35"},
        {&frmWealthMain::mskDueDate, "29/09/2014", "104.7", "5339.7"},
        {&frmWealthMain::mskRetDate, "20/10/2014", "105", "5340"},
        {&frmWealthMain::mskRetDate, "29/09/2014", "", "5235"},
        {&frmWealthMain::mskRetDate, "__/__/____", "", "5235"},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.date);
        (form.*s.box).setText(s.date);
        EXPECT_EQ(form.txtInterest.text(), s.interest);
        EXPECT_EQ(form.txtTaxIntPayable.text(), s.payable);
    }
}

TEST_F(StartFormTest, AChangeOfTaxRecomputesTheInterestRoundedHalfToEven) {
    struct Case {
        const char* taxable;  // written into the taxable wealth box
        // A tax of 0 with a month due shows "0", whereas no month due leaves the box empty.
        const char* interest;
    };
    // One month: interest = tax x 0.01.
    const Case cases[] = {{"3705000", "370"},  // 370.5 rounds to the even 370
                          {"3715000", "372"},  // 371.5 rounds to the even 372
                          {"0", "0"}};
    frmWealthMain& form = start();
    form.mskDueDate.setText("30/09/2014");
    form.mskRetDate.setText("15/10/2014");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.taxable);
        // Writing the taxable wealth directly skips the sums above it: 3705000 gives a tax of
        // 37050 and so 370.5 before rounding.
        form.txtTaxableWealth.setText(c.taxable);
        EXPECT_EQ(form.txtInterest.text(), c.interest);
    }
}

TEST_F(StartFormTest, TypedInterestStandsUntilTheTaxOrADateChanges) {
    struct Case {
        const char* change;
        void (*make)(frmWealthMain&);
        const char* interest;
        const char* payable;
    };
    const Case cases[] = {
        // The prepaid tax does not reach the interest: the typed figure stands.
        {"prepaid tax", [](frmWealthMain& f) { f.txtPrepaidTax.setText("35"); }, "100", "5335"},
        // The tax and either date compute it afresh; a new due date leaves it
        // unrounded, as a due date always does.
        {"tax", [](frmWealthMain& f) { f.txtTaxableWealth.setText("523600"); }, "52", "5288"},
        {"due date", [](frmWealthMain& f) { f.mskDueDate.setText("29/09/2014"); }, "104.7",
         "5339.7"},
        {"return date", [](frmWealthMain& f) { f.mskRetDate.setText("20/10/2014"); }, "52", "5287"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // A new form for each case, since the typed interest and the changed date or tax would
        // otherwise carry over.
        frmWealthMain& form = restart();
        form.mskDueDate.setText("30/09/2014");
        form.mskRetDate.setText("15/10/2014");
        form.txtTaxableWealth.setText("523500");
        ASSERT_EQ(form.txtInterest.text(), "52");
        // The typed figure is added to the tax of 5235, giving 5335. With nothing prepaid the
        // balance is the same.
        form.txtInterest.userEdit("100");
        EXPECT_EQ(form.txtTaxIntPayable.text(), "5335");
        EXPECT_EQ(form.txtBalanceTaxIntPayable.text(), "5335");
        c.make(form);
        // For the return date, 20/10 is still one month, so getting 52 back shows that the typed
        // 100 was replaced. The changed tax of 5236 gives 52.36, also shown as 52.
        EXPECT_EQ(form.txtInterest.text(), c.interest);
        EXPECT_EQ(form.txtTaxIntPayable.text(), c.payable);
    }
}

TEST_F(StartFormTest, PrepaidTaxGivesBalanceOrRefund) {
    struct Case {
        const char* prepaid;
        const char* balance;
        const char* refund;
    };
    // Of balance and refund, one holds the difference and the other "0": 6000.5 against 5235
    // refunds 765.5, and an exact payment leaves both at "0". Text without a number counts as
    // nothing prepaid.
    const Case cases[] = {
        {"", "5235", "0"},        {"1000", "4235", "0"}, {"5235", "0", "0"},
        {"6000.5", "0", "765.5"}, {"abc", "5235", "0"},
    };
    frmWealthMain& form = start();
    form.txtTaxableWealth.setText("523500");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prepaid);
        form.txtPrepaidTax.setText(c.prepaid);
        EXPECT_EQ(form.txtBalanceTaxIntPayable.text(), c.balance);
        EXPECT_EQ(form.txtTaxRefund.text(), c.refund);
    }
}

TEST_F(StartFormTest, AuditedSetsTheDueDateOfTheFirstYearAndTheReturnDateToToday) {
    frmWealthMain& form = start();
    form.mskRetDate.setText("05/05/2015");
    form.chkAudited.setValue(ui::CheckBox::Unchecked);
    EXPECT_EQ(form.mskDueDate.text(), "31/07/2014");
    EXPECT_EQ(form.mskRetDate.text(), "01/08/2014");
    // Moved away from the expected date again; otherwise the last check would pass on the value
    // left by the first change.
    form.mskRetDate.setText("05/05/2015");
    form.chkAudited.click();
    EXPECT_EQ(form.mskDueDate.text(), "30/09/2014");
    EXPECT_EQ(form.mskRetDate.text(), "01/08/2014");
}

}  // namespace
}  // namespace levora::shell::test
