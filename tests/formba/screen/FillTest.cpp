/*
 * Stores rows in the test databases, lets the return window fill itself from them and checks what
 * lands in its boxes and grids. A fill runs when the window opens and again when
 * cmdFillFromComputation is clicked, so many tests change a row or box and click for a second
 * pass. Header data comes from Assessee.mdb and the start form, schedules from LVWTax.mdb and, in
 * the earlier edition, partly from the start form's grids. A stored value that cannot be used
 * either stops the filling with an error box or is skipped with a log record, and the tests tell
 * the two apart.
 */
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "formba/screen/FormBADesigns.h"
#include "tests/formba/screen/FormBAFixture.h"

namespace levora::formba::test {
namespace {

// Adds header rows under the fixture's assessee number, so a test names just the columns it cares
// about. A column left out of the row is Null in the database, which several tests rely on.
class HeaderFillTest : public FormBATest {
  public:
    void master(Row row) {
        row.insert(row.begin(), {"AssesseeNo", Assessee});
        insert("Assessee.mdb", "AssesseeInfo", row);
    }
    void bankRow(Row row) {
        row.insert(row.begin(), {"AssesseeNo", Assessee});
        insert("Assessee.mdb", "Bank", row);
    }
};

TEST_F(HeaderFillTest, WithoutAMasterRowOnlyTheFilingDefaultsAndBankAreSet) {
    bankRow({{"IFSCCode", "SBIN0000123"}, {"Account_Type", "Savings"}, {"Account_Number", "42"}});
    frmFormBA& f = open();
    EXPECT_EQ(f.mskAY.text(), "2014-2015");  // from the load
    // These boxes are moved away from what the opening fill left in them. The next click then
    // shows which ones the fill writes: the name and the year stay as typed, while the return type
    // and the country go back to their defaults.
    f.txtFirstName.setText("typed");
    f.mskAY.setText("2000-2001");
    f.cboReturnType.pick(1);
    f.cboCountry.pick(5);
    f.cmdFillFromComputation.click();
    EXPECT_EQ(f.txtFirstName.text(), "typed");
    EXPECT_EQ(f.mskAY.text(), "2000-2001");
    EXPECT_EQ(f.cboCountry.text(), "INDIA");
    EXPECT_EQ(f.cboReturnCode.text(), "21- On or before due date u/s 14(1)");
    EXPECT_EQ(f.cboReturnType.text(), "Original");
    EXPECT_TRUE(f.txtReceiptNo.locked());  // the click handling ran
    EXPECT_EQ(f.cboCitizen.text(), "Yes");
    EXPECT_EQ(f.mskValuationDate.text(), "31/03/2014");
    EXPECT_EQ(f.mskVerificationDate.text(), "01/08/2014");
    // The bank's IFSCCode column is what lands in this box.
    EXPECT_EQ(f.txtMICRCode.text(), "SBIN0000123");
    // The stored word is Savings, but the list entry it selects reads Saving.
    EXPECT_EQ(f.cboAccountType.text(), "Saving");
    EXPECT_EQ(f.txtBankAccountNo.text(), "42");
    EXPECT_EQ(f.lblFillFrom.caption(), FilledFromComputation);
    EXPECT_TRUE(dialogs.errorBoxes.empty());
}

// scripts/demo.sh stores this assessee: the return takes every field of it
// in both editions, as an individual, without an error box.
TEST_F(HeaderFillTest, TheDemoAssesseeFillsTheHeaderAsAnIndividual) {
    std::ifstream in(std::filesystem::path(LEVORA_SOURCE_DIR) / "scripts" / "demo-assessee.sql");
    ASSERT_TRUE(in);
    std::string script;
    for (std::string line; std::getline(in, line);)
        if (line.rfind("--", 0) != 0) script += line + "\n";
    db::Connection a = install.open("Assessee.mdb");
    std::istringstream statements(script);
    for (std::string sql; std::getline(statements, sql, ';');)
        if (sql.find_first_not_of(" \n") != std::string::npos) a.execute(sql);
    // The rows are moved from the script's own assessee number to the one the fixture opens the
    // return with.
    for (const char* table : {"AssesseeInfo", "Bank"})
        a.execute(std::string("UPDATE ") + table + " SET AssesseeNo = ?", {Assessee});

    for (const auto edition : {shell::Edition::Current, shell::Edition::Legacy}) {
        SCOPED_TRACE(edition == shell::Edition::Legacy ? "earlier edition" : "current edition");
        // Each edition is judged on its own error boxes.
        dialogs.errorBoxes.clear();
        frmFormBA& f = open(edition);
        // Comparing with an empty list, not just testing for emptiness, makes a failure print the
        // texts of the boxes.
        EXPECT_EQ(dialogs.errorBoxes, std::vector<std::string>{});
        EXPECT_EQ(f.cboStatus.text(), "Individual");
        EXPECT_EQ(f.cboSex.text(), "Female");
        EXPECT_EQ(f.mskDOB.text(), "12/04/1961");
        EXPECT_EQ(f.txtVerificationName.text(), "Asha Rao");
        // These three boxes are checked for the current edition alone.
        if (edition == shell::Edition::Current) {
            EXPECT_EQ(f.txtName.text(), "Rao");
            EXPECT_EQ(f.mskVerificationPAN.text(), "ABCPR1234K");
            EXPECT_EQ(f.cboAccountType.text(), "Saving");
        }
    }
}

TEST_F(HeaderFillTest, StatusChoosesTheListEntryAndTheVerifyingPerson) {
    struct Case {
        db::Value status;
        int index;
        const char* name;
        const char* father;
    };
    // Status 0 is an individual, who signs in person: the assessee's name with the father's name
    // beside it. For the other codes Father_Name supplies the verifying person and PRFather_Name
    // that person's father. Codes 10 and 13 share entry 2, while 2, 12 and Null select no entry
    // yet still follow the second rule.
    const Case cases[] = {
        {0, 0, "Asha Rao", "Ravi Rao"},         {1, 1, "Ravi Rao", "Kesav Rao"},
        {10, 2, "Ravi Rao", "Kesav Rao"},       {13, 2, "Ravi Rao", "Kesav Rao"},
        {2, -1, "Ravi Rao", "Kesav Rao"},       {12, -1, "Ravi Rao", "Kesav Rao"},
        {nullptr, -1, "Ravi Rao", "Kesav Rao"},
    };
    master({{"Assessee_Name", "Asha Rao"},
            {"Father_Name", "Ravi Rao"},
            {"PRFather_Name", "Kesav Rao"},
            {"Status", 0}});
    frmFormBA& f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.status.isNull() ? std::string("Null") : c.status.toText());
        db::Connection a = install.open("Assessee.mdb");
        a.execute("UPDATE AssesseeInfo SET Status = ?", {c.status});
        // The selection is cleared before each fill. Otherwise code 2 would be checked against the
        // entry that code 13 had just chosen.
        f.cboStatus.setListIndex(-1);
        f.cmdFillFromComputation.click();
        EXPECT_EQ(f.cboStatus.listIndex(), c.index);
        EXPECT_EQ(f.txtVerificationName.text(), c.name);
        EXPECT_EQ(f.txtVerificationFather.text(), c.father);
    }
    EXPECT_TRUE(dialogs.errorBoxes.empty());
}

