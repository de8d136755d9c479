/*
 * Tests the update steps for the schedule tables of the income-tax database: tables created,
 * columns added, code numbers shifted and due dates replaced. Tests reach the steps in two ways:
 * run executes a single step by name and returns its result, while runUpdate executes the steps in
 * position order and leaves out the renumberings. Both work on it_, a database that SetUp creates
 * from the blank script for each test. What the steps did is then read back as text with layout,
 * rows or test::dump.
 */
#include "dbupdate/steps/IncomeTaxScheduleSteps.h"

#include "data/blank/BlankDatabases.h"
#include "platform/db/Connection.h"
#include "testing/TempFolder.h"
#include "tests/dbupdate/DatabaseDump.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace levora::dbupdate {
namespace {

using test::rows;
using Layout = std::vector<std::string>;

// The five renumbering steps run only for a stored version that asks for
// them; the other steps run in every run.
bool isRenumbering(const StepDefinition& step) { return step.name.starts_with("Renumber"); }

// A blank income-tax database, as installed before any update.
class IncomeTaxScheduleStepsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        it_ = db::Connection::createDatabase(folder_.path() / "LVIT.mdb",
                                             blank::blankScript("LVIT.mdb"));
    }

    StepResult run(std::string_view name) {
        const StepDefinition* step = findStep(incomeTaxScheduleSteps(), name);
        // A name without a step fails the test here, and the returned result is marked as failed
        // too, so a caller that expects success fails as well and no null pointer is followed.
        EXPECT_NE(step, nullptr) << name;
        return step ? runStep(*step, &it_) : StepResult{.failed = true};
    }

    // One update run as far as these steps go, on a database without a
    // stored version: every step but the renumberings, in position order.
    void runUpdate() {
        // The steps are copied because the sort below reorders them, and the shared list has to
        // stay as it is.
        std::vector<StepDefinition> steps(incomeTaxScheduleSteps().begin(),
                                          incomeTaxScheduleSteps().end());
        // Positions decide the order, not the place in the list. AOPCoTrustGenInfo depends on it:
        // the step at 11 adds its member columns ahead of the deduction columns from the step at
        // 25.
        std::ranges::sort(steps, {}, &StepDefinition::position);
        // The step results are dropped, so the tests that use this helper judge a run by the
        // tables and rows it leaves.
        for (const StepDefinition& step : steps) {
            if (!isRenumbering(step)) runStep(step, &it_);
        }
    }

    // "name declared-type" of every column, in table order, as the database
    // itself reports them.
    Layout layout(std::string_view table) {
        // The table name is passed as a text value, so names with spaces or hyphens need no
        // brackets. A table that does not exist gives no rows, hence an empty layout and not an
        // error.
        return rows(
            it_, "SELECT name || ' ' || type FROM pragma_table_info('" + std::string(table) + "')");
    }

    void exec(std::string_view sql) { it_.execute(sql); }

    // Declared ahead of it_ because members are destroyed in reverse order: the connection goes
    // first, then the folder with its file.
    testing::TempFolder folder_;
    db::Connection it_;
};

