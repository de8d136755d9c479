/*
 * Checks the text side of the Jet SQL layer without opening a database: the expectations compare
 * strings, paths and parsed structures. The central call is translate, which rewrites a statement
 * for SQLite and, when a query refers to another database file, asks a callback for the schema
 * name to put in its place. AttachRecorder stands in for that callback, so the paths in the tests
 * need not exist. Type mapping, ALTER parsing and script splitting are checked through their own
 * functions.
 */
#include "platform/db/JetSql.h"

#include <gtest/gtest.h>

namespace levora::db::jet {
namespace {

// Records every file the translation attaches and names it ext1, ext2, ...
struct AttachRecorder {
    std::vector<std::filesystem::path> files;
    // The callable holds a pointer to this recorder, so the recorder must outlive it and stay
    // where it is. The file is pushed before the count is taken, so the first one is named ext1. A
    // path asked for twice would get two names.
    AttachFile callback() {
        return [this](const std::filesystem::path& file) {
            files.push_back(file);
            return "ext" + std::to_string(files.size());
        };
    }
};

// Jet date literals put the month first: #08/04/2010# is 4 August and becomes '2010-08-04'. The 31
// in the second literal can only be a day, which settles the order. A time part is kept after a
// space, and the same characters inside quotes stay text.
TEST(JetSqlTest, DateLiteralsBecomeIsoTextsOutsideQuotes) {
    AttachRecorder rec;
    EXPECT_EQ(
        translate("SELECT * FROM t WHERE d >= #08/04/2010# AND n = '#08/04/2010#'", rec.callback())
            .sql,
        "SELECT * FROM t WHERE d >= '2010-08-04' AND n = '#08/04/2010#'");
    EXPECT_EQ(translate("SELECT #1/31/2014 10:30:00#", rec.callback()).sql,
              "SELECT '2014-01-31 10:30:00'");
    // Not a date: left alone for SQLite to judge.
    EXPECT_EQ(translate("SELECT a # b", rec.callback()).sql, "SELECT a # b");
}

// Text types gain COLLATE NOCASE so that comparisons in SQLite ignore letter case, and a length
// such as (50) is carried over. The words are matched in either case.
TEST(JetSqlTest, TypeWordsMapToTheDeclaredTypes) {
    const struct {
        std::string jet;
        std::string declared;
    } cases[] = {
        {"Text(50)", "VARCHAR(50) COLLATE NOCASE"},
        {"text", "VARCHAR COLLATE NOCASE"},
        {"VARCHAR(20)", "VARCHAR(20) COLLATE NOCASE"},
        {"memo", "LONGTEXT COLLATE NOCASE"},
        {"LONGTEXT", "LONGTEXT COLLATE NOCASE"},
        {"Long", "INTEGER"},
        {"INTEGER", "INTEGER"},
        {"Short", "SMALLINT"},
        {"Byte", "TINYINT"},
        {"Single", "FLOAT"},
        {"FLOAT", "FLOAT"},
        {"Double", "DOUBLE"},
        {"Currency", "DECIMAL"},
        {"YesNo", "BOOLEAN"},
        {"Date", "DATETIME"},
        {"Char", "CHAR COLLATE NOCASE"},
        {"Counter", "INTEGER PRIMARY KEY AUTOINCREMENT"},
    };
    // A word without a mapping shows up as "?" in the failure message instead of reading an empty
    // optional.
    for (const auto& c : cases) EXPECT_EQ(mapType(c.jet).value_or("?"), c.declared) << c.jet;
    EXPECT_FALSE(mapType("Widget").has_value());
    // A known word is still refused when it carries a length it does not take.
    EXPECT_FALSE(mapType("Long(5)").has_value());
}

TEST(JetSqlTest, DdlTypeWordsAreMappedOnlyWhereTheyAreTypes) {
    AttachRecorder rec;
    // The columns named [Text] and Memo keep their names because a type is expected only after a
    // column name. Counter already maps to a text with PRIMARY KEY in it, so the words that follow
    // it must not appear twice. An explicit COLLATE BINARY takes the place of the NOCASE that
    // would be added.
    EXPECT_EQ(translate("CREATE TABLE [A b] ([Text] Text(50), Memo memo, n Long, "
                        "id Counter PRIMARY KEY, c VARCHAR(9) COLLATE BINARY)",
                        rec.callback())
                  .sql,
              "CREATE TABLE [A b] ([Text] VARCHAR(50) COLLATE NOCASE, Memo LONGTEXT COLLATE "
              "NOCASE, n INTEGER, id INTEGER PRIMARY KEY AUTOINCREMENT, c VARCHAR(9) COLLATE "
              "BINARY)");
    // Declared types written by our own scripts stay as they are.
    const std::string declared =
        "CREATE TABLE t (ID INTEGER PRIMARY KEY AUTOINCREMENT, N VARCHAR(50) COLLATE NOCASE, "
        "M LONGTEXT COLLATE NOCASE, C CHAR COLLATE NOCASE, D DATETIME, F FLOAT, A DECIMAL(18,4))";
    EXPECT_EQ(translate(declared, rec.callback()).sql, declared);
    EXPECT_EQ(translate("ALTER TABLE t ADD COLUMN x Double", rec.callback()).sql,
              "ALTER TABLE t ADD COLUMN x DOUBLE");
    // Outside table definitions Long is a column name, so nothing is mapped.
    EXPECT_EQ(translate("UPDATE t SET Long = 'Text(5)'", rec.callback()).sql,
              "UPDATE t SET Long = 'Text(5)'");
}

TEST(JetSqlTest, AlterStatementsAreRecognised) {
    const AlterStatement change =
        parseAlter("Alter Table AssesseeInfo alter Column [Date_of_Birth] Text(50)");
    // The wrong alternative would make std::get throw, so the test stops here first. The type
    // below is expected as written, not yet mapped, while the brackets are gone from the column
    // name.
    ASSERT_TRUE(std::holds_alternative<AlterColumn>(change));
    EXPECT_EQ(std::get<AlterColumn>(change).table, "AssesseeInfo");
    EXPECT_EQ(std::get<AlterColumn>(change).column, "Date_of_Birth");
    EXPECT_EQ(std::get<AlterColumn>(change).type, "Text(50)");

    const AlterStatement key =
        parseAlter("Alter Table ReminderDetails Add Primary Key(ReminderID)");
    ASSERT_TRUE(std::holds_alternative<AddPrimaryKey>(key));
    EXPECT_EQ(std::get<AddPrimaryKey>(key).table, "ReminderDetails");
    EXPECT_EQ(std::get<AddPrimaryKey>(key).columns, std::vector<std::string>{"ReminderID"});

    // Adding a column is not one of the two parsed forms; translate handles it, as the ADD COLUMN
    // case above shows.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(parseAlter("ALTER TABLE t ADD c Long")));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(parseAlter("SELECT 1")));
}

TEST(JetSqlTest, AnotherDatabaseFileInTheFromClauseIsAttachedAndItsPasswordKept) {
    AttachRecorder rec;
    // The password must leave the SQL text and come back in secrets. The backslash in the path is
    // turned into a slash before the callback sees it.
    const Translation t = translate(
        "SELECT Office_Name FROM [/data/db\\Assessee.mdb; PWD=s3cret].AssesseeInfo where "
        "AssesseeNo=5 ",
        rec.callback());
    EXPECT_EQ(t.sql, "SELECT Office_Name FROM ext1.AssesseeInfo where AssesseeNo=5 ");
    EXPECT_EQ(rec.files, std::vector<std::filesystem::path>{"/data/db/Assessee.mdb"});
    EXPECT_EQ(t.secrets, std::vector<std::string>{"s3cret"});

    const Translation odbc =
        translate("SELECT * FROM [;DATABASE=/x/LVIT.mdb;PWD=pw].[Deduction] d", rec.callback());
    // The recorder is shared by the three queries, so the numbering goes on from ext1.
    EXPECT_EQ(odbc.sql, "SELECT * FROM ext2.[Deduction] d");

    // The first IN names a database file and is removed, while the second is the list operator and
    // must stay. The doubled quote in the path stands for one quote.
    const Translation in =
        translate("SELECT * FROM [Urban Land] IN '/x/o''k.mdb' WHERE a IN (1)", rec.callback());
    EXPECT_EQ(in.sql, "SELECT * FROM ext3.[Urban Land] WHERE a IN (1)");
    EXPECT_EQ(rec.files.back(), std::filesystem::path("/x/o'k.mdb"));

    // A plain bracketed name is a name.
    EXPECT_EQ(translate("SELECT [a;b].c FROM t",
                        [](const auto&) -> std::string {
                            // Reaching the callback is itself the failure: a semicolon inside
                            // brackets does not make a name a connection string.
                            ADD_FAILURE();
                            return "";
                        })
                  .sql,
              "SELECT [a;b].c FROM t");
}

TEST(JetSqlTest, ScriptsSplitAtSemicolonsOutsideQuotesAndComments) {
    const auto statements = splitStatements(
        "CREATE TABLE t (a Text); -- a; comment\nINSERT INTO t VALUES ('x;y');\n  ;\n"
        "INSERT INTO [odd;name] VALUES (1)");
    // The blank piece between two semicolons is dropped, which leaves three statements. The
    // comment travels with the statement after it, and its own semicolon does not split.
    ASSERT_EQ(statements.size(), 3u);
    EXPECT_EQ(statements[0], "CREATE TABLE t (a Text)");
    EXPECT_EQ(statements[1], "-- a; comment\nINSERT INTO t VALUES ('x;y')");
    EXPECT_EQ(statements[2], "INSERT INTO [odd;name] VALUES (1)");
}

}  // namespace
}  // namespace levora::db::jet
