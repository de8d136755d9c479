/*
 * Checks the blank databases of a new installation: their scripts, the files made from them and
 * the command-line tool that makes them. Most tests create the files in a temporary folder through
 * createBlankDatabases and then read the layout with plain SQLite, so a mistake in the db layer's
 * own reading cannot hide one in the files. Others run the update's statements through the layer
 * and look at the result afterwards. The last group covers refusal: an existing file or a missing
 * folder must stop a run without changing what is there.
 */
#include "data/blank/BlankDatabases.h"
#include "platform/basic/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "testing/TempFolder.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

using levora::testing::TempFolder;

// Reads a database file's layout straight from SQLite, independent of the db layer.
class RawDatabase {
  public:
    explicit RawDatabase(const fs::path& file) {
        // Opened read-only, so a missing file is an error and is not created by the check itself.
        // SQLite can hand out a handle even when opening fails, and the destructor does not run
        // for a constructor that throws, so the handle is closed here.
        if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            sqlite3_close(db_);
            throw std::runtime_error("cannot open " + file.string());
        }
    }
    // An in-memory database built by SQLite alone from a script, without the layer's
    // translation of Jet words.
    static RawDatabase fromScript(std::string_view script) {
        // From here on raw owns the handle, so a throw below still closes it through the
        // destructor.
        RawDatabase raw;
        char* message = nullptr;
        if (sqlite3_open(":memory:", &raw.db_) != SQLITE_OK ||
            sqlite3_exec(raw.db_, std::string(script).c_str(), nullptr, nullptr, &message) !=
                SQLITE_OK) {
            // The message stays null when the open itself failed. Otherwise it is copied first, as
            // SQLite's buffer must be freed before the throw.
            const std::string text = message == nullptr ? "cannot open" : message;
            sqlite3_free(message);
            throw std::runtime_error(text);
        }
        return raw;
    }
    // The source is left with a null handle, which sqlite3_close accepts as a no-op, so the
    // database is closed once only.
    RawDatabase(RawDatabase&& other) noexcept : db_(std::exchange(other.db_, nullptr)) {}
    ~RawDatabase() { sqlite3_close(db_); }
    RawDatabase(const RawDatabase&) = delete;
    RawDatabase& operator=(const RawDatabase&) = delete;

    // Returns the first result column of each row as text, with Null turned into an empty string.
    // A statement that cannot be prepared throws, for instance one that names an unknown table.
    std::vector<std::string> column(const std::string& sql) const {
        sqlite3_stmt* statement = nullptr;
        std::vector<std::string> values;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        while (sqlite3_step(statement) == SQLITE_ROW) {
            // The text belongs to the statement and lasts only until the next step, so it is
            // copied at once.
            const unsigned char* text = sqlite3_column_text(statement, 0);
            values.emplace_back(text == nullptr ? "" : reinterpret_cast<const char*>(text));
        }
        sqlite3_finalize(statement);
        return values;
    }
    std::vector<std::string> tables() const {
        // The filter drops SQLite's own tables, such as the sqlite_sequence that an autoincrement
        // column brings with it; they would fail the type-word check.
        return column(
            "SELECT name FROM sqlite_master WHERE type = 'table' AND "
            "name NOT LIKE 'sqlite_%' ORDER BY rowid");
    }
    std::vector<std::string> columns(const std::string& table) const {
        // The table name is passed as a quoted string, so names with spaces work. A table that
        // does not exist gives an empty list, not an error.
        return column("SELECT name FROM pragma_table_info('" + table + "')");
    }
    bool hasColumn(const std::string& table, const std::string& name) const {
        // SQLite treats column names without regard to case, so "pan" and "PAN" would clash when a
        // column is added; the lookup ignores case as well.
        return !column("SELECT name FROM pragma_table_info('" + table + "') WHERE name = '" + name +
                       "' COLLATE NOCASE")
                    .empty();
    }

    struct ColumnInfo {
        std::string type;
        std::string collation;
        bool notNull = false;
        bool primaryKey = false;
        bool autoIncrement = false;
    };
    // Throws when the table or column is missing, so a misspelt name cannot pass as a column
    // without a type.
    ColumnInfo info(const std::string& table, const std::string& name) const {
        const char* type = nullptr;
        const char* collation = nullptr;
        int notNull = 0;
        int primaryKey = 0;
        int autoIncrement = 0;
        if (sqlite3_table_column_metadata(db_, nullptr, table.c_str(), name.c_str(), &type,
                                          &collation, &notNull, &primaryKey,
                                          &autoIncrement) != SQLITE_OK) {
            throw std::runtime_error(sqlite3_errmsg(db_));
        }
        // A column declared without a type comes back as null and is turned into an empty text.
        // The strings belong to SQLite and are copied into the result.
        return {type == nullptr ? "" : type, collation == nullptr ? "" : collation, notNull != 0,
                primaryKey != 0, autoIncrement != 0};
    }

  private:
    RawDatabase() = default;
    sqlite3* db_ = nullptr;
};