TEST_F(HeaderFillTest, DueDateMonthChoosesTheDueDateEntry) {
    struct Case {
        const char* due;
        const char* chosen;
    };
    // The order of the cases matters. July, September and November each choose an entry; August
    // and an empty date choose none, so the last two expect the entry that the November case left
    // behind.
    const Case cases[] = {{"31/07/2014", "31st July"},
                          {"30/09/2014", "30th September"},
                          {"30/11/2014", "30th November"},
                          {"31/08/2014", "30th November"},  // left as it was
                          {"", "30th November"}};
    frmFormBA& f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.due);
        // The date is read from the start form at each fill, not from the database, so no master
        // row is needed here.
        startForm().mskDueDate.setText(c.due);
        f.cmdFillFromComputation.click();
        EXPECT_EQ(f.cboAudited.text(), c.chosen);
    }
}

TEST_F(HeaderFillTest, AccountTypeIsSavingOnlyForExactlySavings) {
    struct Case {
        db::Value type;
        const char* shown;
    };
    // The comparison is exact down to the capital letter: "savings", an empty text and Null all
    // fall to Current.
    const Case cases[] = {{"Savings", "Saving"},
                          {"savings", "Current"},
                          {"", "Current"},
                          {nullptr, "Current"},
                          {"Current", "Current"}};
    bankRow({{"Account_Type", "Savings"}});
    // If this row were read, the first case would show Current instead of Saving.
    bankRow({{"Account_Type", "Current"}});  // a second row is not read
    frmFormBA& f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type.isNull() ? std::string("Null") : c.type.toText());
        db::Connection a = install.open("Assessee.mdb");
        // The smallest rowid is the row stored first, the one the fill reads; the second row stays
        // Current throughout.
        a.execute("UPDATE Bank SET Account_Type = ? WHERE rowid = (SELECT MIN(rowid) FROM Bank)",
                  {c.type});
        f.cmdFillFromComputation.click();
        EXPECT_EQ(f.cboAccountType.text(), c.shown);
        EXPECT_EQ(f.txtMICRCode.text(), "");  // a Null code empties the box
    }
}

