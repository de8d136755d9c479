// The earlier edition's Save of the Form BA screen into [Form BA],
// [Form BA PrepaidTax] and [Form BA Documents].

#include "platform/basic/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/process/FileLock.h"
#include "tests/legacy/LegacyFixture.h"
#include "tests/shell/GridRoundTrip.h"

namespace levora::legacy::test {
namespace {

// Records the pointers the program shows.
class PointerLog : public ui::FrontEnd {
  public:
    void mousePointerChanged(ui::MousePointer pointer) override { shown.push_back(pointer); }
    std::vector<ui::MousePointer> shown;
};

constexpr const char* Key = " WHERE AssesseeNo = 1234 AND AY = '2013-2014'";

// One stored row's columns as texts, in the order asked for.
std::vector<std::string> storedRow(levora::testing::TempInstallation& install,
                                   const std::string& sql) {
    db::Connection c = install.open("LVWTax.mdb");
    db::Recordset rs;
    rs.open(sql, c);
    std::vector<std::string> texts;
    if (rs.eof()) return texts;
    for (std::size_t i = 0; i < rs.fieldCount(); ++i) texts.push_back(rs.field(i).textOr("<null>"));
    return texts;
}

std::vector<std::vector<std::string>> storedRows(levora::testing::TempInstallation& install,
                                                 const std::string& sql) {
    db::Connection c = install.open("LVWTax.mdb");
    db::Recordset rs;
    rs.open(sql, c);
    std::vector<std::vector<std::string>> rows;
    for (; !rs.eof(); rs.moveNext()) {
        rows.emplace_back();
        for (std::size_t i = 0; i < rs.fieldCount(); ++i)
            rows.back().push_back(rs.field(i).textOr("<null>"));
    }
    return rows;
}

void fillHeader(Screen& s) {
    s.mskAY.setText("2014-2015");
    s.chkAddrRes.setValue(ui::CheckBox::Checked);
    s.txtAddress1.setText("12 Rua de Ourem");
    s.txtAddress2.setText("Fontainhas");
    s.txtAddress3.setText("Panaji");
    s.txtAddress4.setText("");
    s.mskPin.setText("403001");
    s.mskPhone.setText("0832-2224466");
    s.txtFax.setText("0832-2224467");
    s.chkChangeAddressYes.setValue(ui::CheckBox::Checked);
    s.chkAddrChangeRes.setValue(ui::CheckBox::Checked);
    s.txtWard.setText("Ward 1(2), Panaji");
    s.txtOldWard.setText("Ward 3, Margao");
    s.mskValuationDate.setText("31/03/2014");
    s.cboReturnType.setText("Original");
    s.cboReturnTypeSection.setText("15");
    s.chkFirstReturnYes.setValue(ui::CheckBox::Checked);
    s.chkAssessedToITYes.setValue(ui::CheckBox::Grayed);
    s.txtAggImmovableProperty.setText("2500000");
    s.txtAggMovableProperty.setText("1,250");  // a grouped figure is stored whole
    s.txtInducibleNetWealth.setText("");
    s.txtAggValueOfInterest.setText("100.5");
    s.txtNETWEALTHInFigure.setText("3500000");
    s.txtLateFilingInterest.setText("120");
    s.txtVerificationName.setText("Ana Fernandes");
    s.txtVerificationFather.setText("Jose Fernandes");
    s.mskVerificationValuationDate.setText("31/03/2014");
    s.mskVerificationAY.setText("2014-2015");
    s.txtVerificationCapacity.setText("Self");
    s.mskVerificationDate.setText("30/07/2014");
    s.txtVerificationPlace.setText("Panaji");
}

TEST_F(LegacyTest, SaveAddsOneHeaderRowAndOverwritesItOnTheNextSave) {
    startLegacy();
    Screen& s = screen();
    fillHeader(s);
    s.blnFormBAChanged = true;
    s.cmdSave.click();

    EXPECT_EQ(storedRow(install, std::string("SELECT * FROM [Form BA]") + Key),
              (std::vector<std::string>{"1234",
                                        "2013-2014",
                                        "1",
                                        "12 Rua de Ourem",
                                        "Fontainhas",
                                        "Panaji",
                                        "",
                                        "403001",
                                        "0832-2224466",
                                        "0832-2224467",
                                        "1",
                                        "1",
                                        "Ward 1(2), Panaji",
                                        "Ward 3, Margao",
                                        "31/03/2014",
                                        "1",
                                        "15",
                                        "",
                                        "__/__/____",
                                        "1",
                                        "2",  // a greyed box is not ticked
                                        "2500000",
                                        "1250",
                                        "0",
                                        "100.5",
                                        "3500000",
                                        "5000",  // the tax that the net wealth's change worked out
                                        "120",
                                        "5120",  // the screen's total and balance follow the tax
                                        "5120",
                                        "0",
                                        "Ana Fernandes",
                                        "Jose Fernandes",
                                        "31/03/2014",
                                        "2014-2015",
                                        "Self",
                                        "30/07/2014",
                                        "Panaji"}));
    EXPECT_FALSE(s.blnFormBAChanged);
    EXPECT_FALSE(s.cmdSave.enabled());

    // The screen opened again shows the saved return; the person makes it a
    // revised return with every box cleared but the assessed-to-income-tax Yes.
    ASSERT_TRUE(s.unload());
    Screen& again = screen();
    EXPECT_EQ(again.txtOldWard.text(), "Ward 3, Margao");
    again.chkAddrRes.setValue(ui::CheckBox::Unchecked);
    again.chkChangeAddressYes.setValue(ui::CheckBox::Unchecked);
    again.chkAddrChangeRes.setValue(ui::CheckBox::Unchecked);
    again.chkFirstReturnYes.setValue(ui::CheckBox::Unchecked);
    again.chkAssessedToITYes.setValue(ui::CheckBox::Checked);
    again.cboReturnTypeSection.setText("");
    again.txtAddress1.setText("");
    again.cboReturnType.setText("Revised");
    again.txtReceiptNo.setText("123456789012345");
    again.cmdSave.click();
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM [Form BA]") + Key), 1);
    EXPECT_EQ(storedRow(install, std::string("SELECT AddResi, ChangeInAdd, ResAddrChange, "
                                             "ReturnType, FirstReturn, AssessedToIT, ReceiptNo, "
                                             "ReturnTypeSection, Address1 FROM [Form BA]") +
                                     Key),
              (std::vector<std::string>{"2", "2", "2", "2", "2", "1", "123456789012345", "", ""}));
}

// What a person types on the screen, one entry per box or list.
struct Typed {
    const char* control;
    const char* text;
};

void addUrbanLand(LegacyTest& t, const char* year, double net) {
    t.execute("LVWTax.mdb",
              "INSERT INTO [Urban Land] (AssesseeNo, FY, AssetType, UrbanLandDescription, "
              "Address, ValueOfUrbanLand, DebtOwed, NetAmount) VALUES (1234, ?, 0, 'Plot 7', "
              "'Porvorim', ?, 0, ?)",
              {year, net, net});
}

// A return saved with the plot at 35 lakh and reopened after the plot was
// valued at 45 lakh: every figure is the computation's as it now stands;
// what the person typed, and only that, comes back as saved.
TEST_F(LegacyTest, AReopenedReturnTakesItsFiguresFromTheComputationAndTheTypingFromTheSave) {
    addUrbanLand(*this, "2013-2014", 3500000);
    execute("Assessee.mdb",
            "INSERT INTO AssesseeInfo (AssesseeNo, Assessee_Name, Address1, City, Ward) VALUES "
            "(1234, 'Asha Rao', 'Old Address', 'Panaji', 'Ward from the master')");
    startLegacy();
    Screen& s = screen();
    ASSERT_EQ(s.txtNetZizaraZez.text(), "5000");
    const std::vector<Typed> typed = {
        {"txtWard", "Ward 1(2), Panaji"},
        {"txtOldWard", "Ward 3, Margao"},
        {"txtFax", "0832-2224467"},
        {"cboReturnType", "Revised"},
        {"cboReturnTypeSection", "17"},
        {"txtReceiptNo", "123456789012345"},
        {"mskOriFillDate", "28/07/2014"},
        {"txtVerificationCapacity", "Karta of the family"},
        {"txtVerificationPlace", "Margao, South Goa"},
        {"mskVerificationDate", "29/07/2014"},
    };
    for (const Typed& t : typed) ui::setControlText(s, t.control, t.text);
    s.chkAddrRes.setValue(ui::CheckBox::Checked);
    s.chkChangeAddressYes.setValue(ui::CheckBox::Checked);
    s.chkAddrChangeRes.setValue(ui::CheckBox::Checked);
    s.chkFirstReturnYes.setValue(ui::CheckBox::Checked);
    s.chkAssessedToITNo.setValue(ui::CheckBox::Checked);
    s.txtAddress1.setText("Typed over the master");
    // Lines by grid row from 1; an empty line stays between two filled ones.
    const std::vector<std::vector<std::string>> prepaid = {
        {"15/03/2014", "State Bank of India, Panaji", "0510308", "6000"},
        {"20/03/2014", "Canara Bank, Mapusa", "0240011", "1500"}};
    const std::vector<std::vector<std::string>> documents = {
        {"Valuation report of the plot at Porvorim", "4500000"},
        {"", ""},
        {"Copy of the challans of advance tax", "7500"}};
    const auto type = [](ui::Grid& grid, const std::vector<std::vector<std::string>>& lines) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            for (std::size_t j = 0; j < lines[i].size(); ++j)
                if (!lines[i][j].empty()) {
                    ASSERT_TRUE(grid.userEdit(static_cast<int>(j) + 1, static_cast<int>(i) + 1,
                                              lines[i][j]));
                }
    };
    type(s.sprPrepaidTaxAndInterest, prepaid);
    type(s.sprDocumentsAttached, documents);
    s.cmdSave.click();
    ASSERT_FALSE(s.cmdSave.enabled());
    ASSERT_TRUE(s.unload());