// The eight files of a blank installation, created once per test.
class BlankInstallationTest : public ::testing::Test {
  protected:
    // Each test gets its own folder and files, so one test may alter or fill them without touching
    // the next.
    void SetUp() override { levora::blank::createBlankDatabases(folder_.path()); }
    fs::path file(const std::string& name) const { return folder_.path() / name; }

    TempFolder folder_;
};

// Gives the number of the layer's error, or 0 when the action throws nothing. Exceptions of
// another type pass through and fail the test.
long errorNumberOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const levora::RuntimeError& error) {
        return error.number();
    }
    return 0;
}

// Binary mode keeps the bytes as they are, so the comparison would notice a changed line ending.
std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST(BlankScripts, OneScriptPerDatabaseFileOfTheSuite) {
    const std::set<std::string> expected = {
        "LVWTax.mdb", "Assessee.mdb",         "LVIT.mdb",           "LVForms.mdb", "LVAdmin.mdb",
        "LVFBT.mdb",  "Fiscal Workbench.mdb", "Return Composer.mdb"};
    std::set<std::string> names;
    for (const auto& database : levora::blank::blankDatabases()) {
        names.emplace(database.fileName);
        // Compares addresses, not texts: the lookup by name must return a view of the very script
        // in the list.
        EXPECT_EQ(levora::blank::blankScript(database.fileName).data(), database.script.data());
        EXPECT_NE(database.script.find("CREATE TABLE"), std::string_view::npos)
            << database.fileName;
    }
    EXPECT_EQ(names, expected);
    // A name outside the list is refused with an error and does not yield an empty script.
    EXPECT_EQ(errorNumberOf([] { levora::blank::blankScript("Other.mdb"); }),
              levora::err::BadFileName);
}

namespace {

// Affinity and the catalog rely on the layer's declared-type words: an unknown word would
// read back as the wrong kind, a case-sensitive text column would break the lookups.
void expectLayerTypeWords(const RawDatabase& raw, std::string_view database) {
    // regex_match needs the whole word to fit: VARCHAR(50) passes, while VARCHAR50 or TEXT does
    // not.
    const std::regex allowed(
        "INTEGER|SMALLINT|TINYINT|FLOAT|DOUBLE|DECIMAL|BOOLEAN|DATETIME|VARCHAR\\([0-9]+\\)|"
        "VARCHAR|CHAR|LONGTEXT");
    const std::regex text("VARCHAR.*|CHAR|LONGTEXT");
    const auto tables = raw.tables();
    // Without this a database with no tables would skip both loops and pass.
    EXPECT_FALSE(tables.empty()) << database;
    for (const std::string& table : tables) {
        for (const std::string& name : raw.columns(table)) {
            SCOPED_TRACE(std::string(database) + " " + table + "." + name);
            const auto info = raw.info(table, name);
            EXPECT_TRUE(std::regex_match(info.type, allowed)) << info.type;
            // BINARY is what SQLite reports for a column with no collation of its own, so only
            // text columns may name one.
            EXPECT_EQ(info.collation, std::regex_match(info.type, text) ? "NOCASE" : "BINARY");
            // No column is mandatory, so a row can be inserted with just a few of its fields, as
            // the second-run test does with AssesseeNo and FY.
            EXPECT_FALSE(info.notNull);
            // The two flags must agree: a primary key is allowed only on an autoincrement column.
            EXPECT_EQ(info.primaryKey, info.autoIncrement);
        }
    }
}

}  // namespace