// A Null name never stops the fill with an error box at every opening.
TEST_F(HeaderFillTest, NullNamesLeaveEmptyBoxesAndTheFillGoesOn) {
    // The name columns are left out and so are Null. Status 0 sends the missing assessee name on
    // to the verification box too, which must also stay empty. The ward, the place and the country
    // show that the later steps still ran.
    master({{"Status", 0}, {"Ward", "Ward 4"}, {"City", "Pune"}});
    frmFormBA& f = open();
    EXPECT_TRUE(dialogs.errorBoxes.empty());
    EXPECT_EQ(f.txtFirstName.text(), "");
    EXPECT_EQ(f.txtName.text(), "");
    EXPECT_EQ(f.txtVerificationName.text(), "");
    EXPECT_EQ(f.txtWard.text(), "Ward 4");
    EXPECT_EQ(f.txtVerificationPlace.text(), "Pune");
    EXPECT_EQ(f.cboCountry.text(), "INDIA");
}

TEST_F(HeaderFillTest, PanGoesToThePanBoxesOfAnIndividual) {
    master({{"PAN", "ABCDE1234F"}, {"Assessee_Name", "Asha Rao"}, {"Status", 0}});
    frmFormBA& f = open();
    EXPECT_TRUE(dialogs.errorBoxes.empty());
    EXPECT_EQ(f.mskPAN.clipText(), "ABCDE1234F");
    // The first name is stored in the same update although it has nothing wrong with it: its box
    // staying empty shows that the fill stopped at the PAN and did not reach the name.
    EXPECT_EQ(f.mskVerificationPAN.clipText(), "ABCDE1234F");
    // A PAN that does not fit the mask is an error: the fill stops there.
    db::Connection a = install.open("Assessee.mdb");
    a.execute("UPDATE AssesseeInfo SET PAN = 'ABC12', FirstName = 'Asha'");
    f.cmdFillFromComputation.click();
    EXPECT_EQ(dialogs.errorBoxes.size(), 1u);
    // The refused value leaves the earlier PAN in the box.
    EXPECT_EQ(f.mskPAN.clipText(), "ABCDE1234F");
    EXPECT_EQ(f.txtFirstName.text(), "");
}

TEST_F(HeaderFillTest, MasterValuesAreCutMaskedAndDated) {
    // The two addresses are longer than their boxes take: the first is cut to 40 characters, the
    // second to 75. The rest are values that are empty, Null or unreadable, plus codes that select
    // a list entry.
    master({{"FirstName", "Asha"},
            {"Address1", std::string(45, 'a')},
            {"Address2", "\u092A" + std::string(80, 'b')},
            {"Pin", ""},
            {"Phone", nullptr},
            {"STDCode", ""},
            {"Date_of_Birth", "not a date"},
            {"Sex", 1},
            {"Residential_Status", 2}});
    frmFormBA& f = open();
    // The boxes get text before the second fill, so that a value left alone can be told from one
    // that was cleared. The empty PIN and the Null phone leave their boxes as they are, while the
    // empty STD code clears its box.
    f.mskPin.setText("411001");
    f.mskPhone.setText("555");
    f.mskSTDCode.setText("020");
    f.cmdFillFromComputation.click();
    EXPECT_EQ(f.txtAddress1.text(), std::string(40, 'a'));
    // The first letter takes three bytes in UTF-8, so 75 characters are 77 bytes here; cutting by
    // bytes would lose two of the b's.
    EXPECT_EQ(f.txtAddress2.text(), "\u092A" + std::string(74, 'b'));  // characters, not bytes
    EXPECT_EQ(f.mskPin.text(), "411001");  // an empty PIN leaves the box
    EXPECT_EQ(f.mskPhone.text(), "555");
    EXPECT_EQ(f.mskSTDCode.text(), "");
    // Text that is no date leaves the mask blank and raises no error box.
    EXPECT_EQ(f.mskDOB.text(), "__/__/____");
    EXPECT_EQ(f.cboSex.text(), "Female");
    EXPECT_EQ(f.cboResStatus.text(), "R-NOR");
    EXPECT_EQ(f.mskAY.text(), "2014-2015");

    // A date of birth that reads as a date is shown day first.
    db::Connection a = install.open("Assessee.mdb");
    // The stored form is year, month, day with a time; the box shows 04/05/1960 and drops the
    // time.
    a.execute("UPDATE AssesseeInfo SET Date_of_Birth = '1960-05-04 00:00:00'");
    f.mskVerificationDate.setText("15/07/2014");
    f.cmdFillFromComputation.click();
    EXPECT_EQ(f.mskDOB.text(), "04/05/1960");
    EXPECT_EQ(f.mskVerificationDate.text(), "15/07/2014");  // an entered date stays
}