    execute("LVWTax.mdb",
            "UPDATE [Urban Land] SET ValueOfUrbanLand = 4500000, NetAmount = 4500000");
    Screen& again = screen();
    EXPECT_EQ(again.lblFillFrom.caption(), formba::FilledFromSavedData);
    // Net wealth 45,00,000 over the limit of 30,00,000 at 1 %: 15,000, less
    // the 7,500 of the saved lines.
    EXPECT_EQ(again.txtAggImmovableProperty.text(), "4500000");
    EXPECT_EQ(again.txtNETWEALTHInFigure.text(), "4500000");
    EXPECT_EQ(again.txtNetZizaraZez.text(), "15000");
    EXPECT_EQ(again.txtTotalTaxAndInterest.text(), "15000");
    EXPECT_EQ(again.txtTotalPrepaidTax.text(), "7500");
    EXPECT_EQ(again.txtBalanceTaxAndInterest.text(), "7500");
    EXPECT_EQ(again.txtRefundAmount.text(), "0");
    // The particulars are the master's, as at every opening.
    EXPECT_EQ(again.txtAddress1.text(), "Old Address");
    for (const Typed& t : typed) EXPECT_EQ(controlText(again, t.control), t.text) << t.control;
    EXPECT_EQ(again.chkAddrRes.value(), ui::CheckBox::Checked);
    EXPECT_EQ(again.chkChangeAddressYes.value(), ui::CheckBox::Checked);
    EXPECT_EQ(again.chkChangeAddressNo.value(), ui::CheckBox::Unchecked);
    EXPECT_EQ(again.chkAddrChangeRes.value(), ui::CheckBox::Checked);
    EXPECT_EQ(again.chkFirstReturnYes.value(), ui::CheckBox::Checked);
    EXPECT_EQ(again.chkFirstReturnNo.value(), ui::CheckBox::Unchecked);
    EXPECT_EQ(again.chkAssessedToITYes.value(), ui::CheckBox::Unchecked);
    EXPECT_EQ(again.chkAssessedToITNo.value(), ui::CheckBox::Checked);
    // Each cell as saved, and nothing below the saved lines.
    const auto expectLines = [](const ui::Grid& grid,
                                const std::vector<std::vector<std::string>>& lines) {
        for (int row = 1; row <= static_cast<int>(lines.size()) + 1; ++row)
            for (int col = 1; col <= grid.maxCols(); ++col) {
                const auto i = static_cast<std::size_t>(row - 1);
                const auto j = static_cast<std::size_t>(col - 1);
                EXPECT_EQ(grid.text(col, row), i < lines.size() ? lines[i][j] : "")
                    << grid.name() << " line " << row << " column " << col;
            }
    };
    expectLines(again.sprPrepaidTaxAndInterest, prepaid);
    expectLines(again.sprDocumentsAttached, documents);
    EXPECT_FALSE(again.blnFormBAChanged);
    EXPECT_EQ(errorLog(), "");
}

// The year list moved to another year after start: the screen shows that
// year's computation and that year's saved return, not the start year's.
TEST_F(LegacyTest, AReopenedReturnIsTheSavedReturnOfTheYearTheScreenShows) {
    addUrbanLand(*this, "2011-2012", 3500000);
    for (const char* year : {"2011-2012", "2013-2014"}) {
        execute("LVWTax.mdb",
                "INSERT INTO [Form BA] (AssesseeNo, AY, Ward, NetWealth) VALUES (1234, ?, ?, 1)",
                {year, std::string("Ward of ") + year});
        execute("LVWTax.mdb",
                "INSERT INTO [Form BA Documents] (AssesseeNo, AY, DocuDesc, InFigure) VALUES "
                "(1234, ?, ?, 0)",
                {year, std::string("Statement of ") + year});
    }
    shell::frmWealthMain& main = startLegacy();
    main.cboFY.setText("2011-2012");
    Screen& s = screen();
    EXPECT_EQ(s.lblFillFrom.caption(), formba::FilledFromSavedData);
    EXPECT_EQ(s.txtWard.text(), "Ward of 2011-2012");
    EXPECT_EQ(s.sprDocumentsAttached.text(1, 1), "Statement of 2011-2012");
    EXPECT_EQ(s.sprDocumentsAttached.text(2, 1), "");
    EXPECT_EQ(s.txtNETWEALTHInFigure.text(), "3500000");
    EXPECT_EQ(s.txtNetZizaraZez.text(), "5000");
}

// The year list moved after start: the return is filled from the year shown,
// so it is kept under that year, and only an opening of that year reads it
// back; the start year's saved return stays its own.
TEST_F(LegacyTest, SaveKeysTheYearTheScreenShowsAndOnlyThatYearReadsItBack) {
    addUrbanLand(*this, "2011-2012", 3500000);
    execute("LVWTax.mdb", "INSERT INTO [Form BA] (AssesseeNo, AY, Ward) VALUES (1234, ?, ?)",
            {"2013-2014", "Ward of the start year"});
    shell::frmWealthMain& main = startLegacy();
    main.cboFY.setText("2011-2012");
    ASSERT_EQ(app->run.CurrentAY.text(), "2011-2012");
    Screen& s = screen();
    ASSERT_EQ(s.txtNETWEALTHInFigure.text(), "3500000");
    s.txtWard.userEdit("Ward typed on 2011-2012");
    ASSERT_TRUE(s.sprDocumentsAttached.userEdit(1, 1, "Valuation report 2011-2012"));
    s.cmdSave.click();
    ASSERT_FALSE(s.cmdSave.enabled());
    EXPECT_EQ(storedRow(install, "SELECT Ward, NetWealth FROM [Form BA] WHERE AY = '2011-2012'"),
              (std::vector<std::string>{"Ward typed on 2011-2012", "3500000"}));
    EXPECT_EQ(storedRow(install, std::string("SELECT Ward FROM [Form BA]") + Key),
              (std::vector<std::string>{"Ward of the start year"}));
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM [Form BA Documents]") + Key),
              0);
    ASSERT_TRUE(s.unload());

