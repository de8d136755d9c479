/*
 * Runs the whole update against a temporary installation and compares the databases, the calls
 * made, the failures and notes, and the launch requests with what is expected. The fixture
 * supplies the installation, scripted dialogs and a fake launcher; a test prepares files through
 * it, calls Main on an UpdateDriver and then opens the files again to read the outcome. The cases
 * range from first and repeated runs through version-dependent renumbering to files that are
 * missing, locked, damaged or foreign, and to runs that overlap. Some tests change the working
 * folder or the file-size limit of the whole process and put it back, so tests in one process must
 * run one after another.
 */
#include "dbupdate/driver/UpdateDriver.h"

#include "data/blank/BlankDatabases.h"

#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/registry/Registry.h"
#include "testing/FakeLauncher.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempInstallation.h"
#include "tests/dbupdate/DatabaseDump.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <csignal>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace levora::dbupdate {
namespace {

using registry::Hive;
using test::columnNames;
using test::columnOf;
using test::dumpFolder;
using test::rows;
using Names = std::vector<std::string>;

// Every test gets an installation of its own, so changes to one test's files cannot reach another.
// Derived fixtures pass options to start from a different installation.
class UpdateRunTest : public ::testing::Test {
  protected:
    explicit UpdateRunTest(testing::TempInstallation::Options options = {})
        : installation(options) {}

    // One run of the utility; the names of the calls it made.
    std::vector<std::string_view> run() {
        // Each run gets a new driver, so the calls of two runs never mix. The returned views are
        // read after the driver is gone, so they must refer to text that outlives it.
        UpdateDriver driver(installation.registry(), dialogs, launcher);
        driver.Main();
        return driver.callsMade();
    }
    // The helpers below open a connection for a single call and keep none afterwards. A check
    // between two runs therefore leaves nothing open that could get in the next run's way.
    db::Connection open(std::string_view file) { return installation.open(file); }
    void execute(std::string_view file, std::string_view sql) { open(file).execute(sql); }
    Names query(std::string_view file, std::string_view sql) {
        db::Connection connection = open(file);
        return rows(connection, sql);
    }
    bool hasTable(std::string_view file, std::string_view table) {
        db::Connection connection = open(file);
        return db::Catalog(connection).hasTable(table);
    }