// The scripts use the layer's words themselves (plain SQLite keeps them as written), and the
// files created through the layer read them back unchanged.
TEST_F(BlankInstallationTest, EveryColumnUsesALayerTypeWord) {
    for (const auto& database : levora::blank::blankDatabases()) {
        // The same check runs twice, on the script as written and on the file the layer made from
        // it, so a failure in the second alone points to the layer.
        expectLayerTypeWords(RawDatabase::fromScript(database.script), database.fileName);
        expectLayerTypeWords(RawDatabase(file(std::string(database.fileName))), database.fileName);
    }
    const RawDatabase forms(file("LVForms.mdb"));
    // A known counter column, checked by name because the general check would also accept a layout
    // without one.
    const auto challanId = forms.info("Challan", "ChallanID");
    EXPECT_EQ(challanId.type, "INTEGER");
    EXPECT_TRUE(challanId.autoIncrement);
}

// The update utility extends these tables: each must exist, and the columns it appends
// must be missing, or its stop-at-first-failure steps would add nothing.
TEST_F(BlankInstallationTest, TablesTheUpdateExtendsLackTheAddedColumns) {
    struct Case {
        const char* database;
        const char* table;
        std::vector<std::string> added;
    };
    const std::vector<std::string> addressAndValuer = {
        "NameRegValuer", "RegNoValuer", "DateofReportByValuer",
        "Flat",          "Premises",    "Road",
        "Area",          "State",       "Country",
        "pincode",       "survey"};
    // Urban land takes the eleven shared columns and City, twelve in all.
    std::vector<std::string> urbanLand = {"City"};
    urbanLand.insert(urbanLand.end(), addressAndValuer.begin(), addressAndValuer.end());
    const Case cases[] = {
        {"LVWTax.mdb", "Immovable Property Details", addressAndValuer},
        {"LVWTax.mdb", "Urban Land", urbanLand},
        {"LVWTax.mdb", "InterestInFirmOrAOP", {"PANOfFirm", "AddressOfFirm"}},
        {"LVWTax.mdb", "DeemedAssetDetails", {"PANOther"}},
        {"Assessee.mdb", "AssesseeInfo", {"PwdProtectedFlag"}},
        {"Assessee.mdb", "Bank", {"IFSCCode"}},
        {"Assessee.mdb", "AICustomisedItems", {"OtherInfo4", "City"}},
        {"LVAdmin.mdb", "ReturnFile", {"ITRSubmitted", "AckNo2", "RetDate2"}},
        {"LVAdmin.mdb", "AuditorInfo", {"FirmRegNo", "CAaddress", "DOBDOI"}},
        {"Fiscal Workbench.mdb", "CompBalanceSheet", {"MemberCapital", "LooseTools"}},
        {"Fiscal Workbench.mdb", "CompPLAccount", {"SaleOfGoods", "RegularBookNetProfit"}},
        {"LVIT.mdb", "AOPIncomeAllocation", {"MemberStatus"}},
        {"LVIT.mdb",
         "AOPCoTrustGenInfo",
         {"IsAnyMemberForeignCompany", "PercentageOfMember", "DeductionChapVI", "Deduction10A"}},
        {"LVIT.mdb", "BussPartner", {"PartnerPANstatus"}},
        {"LVIT.mdb", "TrustAuthorFounderDetails", {"PAN"}},
        {"LVIT.mdb", "TrusteeManagerDetails", {"Address", "PAN"}},
        {"LVIT.mdb", "TrustRelativeDetails", {"Address", "PAN"}},
        {"LVIT.mdb", "TrustContribution", {"Address", "PAN"}},
        {"LVIT.mdb", "OtherTDSTCS", {"CertificateNo", "DeductedFY", "AmountClaimed"}},
        {"LVIT.mdb", "TDS", {"CertificateNo", "DeductedFY", "AmountClaimed"}},
        {"LVIT.mdb", "HPStandard", {"Deduction80EEApplicable", "YourPercentage"}},
        {"LVIT.mdb", "Deduction10A_10AA_10B_10BA", {"DeductionAY"}},
        {"LVIT.mdb", "KeyPersonsDetails", {"DIN"}},
        {"LVIT.mdb", "DDT Details", {"Deduction_Amt", "TaxandInt", "NetPayable"}},
        {"LVIT.mdb", "BussOtherInfo", {"HoldingStatus", "AuditFurnishDate"}},
        {"LVIT.mdb",
         "AOPTrust Details of Amount Accumulated",
         {"AmtAppliedBeginningYear", "AmountInvested115"}},
        {"LVIT.mdb",
         "Assessee_OtherDetails",
         {"CINOfCompany", "ScheduleTRApplicable", "ScheduleFAApplicable"}},
        {"LVIT.mdb", "CGAddational", {"BuyBackShare", "us947111A", "us947Not111A"}},
    };
    for (const Case& c : cases) {
        const RawDatabase raw(file(c.database));
        const auto tables = raw.tables();
        // The lookup of a column in a missing table finds nothing, so the checks below would all
        // pass. The assertion stops that. It compares the table name with its exact case.
        ASSERT_NE(std::find(tables.begin(), tables.end(), c.table), tables.end())
            << c.database << " lacks " << c.table;
        for (const std::string& column : c.added) {
            EXPECT_FALSE(raw.hasColumn(c.table, column)) << c.table << "." << column;
        }
    }

    // Tables that the update creates itself must not be there yet.
    const std::pair<const char*, const char*> created[] = {
        {"LVWTax.mdb", "jewellery"},         {"LVWTax.mdb", "PreciousStones"},
        {"LVWTax.mdb", "TempPrint"},         {"LVIT.mdb", "DatabaseVersion"},
        {"Assessee.mdb", "DocumentSetting"}, {"Assessee.mdb", "ReminderDetails"},
        {"LVAdmin.mdb", "FileManager"},      {"Fiscal Workbench.mdb", "BalanceSheetFixedAssests"},
    };
    for (const auto& [database, table] : created) {
        const RawDatabase raw(file(database));
        // There is no filter on the type, so an index or view of the same name counts too, and
        // case is ignored: "Jewellery" would be found for "jewellery".
        EXPECT_TRUE(raw.column("SELECT name FROM sqlite_master WHERE name = '" +
                               std::string(table) + "' COLLATE NOCASE")
                        .empty())
            << database << " already has " << table;
    }
}