    Screen& again = screen();
    EXPECT_EQ(again.txtWard.text(), "Ward typed on 2011-2012");
    EXPECT_EQ(again.sprDocumentsAttached.text(1, 1), "Valuation report 2011-2012");
    ASSERT_TRUE(again.unload());

    main.cboFY.setText("2013-2014");
    Screen& start = screen();
    EXPECT_EQ(start.txtWard.text(), "Ward of the start year");
    EXPECT_EQ(start.sprDocumentsAttached.text(1, 1), "");
}

// A return opened on 2013-2014 and left open while the start form's year list
// moves is still 2013-2014's: Save keeps it under that year with that year's
// figures, the year shown meanwhile gets no return of it, and each year reads
// back its own. While the return is open its year stays locked, so no other
// copy opens it to store over this one; coming back to it is no refusal.
TEST_F(LegacyTest, AReturnKeepsTheYearItOpenedWithWhileTheYearListMoves) {
    addUrbanLand(*this, "2013-2014", 4500000);
    addUrbanLand(*this, "2011-2012", 3500000);
    const auto lockOf = [&](const char* year) {
        return process::FileLock::tryAcquire(install.databaseFolder() /
                                             ("LVWTax-1234-" + std::string(year) + ".lock"));
    };
    shell::frmWealthMain& main = startLegacy();
    main.cmdformBA.click();
    Screen& s = app->form<Screen>(FormBAFormName);
    ASSERT_EQ(s.txtNETWEALTHInFigure.text(), "4500000");
    main.cboFY.setText("2011-2012");
    main.cboFY.setText("2013-2014");
    main.cboFY.setText("2011-2012");
    ASSERT_EQ(app->run.CurrentAY.text(), "2011-2012");
    EXPECT_EQ(lockOf("2013-2014"), nullptr);

    // The tax follows a new net wealth net of the return's year's exempted
    // assets, not of those the start form shows now.
    execute("LVWTax.mdb",
            "INSERT INTO NetWealthComputation (AssesseeNo, FY, ExemptedAssets) VALUES "
            "(1234, '2013-2014', 200000)");
    main.txtExemptedAssets.setText("900000");
    s.txtNETWEALTHInFigure.setText("5000000");
    EXPECT_EQ(s.txtNetZizaraZez.text(), "18000");
    s.txtNETWEALTHInFigure.setText("4500000");

    s.txtWard.userEdit("Ward of 2013-2014");
    ASSERT_TRUE(s.sprDocumentsAttached.userEdit(1, 1, "Valuation report 2013-2014"));
    s.cmdSave.click();
    ASSERT_FALSE(s.cmdSave.enabled());
    EXPECT_EQ(storedRow(install, std::string("SELECT Ward, NetWealth FROM [Form BA]") + Key),
              (std::vector<std::string>{"Ward of 2013-2014", "4500000"}));
    EXPECT_EQ(storedRows(install, "SELECT AY FROM [Form BA Documents]"),
              (std::vector<std::vector<std::string>>{{"2013-2014"}}));
    EXPECT_EQ(count("LVWTax.mdb", "SELECT COUNT(*) FROM [Form BA] WHERE AY = '2011-2012'"), 0);
    ASSERT_TRUE(s.unload());
    app->forms().doEvents();
    EXPECT_NE(lockOf("2013-2014"), nullptr);

    Screen& shown = screen();
    EXPECT_EQ(shown.lblFillFrom.caption(), formba::FilledFromComputation);
    EXPECT_EQ(shown.txtNETWEALTHInFigure.text(), "3500000");
    EXPECT_EQ(shown.txtWard.text(), "");
    ASSERT_TRUE(shown.unload());
    // The exempted assets put into 2011-2012's computation above are not kept.
    dialogs.expectBox(std::string(shell::UnsavedCloseQuestion), ui::MsgButtons::YesNoCancel,
                      ui::MsgIcon::Question, "ZizaraZez", ui::MsgResult::No);
    main.cboFY.setText("2013-2014");
    Screen& opened = screen();
    EXPECT_EQ(opened.lblFillFrom.caption(), formba::FilledFromSavedData);
    EXPECT_EQ(opened.txtNETWEALTHInFigure.text(), "4500000");
    EXPECT_EQ(opened.txtWard.text(), "Ward of 2013-2014");
    EXPECT_EQ(opened.sprDocumentsAttached.text(1, 1), "Valuation report 2013-2014");
    dialogs.verifyAllConsumed();
}