TEST_F(HeaderFillTest, ACodeWithoutAnEntryEndsTheFillWithTheErrorBox) {
    // Code 5 has no list entry. The first name is written before the sex and the ward after it, so
    // the two boxes mark where the fill stopped.
    master({{"FirstName", "Asha"}, {"Sex", 5}, {"Ward", "Ward 4"}});
    frmFormBA& f = open();
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    // The failure happens in the fill that runs while the window opens, so the log names the load
    // and not the button.
    EXPECT_NE(errorLog().find("\"frmFormBA - Form_Load\""), std::string::npos);
    EXPECT_EQ(f.txtFirstName.text(), "Asha");
    EXPECT_EQ(f.txtWard.text(), "");          // after the failing step
    EXPECT_EQ(f.cboCountry.listIndex(), -1);  // the defaults too
    // The schedules are still filled.
    EXPECT_EQ(f.txtAmtBTPTotal.text(), "0");
}

// Stores schedule rows through the fixture's keyed helper. The default year suits the current
// edition; tests of the earlier edition pass 2013-2014, since that is the year its window reads.
class ScheduleFillTest : public FormBATest {
  public:
    void wtax(std::string_view table, Row row, std::string_view year = "2014-2015") {
        insert("LVWTax.mdb", table, keyed(std::move(row), year));
    }
};

TEST_F(ScheduleFillTest, BuildingsThenUrbanLandOnOneCounter) {
    for (int i = 1; i <= 3; ++i)
        wtax("Immovable Property Details", {{"AssetType", 0},
                                            {"PropertyNo", i},
                                            {"TypeOfProperty", "House " + std::to_string(i)},
                                            {"City", "Pune"},
                                            {"NetValueOfProperty", 1000 * i},
                                            {"DebtOwed", 100},
                                            {"NetValue", 1000 * i - 100},
                                            {"NameRegValuer", "V. Shah"}});
    // Asset type 2 does not belong in this schedule. If it were taken, its 5 would make the total
    // 6705.
    wtax("Immovable Property Details",
         {{"AssetType", 2}, {"PropertyNo", 1}, {"TypeOfProperty", "Deemed"}, {"NetValue", 5}});
    for (int i = 1; i <= 2; ++i)
        wtax("Urban Land", {{"AssetType", 1},
                            {"UrbanLandDescription", "Plot " + std::to_string(i)},
                            {"ValueOfUrbanLand", 500},
                            {"NetAmount", 500}});
    frmFormBA& f = open();
    const auto& g = f.sprImmovableProperty;
    for (int r = 1; r <= 3; ++r) {
        EXPECT_EQ(g.text(1, r), "Building");
        EXPECT_EQ(g.text(2, r), "House " + std::to_string(r));
        EXPECT_EQ(g.text(7, r), "Pune");
        EXPECT_EQ(g.text(15, r), "V. Shah");
    }
    // The land goes on counting where the buildings ended: rows 1 to 3 are buildings, rows 4 and 5
    // plots.
    EXPECT_EQ(g.text(1, 4), "Urban Land");
    EXPECT_EQ(g.text(2, 5), "Plot 2");
    EXPECT_EQ(g.maxRows(), 5);
    EXPECT_EQ(g.dataRowCnt(), 5);
    // Buildings give 900 + 1900 + 2900 = 5700 and the plots 2 x 500 = 1000.
    EXPECT_EQ(f.txtAggImmovableProperty.text(), "6700");
    EXPECT_EQ(f.txtNETWEALTHInFigure.text(), "6700");
}

TEST_F(ScheduleFillTest, SevenBuildingsGrowTheGrid) {
    for (int i = 1; i <= 7; ++i)
        wtax("Immovable Property Details", {{"AssetType", 0}, {"PropertyNo", i}, {"NetValue", 1}});
    frmFormBA& f = open();
    EXPECT_EQ(f.sprImmovableProperty.maxRows(), 7);
    // Each row counts 1, so the total also proves that the rows added to the grid are summed.
    EXPECT_EQ(f.txtAggregateImmovableProperty.text(), "7");
}