TEST_F(IncomeTaxScheduleStepsTest, EveryStepOfTheRunIsThereUnderItsNameAndPosition) {
    // The driver calls the steps by name; a misspelt name would drop a step.
    const std::pair<int, std::string_view> calls[] = {
        {6, "RenumberDeductionCodesV12"},
        {7, "RenumberOthIncomeSourceCodesV12"},
        {8, "CreateHPCownerDetailsTable"},
        {10, "AddAOPIncomeAllocationMemberStatusColumn"},
        {11, "AddAOPCoTrustGenInfoMemberColumns"},
        {22, "CreateBFLACorporateTable"},
        {23, "CreateCFLCorporateTable"},
        {24, "CreateCYLACorporateTable"},
        {25, "AddAOPCoTrustGenInfoDeductionColumns"},
        {28, "AddBussPartnerPANStatusColumn"},
        {33, "AddTrustAuthorFounderDetailsPANColumn"},
        {34, "AddTrusteeManagerDetailsColumns"},
        {35, "AddTrustRelativeDetailsColumns"},
        {36, "AddTrustContributionColumns"},
        {37, "CreateHoldingStatusTable"},
        {38, "CreateBusinessOrganisationTable"},
        {39, "CreateSubsidiaryCompanyTable"},
        {41, "ReplaceAYRetDateRows"},
        {42, "AddOtherTDSTCSColumns"},
        {43, "AddTDSColumns"},
        {46, "CreateEmployerDetailsTable"},
        {47, "CreateOutStandingDemandTable"},
        {55, "CreateSpousePortugueseTable"},
        {56, "CreateScheduleALTable"},
        {60, "AddBussOtherInfoColumns"},
        {66, "ChangeITCustomisedItemsOtherInfoToMemo"},
        {68, "CreateOthIncomeImmovableTable"},
        {69, "AddHPStandardColumns"},
        {70, "RenumberDeductionCodesV13"},
        {71, "RenumberOthIncomeSourceCodesV13"},
        {72, "RenumberBusinessNatureCodesV14"},
        {86, "CreateExemptIncomeTable"},
        {87, "AddDeduction10ADeductionAYColumn"},
        {88, "AddKeyPersonsDetailsDINColumn"},
        {89, "CreateVoluntaryContributionTable"},
        {91, "AddDDTDetailsColumns"},
        {92, "CreateBBSDetailsTable"},
        {93, "CreateBBSPaymentDetailsTable"},
        {94, "CreateScheduleUDTable"},
        {95, "AddAOPTrustAmountAccumulatedColumns"},
    };
    // The list also holds the renumberings, which runUpdate leaves out, so this is where their
    // positions are checked.
    for (const auto& [position, name] : calls) {
        const StepDefinition* step = findStep(incomeTaxScheduleSteps(), name);
        // ASSERT, because the next lines read through the pointer. It ends the test at the first
        // name that is not found, while a wrong position or database is reported and the loop goes
        // on.
        ASSERT_NE(step, nullptr) << name;
        EXPECT_EQ(step->position, position) << name;
        EXPECT_EQ(step->database, Database::IT) << name;
    }
}