// Closing the return's parent (the close box a person uses) asks as Close
// does; once this opening's one save is used, Yes cannot save again, and the
// question says so.
TEST_F(LegacyTest, ClosingTheParentAsksAndAfterTheOneSaveSaysItIsUsed) {
    shell::frmWealthMain& main = startLegacy();
    const auto openReturn = [&]() -> Screen& {
        main.cmdformBA.click();
        return app->form<Screen>(FormBAFormName);
    };
    const auto closeParent = [&] {
        return app->forms().unload(app->form(shell::MdiParentFormName),
                                   ui::unload_mode::FormControlMenu);
    };
    const auto expectQuestion = [&](std::string_view text, ui::MsgButtons buttons,
                                    ui::MsgResult answer) {
        dialogs.expectBox(std::string(text), buttons, ui::MsgIcon::Question, "ZizaraZez", answer);
    };
    const auto storedWard = [&] {
        return storedRow(install, std::string("SELECT Ward FROM [Form BA]") + Key);
    };

    openReturn().txtWard.userEdit("Ward 1");
    expectQuestion(formba::UnsavedReturnQuestion, ui::MsgButtons::YesNoCancel, ui::MsgResult::Yes);
    EXPECT_TRUE(closeParent());
    EXPECT_FALSE(app->forms().isLoaded(FormBAFormName));
    EXPECT_EQ(storedWard(), std::vector<std::string>{"Ward 1"});

    Screen& s = openReturn();
    EXPECT_EQ(s.txtWard.text(), "Ward 1");
    s.txtWard.userEdit("Ward 2");
    s.cmdSave.click();
    ASSERT_FALSE(s.cmdSave.enabled());
    s.txtWard.userEdit("Ward 3");
    expectQuestion(formba::SaveUsedQuestion, ui::MsgButtons::YesNo, ui::MsgResult::No);
    EXPECT_FALSE(closeParent());
    EXPECT_EQ(s.txtWard.text(), "Ward 3");
    expectQuestion(formba::SaveUsedQuestion, ui::MsgButtons::YesNo, ui::MsgResult::Yes);
    s.cmdClose.click();
    EXPECT_FALSE(app->forms().isLoaded(FormBAFormName));
    EXPECT_FALSE(app->forms().isLoaded(shell::MdiParentFormName));
    EXPECT_EQ(storedWard(), std::vector<std::string>{"Ward 2"});
    dialogs.verifyAllConsumed();
}

