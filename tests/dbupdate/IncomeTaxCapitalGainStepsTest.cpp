/*
 * Runs the capital-gains and foreign-schedule update steps on a newly created income-tax database
 * and checks what they leave behind. A test first shapes the database through it_ where it needs
 * to, then calls runAll, which looks up the names of CallOrder one by one and runs each step found
 * on that same connection. The outcome is read back with layout, rows or test::dump. The order of
 * the names matters, because some steps add columns to tables that earlier ones create. Besides
 * the first run, the tests cover a repeated run, tables of an older or partly extended layout, and
 * tables that are absent.
 */
#include "dbupdate/steps/IncomeTaxCapitalGainSteps.h"

#include "tests/dbupdate/DatabaseDump.h"

#include "data/blank/BlankDatabases.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"

#include <gtest/gtest.h>

#include <unistd.h>
#include <filesystem>
#include <string>
#include <vector>

namespace levora::dbupdate {
namespace {

namespace fs = std::filesystem;

// The driver's calls of these steps, by name, in its order.
constexpr std::string_view CallOrder[] = {
    "CreateScheduleFAATable",
    "CreateScheduleFABTable",
    "CreateScheduleFACTable",
    "CreateScheduleFADTable",
    "CreateScheduleFAETable",
    "CreateScheduleFSITable",
    "CreateScheduleTRCorporateTable",
    "CreateScheduleTRIndividualTable",
    "AddAssesseeOtherDetailsColumns",
    "CreateScheduleTRFSIOtherTable",
    "CreateITRBPPopulationTable",
    "CreateITRLTCGPopulationTable",
    "CreateITRSTCGPopulationTable",
    "CreateITRTaxPopulationTable",
    "CreateFillSTCGTable",
    "CreateFillLTCGTable",
    "CreateFillCGBreakupTable",
    "AddScheduleFAAAccountNoColumn",
    "AddScheduleFAEAccountNoColumn",
    "CreateScheduleFAFTable",
    "AddCGAddationalColumns",
    "CreateFillSTCG2014Table",
    "CreateFillLTCG2014Table",
    "CreateScheduleFSI2014Table",
    "CreateScheduleTR2014Table",
};

// A column in the words the steps use: "AY Text(10)", "PeakBalance Double".
std::string describe(const db::Column& column) {
    // The kind is built from the catalog's type and size, so the expected lists below can be
    // compared as plain strings. An integer column reads "AssesseeNo Long", a text column of size
    // 10 reads "AY Text(10)".
    std::string kind;
    switch (column.type) {
        case db::DataType::Integer:
            kind = "Long";
            break;
        case db::DataType::Double:
            kind = "Double";
            break;
        case db::DataType::VarWChar:
            // A size of 0 means that the column was declared without one. It is written as plain
            // "Text", which keeps an unsized AccountNo apart from one of "Text(200)".
            kind = column.definedSize == 0 ? "Text"
                                           : "Text(" + std::to_string(column.definedSize) + ")";
            break;
        default:
            // An unexpected type is shown by its number, so it cannot equal an expected string and
            // the failure message tells which type was found.
            kind = "type " + std::to_string(static_cast<int>(column.type));
            break;
    }
    return column.name + " " + kind;
}

// Gives each test a folder and a database of its own, so no test sees tables or rows left by
// another. The helpers all work on the one connection it_.
class CapitalGainStepsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test's name together keep test processes that run at the same
        // time out of each other's folders.
        folder_ = fs::temp_directory_path() /
                  ("levora-cg-steps-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a folder of the same name may remain from a run that ended
        // before TearDown. It is cleared first, so that the database starts new.
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        // The blank script has to bring Assessee_OtherDetails and CGAddational with it: tests
        // below insert into both, or drop them, before any step has run.
        it_ = db::Connection::createDatabase(folder_ / "LVIT.mdb", blank::blankScript("LVIT.mdb"));
    }

    void TearDown() override {
        // The connection is closed before the folder that holds its file is deleted.
        it_.close();
        fs::remove_all(folder_);
    }