TEST_F(ScheduleFillTest, MovableRowsLandOnTheirSerialNumbers) {
    // Serial 3 is stored before serial 1 on purpose: the serial number picks the grid row, not the
    // order of storage, and row 2 stays empty between them.
    wtax("Movable Property Details", {{"AssetType", 0},
                                      {"SrNo", 3},
                                      {"MovableDesc", "Cash-in-Hand"},
                                      {"MovableValue", 300},
                                      {"NetAmount", 300}});
    wtax("Movable Property Details", {{"AssetType", 0},
                                      {"SrNo", 1},
                                      {"MovableValue", 100},
                                      {"DebtOwed", 40},
                                      {"NetAmount", 60}});
    wtax("Movable Property Details", {{"AssetType", 0}, {"SrNo", 4}, {"NetAmount", 9}});
    frmFormBA& f = open();
    auto& g = f.sprMovableProperty;
    EXPECT_EQ(g.text(1, 1), " ");  // a Null description
    EXPECT_EQ(g.value(4, 1), "60");
    EXPECT_EQ(g.text(1, 3), "Cash-in-Hand");
    EXPECT_EQ(g.value(2, 2), "");
    // 300 + 60 = 360. The 9 of serial number 4 is left out of the total along with its row.
    EXPECT_EQ(f.TotalValMovableProp.text(), "360");
    // The fourth serial number has no row: it stays out, with one log record.
    EXPECT_TRUE(dialogs.errorBoxes.empty());
    EXPECT_NE(errorLog().find("FillSchedulesFromComputation"), std::string::npos);

    // No stored row answers to row 2, so a refill must clear what was typed there and not just
    // overwrite the rows it has data for.
    g.userEdit(2, 2, "999");
    f.cmdFillFromComputation.click();
    EXPECT_EQ(g.value(2, 2), "");
}

TEST_F(ScheduleFillTest, TwelveDeemedAssetsAtMostAndTheTotalRowStays) {
    // One more than the grid has room for. This grid does not grow, because its total row sits
    // right below the twelve.
    for (int i = 1; i <= 13; ++i)
        wtax("DeemedAssetDetails", {{"NameofOtherPerson", "Person " + std::to_string(i)},
                                    {"PANOther", "ABCDE1234F"},
                                    {"DeemedAssetValue", 1000},
                                    {"DebtOwed", 100},
                                    {"NetAmount", 900}});
    frmFormBA& f = open();
    auto& g = f.sprInducibleNetWealth;
    EXPECT_EQ(g.text(1, 12), "Person 12");
    EXPECT_EQ(g.text(3, 1), "ABCDE1234F");
    EXPECT_EQ(g.text(1, InwTotalRow), "Total");
    EXPECT_EQ(g.maxRows(), InwTotalRow);
    // 12 x 900 = 10800; the thirteenth would have made it 11700. It is dropped with a log record
    // and no error box.
    EXPECT_EQ(f.txtInducibleNetWealth.text(), "10800");
    EXPECT_TRUE(dialogs.errorBoxes.empty());
    EXPECT_NE(errorLog().find("FillSchedulesFromComputation"), std::string::npos);
}