// Prepaid-tax lines: the grid's four columns, as a person types them.
struct PrepaidCase {
    const char* name;
    std::vector<std::vector<const char*>> lines;  // date, bank, BSR code, amount
    std::vector<std::vector<std::string>> stored;
};

TEST_F(LegacyTest, SaveRewritesThePrepaidLinesThatHaveAnAmount) {
    const std::vector<PrepaidCase> cases = {
        {"every line with an amount, the last one too",
         {{"15/03/2014", "State Bank, Panaji", "0510308", "1000"},
          {"31/03/2014", "Canara Bank", "0240001", "250"}},
         {{"1234", "2013-2014", "15/03/2014", "State Bank, Panaji", "0510308", "1000"},
          {"1234", "2013-2014", "31/03/2014", "Canara Bank", "0240001", "250"}}},
        {"an amount without date, bank or code",
         {{"", "", "", "700"}},
         {{"1234", "2013-2014", "", "", "", "700"}}},
        {"lines with amount 0 or none are left out",
         {{"15/03/2014", "State Bank", "0510308", "0"},
          {"16/03/2014", "Canara Bank", "0240001", ""},
          {"", "", "", "300"}},
         {{"1234", "2013-2014", "", "", "", "300"}}},
    };
    startLegacy();
    for (const PrepaidCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case is a return saved the first time: the screen reads a
        // saved one back when it opens, so the last case's lines go first.
        execute("LVWTax.mdb", std::string("DELETE FROM [Form BA PrepaidTax]") + Key);
        execute("LVWTax.mdb", std::string("DELETE FROM [Form BA]") + Key);
        Screen& s = screen();
        for (std::size_t row = 0; row < c.lines.size(); ++row) {
            for (int col = 1; col <= 4; ++col) {
                if (*c.lines[row][col - 1] == '\0') continue;
                ASSERT_TRUE(s.sprPrepaidTaxAndInterest.userEdit(col, static_cast<int>(row) + 1,
                                                                c.lines[row][col - 1]));
            }
        }
        s.cmdSave.click();
        EXPECT_EQ(storedRows(install, std::string("SELECT AssesseeNo, AY, [Date], BankBranchName, "
                                                  "BSRCode, Amount FROM [Form BA PrepaidTax]") +
                                          Key),
                  c.stored);
        ASSERT_TRUE(s.unload());
    }
}