// The update's fixed SQL statements on tables it does not create must run on a blank
// installation, and the two column type changes start from the earlier types.
TEST_F(BlankInstallationTest, UpdateStatementsRunOnTheBlankLayout) {
    {
        // The block closes this handle before the layer opens the same file to alter it.
        const RawDatabase raw(file("Assessee.mdb"));
        EXPECT_EQ(raw.info("AssesseeInfo", "Date_of_Birth").type, "DATETIME");
    }
    {
        const RawDatabase raw(file("LVIT.mdb"));
        // rfind from position 0 is a starts-with test, so a VARCHAR of whatever length passes.
        EXPECT_EQ(raw.info("ITCustomisedItems", "OtherInfo").type.rfind("VARCHAR", 0), 0u);
    }

    levora::db::Connection assessee;
    assessee.open(file("Assessee.mdb"));
    // SQLite has no statement for altering a column's type, so this Jet wording also tests the
    // layer's translation.
    assessee.execute("Alter Table AssesseeInfo alter Column [Date_of_Birth] Text(50)");
    assessee.close();

    levora::db::Connection it;
    it.open(file("LVIT.mdb"));
    // The order matters for the due dates: each year's row is deleted before it is inserted, so
    // the year is left with one row. The inserts name no columns, so AYRetDate must have exactly
    // four.
    const char* statements[] = {
        "UPDATE [Deduction] SET Deduction= Deduction + 2 where Deduction >=32",
        "UPDATE [OthIncome] SET OthIncomeSource= OthIncomeSource + 3 where OthIncomeSource >=36",
        "UPDATE [Business] SET NatureOfBuss= NatureOfBuss + 1 where NatureOfBuss >=33",
        "Alter Table ITCustomisedItems alter Column [OtherInfo] memo",
        "Delete From AYRetDate where AY='2013'",
        "Insert Into AYRetDate values('2013','05/08/2013','30/09/2013','')",
        "Delete From AYRetDate where AY='2014'",
        "Insert Into AYRetDate values('2014','31/07/2014','30/09/2014','')",
    };
    for (const char* sql : statements) {
        // A failing statement is reported with its text and the rest still run.
        EXPECT_NO_THROW(it.execute(sql)) << sql;
    }
    it.close();

    // Text(50) must read back as VARCHAR(50), and memo as LONGTEXT.
    const RawDatabase assesseeAfter(file("Assessee.mdb"));
    EXPECT_EQ(assesseeAfter.info("AssesseeInfo", "Date_of_Birth").type, "VARCHAR(50)");
    const RawDatabase itAfter(file("LVIT.mdb"));
    EXPECT_EQ(itAfter.info("ITCustomisedItems", "OtherInfo").type, "LONGTEXT");
    // The list must hold one date. A second entry would mean the blank row for 2014 had survived
    // the delete.
    EXPECT_EQ(itAfter.column("SELECT AuditRetDueDate FROM AYRetDate WHERE AY = '2014'"),
              std::vector<std::string>{"30/09/2014"});
}