TEST_F(ScheduleFillTest, FirmsExemptAssetsTaxPaidAndTaxFigures) {
    // A Null ratio is shown as "0", and a broken one keeps its decimals.
    const std::pair<db::Value, const char*> ratios[] = {{25, "25"}, {33.5, "33.5"}, {nullptr, "0"}};
    for (const auto& [ratio, shown] : ratios)
        wtax("InterestInFirmOrAOP", {{"AssetType", 0},
                                     {"NameAddressofFirm", "Firm"},
                                     {"ProfitSharingRatio", ratio},
                                     {"ValueOfInterest", 1000},
                                     {"DebtOwed", 250},
                                     {"NetAmount", 750}});
    wtax("AssetUnderExemption", {{"ExemptedAssetDesc", "House"}, {"ExemptedAmount", 10}});
    wtax("PrePaidTaxes", {{"BSRCode", "0510032"},
                          {"DateOfPayment", "15/07/2014"},
                          {"ChallanSrNo", "00042"},
                          {"Amount", 1200}});
    frmFormBA& f = open();
    // The tax is taken from the start form's text. It is set after the window has opened, so a
    // second fill has to fetch it.
    startForm().txtZizaraZezLiability.setText("5235.5");
    f.cmdFillFromComputation.click();
    for (int r = 1; r <= 3; ++r) EXPECT_EQ(f.sprAssetInterest.value(5, r), ratios[r - 1].second);
    EXPECT_EQ(f.txtAggValueOfInterest.text(), "2250");
    EXPECT_EQ(f.sprAssetsClaimedExempt.text(4, 1), "0");  // a Null reason
    // The challan number is handled as text; read as a number it would lose its leading zeros.
    EXPECT_EQ(f.sprScheduleBTP.text(3, 1), "00042");
    EXPECT_EQ(f.txtTaxInterestPaid.text(), "1200");
    EXPECT_EQ(f.txtNetZizaraZez.text(), "5235.5");
    EXPECT_EQ(f.txtTotalTaxAndInterest.text(), "5235.5");
    // 5235.5 - 1200 = 4035.5, with no late filing interest added.
    EXPECT_EQ(f.txtAmtPayable.text(), "4035.5");

    // A refill without prepaid taxes empties the schedule.
    db::Connection c = install.open("LVWTax.mdb");
    c.execute("DELETE FROM PrePaidTaxes");
    startForm().txtZizaraZezLiability.setText("");
    f.cmdFillFromComputation.click();
    EXPECT_EQ(f.sprScheduleBTP.dataRowCnt(), 0);
    EXPECT_EQ(f.txtAmtBTPTotal.text(), "0");
    // An empty liability is passed on as an empty box, not as "0".
    EXPECT_EQ(f.txtNetZizaraZez.text(), "");
}

// The start form's prepaid panel stores its lines in PrePaidTaxes when it
// shuts; the return, which reads that table, sees the lines of an open panel
// too, whether it opens after them or fills again.
TEST_F(ScheduleFillTest, TaxPaidTakesTheLinesOfTheOpenPrepaidPanel) {
    // The return is closed again so that the button press further down loads it afresh, with the
    // panel's line already typed.
    open().unload();
    shell::frmWealthMain& main = startForm();
    main.show();
    main.cmdSATaxPayable.click();
    // In the panel's grid column 3 is the bank code and column 6 the amount.
    main.sprSATax.userEdit(3, 1, "0510032");
    main.sprSATax.userEdit(6, 1, "1500");
    main.cmdformBA_Click();
    frmFormBA& f = app->form<frmFormBA>(FormBAFormName);
    EXPECT_EQ(f.sprScheduleBTP.text(1, 1), "0510032");
    EXPECT_EQ(f.txtAmtBTPTotal.text(), "1500");

    main.sprSATax.userEdit(6, 2, "500");
    f.cmdFillFromComputation.click();
    EXPECT_EQ(f.txtAmtBTPTotal.text(), "2000");
    // The panel is still open after both fills, so the 2000 did not come from shutting it.
    EXPECT_TRUE(main.frSATax.visible());
    EXPECT_TRUE(dialogs.errorBoxes.empty());
}

TEST_F(ScheduleFillTest, StonesNameTheRowOfTheirJewelleryItem) {
    // Items 1 and 3 take grid rows 1 and 2, because numbering in the grid has no gaps. A
    // description of "0" is shown as the word Details, any other text as it stands.
    wtax("jewellery", {{"JwelleryNo", 1},
                       {"ItemDesc", "Necklace"},
                       {"DescAndWeiOfPreAndSemiPreStones", "0"},
                       {"TotalValOfJewellery", 70000},
                       {"DebtOwned", 20000},
                       {"NetAmt", "50000"}});
    wtax("jewellery", {{"JwelleryNo", 3},
                       {"ItemDesc", "Ring"},
                       {"DescAndWeiOfPreAndSemiPreStones", "2 rubies, 1 ct"},
                       {"NetAmt", "900"}});
    // A stone points at its item by the stored item number, and the fill has to turn that into the
    // grid row the item landed on.
    const auto stone = [&](int item, const char* desc) {
        insert("LVWTax.mdb", "PreciousStones",
               keyed({{"JwelleryDetailNo", item}, {"Description", desc}, {"ValueOfStones", 5}}));
    };
    stone(3, "Ruby");
    stone(2, "Left behind");  // item 2 is no longer stored
    frmFormBA& f = open();
    EXPECT_EQ(f.sprJewellery.text(1, 2), "Ring");
    EXPECT_EQ(f.sprJewellery.text(5, 1), "Details");
    EXPECT_EQ(f.sprJewellery.text(5, 2), "2 rubies, 1 ct");
    EXPECT_EQ(f.sprJewellery.text(6, 2), "0");
    // 50000 + 900 = 50900; both net amounts are stored as text and are still added as figures.
    EXPECT_EQ(f.txtAggrValOfJewellery.text(), "50900");
    auto& s = f.sprPreciousStone;
    // The ruby belongs to item 3, which stands in row 2. The stone of item 2 has no row to name
    // and is left out, so one stone is shown.
    EXPECT_EQ(s.text(1, 1), "2");
    EXPECT_EQ(s.text(2, 1), "Ruby");
    EXPECT_EQ(s.text(3, 1), "0");
    EXPECT_EQ(s.dataRowCnt(), 1);

    // Four stones of item 1 join the ruby. They come first although they were stored last, since
    // the stones follow their items, and the ruby moves to row 5.
    for (const char* name : {"Opal", "Pearl", "Topaz", "Jade"}) stone(1, name);
    f.cmdFillFromComputation.click();
    EXPECT_EQ(s.dataRowCnt(), 5);
    EXPECT_EQ(s.maxRows(), 6);
    EXPECT_EQ(s.text(1, 1), "1");
    EXPECT_EQ(s.text(1, 5), "2");

    db::Connection c = install.open("LVWTax.mdb");
    c.execute("DELETE FROM PreciousStones");
    f.cmdFillFromComputation.click();
    EXPECT_EQ(s.dataRowCnt(), 0);
    // Emptying the grid does not shrink it: the six rows stay, all blank.
    EXPECT_EQ(s.maxRows(), 6);
}