TEST_F(LegacyTest, SaveLeavesTheStoredLinesOfAGridNobodyEdited) {
    startLegacy();
    execute("LVWTax.mdb",
            "INSERT INTO [Form BA PrepaidTax] (AssesseeNo, AY, Amount) VALUES (1234, '2013-2014', "
            "99)");
    execute("LVWTax.mdb",
            "INSERT INTO [Form BA Documents] (AssesseeNo, AY, DocuDesc) VALUES (1234, "
            "'2013-2014', 'Old')");
    Screen& s = screen();
    // Lines the program wrote (as the screen's fill does) mark nothing.
    s.sprPrepaidTaxAndInterest.setText(4, 1, "500");
    s.sprDocumentsAttached.setText(1, 1, "Valuation report");
    s.cmdSave.click();
    EXPECT_EQ(storedRows(install, std::string("SELECT Amount FROM [Form BA PrepaidTax]") + Key),
              (std::vector<std::vector<std::string>>{{"99"}}));
    EXPECT_EQ(storedRows(install, std::string("SELECT DocuDesc FROM [Form BA Documents]") + Key),
              (std::vector<std::vector<std::string>>{{"Old"}}));
}

TEST_F(LegacyTest, SaveWritesEveryDocumentLineUpToTheLastFilledOne) {
    startLegacy();
    Screen& s = screen();
    ASSERT_TRUE(s.sprDocumentsAttached.userEdit(1, 1, "Valuation report"));
    ASSERT_TRUE(s.sprDocumentsAttached.userEdit(2, 1, "1500"));
    ASSERT_TRUE(s.sprDocumentsAttached.userEdit(1, 3, "Bank statement"));
    s.cmdSave.click();
    EXPECT_EQ(
        storedRows(install, std::string("SELECT AssesseeNo, AY, DocuDesc, InFigure FROM "
                                        "[Form BA Documents]") +
                                Key),
        (std::vector<std::vector<std::string>>{{"1234", "2013-2014", "Valuation report", "1500"},
                                               {"1234", "2013-2014", "", "0"},
                                               {"1234", "2013-2014", "Bank statement", "0"}}));
}