TEST_F(IncomeTaxScheduleStepsTest, FirstRunGivesTheTablesTheirExactLayout) {
    // A column that exists already, of another type, stays as it is; the
    // others of its step are still appended.
    exec("ALTER TABLE HPStandard ADD COLUMN IsPropertyCoOwned VARCHAR(5) COLLATE NOCASE");

    // At this point HPStandard already has IsPropertyCoOwned as VARCHAR(5). Its expected layout
    // below keeps that type in third place, with the three other columns of the step behind it.
    runUpdate();

    // Each layout is the whole table in column order with the declared types, so an extra or
    // misplaced column fails as well as a wrong type.
    const std::pair<std::string_view, Layout> expected[] = {
        {"HPCowner Details",
         {"AssesseeNo INTEGER", "AY VARCHAR(50)", "HPNo INTEGER", "NameOfCowner VARCHAR(100)",
          "PANOfCowner VARCHAR(50)", "SharePercent DOUBLE"}},
        // Text without a size, beside the sized AY.
        {"SpousePortuguese",
         {"AssesseeNo INTEGER", "AY VARCHAR(10)", "SpouseName VARCHAR", "PAN VARCHAR",
          "HPIncome DOUBLE", "CGIncome DOUBLE", "BPIncome DOUBLE", "OSIncome DOUBLE",
          "TotalIncome DOUBLE"}},
        {"Schedule AL",
         {"AssesseeNo INTEGER", "AY VARCHAR(10)", "Discription VARCHAR", "AmountCost VARCHAR"}},
        {"EmployerDetails",
         {"EmpID INTEGER", "EmpName LONGTEXT", "EmpAddress LONGTEXT", "EmpCity VARCHAR(250)",
          "EmpState VARCHAR(250)", "PIN VARCHAR(250)", "TAN VARCHAR(250)", "PAN VARCHAR(250)"}},
        // No assessee number; PAN is a memo here.
        {"OutStandingDemand",
         {"AssesseeName LONGTEXT", "PAN LONGTEXT", "AY VARCHAR(250)", "SecCode VARCHAR(250)",
          "DIN VARCHAR(250)", "DemandDate VARCHAR(250)", "DemandAmt DOUBLE", "Remarks LONGTEXT"}},
        {"ScheduleUD",
         {"AssesseeNo INTEGER", "AY VARCHAR(10)", "Year LONGTEXT", "Amtbfud VARCHAR(50)",
          "DepSetoff VARCHAR(50)", "Balancecfd VARCHAR(50)", "Amtbfua VARCHAR(50)",
          "AmtAllowSetOff VARCHAR(50)", "AmtBalancecfd VARCHAR(50)"}},
        // RowNo ahead of AY; the hyphen is part of the name.
        {"CFL-Corporate",
         {"AssesseeNo INTEGER", "RowNo INTEGER", "AY VARCHAR(10)", "AYColumn VARCHAR(50)",
          "DateOfFiling VARCHAR(50)", "HPLoss DOUBLE", "BPLoss DOUBLE", "SpeculativeLoss DOUBLE",
          "SpecifiedBSLoss DOUBLE", "STCGLoss DOUBLE", "LTCGLoss DOUBLE", "OSLoss DOUBLE"}},
        {"BusinessOrganisation",
         {"AssesseeNo INTEGER", "AY VARCHAR(10)", "HoldingName VARCHAR(250)",
          "HoldingAdd VARCHAR(250)", "PAN VARCHAR(50)", "City VARCHAR(250)", "State VARCHAR(250)",
          "Pin VARCHAR(250)", "CompanyDetails VARCHAR(250)"}},
        {"SubsidiaryCompany",
         {"AssesseeNo INTEGER", "AY VARCHAR(10)", "HoldingName VARCHAR(250)",
          "HoldingAdd VARCHAR(250)", "PAN VARCHAR(50)", "City VARCHAR(250)", "State VARCHAR(250)",
          "Pin VARCHAR(250)", "ShareHeld VARCHAR(250)"}},
        {"BBSPaymentDetails",
         {"AssesseeNo INTEGER", "AY VARCHAR(10)", "SrNo LONGTEXT", "BankName VARCHAR(50)",
          "BranchName VARCHAR(50)", "BSRCode VARCHAR(50)", "DepositDate VARCHAR(50)",
          "ChallanSrNo VARCHAR(50)", "Amount VARCHAR(50)"}},
        // Extended tables: the new columns follow the shipped ones.
        {"HPStandard",
         {"AssesseeNo INTEGER", "AY VARCHAR(10)", "IsPropertyCoOwned VARCHAR(5)",
          "Deduction80EEApplicable TINYINT", "Deduction80EEAmount DOUBLE",
          "YourPercentage DOUBLE"}},
        // Two steps, one after the other.
        {"AOPCoTrustGenInfo",
         {"AssesseeNo INTEGER", "AY VARCHAR(10)", "IsAnyMemberForeignCompany VARCHAR(10)",
          "PercentageOfMember FLOAT", "DeductionChapVI INTEGER", "Deduction10A INTEGER"}},
        {"TrustRelativeDetails",
         {"AssesseeNo INTEGER", "AY VARCHAR(10)", "Address VARCHAR(250)", "PAN VARCHAR(50)"}},
        {"TDS",
         {"AssesseeNo INTEGER", "AY VARCHAR(10)", "CertificateNo VARCHAR(50)",
          "DeductedFY VARCHAR(50)", "AmountClaimed DOUBLE"}},
        {"DDT Details",
         {"AssesseeNo INTEGER", "AY VARCHAR(10)", "Deduction_Amt VARCHAR(250)",
          "TaxandInt VARCHAR(250)", "NetPayable VARCHAR(250)"}},
        {"BussOtherInfo",
         {"AssesseeNo INTEGER", "AY VARCHAR(10)", "HoldingStatus VARCHAR(200)",
          "AuditFurnishDate VARCHAR(20)"}},
        {"AOPTrust Details of Amount Accumulated",
         {"AssesseeNo INTEGER", "AY VARCHAR(10)", "AmtAppliedBeginningYear VARCHAR(250)",
          "AmountInvested115 VARCHAR(250)"}},
    };
    for (const auto& [table, columns] : expected) {
        EXPECT_EQ(layout(table), columns) << table;
    }
    // The created tables start empty; EmpID is numbered by the database and
    // the text columns take the empty text.
    exec("INSERT INTO EmployerDetails (EmpName, PIN) VALUES ('first', ''), ('second', '')");
    // The insert names no EmpID, so 1 and 2 come from the database. The bar at the end of each row
    // is followed by the empty PIN; a Null there would read "<Null>".
    EXPECT_EQ(rows(it_, "SELECT EmpID, EmpName, PIN FROM EmployerDetails ORDER BY EmpID"),
              (Layout{"1|first|", "2|second|"}));
}