    testing::TempInstallation installation;
    testing::ScriptedDialogs dialogs{"LVIT Update"};
    testing::FakeLauncher launcher;
};

// Columns are compared by order as well as by name, because appended columns come after the
// existing ones and their order shows which step added them first.
TEST_F(UpdateRunTest, FirstRunGivesTheNewLayouts) {
    run();

    db::Connection assessee = open("Assessee.mdb");
    EXPECT_EQ(columnNames(assessee, "DocumentSetting"),
              (Names{"IntimationSearchText", "ITRVSearchText", "SearchDate", "ITRVReceipt",
                     "SettingFlag", "Pop3Host", "PortNumber", "LoginID", "UserPassword",
                     "ComputerName", "UseSSL", "AdditionalEmail", "UseIMAP"}));
    EXPECT_EQ(columnNames(assessee, "Assessee Document Manager").size(), 12u);
    EXPECT_EQ(columnNames(assessee, "ReminderDetails"),
              (Names{"ReminderID", "AssesseeName", "ReminderMessage", "ReminderDate",
                     "DaysBeforToRemind"}));

    db::Connection admin = open("LVAdmin.mdb");
    EXPECT_EQ(columnNames(admin, "FileManager"),
              (Names{"AssesseeNo", "Discription", "FileName", "FileExten"}));
    // Created as Memo at call 27; the Text(50) append of call 50 meets it.
    EXPECT_EQ(columnOf(admin, "FileManager", "FileExten").declaredType(),
              "LONGTEXT COLLATE NOCASE");
    EXPECT_EQ(columnNames(admin, "ReturnFile"),
              (Names{"AssesseeNo", "AY", "ITRSubmitted", "AckNo2", "ITRVStatus", "LockReturn",
                     "DateOfSendingITRV", "ITRVCPC", "DateOFITRVCPC", "Billing", "RetDate2"}));

    db::Connection fiscal = open("Fiscal Workbench.mdb");
    EXPECT_EQ(
        columnNames(fiscal, "BalanceSheetFixedAssests"),
        (Names{"AssesseeNo", "FY", "Block", "OpeningWDV", "Depreciation", "ClosingWDV", "Header"}));
    EXPECT_EQ(columnOf(fiscal, "BalanceSheetFixedAssests", "Header").declaredType(),
              "LONGTEXT COLLATE NOCASE");
    const Names balanceSheet = columnNames(fiscal, "CompBalanceSheet");
    // The count is written as 2 leading columns plus 109 further ones, which makes index 2 the
    // first of the 109. It is an ASSERT because the next line indexes into the list.
    ASSERT_EQ(balanceSheet.size(), 2u + 109u);
    EXPECT_EQ(balanceSheet[2], "MemberCapital");
    EXPECT_EQ(balanceSheet.back(), "STLAGivenShareHolder");
    EXPECT_EQ(std::ranges::count(balanceSheet, "LooseTools"), 1);
    const auto spares = std::ranges::find(balanceSheet, "StoresAndSpares");
    // Ends the test if the column is missing, since the next line reads the element after it.
    ASSERT_NE(spares, balanceSheet.end());
    EXPECT_EQ(*(spares + 1), "InventriesOthers");
    EXPECT_EQ(columnNames(fiscal, "CompPLAccount").size(), 2u + 53u);

    db::Connection wtax = open("LVWTax.mdb");
    const Names jewellery = columnNames(wtax, "jewellery");
    ASSERT_EQ(jewellery.size(), 15u);
    EXPECT_EQ(jewellery.front(), "AssesseeNo");
    EXPECT_EQ(jewellery.back(), "Unit");
    // Builds the 16 expected names: Clause, then Col1 to Col15.
    Names tempPrint{"Clause"};
    for (int i = 1; i <= 15; ++i) tempPrint.push_back("Col" + std::to_string(i));
    EXPECT_EQ(columnNames(wtax, "TempPrint"), tempPrint);
    const Names urbanLand = columnNames(wtax, "Urban Land");
    // Only the last 12 columns are fixed here, so the check does not depend on what the table held
    // before them.
    EXPECT_EQ(Names(urbanLand.end() - 12, urbanLand.end()),
              (Names{"City", "NameRegValuer", "RegNoValuer", "DateofReportByValuer", "Flat",
                     "Premises", "Road", "Area", "State", "Country", "pincode", "survey"}));

    db::Connection it = open("LVIT.mdb");
    EXPECT_EQ(rows(it, "SELECT Version, Major, Minor FROM DatabaseVersion"), Names{"14.5.0|14|5"});
}

TEST_F(UpdateRunTest, FirstRunRewritesTheDueDateRows) {
    // Three starting states are prepared: 2011 has no row, 2012 has a row with wrong texts, and
    // 2015 is a year whose row must survive. Afterwards each year must appear exactly once, so the
    // step has to remove old rows before it inserts.
    execute("LVIT.mdb", "DELETE FROM AYRetDate WHERE AY = '2011'");
    execute("LVIT.mdb", "INSERT INTO AYRetDate VALUES ('2012', 'x', 'y', 'z')");
    execute("LVIT.mdb", "INSERT INTO AYRetDate VALUES ('2015', '31/07/2015', '30/09/2015', '')");
    run();
    db::Connection it = open("LVIT.mdb");
    Names found = rows(it, "SELECT * FROM AYRetDate");
    // The query has no ORDER BY, and rows that were deleted and inserted again may come back in
    // another order.
    std::ranges::sort(found);
    EXPECT_EQ(found, (Names{"2010|04/08/2010|15/10/2010|", "2011|31/07/2011|30/09/2011|",
                            "2012|31/08/2012|30/09/2012|", "2013|05/08/2013|30/09/2013|",
                            "2014|31/07/2014|30/09/2014|", "2015|31/07/2015|30/09/2015|"}));
}

TEST_F(UpdateRunTest, FirstRunGivesTheForeignAssetSchedules) {
    run();
    db::Connection it = open("LVIT.mdb");
    // FA-A is created with AccountNo of the default size; the later Text(200)
    // append meets it. FA-E is created without it and gets the Text(200) one.
    const Names faa = columnNames(it, "Schedule FA-A");
    ASSERT_EQ(faa.size(), 9u);
    EXPECT_EQ(faa.back(), "AccountNo");
    EXPECT_EQ(columnOf(it, "Schedule FA-A", "AccountNo").declaredType(), "VARCHAR COLLATE NOCASE");
    const Names fae = columnNames(it, "Schedule FA-E");
    ASSERT_EQ(fae.size(), 7u);
    EXPECT_EQ(fae.back(), "AccountNo");
    EXPECT_EQ(columnOf(it, "Schedule FA-E", "AccountNo").declaredType(),
              "VARCHAR(200) COLLATE NOCASE");
}

// Every run deletes and inserts the due-date rows again.
const std::set<std::string> DueDatesRewrittenEachRun = {"AYRetDate"};

TEST_F(UpdateRunTest, SecondRunChangesNothingAndKeepsStoredValues) {
    // Rows stored before the first run must read an empty string in IFSCCode afterwards, which
    // shows as "1|" and not as "1|<Null>".
    execute("Assessee.mdb", "INSERT INTO Bank (AssesseeNo, Bank_Name) VALUES (1, 'A'), (2, 'B')");
    run();
    EXPECT_EQ(query("Assessee.mdb", "SELECT AssesseeNo, IFSCCode FROM Bank ORDER BY AssesseeNo"),
              (Names{"1|", "2|"}));

    // These values are stored between the runs and before the dump is taken. A starting value
    // written a second time would replace them and make the dumps differ.
    execute("Assessee.mdb", "UPDATE Bank SET IFSCCode = 'SBIN0000001' WHERE AssesseeNo = 1");
    execute("LVWTax.mdb", "INSERT INTO jewellery (AssesseeNo, FY, Unit) VALUES (7, '2013', 'g')");
    const std::string before = dumpFolder(installation.databaseFolder(), DueDatesRewrittenEachRun);

    const auto calls = run();
    EXPECT_EQ(dumpFolder(installation.databaseFolder(), DueDatesRewrittenEachRun), before);
    // The stamping call is made in the second run too, yet the equal dumps show that it leaves the
    // stored version as it was.
    EXPECT_EQ(std::ranges::count(calls, "SetDatabaseVersion"), 1);
}

TEST_F(UpdateRunTest, DateOfBirthBecomesDayFirstTextKeepingEveryRow) {
    // The four rows cover a plain date, a null, text that is no date, and a date with a time.
    // 1981-11-02 14:30:00 becomes 02/11/1981, so the time is dropped, while the null and 'unknown'
    // pass through unchanged.
    execute("Assessee.mdb",
            "INSERT INTO AssesseeInfo (AssesseeNo, Date_of_Birth) VALUES "
            "(1, '1970-03-25'), (2, NULL), (3, 'unknown'), (4, '1981-11-02 14:30:00')");
    run();
    db::Connection assessee = open("Assessee.mdb");
    EXPECT_EQ(columnOf(assessee, "AssesseeInfo", "Date_of_Birth").declaredType(),
              "VARCHAR(50) COLLATE NOCASE");
    EXPECT_EQ(rows(assessee, "SELECT AssesseeNo, Date_of_Birth FROM AssesseeInfo"),
              (Names{"1|25/03/1970", "2|<Null>", "3|unknown", "4|02/11/1981"}));
    // The last column shows that the change of type neither moved Date_of_Birth to the end nor
    // left a helper column there.
    EXPECT_EQ(columnNames(assessee, "AssesseeInfo").back(), "PwdProtectedFlag");
}

TEST_F(UpdateRunTest, EmptyVersionTableGetsItsRow) {
    // The table exists but holds no row, so a stamp made by updating alone would change nothing;
    // the row has to be inserted.
    execute("LVIT.mdb",
            "CREATE TABLE DatabaseVersion (Version VARCHAR(9), Major INTEGER, "
            "Minor INTEGER)");
    run();
    EXPECT_EQ(query("LVIT.mdb", "SELECT Version, Major, Minor FROM DatabaseVersion"),
              Names{"14.5.0|14|5"});
}

// One stored version and the renumbering calls it must lead to. The stored text includes its
// parentheses, because it is placed directly after VALUES.
struct GateCase {
    const char* name;
    const char* stored;  // VALUES of the stored version row; nullptr: no table
    Names gatedCalls;
};

// The parameter interface is added separately because UpdateRunTest is an ordinary fixture without
// parameters.
class VersionGateTest : public UpdateRunTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(VersionGateTest, RunsOnlyTheRenumberingOfTheStoredVersion) {
    const GateCase& c = GetParam();
    if (c.stored != nullptr) {
        execute("LVIT.mdb",
                "CREATE TABLE DatabaseVersion (Version VARCHAR(9), Major INTEGER, "
                "Minor INTEGER)");
        execute("LVIT.mdb", std::string("INSERT INTO DatabaseVersion VALUES ") + c.stored);
    }
    const auto calls = run();
    Names gated;
    // Keeps the renumbering calls in the order they were made, so the comparison checks their
    // order as well as their presence.
    for (std::string_view call : calls)
        if (call.starts_with("Renumber")) gated.emplace_back(call);
    EXPECT_EQ(gated, c.gatedCalls);
    // Whatever was stored before, including no table at all or a null major number, the run ends
    // with the same single version row.
    EXPECT_EQ(query("LVIT.mdb", "SELECT Version, Major, Minor FROM DatabaseVersion"),
              Names{"14.5.0|14|5"});
}

const Names V12{"RenumberDeductionCodesV12", "RenumberOthIncomeSourceCodesV12"};
const Names V13{"RenumberDeductionCodesV13", "RenumberOthIncomeSourceCodesV13"};
const Names V14{"RenumberBusinessNatureCodesV14"};

// The rows sit on both sides of each limit. Major 12 renumbers with minor 0 and 6 but not 7, major
// 13 does so even with minor 99, and major 14 does so with 0 and -2 but not 5. The value 65548 is
// 65536 + 12, so a major number cut to 16 bits would pass for 12 and wrongly start the version 12
// calls.
INSTANTIATE_TEST_SUITE_P(
    Gates, VersionGateTest,
    ::testing::Values(GateCase{"NoVersionTable", nullptr, {}},
                      GateCase{"Version12Minor6", "('12.6.0', 12, 6)", V12},
                      GateCase{"Version12Minor0", "('12.0.0', 12, 0)", V12},
                      GateCase{"Version12Minor7", "('12.7.0', 12, 7)", {}},
                      GateCase{"Version13AnyMinor", "('13.9.0', 13, 99)", V13},
                      GateCase{"Version14Minor0", "('14.0.0', 14, 0)", V14},
                      GateCase{"Version14NegativeMinor", "('14.0.0', 14, -2)", V14},
                      GateCase{"Version14Minor5", "('14.5.0', 14, 5)", {}},
                      GateCase{"NullMajor", "('12.6.0', NULL, 6)", {}},
                      GateCase{"MajorOutOfRange", "('x', 65548, 0)", {}}),
    [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

TEST_F(UpdateRunTest, Version13RenumbersOnceAndNeverAgain) {
    execute("LVIT.mdb",
            "CREATE TABLE DatabaseVersion (Version VARCHAR(9), Major INTEGER, "
            "Minor INTEGER)");
    execute("LVIT.mdb", "INSERT INTO DatabaseVersion VALUES ('13.2.0', 13, 2)");
    execute("LVIT.mdb",
            "INSERT INTO Deduction (AssesseeNo, AY, Deduction) VALUES "
            "(1, '2014', 33), (1, '2014', 34), (1, '2014', 40)");
    // The first run moves 34 to 37 and 40 to 43 and leaves 33, then stamps 14.5, which closes the
    // gate for the second. As 37 lies between the two codes that moved, a repeated renumbering
    // could move it again.
    run();
    run();
    EXPECT_EQ(query("LVIT.mdb", "SELECT Deduction FROM Deduction"), (Names{"33", "37", "43"}));
}

TEST_F(UpdateRunTest, MissingDatabaseFilesAreNotCreatedAndTheOthersAreUpdated) {
    std::filesystem::remove(installation.databaseFile("LVAdmin.mdb"));
    std::filesystem::remove(installation.databaseFile("Fiscal Workbench.mdb"));
    run();
    // SQLite by default creates a file that is opened but does not exist. An empty database left
    // behind would look like a real one to later programs, so absence is checked explicitly.
    EXPECT_FALSE(std::filesystem::exists(installation.databaseFile("LVAdmin.mdb")));
    EXPECT_FALSE(std::filesystem::exists(installation.databaseFile("Fiscal Workbench.mdb")));
    EXPECT_TRUE(hasTable("LVWTax.mdb", "jewellery"));
    EXPECT_TRUE(hasTable("Assessee.mdb", "ReminderDetails"));
    EXPECT_EQ(query("LVIT.mdb", "SELECT Version FROM DatabaseVersion"), Names{"14.5.0"});
}

TEST_F(UpdateRunTest, AFolderValueWithWindowsSeparatorsAndATrailingOneIsTheSameFolder) {
    // The C++ literal is a single backslash, so the stored value is the folder followed by one
    // Windows separator. The driver must give it back with exactly one forward slash, because file
    // names are joined to it directly.
    installation.registry().setString(Hive::CurrentUser, shell::SharedKey, "LVDBPath",
                                      installation.databaseFolder().string() + "\\");
    UpdateDriver driver(installation.registry(), dialogs, launcher);
    driver.Main();
    EXPECT_EQ(driver.DBPath(), installation.databaseFolder().string() + "/");
    EXPECT_TRUE(driver.databaseFailures().empty());
    EXPECT_TRUE(hasTable("LVWTax.mdb", "jewellery"));
    EXPECT_EQ(query("LVIT.mdb", "SELECT Version FROM DatabaseVersion"), Names{"14.5.0"});
}

TEST_F(UpdateRunTest, DatabasesThatCannotBeOpenedOrWrittenAreNamedAndTheRestIsUpdated) {
    // Another program holds the income-tax database locked from the start,
    // and the wealth-tax database's write lock, so it opens but takes no change.
    db::Connection itHolder = open("LVIT.mdb");
    itHolder.execute("BEGIN EXCLUSIVE");
    itHolder.execute("SELECT COUNT(*) FROM sqlite_master");
    db::Connection wtaxHolder = open("LVWTax.mdb");
    wtaxHolder.execute("BEGIN IMMEDIATE");
    std::filesystem::remove(installation.databaseFile("LVFBT.mdb"));

    UpdateDriver driver(installation.registry(), dialogs, launcher);
    driver.Main();
    // Both locks are given up before the checks, since hasTable opens the wealth-tax file again.
    // They must not go earlier, or the run would find the files free.
    itHolder.execute("ROLLBACK");
    wtaxHolder.execute("ROLLBACK");

    const std::string folder = installation.databaseFolder().string() + "/";
    const auto& failures = driver.databaseFailures();
    ASSERT_EQ(failures.size(), 2U);
    // Finds the failure line that begins with the file's full path. It returns an empty string
    // when there is none, which is how the check for LVFBT.mdb states that the file is not among
    // the failures.
    const auto line = [&](std::string_view file) {
        const auto found = std::ranges::find_if(failures, [&](const std::string& l) {
            return l.starts_with(folder + std::string(file));
        });
        return found == failures.end() ? std::string() : *found;
    };
    EXPECT_NE(line("LVIT.mdb").find("is in use by another program"), std::string::npos);
    EXPECT_NE(line("LVWTax.mdb").find("locked"), std::string::npos);
    // No step uses the fringe-benefit-tax database: its absence is only said.
    EXPECT_EQ(line("LVFBT.mdb"), "");
    EXPECT_EQ(driver.databaseNotes(), Names{"Could not find file '" + folder +
                                            "LVFBT.mdb'. No step of the update uses it."});
    // The others took their changes.
    EXPECT_TRUE(hasTable("Assessee.mdb", "ReminderDetails"));
    EXPECT_FALSE(hasTable("LVWTax.mdb", "jewellery"));
}

TEST_F(UpdateRunTest, ADamagedDatabaseIsNamedAndLeftUnchangedAndUnstamped) {
    // A table the update never touches, whose page is then overwritten with
    // garbage; the file's header and schema stay valid, so it still opens.
    execute("LVIT.mdb", "CREATE TABLE ClientNotes (Note TEXT)");
    execute("LVIT.mdb", "INSERT INTO ClientNotes VALUES ('kept')");
    // Runs a query that yields one number and converts it. An empty result would make the index
    // invalid, so it is used only for queries that are sure to return a row.
    const auto number = [&](std::string_view sql) { return std::stol(query("LVIT.mdb", sql)[0]); };
    const long pageSize = number("PRAGMA page_size");
    const long rootPage = number("SELECT rootpage FROM sqlite_master WHERE name = 'ClientNotes'");
    const std::filesystem::path file = installation.databaseFile("LVIT.mdb");
    {
        // Opening for both input and output keeps the existing content; output alone would
        // truncate the file. The inner block closes the stream, so the garbage is on file before
        // anything reads it.
        std::fstream damaged(file, std::ios::in | std::ios::out | std::ios::binary);
        // SQLite numbers its pages from 1, so page n starts at (n - 1) * size. With pages of 4096
        // bytes, root page 5 would start at byte 16384.
        damaged.seekp((rootPage - 1) * pageSize);
        const std::string garbage(static_cast<std::size_t>(pageSize), '\xa5');
        damaged.write(garbage.data(), pageSize);
    }
    const auto bytes = [&] {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    // Taken after the damage was done, so the later comparison asks whether the run itself changed
    // anything. Equal bytes also rule out a version stamp.
    const std::string before = bytes();

    UpdateDriver driver(installation.registry(), dialogs, launcher);
    driver.Main();

    ASSERT_EQ(driver.databaseFailures().size(), 1U);
    const std::string& failure = driver.databaseFailures()[0];
    EXPECT_TRUE(failure.starts_with(file.string() + ": the database is damaged")) << failure;
    EXPECT_EQ(bytes(), before);
    // The other databases took their changes.
    EXPECT_TRUE(hasTable("LVWTax.mdb", "jewellery"));
    EXPECT_TRUE(hasTable("Assessee.mdb", "ReminderDetails"));
}

// The bytes of every file of the installation, by name.
std::map<std::string, std::string> folderBytes(const std::filesystem::path& folder) {
    // Keyed by file name, so the order in which the folder is listed does not matter. A file left
    // behind by a run, such as a journal, would appear as an extra key and make two snapshots
    // differ.
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        std::ifstream in(entry.path(), std::ios::binary);
        files[entry.path().filename().string()] =
            std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
}

TEST_F(UpdateRunTest, ARunWithNothingToDoLeavesEveryFileByteForByte) {
    // The first run does the real work, and only the second is measured. Unlike the dump
    // comparison above, this one leaves no table out, so AYRetDate too must end with the same
    // bytes.
    run();
    const auto before = folderBytes(installation.databaseFolder());
    UpdateDriver driver(installation.registry(), dialogs, launcher);
    driver.Main();
    EXPECT_TRUE(driver.databaseFailures().empty());
    EXPECT_EQ(folderBytes(installation.databaseFolder()), before);
}

// Another program's database under any of the suite's names is not the
// suite's: the run names it and leaves it as it was, and updates the rest.
TEST_F(UpdateRunTest, ADatabaseOfAnotherProgramIsNamedAndLeftUnchanged) {
    const std::string folder = installation.databaseFolder().string() + "/";
    for (const blank::BlankDatabase& database : blank::blankDatabases()) {
        const std::string file(database.fileName);
        // The assessee master stays the suite's, to show that the rest is updated.
        if (file == "Assessee.mdb") continue;
        // The suite's own file has to go first, so that the new database starts empty and holds
        // only the Songs table.
        std::filesystem::remove(installation.databaseFile(file));
        db::Connection::createDatabase(installation.databaseFile(file),
                                       "CREATE TABLE Songs (Title TEXT); "
                                       "INSERT INTO Songs VALUES ('kept')");
    }
    const auto before = folderBytes(installation.databaseFolder());

    UpdateDriver driver(installation.registry(), dialogs, launcher);
    driver.Main();

    const auto after = folderBytes(installation.databaseFolder());
    const auto& failures = driver.databaseFailures();
    for (const blank::BlankDatabase& database : blank::blankDatabases()) {
        const std::string file(database.fileName);
        if (file == "Assessee.mdb") continue;
        SCOPED_TRACE(file);
        // Uses at() so that a file the run had deleted raises an exception, where operator[] on a
        // map would quietly supply an empty string.
        EXPECT_EQ(after.at(file), before.at(file));
        const auto line = std::ranges::find_if(failures, [&](const std::string& l) {
            return l.starts_with(folder + file + ": the file is not a database of this suite");
        });
        EXPECT_NE(line, failures.end()) << ::testing::PrintToString(failures);
    }
    // One line for each replaced file and none for Assessee.mdb. An extra failure of any kind
    // would break the count.
    EXPECT_EQ(failures.size(), blank::blankDatabases().size() - 1);
    EXPECT_TRUE(hasTable("Assessee.mdb", "ReminderDetails"));
}

// Whether a step of the run works on the table: its own table, or one its
// statements name. The due-date step's statements are code of its own.
bool stepNeeds(Database database, const std::string& table) {
    if (table == "AYRetDate") return true;
    // Looks for the table name as a whole word, ignoring letter case. A name opened by a bracket
    // must also be closed right after it: Bank is not found in "[Bank Details]" or in
    // "BankDetails", but it is in "UPDATE Bank SET".
    const auto names = [&](std::string_view sql) {
        const std::string text = lowerName(sql);
        const std::string name = lowerName(table);
        const auto word = [](char c) {
            return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
        };
        for (auto at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
            // The start and the end of the text count as blanks, so a name standing there still
            // qualifies.
            const char before = at == 0 ? ' ' : text[at - 1];
            const char after = at + name.size() < text.size() ? text[at + name.size()] : ' ';
            if (before == '[' ? after == ']' : !word(before) && !word(after)) return true;
        }
        return false;
    };
    for (const StepCall& call : updateCallOrder()) {
        const StepDefinition* step = findUpdateStep(call.name);
        // Calls without a step definition are passed over, as are steps on another database,
        // because two files may have tables of the same name.
        if (step == nullptr || step->database != database) continue;
        if (lowerName(step->table) == lowerName(table)) return true;
        for (const StatementDef& statement : step->statements)
            if (names(statement.sql)) return true;
    }
    return false;
}

// Every table of every file and its columns, and the version stamp.
std::map<std::string, Names> layoutOf(testing::TempInstallation& installation) {
    // Keys have the form "LVIT.mdb DDT Details", file name and table separated by one blank. The
    // erase calls in the test below build the same form and would remove nothing if it changed.
    // The key "version" contains no blank, so it cannot meet a table's key.
    std::map<std::string, Names> layout;
    for (const blank::BlankDatabase& database : blank::blankDatabases()) {
        db::Connection connection = installation.open(database.fileName);
        for (const std::string& table : db::Catalog(connection).tableNames())
            layout[std::string(database.fileName) + " " + table] = columnNames(connection, table);
    }
    db::Connection it = installation.open("LVIT.mdb");
    layout["version"] = rows(it, "SELECT * FROM DatabaseVersion");
    return layout;
}

// The suite ships its files without some tables that only other programs use
// (the earlier edition's Form BA tables, for one): a file lacking any one table
// that no step needs is still the suite's, and the run does all its work.
TEST_F(UpdateRunTest, AnInstallationLackingATableNoStepNeedsIsUpdatedCompletely) {
    run();
    // The layout of a complete installation after its run serves as the pattern. Each case below
    // expects exactly this with the one dropped table taken out, so a step that was skipped along
    // with it would show as a difference.
    const std::map<std::string, Names> complete = layoutOf(installation);
    // Counted because the loop would also pass if every table were skipped as needed.
    int cases = 0;
    for (const Database database :
         {Database::Admin, Database::IT, Database::Forms, Database::FBT, Database::FiscalWorkbench,
          Database::WTax, Database::ReturnComposer, Database::Assessee}) {
        const std::string file(databaseFileName(database));
        for (const std::string& table : blank::blankTables(file)) {
            if (stepNeeds(database, table)) continue;
            SCOPED_TRACE(file + " without " + table);
            ++cases;
            // Each case starts from a new installation, so exactly one table is missing at a time
            // and the update still has all its work to do.
            testing::TempInstallation lacking;
            lacking.open(file).execute("DROP TABLE [" + table + "]");
            UpdateDriver driver(lacking.registry(), dialogs, launcher);
            driver.Main();
            EXPECT_EQ(driver.databaseFailures(), Names{});
            std::map<std::string, Names> expected = complete;
            expected.erase(file + " " + table);
            EXPECT_EQ(layoutOf(lacking), expected);
        }
    }
    // The earlier edition's three Form BA tables among them.
    EXPECT_GE(cases, 3);

    // A table a step needs fails only that step: the rest of its file,
    // the version stamp included, is done.
    testing::TempInstallation lacking;
    lacking.open("LVIT.mdb").execute("DROP TABLE [DDT Details]");
    UpdateDriver driver(lacking.registry(), dialogs, launcher);
    driver.Main();
    EXPECT_EQ(driver.databaseFailures(), Names{});
    std::map<std::string, Names> expected = complete;
    expected.erase("LVIT.mdb DDT Details");
    EXPECT_EQ(layoutOf(lacking), expected);
}

// The due-date step finds rows that hold their values without failing, so its
// failure leaves stale due dates behind: the run says so, and goes on.
TEST_F(UpdateRunTest, ADueDateStepThatStopsIsSaid) {
    // Every row first gets a date that the step never writes, which makes untouched rows
    // recognisable afterwards.
    execute("LVIT.mdb", "UPDATE AYRetDate SET AuditRetDueDate = '01/01/2000'");
    // The trigger refuses only the insert for 2012. Its text 'refused' must come back inside the
    // note, so the cause reaches the reader.
    execute("LVIT.mdb",
            "CREATE TRIGGER refuse2012 BEFORE INSERT ON AYRetDate WHEN NEW.AY = '2012' "
            "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    UpdateDriver driver(installation.registry(), dialogs, launcher);
    driver.Main();

    EXPECT_EQ(driver.databaseFailures(), Names{});
    EXPECT_EQ(driver.databaseNotes(),
              Names{installation.databaseFile("LVIT.mdb").string() +
                    ": the step ReplaceAYRetDateRows stopped at a failure (refused); its work "
                    "after that point was not done."});
    // The step handles the years in order: 2010 and 2011 are rewritten, the insert for 2012 is
    // refused, and 2013 and 2014 are never reached. The old 2012 row is still there, so its
    // deletion did not outlast the failed insert.
    EXPECT_EQ(query("LVIT.mdb", "SELECT AuditRetDueDate FROM AYRetDate ORDER BY AY"),
              (Names{"15/10/2010", "30/09/2011", "01/01/2000", "01/01/2000", "01/01/2000"}));
    EXPECT_EQ(query("LVIT.mdb", "SELECT Version FROM DatabaseVersion"), Names{"14.5.0"});
}

// Another program writing to a file when the run comes to it: the run waits
// for its write lock as long as for any other lock, and then does its work.
TEST_F(UpdateRunTest, AWriteLockReleasedWithinTheBusyWaitIsWaitedFor) {
    // Tells the main thread that the lock is held. Without it the run could pass the file before
    // the holder has locked it, and the test would prove nothing.
    std::promise<void> locked;
    std::thread holder([&] {
        db::Connection wtax = open("LVWTax.mdb");
        wtax.execute("BEGIN IMMEDIATE");
        locked.set_value();
        // The pause has to stay shorter than the time the run is ready to wait for a lock, or the
        // run would report the file as locked.
        std::this_thread::sleep_for(std::chrono::seconds(1));
        wtax.execute("ROLLBACK");
    });
    locked.get_future().wait();
    UpdateDriver driver(installation.registry(), dialogs, launcher);
    driver.Main();
    // Joined before the checks because a std::thread that is still joinable when destroyed ends
    // the program, and a fatal check could leave the test early.
    holder.join();

    EXPECT_EQ(driver.databaseFailures(), Names{});
    EXPECT_TRUE(hasTable("LVWTax.mdb", "jewellery"));
}

// The forms, fringe-benefit-tax and return-composer databases are opened and
// closed only: the run needs none of them, so their absence fails nothing.
TEST_F(UpdateRunTest, FilesNoStepUsesMayBeMissing) {
    const Names stepless{"LVForms.mdb", "LVFBT.mdb", "Return Composer.mdb"};
    for (const std::string& file : stepless)
        std::filesystem::remove(installation.databaseFile(file));

    UpdateDriver driver(installation.registry(), dialogs, launcher);
    driver.Main();

    EXPECT_EQ(driver.databaseFailures(), Names{});
    ASSERT_EQ(driver.databaseNotes().size(), stepless.size());
    // Comparing by index fixes the order of the notes too: forms, fringe-benefit-tax, then return
    // composer.
    for (std::size_t i = 0; i < stepless.size(); ++i)
        EXPECT_EQ(driver.databaseNotes()[i], "Could not find file '" +
                                                 installation.databaseFile(stepless[i]).string() +
                                                 "'. No step of the update uses it.");
    EXPECT_EQ(query("LVIT.mdb", "SELECT Version FROM DatabaseVersion"), Names{"14.5.0"});
}

// A second run started while the first is under way waits for it, then finds
// the version stamped and renumbers nothing again.
TEST_F(UpdateRunTest, ASecondRunStartedMeanwhileWaitsAndNeverRepeatsAStep) {
    execute("LVIT.mdb",
            "CREATE TABLE DatabaseVersion (Version VARCHAR(9), Major INTEGER, Minor INTEGER)");
    // Version 12 with minor 6 calls for renumbering, so a second run that read this row instead of
    // the new stamp would renumber as well.
    execute("LVIT.mdb", "INSERT INTO DatabaseVersion VALUES ('12.6.0', 12, 6)");
    execute("LVIT.mdb",
            "INSERT INTO Deduction (AssesseeNo, AY, Deduction) VALUES "
            "(1, '2014', 31), (1, '2014', 32), (1, '2014', 40)");

    // Fulfilled by whichever comes first, the second run starting to wait or the second run
    // ending. Either lets the first run go on, so the test cannot hang on a second run that never
    // waits.
    std::promise<void> secondHeld;
    std::future<void> held = secondHeld.get_future();
    testing::ScriptedDialogs secondDialogs{"LVIT Update"};
    testing::FakeLauncher secondLauncher;
    UpdateDriver second(installation.registry(), secondDialogs, secondLauncher);
    // A promise can be fulfilled only once, so this callback must not be called a second time
    // within the run.
    second.waitingForOtherRun = [&](const std::filesystem::path&) { secondHeld.set_value(); };
    std::thread secondRun;

    UpdateDriver first(installation.registry(), dialogs, launcher);
    // Called after every step of the first run. All calls but one return at once, so the second
    // thread is started a single time, in the middle of the run.
    first.afterCall = [&](std::string_view call) {
        if (call != "CreateAssesseeDocumentManagerTable") return;
        // The second run starts once the first has read the version; the
        // first goes on when the second has finished or waits for it.
        secondRun = std::thread([&] {
            second.Main();
            try {
                // Throws future_error if the waiting callback has already fulfilled the promise.
                // That is the expected course, so the exception is swallowed.
                secondHeld.set_value();
            } catch (const std::future_error&) {
            }
        });
        held.wait();
    };
    first.Main();
    secondRun.join();

    // Code 31 stays, 32 becomes 34 and 40 becomes 42. Since 34 lies between the codes that moved,
    // a second renumbering could push it further.
    EXPECT_EQ(query("LVIT.mdb", "SELECT Deduction FROM Deduction"), (Names{"31", "34", "42"}));
    EXPECT_EQ(std::ranges::count(second.callsMade(), "RenumberDeductionCodesV12"), 0);
    EXPECT_TRUE(first.databaseFailures().empty());
    EXPECT_TRUE(second.databaseFailures().empty());
}

// A write past the file-size limit is named as a full disk is, and the file
// stays as it was; the signal the limit sends is ignored by the program.
TEST_F(UpdateRunTest, AFileSizeLimitIsReportedAsAFullDiskIs) {
    // The limit is set to the size of the largest existing file. That file can be rewritten in
    // place but cannot grow, and the smaller ones can grow only up to the same size.
    std::uintmax_t largest = 0;
    for (const auto& entry : std::filesystem::directory_iterator(installation.databaseFolder()))
        largest = std::max(largest, entry.file_size());
    const auto before = folderBytes(installation.databaseFolder());
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, the write past the limit fails
    // with an error instead, which the run can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    // Only the soft limit is lowered. A process without special rights may raise it again up to
    // the hard limit, which is what makes restoring it possible.
    small.rlim_cur = static_cast<rlim_t>(largest);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    UpdateDriver driver(installation.registry(), dialogs, launcher);
    driver.Main();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit and the signal handling are restored before the first check on the outcome, as a
    // failed ASSERT leaves the function and would otherwise carry them into later tests.
    std::signal(SIGXFSZ, previous);

    ASSERT_FALSE(driver.databaseFailures().empty());
    for (const std::string& line : driver.databaseFailures())
        EXPECT_NE(line.find(": Disk full (the file reached the file-size limit)"),
                  std::string::npos)
            << line;
    const auto after = folderBytes(installation.databaseFolder());
    const std::string folder = installation.databaseFolder().string() + "/";
    for (const std::string& line : driver.databaseFailures()) {
        // Cuts the file name out of the line. With the folder "/t/db/" of 6 characters and the
        // line "/t/db/LVIT.mdb: Disk full", the separator is at 14, so 14 - 6 = 8 characters from
        // position 6 give "LVIT.mdb".
        const std::string file = line.substr(folder.size(), line.find(": ") - folder.size());
        EXPECT_EQ(after.at(file), before.at(file)) << file;
    }
}

class NoDatabasePathTest : public UpdateRunTest {
  protected:
    // Prepares the installation without the stored database path, while the files themselves are
    // still there and can be compared.
    NoDatabasePathTest() : UpdateRunTest({.dbPathValue = false}) {}
};

TEST_F(NoDatabasePathTest, ShowsTheMessageAndTouchesNothing) {
    const std::string before = dumpFolder(installation.databaseFolder(), DueDatesRewrittenEachRun);
    // The answer must be scripted before the run, because the driver asks for the box while Main
    // is running.
    dialogs.expectBox(std::string(DatabasePathNotFound), ui::MsgButtons::OK,
                      ui::MsgIcon::Information, "LVIT Update", ui::MsgResult::OK);
    const auto calls = run();
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(dumpFolder(installation.databaseFolder(), DueDatesRewrittenEachRun), before);
    // The backup check comes first and still starts the backup.
    EXPECT_EQ(launcher.requests().size(), 1u);
}

// Sees the database folder at the moment the backup program is started.
class SnapshotLauncher : public process::Launcher {
  public:
    explicit SnapshotLauncher(std::function<void()> onStart) : onStart_(std::move(onStart)) {}
    // Runs the callback before it returns, so the snapshot shows the folder before the driver can
    // take its next step. The result then reports a program that started and ended with status 0.
    process::LaunchResult start(const process::LaunchRequest& request) override {
        requests.push_back(request);
        onStart_();
        process::LaunchResult result;
        result.started = true;
        result.exitStatus = 0;
        return result;
    }
    std::vector<process::LaunchRequest> requests;

  private:
    std::function<void()> onStart_;
};

struct BackupCase {
    const char* name;
    bool userBackupFolder;           // the current user's LVAutoBackupPath is set
    std::vector<std::string> files;  // in the machine's backup sub-folder ("dir/" a folder)
    bool started;
};

class BackupTest : public UpdateRunTest, public ::testing::WithParamInterface<BackupCase> {};

TEST_P(BackupTest, StartsTheBackupOnlyWithoutAnEarlierOneAndWaitsForIt) {
    const BackupCase& c = GetParam();
    registry::Registry& reg = installation.registry();
    const auto backupRoot = installation.root() / "Backup";
    const auto programFolder = installation.root() / "Levora" / "LVIT";
    // The user's value alone is enough to prevent the backup: the folder it names is not set up
    // here, and the matching case has no files at all.
    if (c.userBackupFolder)
        reg.setString(Hive::CurrentUser, shell::SharedKey, "LVAutoBackupPath", "/somewhere");
    reg.setString(Hive::LocalMachine, shell::SharedKey, "LVAutoBackupPath", backupRoot.string());
    reg.setString(Hive::LocalMachine, shell::SharedKey, "LVIT Path", programFolder.string());
    const auto sub = backupRoot / BackupFolderName;
    std::filesystem::create_directories(sub);
    for (const std::string& file : c.files) {
        // A trailing slash in the case list asks for a folder, so "old.mdb/" creates a folder
        // named old.mdb. Anything else becomes a small file.
        if (file.ends_with('/'))
            std::filesystem::create_directories(sub / file.substr(0, file.size() - 1));
        else
            std::ofstream(sub / file) << "x";
    }

    const std::string before = dumpFolder(installation.databaseFolder(), DueDatesRewrittenEachRun);
    // Stays without a value unless the launcher is called, and an empty optional never equals a
    // string. The last check therefore fails if no snapshot was taken.
    std::optional<std::string> seen;
    SnapshotLauncher snapshot(
        [&] { seen = dumpFolder(installation.databaseFolder(), DueDatesRewrittenEachRun); });
    UpdateDriver(installation.registry(), dialogs, snapshot).Main();

    ASSERT_EQ(snapshot.requests.size(), c.started ? 1u : 0u);
    // With no launch expected there is no request to look at, and front() on an empty vector would
    // be invalid.
    if (!c.started) return;
    const process::LaunchRequest& request = snapshot.requests.front();
    // Paths are compared element by element without resolving "..", so the driver has to build the
    // path in just this form.
    EXPECT_EQ(request.program, programFolder / ".." / "LevoraAutoBackup.exe");
    EXPECT_EQ(request.arguments, Names{"Levora Backup 2013 Before Renewal"});
    EXPECT_TRUE(request.wait);
    // The folder at the time of the launch equals the folder before the run, which shows that the
    // backup is started before any database is changed.
    EXPECT_EQ(seen, before);
}

// An empty machine folder is the root folder, not the working folder: an
// earlier backup beside the working folder does not count.
TEST_F(UpdateRunTest, EmptyMachineFoldersOfTheBackupAreTheRootFolder) {
    // The working folder gets a backup that would count if an empty value were taken as a relative
    // path. A launch in spite of it shows that the driver looked elsewhere. The test relies on the
    // root folder holding no such backup.
    const auto work = installation.root() / "work";
    std::filesystem::create_directories(work / BackupFolderName);
    std::ofstream(work / BackupFolderName / "LVIT.mdb") << "x";
    const auto before = std::filesystem::current_path();
    std::filesystem::current_path(work);
    // Restores the working folder in its destructor, so it is put back even when the ASSERT below
    // leaves the test early.
    struct Back {
        std::filesystem::path folder;
        ~Back() { std::filesystem::current_path(folder); }
    } back{before};
    registry::Registry& reg = installation.registry();
    // The value exists but holds nothing except a terminating zero, which is a different case from
    // a value that is missing.
    const registry::RegValue empty{registry::ValueType::String, {0}};
    reg.setValue(Hive::LocalMachine, shell::SharedKey, "LVAutoBackupPath", empty);
    reg.setValue(Hive::LocalMachine, shell::SharedKey, "LVIT Path", empty);

    SnapshotLauncher snapshot([] {});
    UpdateDriver(installation.registry(), dialogs, snapshot).Main();

    ASSERT_EQ(snapshot.requests.size(), 1u);
    EXPECT_EQ(snapshot.requests.front().program,
              std::filesystem::path("/") / ".." / "LevoraAutoBackup.exe");
}

// LVIT.MDB counts as an earlier backup in spite of its upper-case letters. A file with another
// extension, a folder named like a database and a name that begins with a dot do not count, so the
// backup is started.
INSTANTIATE_TEST_SUITE_P(
    Backup, BackupTest,
    ::testing::Values(BackupCase{"UserFolderSet", true, {}, false},
                      BackupCase{"EarlierBackupPresent", false, {"LVIT.MDB"}, false},
                      BackupCase{
                          "OnlyOtherFiles", false, {"notes.txt", "old.mdb/", ".x.mdb"}, true},
                      BackupCase{"NoBackupYet", false, {}, true}),
    [](const ::testing::TestParamInfo<BackupCase>& info) { return std::string(info.param.name); });

// Every step definition sits at its place in the run and serves the database
// its connection names.
TEST(UpdateCallOrderTest, DefinitionsMatchTheirPlaceInTheRun) {
    const auto order = updateCallOrder();
    // Positions run from 1 to 95 without a gap. The count is an explicit check so that adding or
    // dropping a call has to be done knowingly here as well.
    ASSERT_EQ(order.size(), 95u);
    for (std::size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(order[i].position, static_cast<int>(i) + 1);
        // Calls without a definition are skipped in this loop, and the last loop allows only
        // SetDatabaseVersion to lack one. The loop in between compares addresses, so a step name
        // used twice would be noticed: the lookup can return only one of the two.
        const StepDefinition* step = findUpdateStep(order[i].name);
        if (step == nullptr) continue;
        EXPECT_EQ(step->position, order[i].position) << step->name;
    }
    for (auto table :
         {assesseeDatabaseSteps(), adminDatabaseSteps(), fiscalWorkbenchSteps(), wealthTaxSteps()})
        for (const StepDefinition& step : table)
            ASSERT_EQ(findUpdateStep(step.name), &step) << step.name;
    for (const StepCall& call : order) {
        if (call.name != "SetDatabaseVersion") {
            EXPECT_NE(findUpdateStep(call.name), nullptr) << call.name;
        }
    }
}

}  // namespace
}  // namespace levora::dbupdate