TEST_F(ScheduleFillTest, AFailingQueryStopsTheFillWithTheErrorBox) {
    wtax("AssetUnderExemption", {{"ExemptedAssetDesc", "House"}});
    db::Connection c = install.open("LVWTax.mdb");
    c.execute("DROP TABLE PreciousStones");
    frmFormBA& f = open();
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    // An exempt asset is stored, yet its grid is empty: the stones are read first, and the failing
    // query ends the fill before the exempt assets and the interest box.
    EXPECT_EQ(f.sprAssetsClaimedExempt.dataRowCnt(), 0);
    EXPECT_EQ(f.txtLateFilingInterest.text(), "");
    EXPECT_EQ(f.lblFillFrom.caption(), FilledFromComputation);
}

TEST_F(ScheduleFillTest, EarlierEditionFillsItsOwnColumnsAndGrids) {
    const std::string year = "2013-2014";
    wtax("Immovable Property Details",
         {{"AssetType", 0},
          {"TypeOfProperty", "House"},
          {"Address", "12 Hill Rd"},
          {"City", "Pune"},
          {"NetValueOfProperty", 900},
          {"DebtOwed", 100},
          {"NetValue", 800}},
         year);
    // Two rows share serial number 4 under different asset types, and this edition adds them into
    // one grid row: 50 + 25 = 75 in value and 10 + 5 = 15 in debt. No net amount is stored, so the
    // 60 is worked out from those sums. Serial number 4 has a row here, unlike in the current
    // edition.
    wtax("Movable Property Details",
         {{"AssetType", 0}, {"SrNo", 4}, {"MovableValue", 50}, {"DebtOwed", 10}}, year);
    wtax("Movable Property Details",
         {{"AssetType", 1}, {"SrNo", 4}, {"MovableValue", 25}, {"DebtOwed", 5}}, year);
    wtax("DeemedAssetDetails",
         {{"NameofOtherPerson", "Minor son"}, {"DeemedAssetValue", 300}, {"NetAmount", 300}}, year);
    frmFormBA& f = open(shell::Edition::Legacy);
    EXPECT_EQ(f.sprImmovableProperty.text(1, 1), "Building(s)");
    EXPECT_EQ(f.sprImmovableProperty.text(3, 1), "12 Hill Rd, Pune");
    EXPECT_EQ(f.txtAggImmovableProperty.text(), "800");
    EXPECT_EQ(f.sprMovableProperty.value(2, 4), "75");
    EXPECT_EQ(f.sprMovableProperty.value(3, 4), "15");
    EXPECT_EQ(f.txtAggMovableProperty.text(), "60");
    EXPECT_EQ(f.sprInducibleNetWealth.value(3, 1), "300");
    EXPECT_EQ(f.txtInducibleNetWealth.text(), "300");
    // 800 + 60 + 300 = 1160, rounded up to the hundred.
    EXPECT_EQ(f.txtNETWEALTHInFigure.text(), "1200");
    EXPECT_TRUE(dialogs.errorBoxes.empty());
}