// A blank installation already gives the start form the audited due date of its year.
TEST_F(BlankInstallationTest, DueDatesAreThereBeforeAnyUpdate) {
    levora::db::Connection it;
    it.open(file("LVIT.mdb"));
    levora::db::Recordset due;
    due.open("Select AuditRetDueDate From AYRetDate where AY = '2014'", it);
    // Stops before a field is read from an empty result.
    ASSERT_FALSE(due.eof());
    EXPECT_EQ(due.field("AuditRetDueDate").toText(), "30/09/2014");
}

TEST_F(BlankInstallationTest, SecondRunRefusesAndKeepsTheData) {
    {
        // The inner block ends the connection before the second run, so the refusal comes from the
        // existing file and not from one held open.
        levora::db::Connection wtax;
        wtax.open(file("LVWTax.mdb"));
        wtax.execute("INSERT INTO NetWealthComputation (AssesseeNo, FY) VALUES (7, '2014-2015')");
    }
    EXPECT_EQ(errorNumberOf([&] { levora::blank::createBlankDatabases(folder_.path()); }),
              levora::db::dberr::FileAlreadyExists);
    const RawDatabase raw(file("LVWTax.mdb"));
    // The row is still there, so the refused run neither replaced nor emptied the file.
    EXPECT_EQ(raw.column("SELECT AssesseeNo FROM NetWealthComputation"),
              std::vector<std::string>{"7"});
}

TEST(CreateBlankDatabases, OneExistingFileStopsTheWholeRun) {
    TempFolder folder;
    const fs::path existing = folder.path() / "Return Composer.mdb";
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // run starts.
    std::ofstream(existing) << "kept as it is";
    EXPECT_EQ(errorNumberOf([&] { levora::blank::createBlankDatabases(folder.path()); }),
              levora::db::dberr::FileAlreadyExists);
    EXPECT_EQ(readFile(existing), "kept as it is");
    // The folder still holds one entry. The run must therefore look for all its files before it
    // creates the first; stopping on reaching the existing one could leave others behind.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(CreateBlankDatabases, MissingFolderIsPathNotFound) {
    TempFolder folder;
    const fs::path missing = folder.path() / "no such folder";
    EXPECT_EQ(errorNumberOf([&] { levora::blank::createBlankDatabases(missing); }),
              levora::err::PathNotFound);
    // The missing folder is reported and not created along the way.
    EXPECT_FALSE(fs::exists(missing));
}

namespace {

// Runs the tool from an argument vector, output discarded; returns its exit status.
int runTool(const std::vector<std::string>& arguments) {
    std::vector<std::string> words = {LEVORA_MAKE_BLANK};
    words.insert(words.end(), arguments.begin(), arguments.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of words, so they are collected only once that list is
    // complete; adding to it later could move the strings.
    for (std::string& word : words) argv.push_back(word.data());
    // posix_spawn finds the end of the arguments by this null pointer.
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // The first word serves as both the path to run and the tool's own name. A failure to start
    // comes back as the return value, not through errno.
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A tool ended by a signal has no exit status, so it gives -1, the same as one that could not
    // be started.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace

// The first run must return 0, which also shows that the tool can be started. The later runs then
// fail in turn on files already present, a missing folder and no argument at all.
TEST(MakeBlankTool, CreatesOnceAndFailsOnASecondRunOrBadArguments) {
    TempFolder folder;
    EXPECT_EQ(runTool({folder.path().string()}), 0);
    for (const auto& database : levora::blank::blankDatabases()) {
        levora::db::Connection connection;
        // Opening through the layer shows that the tool left a usable file for every database in
        // the list.
        EXPECT_NO_THROW(connection.open(folder.path() / database.fileName)) << database.fileName;
    }
    EXPECT_NE(runTool({folder.path().string()}), 0);
    EXPECT_NE(runTool({(folder.path() / "missing").string()}), 0);
    EXPECT_NE(runTool({}), 0);
}