TEST_F(IncomeTaxScheduleStepsTest, RenumberingMovesOnlyTheCodesFromItsThresholdOn) {
    struct Case {
        std::string_view step;
        std::string table;
        std::string column;
        Layout after;  // of the codes 31 32 33 34 35 36 38 39 40 and a Null
    };
    // Each list shows a threshold and a shift. RenumberDeductionCodesV12 leaves 31 and adds 2 from
    // 32 on, so 32 becomes 34 and 40 becomes 42; RenumberOthIncomeSourceCodesV13 leaves everything
    // up to 38 and adds 1 from 39 on. A code moved twice would show: 32 has to stop at 34,
    // although an original 34 moves on to 36. Null stays Null.
    const Case cases[] = {
        {"RenumberDeductionCodesV12",
         "Deduction",
         "Deduction",
         {"31", "34", "35", "36", "37", "38", "40", "41", "42", "<Null>"}},
        {"RenumberOthIncomeSourceCodesV12",
         "OthIncome",
         "OthIncomeSource",
         {"31", "32", "33", "34", "35", "39", "41", "42", "43", "<Null>"}},
        {"RenumberDeductionCodesV13",
         "Deduction",
         "Deduction",
         {"31", "32", "33", "37", "38", "39", "41", "42", "43", "<Null>"}},
        {"RenumberOthIncomeSourceCodesV13",
         "OthIncome",
         "OthIncomeSource",
         {"31", "32", "33", "34", "35", "36", "38", "40", "41", "<Null>"}},
        {"RenumberBusinessNatureCodesV14",
         "Business",
         "NatureOfBuss",
         {"31", "32", "34", "35", "36", "37", "39", "40", "41", "<Null>"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.step));
        // Deduction and OthIncome each appear in two cases. Emptying the table lets the second
        // step start from the same codes and not from the results of the first.
        exec("DELETE FROM " + c.table);
        // AssesseeNo numbers the rows from 1 to 10, so the query below returns them in this order
        // whatever their new codes are. That is how each result is matched with its old code.
        exec("INSERT INTO " + c.table + " (AssesseeNo, " + c.column +
             ") VALUES (1, 31), (2, 32), (3, 33), (4, 34), (5, 35), (6, 36), (7, 38), (8, 39), "
             "(9, 40), (10, NULL)");

        EXPECT_FALSE(run(c.step).failed);

        EXPECT_EQ(rows(it_, "SELECT " + c.column + " FROM " + c.table + " ORDER BY AssesseeNo"),
                  c.after);
    }
}

TEST_F(IncomeTaxScheduleStepsTest, DueDateRowsAreReplacedForTheFiveYearsOnly) {
    // Three kinds of disorder are prepared: 2010 has wrong values, 2011 has no row, and 2012 gets
    // a second one.
    exec(
        "UPDATE AYRetDate SET RetDueDate = '01/01/2010', TPRetDueDate = 'old' "
        "WHERE AY = '2010'");
    exec("DELETE FROM AYRetDate WHERE AY = '2011'");
    // Besides the twin for 2012, rows for 2009 and 2015 are added. They lie just outside the five
    // years and have to come through unchanged.
    exec(
        "INSERT INTO AYRetDate VALUES ('2012', '03/03/2012', '04/04/2012', 'twin'), "
        "('2009', '31/07/2009', '30/09/2009', 'kept'), "
        "('2015', '31/07/2015', '30/09/2015', 'kept')");
    // The years 2010 to 2014 end up with one row each, so the twin is gone and the missing year is
    // filled in. Their last field is the empty text, hence the bar at the end.
    const Layout expected = {
        "2009|31/07/2009|30/09/2009|kept", "2010|04/08/2010|15/10/2010|",
        "2011|31/07/2011|30/09/2011|",     "2012|31/08/2012|30/09/2012|",
        "2013|05/08/2013|30/09/2013|",     "2014|31/07/2014|30/09/2014|",
        "2015|31/07/2015|30/09/2015|kept",
    };
    // Sorted by year, because a row that is deleted and inserted again need not keep its place in
    // the table.
    const std::string query = "SELECT * FROM AYRetDate ORDER BY AY";

    EXPECT_FALSE(run("ReplaceAYRetDateRows").failed);
    EXPECT_EQ(rows(it_, query), expected);

    // Every run writes them again, to the same values.
    EXPECT_FALSE(run("ReplaceAYRetDateRows").failed);
    EXPECT_EQ(rows(it_, query), expected);
}