    // One run of the driver over these steps.
    std::vector<StepResult> runAll() {
        std::vector<StepResult> results;
        for (std::string_view name : CallOrder) {
            // A name that matches no step is reported, and the remaining names still run. The
            // result list then has fewer entries than CallOrder, so its indexes are not to be
            // matched with the names.
            const StepDefinition* step = findStep(incomeTaxCapitalGainSteps(), name);
            EXPECT_NE(step, nullptr) << name;
            if (step != nullptr) results.push_back(runStep(*step, &it_));
        }
        return results;
    }

    std::vector<std::string> layout(std::string_view table) {
        // A catalog is made for each call, so one built before the steps ran is never used to
        // judge the tables after them.
        db::Catalog catalog(it_);
        std::vector<std::string> columns;
        for (const db::Column& column : catalog.table(table).columns)
            columns.push_back(describe(column));
        return columns;
    }

    bool hasTable(std::string_view table) { return db::Catalog(it_).hasTable(table); }

    using Rows = std::vector<std::string>;

    Rows rows(std::string_view sql) { return test::rows(it_, sql); }

    fs::path folder_;
    db::Connection it_;
};

// The population tables differ only in how many numbered columns they have: populationLayout(14)
// gives AssesseeNo followed by Col1 to Col14, 15 columns in all.
std::vector<std::string> populationLayout(int numbered) {
    std::vector<std::string> columns{"AssesseeNo Long"};
    for (int i = 1; i <= numbered; ++i) columns.push_back("Col" + std::to_string(i) + " Double");
    return columns;
}

TEST_F(CapitalGainStepsTest, FirstRunOnBlankDatabaseGivesTheExactLayouts) {
    // The step results are not looked at here; the test judges the run by the tables alone.
    runAll();

    struct Case {
        std::string_view table;
        std::vector<std::string> columns;
    };
    // Each list is the complete table in column order. A missing, extra, misplaced or differently
    // sized column therefore fails, not just a wrong name.
    const std::vector<Case> cases = {
        // Created here with an unsized AccountNo; the later 200-character
        // addition finds it present and leaves it so.
        {"Schedule FA-A",
         {"AssesseeNo Long", "AY Text(10)", "CountryName Text(250)", "CountryCode Text(50)",
          "NameOfBank Text(250)", "AddressOfBank Text(250)", "NameInAccount Text(250)",
          "PeakBalance Double", "AccountNo Text"}},
        // Created without AccountNo; the addition of the same run appends it.
        {"Schedule FA-E",
         {"AssesseeNo Long", "AY Text(10)", "NameOfInstitution Text(250)",
          "AddressOfInstitution Text(250)", "NameInAccount Text(250)", "PeakBalance Double",
          "AccountNo Text(200)"}},
        {"Schedule FA-F",
         {"AssesseeNo Long", "AY Text(10)", "CountryName Text(250)", "CountryCode Text(250)",
          "TrustName Text(250)", "TrustAddress Text(250)", "TrusteeName Text(250)",
          "TrusteeAddress Text(250)", "SettlorName Text(250)", "SettlorAddress Text(250)",
          "BenefiName Text(250)", "BenefiAddress Text(250)"}},
        {"ScheduleTR-FSI-Other",
         {"AssesseeNo Long", "AY Text(10)", "TotalIncomeOutSideIndiaDTAA Double",
          "TotalTaxPaidOutsideIndiaDTAA Double"}},
        {"Schedule TR2014",
         {"AssesseeNo Long", "FY Text(10)", "CountryName Text(250)", "CountryCode Text(250)",
          "TIN Text(250)", "TotalTaxPaid Double", "TotalTaxRelief Double",
          "TaxReliefClaimed Text(250)"}},
        {"FillCGBreakup",
         {"AssesseeNo Long", "AY Text(10)", "InstallmentNo Double", "LTCG10 Double",
          "LTCG20 Double", "STCG111A Double", "STCGOther Double"}},
        {"Assessee_OtherDetails",
         {"AssesseeNo Long", "AY Text(10)", "CINOfCompany Text(50)", "AssessingOfficerDOB Text(50)",
          "AssessingOfficerPhone Text(50)", "AssessingOfficerEmail Text(100)",
          "ScheduleTRApplicable Text(50)", "ScheduleFAApplicable Text(50)"}},
        {"CGAddational",
         {"AssesseeNo Long", "AY Text(10)", "BuyBackShare Double", "us947111A Double",
          "us947Not111A Double"}},
        {"ITRBPPopulation", populationLayout(14)},
        {"ITRLTCGPopulation", populationLayout(19)},
        {"ITRSTCGPopulation", populationLayout(15)},
        {"ITRTaxPopulation", populationLayout(33)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table));
        // EXPECT lets the loop go on, so one run reports each table that differs, and the trace
        // above tells which one it is.
        EXPECT_EQ(layout(c.table), c.columns);
    }
}

