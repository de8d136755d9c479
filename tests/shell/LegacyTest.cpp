/*
 * Checks how the start form's earlier edition handles years, due dates, amounts, storing and
 * layout. The tests for it pass a command line that begins with the year and the assessee number,
 * work the controls, and read back other controls, the run's state or the database. Rows that a
 * test relies on are added before the form starts. The last test starts the form with the default
 * settings, as a contrast to the parent window caption checked just before it.
 */
#include "tests/shell/StartFormFixture.h"

namespace levora::shell::test {
namespace {

TEST_F(StartFormTest, EarlierEditionSelectsTheCommandLineYear) {
    struct Case {
        const char* year;
        const char* startYear;
        const char* exemption;
    };
    // The start year is the second half of the text, so 2013-2014 gives 2014 and a valuation date
    // of 31/03/2014. The two middle cases stand on either side of the change in exemption, from
    // 1500000 for 2008-2009 to 3000000 for 2009-2010.
    const Case cases[] = {{"2013-2014", "2014", "3000000"},
                          {"2009-2010", "2010", "3000000"},
                          {"2008-2009", "2009", "1500000"},
                          {"2006-2007", "2007", "1500000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        frmWealthMain& form =
            restart(Edition::Legacy, std::string(c.year) + " 1234 Individual X 0");
        EXPECT_EQ(form.cboFY.listCount(), 8);
        EXPECT_EQ(form.cboFY.text(), c.year);
        EXPECT_EQ(app->run.CurrentAY.text(), c.year);
        EXPECT_EQ(app->run.CommandLineYear.text(), c.year);
        EXPECT_EQ(app->run.CurrentAY.AYStartYear(), c.startYear);
        EXPECT_EQ(form.mskValuationDate.text(), std::string("31/03/") + c.startYear);
        EXPECT_EQ(form.txtExemptedAmount.text(), c.exemption);
        // The audited due date is of the year the financial year ends in.
        form.chkAudited.setValue(ui::CheckBox::Unchecked);
        // With the box clear the due date is 31 July; ticked, as in the due date test below, it is
        // 30 September.
        EXPECT_EQ(form.mskDueDate.text(), std::string("31/07/") + c.startYear);
    }
}

TEST_F(StartFormTest, EarlierEditionSubtractsExemptedAssetsAndKeepsInterestExact) {
    struct Case {
        const char* total;
        const char* exempted;
        const char* chargeable;
    };
    // The second case shows that the difference is not held at zero: 400000 - 500000 stays
    // -100000.
    const Case cases[] = {{"4000000", "500000", "3500000"}, {"400000", "500000", "-100000"}};
    frmWealthMain& form = start(Edition::Legacy, "2013-2014 1234 Individual X 0");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exempted);
        form.txtAssetsSec2ea.setText(c.total);
        form.txtExemptedAssets.setText(c.exempted);
        EXPECT_EQ(form.txtAssetsChargeableToWTax.text(), c.chargeable);
    }
    EXPECT_EQ(form.amountLabels[3]->caption(), "Exempted Assets (Sec. 5)");

    // Wealth of 523500 bears tax of 5235, and the return dated 15 days after the due date adds 1
    // percent of that, 52.35. The fraction must survive, so 100 more wealth moves the interest by
    // just 0.01.
    form.txtTaxableWealth.setText("523500");
    form.mskDueDate.setText("30/09/2014");
    form.mskRetDate.setText("15/10/2014");
    EXPECT_EQ(form.txtInterest.text(), "52.35");
    form.txtTaxableWealth.setText("523600");
    EXPECT_EQ(form.txtInterest.text(), "52.36");
}

TEST_F(StartFormTest, EarlierEditionReloadsOnEachYearAndStoresPrepaidTaxOnExitOnly) {
    execute("LVWTax.mdb",
            "INSERT INTO NetWealthComputation (AssesseeNo, FY, AssetsValue) VALUES "
            "(1234, '2012-2013', 7000000)");
    frmWealthMain& form = start(Edition::Legacy, "2013-2014 1234 Individual X 0");
    EXPECT_EQ(form.txtAssetsSec2ea.text(), "");
    form.cboFY.pick(form.cboFY.findItem("2012-2013"));
    EXPECT_EQ(app->run.CurrentAY.text(), "2012-2013");
    EXPECT_EQ(form.txtAssetsSec2ea.text(), "7000000");

    form.show();
    form.cmdSATaxPayable.click();
    ASSERT_TRUE(form.sprSATax.userEdit(6, 1, "100"));
    form.cmdSATaxPayable.click();
    // The second click shuts the panel, which must not store the payment; only Exit does.
    EXPECT_EQ(count("LVWTax.mdb", "SELECT COUNT(*) FROM PrePaidTaxes"), 0);
    form.cmdMainExit.click();
    // The row goes under the year picked in the list, not the one from the command line.
    EXPECT_EQ(count("LVWTax.mdb", "SELECT COUNT(*) FROM PrePaidTaxes WHERE FY = '2012-2013'"), 1);
}

TEST_F(StartFormTest, EarlierEditionDatesTheDueDateInTheYearChosen) {
    // Audited stays ticked from the year shown before; the year chosen next
    // must not keep that year's due date.
    struct Case {
        const char* year;
        const char* due;  // no AYRetDate row for 2007 and 2009
    };
    const Case cases[] = {
        {"2006-2007", "30/09/2007"}, {"2008-2009", "30/09/2009"}, {"2012-2013", "30/09/2013"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.year);
        // A fresh start for each case, so that the pick always moves away from a ticked
        // 30/09/2014.
        frmWealthMain& form = restart(Edition::Legacy, "2013-2014 1234 Individual X 0");
        ASSERT_EQ(form.chkAudited.value(), ui::CheckBox::Checked);
        ASSERT_EQ(form.mskDueDate.text(), "30/09/2014");
        form.cboFY.pick(form.cboFY.findItem(c.year));
        EXPECT_EQ(form.chkAudited.value(), ui::CheckBox::Checked);
        EXPECT_EQ(form.mskDueDate.text(), c.due);
    }
}

TEST_F(StartFormTest, EarlierEditionPlacesItsPanelsAndCaptionsItsParentWindow) {
    addAssessee(1234, "Asha Rao");
    frmWealthMain& form = start(Edition::Legacy, "2013-2014 1234 Individual X 0");
    EXPECT_DOUBLE_EQ(form.frInterest.left(), 3960);
    EXPECT_DOUBLE_EQ(form.frSATax.left(), 8160);
    EXPECT_DOUBLE_EQ(form.frEnclosure.top(), 4080);
    EXPECT_EQ(app->form(MdiParentFormName).caption(), " - A.Y. - 2014");
}

TEST_F(StartFormTest, CurrentEditionCaptionsItsParentWindowWithNameAndYear) {
    addAssessee(1234, "Asha Rao");
    start();
    EXPECT_EQ(app->form(MdiParentFormName).caption(), "Asha Rao - A.Y. - 2014-2015");
}

}  // namespace
}  // namespace levora::shell::test