// Save stores the header row and its lines in one transaction: a line the
// table refuses (as a save stopped half way) leaves the header and the
// documents as they were too, never a balance net of a line the table lacks.
TEST_F(LegacyTest, AFailedLineStoresNothingAndLetsTheUserSaveAgain) {
    startLegacy();
    execute("LVWTax.mdb",
            "INSERT INTO [Form BA PrepaidTax] (AssesseeNo, AY, Amount) VALUES (1234, '2013-2014', "
            "99)");
    execute("LVWTax.mdb",
            "CREATE TRIGGER refuse BEFORE INSERT ON [Form BA PrepaidTax] WHEN NEW.Amount = 13 "
            "BEGIN SELECT RAISE(ABORT, 'disk refused the line'); END");
    Screen& s = screen();
    s.blnFormBAChanged = true;
    ASSERT_TRUE(s.sprPrepaidTaxAndInterest.userEdit(4, 1, "10"));
    ASSERT_TRUE(s.sprPrepaidTaxAndInterest.userEdit(4, 2, "13"));
    ASSERT_TRUE(s.sprDocumentsAttached.userEdit(1, 1, "Valuation report"));
    expectErrorBox("-2147467259 disk refused the line");
    PointerLog pointers;
    app->forms().setFrontEnd(&pointers);
    s.cmdSave.click();
    app->forms().setFrontEnd(nullptr);
    // The hourglass while saving, gone again after the failure.
    EXPECT_EQ(pointers.shown, (std::vector<ui::MousePointer>{ui::MousePointer::Hourglass,
                                                             ui::MousePointer::Default}));

    // Nothing of the save is stored: the old line stays, no header, no documents.
    EXPECT_EQ(storedRows(install, std::string("SELECT Amount FROM [Form BA PrepaidTax]") + Key),
              (std::vector<std::vector<std::string>>{{"99"}}));
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM [Form BA]") + Key), 0);
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM [Form BA Documents]") + Key),
              0);
    EXPECT_NE(errorLog().find("\"frmFormBA- SavePrepaidTax\""), std::string::npos) << errorLog();
    EXPECT_TRUE(s.blnFormBAChanged);
    EXPECT_TRUE(s.cmdSave.enabled());

    // Once the cause is gone the same Save stores the lines.
    execute("LVWTax.mdb", "DROP TRIGGER refuse");
    s.cmdSave.click();
    EXPECT_EQ(storedRows(install, std::string("SELECT Amount FROM [Form BA PrepaidTax]") + Key),
              (std::vector<std::vector<std::string>>{{"10"}, {"13"}}));
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM [Form BA]") + Key), 1);
    EXPECT_FALSE(s.blnFormBAChanged);
    EXPECT_FALSE(s.cmdSave.enabled());
}

TEST_F(LegacyTest, AFailedHeaderIsReportedUnderTheSaveAndKeepsSaveEnabled) {
    startLegacy();
    execute("LVWTax.mdb",
            "CREATE TRIGGER refuse BEFORE INSERT ON [Form BA] BEGIN SELECT RAISE(ABORT, 'disk "
            "refused the line'); END");
    Screen& s = screen();
    s.blnFormBAChanged = true;
    expectErrorBox("-2147467259 disk refused the line");
    s.cmdSave.click();
    EXPECT_NE(errorLog().find("\"frmFormBA - cmdSave_Click\""), std::string::npos) << errorLog();
    EXPECT_TRUE(s.blnFormBAChanged);
    EXPECT_TRUE(s.cmdSave.enabled());
}

TEST_F(LegacyTest, SaveAssetsRewritesTheExemptAssetsWithAValue) {
    startLegacy();
    execute("LVWTax.mdb",
            "INSERT INTO AssetUnderExemption (AssesseeNo, FY, ExemptedAssetDesc) VALUES (1234, "
            "'2013-2014', 'Old')");
    Screen& s = screen();
    LegacyFormBA legacy = handlers();
    EXPECT_TRUE(legacy.SaveAssets());  // not edited: nothing changes
    EXPECT_EQ(count("LVWTax.mdb", "SELECT COUNT(*) FROM AssetUnderExemption"), 1);

    const char* lines[][4] = {{"Residential house", "900000", "100000", "Section 5(1)(vi)"},
                              {"Plot", "0", "", "none"},
                              {"Gold", "50000", "", "Section 5(1)(viii)"}};
    for (int row = 1; row <= 3; ++row)
        for (int col = 1; col <= 4; ++col)
            ASSERT_TRUE(s.sprAssetsClaimedExempt.userEdit(col, row, lines[row - 1][col - 1]));
    EXPECT_TRUE(legacy.SaveAssets());
    EXPECT_EQ(storedRows(install,
                         "SELECT AssesseeNo, FY, ExemptedAssetDesc, ExemptedAmount, DebtOwed, "
                         "NetAmount, ResonsForClaim FROM AssetUnderExemption"),
              (std::vector<std::vector<std::string>>{
                  {"1234", "2013-2014", "Residential house", "900000", "100000", "<null>",
                   "Section 5(1)(vi)"},
                  {"1234", "2013-2014", "Gold", "50000", "0", "<null>", "Section 5(1)(viii)"}}));
}