// The step writes the four columns by position, whatever the database calls
// the three after AY; stale dates under other names are replaced all the same,
// and a row that holds its values is found by position too.
TEST_F(IncomeTaxScheduleStepsTest, DueDateRowsAreComparedAndWrittenByPosition) {
    // The table is rebuilt with the same number of columns under other names; only AY keeps its
    // name. A step that named the date columns would fail on it.
    exec("DROP TABLE AYRetDate");
    exec(
        "CREATE TABLE AYRetDate (AY VARCHAR(10), ReturnDue VARCHAR(50), "
        "AuditRetDueDate VARCHAR(50), TPDue VARCHAR(50))");
    exec(
        "INSERT INTO AYRetDate VALUES ('2010', '04/08/2010', '15/10/2010', ''), "
        "('2013', '31/07/2013', '30/09/2013', ''), ('2014', '31/07/2014', '30/09/2014', 'old')");

    EXPECT_FALSE(run("ReplaceAYRetDateRows").failed);

    // The row for 2010 was right from the start, 2011 and 2012 were missing, 2013 had a wrong
    // date, and 2014 differed in its last field only. All five now hold the step's values.
    EXPECT_EQ(rows(it_, "SELECT * FROM AYRetDate ORDER BY AY"), (Layout{
                                                                    "2010|04/08/2010|15/10/2010|",
                                                                    "2011|31/07/2011|30/09/2011|",
                                                                    "2012|31/08/2012|30/09/2012|",
                                                                    "2013|05/08/2013|30/09/2013|",
                                                                    "2014|31/07/2014|30/09/2014|",
                                                                }));
    // Now every year holds its values: the next run deletes none of them.
    exec(
        "CREATE TRIGGER unchanged BEFORE DELETE ON AYRetDate "
        "BEGIN SELECT RAISE(ABORT, 'rewritten'); END");
    // The trigger aborts any delete on the table. Success therefore shows that rows with the right
    // values are recognised before anything is deleted, even under these column names.
    EXPECT_FALSE(run("ReplaceAYRetDateRows").failed);
}

TEST_F(IncomeTaxScheduleStepsTest, RefusedDueDateInsertKeepsThatYearsRowAndStops) {
    // Each row gets a stale last field, so no year already holds its values and the step has to
    // replace every one it reaches.
    exec("UPDATE AYRetDate SET TPRetDueDate = 'old'");
    exec(
        "CREATE TRIGGER refuse2012 BEFORE INSERT ON AYRetDate WHEN NEW.AY = '2012' "
        "BEGIN SELECT RAISE(ABORT, 'refused'); END");

    // The trigger refuses only the insert for 2012, so the step gets through 2010 and 2011 before
    // it fails.
    EXPECT_TRUE(run("ReplaceAYRetDateRows").failed);

    // The first two years keep their new rows although the step failed later: each year is
    // replaced as a unit of its own, and only the one that failed is undone.
    EXPECT_EQ(rows(it_, "SELECT * FROM AYRetDate ORDER BY AY"),
              (Layout{
                  "2010|04/08/2010|15/10/2010|",
                  "2011|31/07/2011|30/09/2011|",
                  "2012|31/08/2012|30/09/2012|old",  // its delete went back with the insert
                  "2013|05/08/2013|30/09/2013|old",  // the later years are not reached
                  "2014|31/07/2014|30/09/2014|old",
              }));
    // The failed step must not leave a transaction open on the connection, or later work would
    // become part of it.
    EXPECT_EQ(it_.transactionLevel(), 0);
}

TEST_F(IncomeTaxScheduleStepsTest, OtherInfoBecomesMemoAndKeepsItsText) {
    exec("INSERT INTO ITCustomisedItems VALUES ('Bank', 'SBI', 'kept through the change', 1)");
    // The first pass converts the column; the second meets a table that already has the memo
    // column and has to succeed without changing anything.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        EXPECT_FALSE(run("ChangeITCustomisedItemsOtherInfoToMemo").failed);
        // OtherInfo has to stay between Item and SrNo. A column that was dropped and added again
        // would end up last.
        EXPECT_EQ(layout("ITCustomisedItems"), (Layout{"ItemGroup VARCHAR(50)", "Item VARCHAR(250)",
                                                       "OtherInfo LONGTEXT", "SrNo INTEGER"}));
        // The whole row is compared, so the conversion must not disturb the neighbouring columns
        // or add or lose a row.
        EXPECT_EQ(rows(it_, "SELECT * FROM ITCustomisedItems"),
                  (Layout{"Bank|SBI|kept through the change|1"}));
    }
}