// The two layouts of each capital-gains table share most columns; the places
// where they differ are where a slip would go unnoticed.
TEST_F(CapitalGainStepsTest, CapitalGainTwinsDifferExactlyWhereTheyShould) {
    runAll();

    // Only the number of columns and a few chosen positions are listed, in place of the full
    // layout.
    struct Case {
        std::string_view table;
        std::size_t count;
        std::vector<std::pair<std::size_t, std::string>> at;  // 1-based position, column
    };
    // The count alone would not tell the twins apart: FillLTCG and FillLTCG2014 both have 25
    // columns. Position 3 does, with a Double for the slump sale in the first and "LTCGType
    // Text(250)" in the second.
    const std::vector<Case> cases = {
        {"FillLTCG",
         25,
         {{3, "LTCGSlumpSaleFullValueConsideration Double"},
          {7, "LTCGSlumpSaleNetLTCG Double"},
          {8, "NRLTCGSec48Applicable Double"},
          {15, "LTCGNoProviso112DeductionSec54 Double"},
          {21, "STCGSlumpSaleFullValueConsideration Double"},
          {24, "LTCGProviso112Deduction54 Double"}}},
        {"FillLTCG2014",
         25,
         {{3, "LTCGType Text(250)"},
          {4, "LTCGNoProviso112ValuOfStamp Double"},
          {7, "LTCG111AValuOfStamp Double"},
          {13, "LTCGNoProviso112TotalDedSec48 Double"},
          {21, "LTCGSlumpSaleFullValueConsideration Double"},
          {25, "LTCGProviso112NetBalance Double"}}},
        {"FillSTCG",
         28,
         {{3, "STCGSlumpSaleFullValueConsideration Double"},
          {7, "STCGSlumpNetSTCG Double"},
          {8, "NRSTCGFromSec111A Double"},
          {16, "STCG111ALoss94of7 Double"},
          {24, "STCGOtherLoss94Of7 Double"},
          {28, "TotalSTCG Double"}}},
        {"FillSTCG2014",
         26,
         {{3, "STCGType Text(250)"},
          {5, "STCGOtherValuOfStamp Double"},
          {6, "NRSTCGFromSec111A Double"},
          {14, "STCG111ALoss94of7 Double"},
          {26, "TotalSTCG Double"}}},
        {"Schedule FSI",
         9,
         {{4, "CountryCode Text(20)"}, {5, "TIN Text(50)"}, {9, "IncomeOther Double"}}},
        {"Schedule FSI2014",
         11,
         {{4, "CountryCode Text(250)"},
          {6, "IncomeHead Text(250)"},
          {11, "RelevantArticle Text(250)"}}},
        {"Schedule TR-Corporate",
         8,
         {{6, "TotalTaxesPaid Double"}, {8, "TaxReliefClaim91 Double"}}},
        {"Schedule TR-Individual", 8, {{5, "TIN Text(50)"}, {6, "Income Double"}}},
        {"Schedule FA-B",
         8,
         {{4, "CountryCode Text(50)"},
          {5, "NatureOfEntity Text(250)"},
          {8, "TotalInvestment Double"}}},
        {"Schedule FA-C", 8, {{5, "AddressOfProperty Text(250)"}, {6, "NameOfEntity Text(250)"}}},
        {"Schedule FA-D", 6, {{5, "NatureOfAsset Text(250)"}, {6, "TotalInvestment Double"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.table));
        const std::vector<std::string> columns = layout(c.table);
        // This has to be an ASSERT, because the lines below index into the vector: a table that is
        // too short would be read past its end. It ends the whole test, so the cases after a wrong
        // count are not checked.
        ASSERT_EQ(columns.size(), c.count);
        EXPECT_EQ(columns[0], "AssesseeNo Long");
        // Positions count from 1 and the vector from 0, so position 3 is columns[2].
        for (const auto& [position, column] : c.at) EXPECT_EQ(columns[position - 1], column);
    }
}

TEST_F(CapitalGainStepsTest, AddedColumnsAreInitialisedOnceAndSecondRunChangesNothing) {
    // These rows are stored before the steps add their columns, so that there is something to
    // initialise. Only AssesseeNo and AY can be named at this point.
    it_.execute("INSERT INTO [Assessee_OtherDetails] (AssesseeNo, AY) VALUES (1, '2014-2015')");
    it_.execute("INSERT INTO [Assessee_OtherDetails] (AssesseeNo, AY) VALUES (2, '2014-2015')");
    it_.execute("INSERT INTO [CGAddational] (AssesseeNo, AY) VALUES (1, '2014-2015')");

    runAll();

    // Of the added columns only the two flags get a starting value, "No"; the text columns stay
    // Null.
    EXPECT_EQ(rows("SELECT CINOfCompany, AssessingOfficerEmail, ScheduleTRApplicable, "
                   "ScheduleFAApplicable FROM [Assessee_OtherDetails] ORDER BY AssesseeNo"),
              (Rows{"<Null>|<Null>|No|No", "<Null>|<Null>|No|No"}));
    // The two us947 columns start at 0, while BuyBackShare stays Null.
    EXPECT_EQ(rows("SELECT BuyBackShare, us947111A, us947Not111A FROM [CGAddational]"),
              (Rows{"<Null>|0|0"}));

    // What the income-tax programs store afterwards must survive every later run.
    it_.execute("UPDATE [Assessee_OtherDetails] SET ScheduleTRApplicable='Yes' WHERE AssesseeNo=1");
    // The stored values differ from the starting ones, 'No' and 0. A later run that initialised
    // again would overwrite them and show up in the dump.
    it_.execute("UPDATE [CGAddational] SET us947111A=1500.5, us947Not111A=20");
    it_.execute(
        "INSERT INTO [Schedule FA-A] (AssesseeNo, AY, AccountNo) VALUES (1, '2014-2015', "
        "'AC-1')");
    // Taken after the updates above, so it holds the stored values. As it also carries rowids,
    // root pages and the schema version, a table rebuilt with the same content would show too.
    const std::string before = test::dump(it_);

    // The dump cannot show a statement that ran without effect, such as an update that matched no
    // row. The counters can, so each step has to report that it did nothing at all.
    for (const StepResult& result : runAll()) {
        EXPECT_FALSE(result.tableCreated);
        EXPECT_EQ(result.columnsAppended, 0);
        EXPECT_EQ(result.statementsExecuted, 0);
    }
    EXPECT_EQ(test::dump(it_), before);
}

TEST_F(CapitalGainStepsTest, TablesOfAnOlderLayoutKeepTheirColumnsAndRows) {
    // This table exists before the first run with three columns only. It lacks AccountNo, which a
    // table made by the create step would already have.
    it_.execute(
        "CREATE TABLE [Schedule FA-A] (AssesseeNo INTEGER, AY VARCHAR(10) COLLATE NOCASE, "
        "PeakBalance DOUBLE)");
    it_.execute("INSERT INTO [Schedule FA-A] VALUES (7, '2013-2014', 99.5)");
    // Here AccountNo is present but 30 wide, where the step would add it with 200.
    it_.execute(
        "CREATE TABLE [Schedule FA-E] (AssesseeNo INTEGER, "
        "AccountNo VARCHAR(30) COLLATE NOCASE)");
    // Builds the table with Col1 to Col20, fewer than the 33 numbered columns that a newly created
    // one gets.
    std::string population = "CREATE TABLE ITRTaxPopulation (AssesseeNo INTEGER";
    for (int i = 1; i <= 20; ++i) population += ", Col" + std::to_string(i) + " DOUBLE";
    it_.execute(population + ")");
    it_.execute("INSERT INTO ITRTaxPopulation (AssesseeNo, Col20) VALUES (7, 3)");

    runAll();

    // The create step leaves the older table alone; the addition gives it a
    // 200-character account number after its own columns.
    EXPECT_EQ(layout("Schedule FA-A"),
              (std::vector<std::string>{"AssesseeNo Long", "AY Text(10)", "PeakBalance Double",
                                        "AccountNo Text(200)"}));
    // The old row is still there with its values, and the appended column is Null in it.
    EXPECT_EQ(rows("SELECT * FROM [Schedule FA-A]"), (Rows{"7|2013-2014|99.5|<Null>"}));
    // An account number of its own, whatever its width, stays.
    EXPECT_EQ(layout("Schedule FA-E"),
              (std::vector<std::string>{"AssesseeNo Long", "AccountNo Text(30)"}));
    // The table keeps its 20 numbered columns: the create step does not fill up an existing table
    // to 33.
    EXPECT_EQ(layout("ITRTaxPopulation"), populationLayout(20));
    EXPECT_EQ(rows("SELECT AssesseeNo, Col20 FROM ITRTaxPopulation"), (Rows{"7|3"}));
    // The neighbours are still created.
    EXPECT_EQ(layout("ITRBPPopulation"), populationLayout(14));
    EXPECT_TRUE(hasTable("Schedule FA-F"));
}

// A table that already holds one of the flags (an interrupted earlier run, or
// the income-tax programs) gets the missing columns, and its stored flag is
// not reset, since the initialising statement also sets that flag.
TEST_F(CapitalGainStepsTest, PartlyExtendedTableGetsMissingColumnsWithoutLosingStoredFlags) {
    // Only one of the two flag columns is added by hand, so the step finds the table half
    // extended.
    it_.execute(
        "ALTER TABLE [Assessee_OtherDetails] ADD COLUMN ScheduleTRApplicable "
        "VARCHAR(50) COLLATE NOCASE");
    it_.execute(
        "INSERT INTO [Assessee_OtherDetails] (AssesseeNo, AY, ScheduleTRApplicable) "
        "VALUES (1, '2014-2015', 'Yes')");
    // The same situation for the other table: us947Not111A is there with a value, us947111A is
    // still to come.
    it_.execute("ALTER TABLE [CGAddational] ADD COLUMN us947Not111A DOUBLE");
    it_.execute("INSERT INTO [CGAddational] (AssesseeNo, us947Not111A) VALUES (1, 12)");

    runAll();

    // The column that was there first keeps its place after AY. The missing ones follow it in the
    // step's own order, so ScheduleTRApplicable comes third here and not seventh, as after a first
    // run on a blank database.
    EXPECT_EQ(layout("Assessee_OtherDetails"),
              (std::vector<std::string>{
                  "AssesseeNo Long", "AY Text(10)", "ScheduleTRApplicable Text(50)",
                  "CINOfCompany Text(50)", "AssessingOfficerDOB Text(50)",
                  "AssessingOfficerPhone Text(50)", "AssessingOfficerEmail Text(100)",
                  "ScheduleFAApplicable Text(50)"}));
    // The new ScheduleFAApplicable stays Null, where a first run on a blank database gives "No":
    // the initialisation is left out as a whole once one of its flags is already present.
    EXPECT_EQ(
        rows("SELECT ScheduleTRApplicable, ScheduleFAApplicable FROM [Assessee_OtherDetails]"),
        (Rows{"Yes|<Null>"}));
    // Likewise us947111A stays Null and is not set to 0, and the stored 12 survives.
    EXPECT_EQ(rows("SELECT BuyBackShare, us947111A, us947Not111A FROM [CGAddational]"),
              (Rows{"<Null>|<Null>|12"}));
}

TEST_F(CapitalGainStepsTest, MissingTablesOfTheIncomeTaxProgramsAreNotCreated) {
    // Both tables come with the blank database, so they are dropped to get one without them. The
    // steps that extend them then have no table to work on.
    it_.execute("DROP TABLE [CGAddational]");
    it_.execute("DROP TABLE [Assessee_OtherDetails]");

    runAll();

    EXPECT_FALSE(hasTable("CGAddational"));
    EXPECT_FALSE(hasTable("Assessee_OtherDetails"));
    // This table comes from the last name in CallOrder, so its presence shows that the run went on
    // past the two absent tables.
    EXPECT_TRUE(hasTable("Schedule TR2014"));
}

}  // namespace
}  // namespace levora::dbupdate