// Each grid the screen saves: a line of distinct values goes into its
// table's own columns and, read back by the grid's table, into its own cells.
TEST_F(LegacyTest, EachSavedGridKeepsEveryColumnInItsOwnPlace) {
    using levora::test::GridLine;
    using levora::test::Line;
    using levora::test::StoredCell;
    constexpr StoredCell PrepaidTax[] = {
        {"[Date]", 1}, {"BankBranchName", 2}, {"BSRCode", 3}, {"Amount", 4}};
    constexpr StoredCell Documents[] = {{"DocuDesc", 1}, {"InFigure", 2}};
    constexpr StoredCell ExemptAssets[] = {
        {"ExemptedAssetDesc", 1}, {"ExemptedAmount", 2}, {"DebtOwed", 3}, {"ResonsForClaim", 4}};
    struct SavedGrid {
        const char* table;
        const char* key;
        ui::Grid Screen::*grid;
        std::span<const StoredCell> cells;
    };
    const SavedGrid grids[] = {
        {"Form BA PrepaidTax", Key, &Screen::sprPrepaidTaxAndInterest, PrepaidTax},
        {"Form BA Documents", Key, &Screen::sprDocumentsAttached, Documents},
        {"AssetUnderExemption", " WHERE AssesseeNo = 1234 AND FY = '2013-2014'",
         &Screen::sprAssetsClaimedExempt, ExemptAssets},
    };
    startLegacy();
    Screen& s = screen();
    std::vector<std::map<std::string, std::string>> shown;
    for (const SavedGrid& g : grids) {
        (s.*g.grid).clearRange(-1, -1, -1, -1);
        const GridLine line(Line::Row, 1, g.cells);
        line.fillDistinct(s.*g.grid);
        shown.push_back(line.shown(s.*g.grid));
    }
    s.blnFormBAChanged = true;
    s.cmdSave.click();
    ASSERT_TRUE(handlers().SaveAssets());

    db::Connection wtax = install.open("LVWTax.mdb");
    for (std::size_t i = 0; i < std::size(grids); ++i) {
        const SavedGrid& g = grids[i];
        SCOPED_TRACE(g.table);
        const GridLine line(Line::Row, 1, g.cells);
        const std::string from = std::string(" FROM [") + g.table + "]" + g.key;
        const auto rows = levora::testing::rowTexts(wtax, "SELECT " + line.columns() + from);
        ASSERT_EQ(rows.size(), 1u);
        line.expectStored(rows[0], shown[i]);

        ui::Grid& grid = s.*g.grid;
        grid.clearRange(-1, -1, -1, -1);
        db::Recordset rs;
        rs.open("SELECT *" + from, wtax);
        shell::fillRow(grid, 1, rs, storedCells(grid.name()));
        line.expectShown(grid, shown[i]);
    }
}

// A figure that overflowed shows as "Infinity" and reads as 0: Save refuses
// it with a message naming it and stores nothing, rather than a 0 that is no
// figure of the return.
TEST_F(LegacyTest, SaveRefusesAnAmountThatIsNotFinite) {
    startLegacy();
    Screen& s = screen();
    s.txtNETWEALTHInFigure.setText(basic::numberToText(1e308 * 10));
    ASSERT_EQ(s.txtNETWEALTHInFigure.text(), "Infinity");
    ASSERT_TRUE(s.sprPrepaidTaxAndInterest.userEdit(4, 1, "500"));
    dialogs.expectBox(
        "The return is not saved: the amount of NetWealth (Infinity) is not a number that can be "
        "stored. Correct the figures it comes from and save again.",
        ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
    s.cmdSave.click();
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM [Form BA]") + Key), 0);
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM [Form BA PrepaidTax]") + Key),
              0);
    EXPECT_TRUE(s.cmdSave.enabled());
}

}  // namespace
}  // namespace levora::legacy::test
