/*
 * Runs single update steps against small databases made in temporary folders and checks the
 * columns, log rows and result counts they leave. A parameterised suite crosses step kind, failure
 * mode and starting condition, and takes each case both with and without a SchemaCache, so the
 * cached answers are held to those of the catalog. Further tests take the cache alone, statements
 * tied to newly appended columns, declared column types, code hooks, and the error numbers that
 * count as a database failure. Effects on a file are read back through a connection, so a step's
 * own report is not the only evidence.
 */
#include "dbupdate/steps/StepEngine.h"

#include "dbupdate/steps/SchemaCache.h"

#include "data/blank/BlankDatabases.h"
#include "platform/basic/Error.h"
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "testing/TempFolder.h"
#include "tests/dbupdate/DatabaseDump.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <map>
#include <string>
#include <vector>

namespace levora::dbupdate {
namespace {

using test::columnNames;
using test::rows;
using Names = std::vector<std::string>;

// B stands in the middle so that a case where it already exists also shows whether the step goes
// on to C. At namespace scope the arrays outlive the step definitions that refer to them.
constexpr ColumnDef Columns[] = {
    {"A", ColumnKind::Long}, {"B", ColumnKind::Text, 50}, {"C", ColumnKind::Double}};
// Observable statement at the end of the step.
constexpr StatementDef LogAtEnd[] = {{.sql = "INSERT INTO RunLog VALUES ('end')"}};
// A statement that fails right after the append of A, then the log.
constexpr StatementDef FailAfterA[] = {
    {.sql = "UPDATE NoSuchTable SET X = 1", .afterColumn = "A"},
    {.sql = "INSERT INTO RunLog VALUES ('end')"},
};

// State of table T, or of the connection, before the step runs. StatementFails also swaps in the
// failing statement list, and ConnectionClosed gives the step a connection that was never opened
// while the real file has no T.
enum class Condition {
    TableAbsent,
    TableExists,
    ColumnPresent,
    FirstColumnPresent,
    StatementFails,
    ConnectionClosed
};

// One row of the suite at the end of the file. The name becomes part of the test name, so
// googletest needs it to be unique and free of blanks and punctuation.
struct ModeCase {
    const char* name;
    StepKind kind;
    FailureMode mode;
    Condition condition;
    Names expectedColumns;  // of table T afterwards; empty: no table T
    bool logWritten;        // the statement at the end ran
};

// Gives the SQL that brings T into the wanted condition. An empty string means that T does not
// exist beforehand, and the caller then adds nothing to its script.
std::string setupFor(Condition condition) {
    switch (condition) {
        case Condition::TableExists:
            // The "a" here matches the step's A, while B and C are lacking. A step that extended
            // an existing table would therefore show up as extra columns.
            return "CREATE TABLE T (X INTEGER, a INTEGER)";
        // "b" differs from the step's "B" only in letter case: it counts as existing.
        case Condition::ColumnPresent:
            return "CREATE TABLE T (X INTEGER, b VARCHAR(9))";
        case Condition::FirstColumnPresent:
            return "CREATE TABLE T (X INTEGER, A INTEGER)";
        case Condition::StatementFails:
            return "CREATE TABLE T (X INTEGER)";
        case Condition::TableAbsent:
        case Condition::ConnectionClosed:
            return "";
    }
    // The switch has no default label, so a compiler that warns about unhandled enumerators can
    // point at one added later. This return keeps the function from running off its end for any
    // other value.
    return "";
}

class StepModeTest : public ::testing::TestWithParam<ModeCase> {};

// Each case runs on its own, and with the run's picture of the layout, which
// must answer exactly as the catalog does.
TEST_P(StepModeTest, FollowsTheModeForTheCondition) {
    // Folder and database are made inside the loop. If the second pass shared the first one's
    // file, the columns appended there would already be present and the condition would no longer
    // hold.
    for (const bool cached : {false, true}) {
        SCOPED_TRACE(cached ? "with the layout cache" : "through the catalog");
        const ModeCase& c = GetParam();
        testing::TempFolder folder;
        const auto file = folder.path() / "Step.mdb";
        std::string script = "CREATE TABLE RunLog (Entry VARCHAR(50))";
        // RunLog exists in every case, so a missing log row means the statement did not run. With
        // a setup the parts are joined by a semicolon, as in "CREATE TABLE RunLog (Entry
        // VARCHAR(50));CREATE TABLE T (X INTEGER)".
        if (const std::string setup = setupFor(c.condition); !setup.empty()) script += ";" + setup;
        db::Connection connection = db::Connection::createDatabase(file, script);
        SchemaCache schema(connection);

        // Both arms of the conditional are turned into spans explicitly. The arrays have different
        // lengths, 1 and 2, and would otherwise decay to plain pointers and lose them.
        const StepDefinition step{.name = "Step",
                                  .kind = c.kind,
                                  .mode = c.mode,
                                  .table = "T",
                                  .columns = Columns,
                                  .statements = c.condition == Condition::StatementFails
                                                    ? std::span<const StatementDef>(FailAfterA)
                                                    : std::span<const StatementDef>(LogAtEnd)};

        // Default-constructed and never opened, this is the closed connection of the
        // ConnectionClosed cases. The checks below still go through the open one, which must then
        // show neither T nor a log row.
        db::Connection closed;
        runStep(step, c.condition == Condition::ConnectionClosed ? &closed : &connection,
                cached ? &schema : nullptr);

        // These checks ask a new Catalog and the file itself, not the cache, so a cache that
        // wrongly believed in a column could not hide that the column is absent.
        if (c.expectedColumns.empty())
            EXPECT_FALSE(db::Catalog(connection).hasTable("T"));
        else
            EXPECT_EQ(columnNames(connection, "T"), c.expectedColumns);
        EXPECT_EQ(rows(connection, "SELECT Entry FROM RunLog"),
                  c.logWritten ? Names{"end"} : Names{});
    }
}

// Takes one cache through a change made by a step that was given the cache, one made by a plain
// statement on the same connection, and one made by a second connection. The order matters, since
// each answer must differ from what the cache could have known before.
TEST(SchemaCacheTest, FollowsItsOwnStepsAndReadsAgainWhatOthersChange) {
    testing::TempFolder folder;
    db::Connection connection =
        db::Connection::createDatabase(folder.path() / "Cache.mdb", "CREATE TABLE T (X INTEGER)");
    SchemaCache schema(connection);
    // The lookup ignores letter case but returns the name as the file spells it.
    EXPECT_EQ(schema.findTable("t"), "T");
    // Asking before the step makes the cache look at T while A is absent. The positive answer for
    // "c" after the step thus shows that it took in the new columns.
    EXPECT_FALSE(schema.hasColumn("T", "A"));
    const StepDefinition add{.name = "Add",
                             .kind = StepKind::AddColumns,
                             .mode = FailureMode::StopAtFirstFailure,
                             .table = "T",
                             .columns = Columns};
    EXPECT_EQ(runStep(add, &connection, &schema).columnsAppended, 3);
    EXPECT_TRUE(schema.hasColumn("T", "c"));
    // Changed behind the cache, by statements and by another connection.
    connection.execute("CREATE TABLE U (Y INTEGER)");
    EXPECT_EQ(schema.findTable("U"), "U");
    db::Connection other;
    other.open(folder.path() / "Cache.mdb");
    other.execute("ALTER TABLE U ADD COLUMN Z INTEGER");
    EXPECT_TRUE(schema.hasColumn("u", "z"));
    // A second run of the step finds every column and adds none.
    const StepResult again = runStep(add, &connection, &schema);
    // A repeated step appends 0 columns and yet reports failed, because it met columns that exist.
    // A set failed flag therefore does not mean that the layout is incomplete.
    EXPECT_EQ(again.columnsAppended, 0);
    EXPECT_TRUE(again.failed);
    EXPECT_EQ(columnNames(connection, "T"), (Names{"X", "A", "B", "C"}));
}

// The statements that read the layout of a file, as the engine runs them.
struct CatalogReads {
    int tableLists = 0;
    std::map<std::string, int> columnLists;  // by the statement with its table
};

// Callback for sqlite3_trace_v2 with SQLITE_TRACE_STMT, where the third argument is the prepared
// statement and the fourth its SQL text with the parameters still unbound. The column test comes
// first, so a statement naming both sources counts as a column read only.
int traceCatalogReads(unsigned, void* context, void* statement, void* sql) {
    auto* reads = static_cast<CatalogReads*>(context);
    const std::string text = static_cast<const char*>(sql);
    if (text.find("pragma_table_info(") != std::string::npos) {
        // The expanded text has the bound values filled in, so reads of two tables through one
        // parameterised statement get separate counts. SQLite returns null when it cannot build
        // the text, hence the fallback. The string belongs to the caller, and sqlite3_free accepts
        // null.
        char* expanded = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(statement));
        ++reads->columnLists[expanded != nullptr ? expanded : text];
        sqlite3_free(expanded);
    } else if (text.find("sqlite_master") != std::string::npos) {
        ++reads->tableLists;
    }
    return 0;
}

// The second run over a file finds everything in place: its tables are listed
// once and each table's columns are read at most once, however many steps ask.
TEST(SchemaCacheTest, AnUpToDateFileIsReadOnceForTheWholeRun) {
    testing::TempFolder folder;
    blank::createBlankDatabases(folder.path());
    db::Connection wtax;
    wtax.open(folder.path() / "LVWTax.mdb");
    // This pass runs without a cache and before tracing starts. It only brings the file up to
    // date, and its catalog reads are not counted.
    for (const StepDefinition& step : wealthTaxSteps()) runStep(step, &wtax);

    CatalogReads reads;
    // Tracing is switched on before the cache is built, so that anything the constructor reads is
    // counted as well.
    sqlite3_trace_v2(wtax.handle(), SQLITE_TRACE_STMT, traceCatalogReads, &reads);
    SchemaCache schema(wtax);
    int columnsAppended = 0;
    for (const StepDefinition& step : wealthTaxSteps())
        columnsAppended += runStep(step, &wtax, &schema).columnsAppended;
    // The callback holds a pointer to reads, which is destroyed before wtax because it was
    // declared later. Tracing has to stop before then.
    sqlite3_trace_v2(wtax.handle(), 0, nullptr, nullptr);
    EXPECT_EQ(columnsAppended, 0);
    EXPECT_EQ(reads.tableLists, 1);
    // Without this check the loop below would pass on an empty map, for instance if the engine's
    // column query no longer contained the text the callback looks for.
    EXPECT_FALSE(reads.columnLists.empty());
    for (const auto& [statement, count] : reads.columnLists) EXPECT_EQ(count, 1) << statement;
}

using enum StepKind;
constexpr auto CarryOn = FailureMode::CarryOn;
constexpr auto Stop = FailureMode::StopAtFirstFailure;
using enum Condition;

// The pairs of rows show what the mode decides. In AddWithFailingStatementStop, A is appended, the
// UPDATE tied to A fails, and B, C and the log entry are left out, which gives X, A. Under CarryOn
// the same failure is passed over and T ends as X, A, B, C with the log written. An existing
// column does not stop an AddColumns step in either mode, whereas a missing table does under Stop.
INSTANTIATE_TEST_SUITE_P(
    ModeByCondition, StepModeTest,
    ::testing::Values(
        ModeCase{"CreateNewTableCarryOn", CreateTable, CarryOn, TableAbsent, {"A", "B", "C"}, true},
        ModeCase{"CreateNewTableStop", CreateTable, Stop, TableAbsent, {"A", "B", "C"}, true},
        // An existing table never gets the step's columns, even those it lacks.
        ModeCase{"CreateExistingCarryOn", CreateTable, CarryOn, TableExists, {"X", "a"}, true},
        ModeCase{"CreateExistingStop", CreateTable, Stop, TableExists, {"X", "a"}, false},
        ModeCase{"AddToMissingTableCarryOn", AddColumns, CarryOn, TableAbsent, {}, true},
        ModeCase{"AddToMissingTableStop", AddColumns, Stop, TableAbsent, {}, false},
        ModeCase{"AddWithColumnPresentCarryOn",
                 AddColumns,
                 CarryOn,
                 ColumnPresent,
                 {"X", "b", "A", "C"},
                 true},
        ModeCase{"AddWithColumnPresentStop",
                 AddColumns,
                 Stop,
                 ColumnPresent,
                 {"X", "b", "A", "C"},
                 true},
        // A half-extended table is completed: the existing first column counts as done.
        ModeCase{"AddWithFirstColumnPresentStop",
                 AddColumns,
                 Stop,
                 FirstColumnPresent,
                 {"X", "A", "B", "C"},
                 true},
        ModeCase{"AddWithFailingStatementCarryOn",
                 AddColumns,
                 CarryOn,
                 StatementFails,
                 {"X", "A", "B", "C"},
                 true},
        ModeCase{
            "AddWithFailingStatementStop", AddColumns, Stop, StatementFails, {"X", "A"}, false},
        ModeCase{"SqlWithFailingStatementCarryOn", Sql, CarryOn, StatementFails, {"X"}, true},
        ModeCase{"SqlWithFailingStatementStop", Sql, Stop, StatementFails, {"X"}, false},
        ModeCase{"CreateClosedCarryOn", CreateTable, CarryOn, ConnectionClosed, {}, false},
        ModeCase{"CreateClosedStop", CreateTable, Stop, ConnectionClosed, {}, false},
        ModeCase{"AddClosedCarryOn", AddColumns, CarryOn, ConnectionClosed, {}, false},
        ModeCase{"AddClosedStop", AddColumns, Stop, ConnectionClosed, {}, false},
        ModeCase{"SqlClosedCarryOn", Sql, CarryOn, ConnectionClosed, {}, false}),
    [](const ::testing::TestParamInfo<ModeCase>& info) { return std::string(info.param.name); });

// Starting values go only into columns appended by the same run, so nothing
// stored later, or before, is overwritten.
TEST(StepEngineTest, InitialisingUpdateRunsOnlyForColumnsAppendedThisRun) {
    // The file starts with Q but not P. One row has a value in Q and the other a null, so an
    // update of Q would be visible in either row.
    testing::TempFolder folder;
    db::Connection connection =
        db::Connection::createDatabase(folder.path() / "Init.mdb",
                                       "CREATE TABLE T (X INTEGER, Q VARCHAR(50));"
                                       "INSERT INTO T VALUES (1, 'keep');"
                                       "INSERT INTO T VALUES (2, NULL)");
    constexpr ColumnDef columns[] = {{"P", ColumnKind::Text, 50}, {"Q", ColumnKind::Text, 50}};
    // The third statement names two columns and runs only if both were appended. Here P is new but
    // Q is not, so it is skipped and P keeps the empty string of the first statement instead of
    // 'both'.
    constexpr StatementDef statements[] = {
        {.sql = "UPDATE T SET P = ''", .afterColumn = "P", .initialises = "P"},
        {.sql = "UPDATE T SET Q = 'q'", .afterColumn = "Q", .initialises = "Q"},
        {.sql = "UPDATE T SET P = 'both'", .initialises = "P, Q"},
    };
    const StepDefinition step{.name = "Init",
                              .kind = StepKind::AddColumns,
                              .mode = FailureMode::StopAtFirstFailure,
                              .table = "T",
                              .columns = columns,
                              .statements = statements};

    runStep(step, &connection);
    // The dump writes a null as <Null>, so the empty field after "1|" proves that P was set to an
    // empty string and not merely left unset.
    EXPECT_EQ(rows(connection, "SELECT X, P, Q FROM T"), (Names{"1||keep", "2||<Null>"}));

    // A value stored between the runs would be lost if the second run repeated the first
    // statement.
    connection.execute("UPDATE T SET P = 'typed' WHERE X = 1");
    const StepResult second = runStep(step, &connection);
    EXPECT_EQ(second.columnsAppended, 0);
    EXPECT_EQ(second.statementsExecuted, 0);
    EXPECT_EQ(rows(connection, "SELECT X, P, Q FROM T"), (Names{"1|typed|keep", "2||<Null>"}));
}

// Each column kind comes out with the type, size and settings the programs
// rely on when they read the layout back.
TEST(StepEngineTest, ColumnKindsGiveTheirDeclaredTypes) {
    testing::TempFolder folder;
    db::Connection connection = db::Connection::createDatabase(folder.path() / "Kinds.mdb",
                                                               "CREATE TABLE Other (X INTEGER)");
    using enum ColumnKind;
    // Text appears with and without a size. The 200 must reach the declared type, while a missing
    // size must give VARCHAR without a length.
    constexpr ColumnDef columns[] = {
        {"K_Auto", AutoIncrementLong},
        {"K_Long", Long},
        {"K_Double", Double},
        {"K_Single", Single},
        {"K_Byte", Byte},
        {"K_Date", Date},
        {"K_Text", Text, 200},
        {"K_TextNoSize", Text},
        {"K_Memo", Memo},
        {"K_MemoNullable", MemoNullable},
        {"K_Fixed", FixedText},
    };
    const StepDefinition step{.name = "Kinds",
                              .kind = StepKind::CreateTable,
                              .mode = FailureMode::StopAtFirstFailure,
                              .table = "Kinds",
                              .columns = columns};
    ASSERT_TRUE(runStep(step, &connection).tableCreated);

    struct Expected {
        const char* column;
        const char* declaredType;
    };
    // Collation is part of the compared text: the text and memo kinds carry NOCASE, the numeric
    // and date kinds carry none. Memo and MemoNullable share one declared type.
    const Expected expected[] = {
        {"K_Auto", "INTEGER PRIMARY KEY AUTOINCREMENT"},
        {"K_Long", "INTEGER"},
        {"K_Double", "DOUBLE"},
        {"K_Single", "FLOAT"},
        {"K_Byte", "TINYINT"},
        {"K_Date", "DATETIME"},
        {"K_Text", "VARCHAR(200) COLLATE NOCASE"},
        {"K_TextNoSize", "VARCHAR COLLATE NOCASE"},
        {"K_Memo", "LONGTEXT COLLATE NOCASE"},
        {"K_MemoNullable", "LONGTEXT COLLATE NOCASE"},
        {"K_Fixed", "CHAR COLLATE NOCASE"},
    };
    for (const Expected& e : expected)
        EXPECT_EQ(test::columnOf(connection, "Kinds", e.column).declaredType(), e.declaredType)
            << e.column;
}

// The hook writes a row and then throws. The row is still there afterwards, so a failing code step
// keeps what it did before the failure. The exception does not leave runStep but turns into the
// failed flag, which is also set when the connection is closed.
TEST(StepEngineTest, CodeStepHookFailureIsAbsorbedAndClosedConnectionSkipsIt) {
    testing::TempFolder folder;
    db::Connection connection = db::Connection::createDatabase(
        folder.path() / "Hook.mdb", "CREATE TABLE RunLog (Entry VARCHAR(50))");
    const StepDefinition step{.name = "Hook",
                              .kind = StepKind::Code,
                              .mode = FailureMode::StopAtFirstFailure,
                              .hook = [](db::Connection& open) {
                                  open.execute("INSERT INTO RunLog VALUES ('hook')");
                                  open.execute("UPDATE NoSuchTable SET X = 1");
                              }};
    EXPECT_TRUE(runStep(step, &connection).failed);
    db::Connection closed;
    EXPECT_TRUE(runStep(step, &closed).failed);
    EXPECT_EQ(rows(connection, "SELECT Entry FROM RunLog"), Names{"hook"});
}

TEST(StepEngineTest, ADatabaseThatCannotBeWrittenIsToldApartFromOrdinaryFailures) {
    struct Case {
        const char* name;
        long number;
        bool databaseFailure;
    };
    // The first two numbers say that the object is already there, which a repeated update expects.
    // The other four say that the file takes no changes.
    const Case cases[] = {
        {"table exists", db::dberr::TableExists, false},
        {"column exists", db::dberr::FieldExists, false},
        {"read-only", db::dberr::ReadOnly, true},
        {"locked", db::dberr::LockedRecord, true},
        {"in use", db::dberr::DatabaseInUse, true},
        {"disk full", db::dberr::DiskFull, true},
    };
    testing::TempFolder folder;
    db::Connection connection =
        db::Connection::createDatabase(folder.path() / "Hook.mdb", "CREATE TABLE T (A INTEGER)");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda below captures nothing, so the number reaches it through a variable of static
        // storage, which is set again before each step runs.
        static long number = 0;
        number = c.number;
        const StepDefinition step{
            .name = "Hook",
            .kind = StepKind::Code,
            .mode = FailureMode::CarryOn,
            .hook = [](db::Connection&) { throw RuntimeError(number, "refused"); }};
        const StepResult result = runStep(step, &connection);
        EXPECT_TRUE(result.failed);
        // On a database failure the field carries the error's message, otherwise it is empty. The
        // failed flag is set in all six cases, so only this field tells the two groups apart.
        EXPECT_EQ(result.databaseFailure, c.databaseFailure ? "refused" : "");
    }
}

}  // namespace
}  // namespace levora::dbupdate