// Urban land, firms and exempt assets have columns of their own in the
// earlier edition; a second fill writes the same figures again.
TEST_F(ScheduleFillTest, EarlierEditionFillsItsOtherSchedulesAndRefillsTheSame) {
    const std::string year = "2013-2014";
    wtax("Urban Land",
         {{"AssetType", 1},
          {"UrbanLandDescription", "Plot 7"},
          {"Address", "Baner"},
          {"City", "Pune"},
          {"ValueOfUrbanLand", 400},
          {"DebtOwed", 50},
          {"NetAmount", 350}},
         year);
    wtax("Movable Property Details",
         {{"AssetType", 0}, {"SrNo", 1}, {"MovableValue", 50}, {"DebtOwed", 10}}, year);
    wtax("InterestInFirmOrAOP",
         {{"AssetType", 0},
          {"NameAddressofFirm", "Firm, Pune"},
          {"NameOfPartner", "R. Rao"},
          {"ProfitSharingRatio", 40},
          {"ValueOfInterest", 1000},
          {"DebtOwed", 250},
          {"NetAmount", 750}},
         year);
    wtax("AssetUnderExemption", {{"ExemptedAssetDesc", "House"}, {"ExemptedAmount", 10}}, year);
    frmFormBA& f = open(shell::Edition::Legacy);
    // The first pass checks the fill made by opening, the second one made by a direct call. This
    // edition sums movable rows into a cell, so a refill that did not start from a cleared cell
    // would show 100 here instead of 50.
    for (int fill = 1; fill <= 2; ++fill) {
        SCOPED_TRACE(fill);
        if (fill == 2) f.FillSchedulesFromComputation();
        const auto& ip = f.sprImmovableProperty;
        EXPECT_EQ(ip.text(1, 1), "Urban Land");
        EXPECT_EQ(ip.text(2, 1), "Plot 7");
        EXPECT_EQ(ip.text(3, 1), "Baner");  // no city after an urban plot's address
        EXPECT_EQ(ip.value(6, 1), "350");
        EXPECT_EQ(f.txtAggImmovableProperty.text(), "350");
        EXPECT_EQ(f.sprMovableProperty.value(2, 1), "50");
        EXPECT_EQ(f.sprMovableProperty.value(3, 1), "10");
        EXPECT_EQ(f.txtAggMovableProperty.text(), "40");
        const auto& firm = f.sprAssetInterest;
        EXPECT_EQ(firm.text(2, 1), "R. Rao");
        EXPECT_EQ(firm.value(3, 1), "40");
        EXPECT_EQ(firm.value(6, 1), "750");
        EXPECT_EQ(f.txtAggValueOfInterest.text(), "750");
        // The current edition shows "0" for the same Null.
        EXPECT_EQ(f.sprAssetsClaimedExempt.text(4, 1), "");  // a Null reason stays empty
    }
    EXPECT_TRUE(dialogs.errorBoxes.empty());
}

TEST_F(ScheduleFillTest, EarlierEditionTakesPrepaidTaxesAndEnclosuresFromTheStartForm) {
    frmFormBA& f = open(shell::Edition::Legacy);
    auto& main = startForm();
    // Columns 1 and 2 are joined with a comma into one cell of the return, and the date in column
    // 4 moves to the front. Column 5 is left blank, and the amount in column 6 ends up in column
    // 4.
    main.sprSATax.setText(1, 1, "SBI");
    main.sprSATax.setText(2, 1, "Camp");
    main.sprSATax.setText(3, 1, "0510032");
    main.sprSATax.setText(4, 1, "15/07/2013");
    main.sprSATax.setText(6, 1, "1200");
    main.sprEnclosure.setText(1, 1, "Valuation report");
    main.sprEnclosure.setText(2, 1, "1");
    // The window was opened before the start form's grids held anything, so the fill is called
    // again to read them.
    f.FillSchedulesFromComputation();
    EXPECT_EQ(f.sprPrepaidTaxAndInterest.text(1, 1), "15/07/2013");
    EXPECT_EQ(f.sprPrepaidTaxAndInterest.text(2, 1), "SBI, Camp");
    EXPECT_EQ(f.sprPrepaidTaxAndInterest.text(3, 1), "0510032");
    EXPECT_EQ(f.sprPrepaidTaxAndInterest.value(4, 1), "1200");
    EXPECT_EQ(f.sprDocumentsAttached.text(1, 1), "Valuation report");
}

}  // namespace
}  // namespace levora::formba::test