TEST_F(IncomeTaxScheduleStepsTest, TrustPersonColumnsStartEmptyAndLaterValuesStay) {
    // The rows go in before the run, while the tables have only their two original columns; an
    // insert with two values and no column names fits only then. TrustRelativeDetails is left
    // empty on purpose and checked below.
    exec("INSERT INTO TrusteeManagerDetails VALUES (1, '2014'), (2, '2014')");
    exec("INSERT INTO TrustAuthorFounderDetails VALUES (1, '2014')");
    exec("INSERT INTO TrustContribution VALUES (3, '2014')");
    runUpdate();

    // Empty text, not Null, in the rows present when the columns came; an
    // empty table just gets its columns.
    const Layout emptyTexts = {"''|''"};
    // quote() writes the empty text as '' and a Null as NULL, so the two cannot be confused.
    EXPECT_EQ(rows(it_, "SELECT quote(Address), quote(PAN) FROM TrusteeManagerDetails"),
              (Layout{"''|''", "''|''"}));
    EXPECT_EQ(rows(it_, "SELECT quote(Address), quote(PAN) FROM TrustContribution"), emptyTexts);
    EXPECT_EQ(rows(it_, "SELECT quote(PAN) FROM TrustAuthorFounderDetails"), (Layout{"''"}));
    // Adding the columns must not bring a row into the table that had none.
    EXPECT_EQ(rows(it_, "SELECT count(*) FROM TrustRelativeDetails"), (Layout{"0"}));

    // Only the second row is filled in. The first keeps its empty texts, so the next run meets
    // both kinds.
    exec(
        "UPDATE TrusteeManagerDetails SET Address = 'Pune', PAN = 'AAAPA1234A' "
        "WHERE AssesseeNo = 2");
    exec("UPDATE TrustAuthorFounderDetails SET PAN = 'BBBPB1234B'");
    runUpdate();

    // The filled row has kept its values, and the other still has empty texts, shown as "1||". A
    // step that set the columns to empty again would have cleared the second row.
    EXPECT_EQ(rows(it_,
                   "SELECT AssesseeNo, Address, PAN FROM TrusteeManagerDetails "
                   "ORDER BY AssesseeNo"),
              (Layout{"1||", "2|Pune|AAAPA1234A"}));
    EXPECT_EQ(rows(it_, "SELECT PAN FROM TrustAuthorFounderDetails"), (Layout{"BBBPB1234B"}));
}

TEST_F(IncomeTaxScheduleStepsTest, SecondRunChangesNothing) {
    runUpdate();
    // The rows go into a table the run created, one it extended and one whose column it converted,
    // so that a second run has data in each kind that it could disturb.
    exec("INSERT INTO [HPCowner Details] VALUES (1, '2014', 1, 'Asha', 'CCCPC1234C', 50)");
    exec("INSERT INTO HPStandard (AssesseeNo, YourPercentage) VALUES (1, 50)");
    exec("INSERT INTO ITCustomisedItems (Item, OtherInfo) VALUES ('SBI', 'note')");
    // AYRetDate is the table ReplaceAYRetDateRows writes to, so it is compared by its sorted rows,
    // without rowids. Both dumps need the same set, since it decides whether rowids are printed.
    const std::string before = test::dump(it_, {"AYRetDate"});

    runUpdate();

    EXPECT_EQ(test::dump(it_, {"AYRetDate"}), before);
}

TEST_F(IncomeTaxScheduleStepsTest, ExistingTableOfAnOlderLayoutIsLeftAsItIs) {
    // The table has two of the twelve columns that the create step would give it, and neither
    // RowNo nor the loss columns are among them.
    exec("CREATE TABLE [CFL-Corporate] (AssesseeNo INTEGER, AY VARCHAR(10) COLLATE NOCASE)");
    exec("INSERT INTO [CFL-Corporate] VALUES (4, '2013')");

    runUpdate();

    // Still the two columns, with nothing appended by the step. The collation is not part of the
    // declared type, so it does not appear here.
    EXPECT_EQ(layout("CFL-Corporate"), (Layout{"AssesseeNo INTEGER", "AY VARCHAR(10)"}));
    // The stored row shows that the table was not dropped and created anew.
    EXPECT_EQ(rows(it_, "SELECT * FROM [CFL-Corporate]"), (Layout{"4|2013"}));
}

}  // namespace
}  // namespace levora::dbupdate
