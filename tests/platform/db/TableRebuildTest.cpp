/*
 * Checks the two ALTER TABLE forms that change a column type or add a primary key by rebuilding
 * the table. The fixture builds tables with gaps in their row ids, an index and a counter set
 * ahead of the data, so that a careless copy would show. Tests take a Snapshot, run the ALTER
 * through the connection and compare it with a second one. Others cover the hook that converts
 * values, and failures or rollbacks, after which the old table must still be there.
 */
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include "DbTestSupport.h"

#include <gtest/gtest.h>

namespace levora::db {
namespace {

using test::errorNumber;
using test::scalar;

// What a rebuild must keep: rows with their row ids, indexes and the autonumber counter.
struct Snapshot {
    // Each row is its row id, a colon and the chosen columns, joined by bars, as in "2:00123|3:N".
    std::string rows;
    std::string indexes;
    // Null when the table has no entry in sqlite_sequence.
    Value sequence;
    std::string tableSql;

    // The columns argument is an SQL expression pasted into the query. It must not give null,
    // because null || text is null and group_concat skips it, so the row would vanish from the
    // snapshot; callers therefore wrap nullable columns in ifnull. The query on sqlite_sequence
    // needs that table to exist, which the Counter column in the fixture sees to.
    static Snapshot of(Connection& conn, const std::string& table, const std::string& columns) {
        return {scalar(conn, "SELECT group_concat(r, '|') FROM (SELECT _rowid_ || ':' || " +
                                 columns + " AS r FROM [" + table + "] ORDER BY _rowid_)")
                    .textOr(""),
                scalar(conn,
                       "SELECT group_concat(sql, '|') FROM sqlite_master WHERE "
                       "type = 'index' AND tbl_name = ?",
                       {Value(table)})
                    .textOr(""),
                scalar(conn, "SELECT seq FROM sqlite_sequence WHERE name = ?", {Value(table)}),
                scalar(conn, "SELECT sql FROM sqlite_master WHERE name = ?", {Value(table)})
                    .textOr("")};
    }
};

class TableRebuildTest : public test::DbFixture {
  protected:
    // The deletes leave AssesseeInfo with rows 1, 2 and 7, and ITCustomisedItems, which has no
    // key, with row ids 2 and 3. A copy that numbered rows afresh would close these gaps. Mina's
    // date is not in ISO form, so it is read as text from a Date column, beside a real date and a
    // null.
    void SetUp() override {
        create(
            "CREATE TABLE AssesseeInfo (AssesseeNo Counter, Assessee_Name Text(50), "
            "Date_of_Birth Date, PAN Text(10));"
            "CREATE INDEX ixName ON AssesseeInfo (Assessee_Name);"
            "INSERT INTO AssesseeInfo VALUES (1, 'Asha', '1980-05-17', 'AAAPA1234A');"
            "INSERT INTO AssesseeInfo VALUES (2, 'Ravi', NULL, NULL);"
            "INSERT INTO AssesseeInfo VALUES (3, 'Gone', NULL, NULL);"
            "INSERT INTO AssesseeInfo VALUES (4, 'Mina', '04/08/2010', '');"
            "DELETE FROM AssesseeInfo WHERE AssesseeNo IN (3, 4);"
            "INSERT INTO AssesseeInfo VALUES (7, 'Mina', '04/08/2010', '');"
            "CREATE TABLE ITCustomisedItems (Code Long, OtherInfo Text(255));"
            "INSERT INTO ITCustomisedItems VALUES (1, 'x');"
            "INSERT INTO ITCustomisedItems VALUES (2, '00123');"
            "INSERT INTO ITCustomisedItems VALUES (3, NULL);"
            "DELETE FROM ITCustomisedItems WHERE Code = 1;"
            "CREATE TABLE ReminderDetails (ReminderID Long, AssesseeName Text(100));"
            "INSERT INTO ReminderDetails VALUES (10, 'a');"
            "INSERT INTO ReminderDetails VALUES (20, 'b')");
        // The counter is set to 9, above the highest existing number 7. A rebuild that let SQLite
        // derive it from the copied rows would end at 7 and hand out 8 next. The old entries go
        // first because sqlite_sequence has no unique key on the name.
        conn.execute("DELETE FROM sqlite_sequence");
        conn.execute("INSERT INTO sqlite_sequence VALUES ('AssesseeInfo', 9)");
    }
    std::string declaredType(const std::string& table, const std::string& column) {
        return scalar(conn, "SELECT type FROM pragma_table_info(?) WHERE name = ?",
                      {Value(table), Value(column)})
            .textOr("");
    }
};

TEST_F(TableRebuildTest, AlterColumnKeepsRowsRowIdsIndexesAndCounterAndRunsOnce) {
    const Snapshot before =
        Snapshot::of(conn, "AssesseeInfo", "Assessee_Name || ',' || ifnull(Date_of_Birth, 'N')");
    // No hook is set here, so the stored values must pass through unchanged: the date keeps its
    // ISO text and is not reformatted.
    conn.execute("Alter Table AssesseeInfo alter Column [Date_of_Birth] Text(50)");
    EXPECT_EQ(declaredType("AssesseeInfo", "Date_of_Birth"), "VARCHAR(50)");
    const Snapshot after =
        Snapshot::of(conn, "AssesseeInfo", "Assessee_Name || ',' || ifnull(Date_of_Birth, 'N')");
    EXPECT_EQ(after.rows, before.rows);
    EXPECT_EQ(after.rows, "1:Asha,1980-05-17|2:Ravi,N|7:Mina,04/08/2010");
    EXPECT_EQ(after.indexes, before.indexes);
    EXPECT_EQ(after.sequence, Value(9));
    EXPECT_EQ(declaredType("AssesseeInfo", "AssesseeNo"), "INTEGER");

    // The next new row is still numbered after the highest number ever given.
    conn.execute("INSERT INTO AssesseeInfo (Assessee_Name) VALUES ('New')");
    // The kept counter of 9 makes the next number 10.
    EXPECT_EQ(scalar(conn, "SELECT AssesseeNo FROM AssesseeInfo WHERE Assessee_Name = 'New'"),
              Value(10));
    // Text comparisons still ignore letter case in the new column.
    EXPECT_EQ(scalar(conn,
                     "SELECT count(*) FROM AssesseeInfo WHERE Date_of_Birth = "
                     "'04/08/2010' AND Assessee_Name = 'MINA'")
                  .toInteger(),
              1);

    const Snapshot changed = Snapshot::of(conn, "AssesseeInfo", "Assessee_Name");
    conn.execute("Alter Table AssesseeInfo alter Column [Date_of_Birth] Text(50)");
    // The column already has the requested type, so repeating the statement must leave the stored
    // CREATE TABLE text as it is. This lets the same upgrade statement be run again.
    EXPECT_EQ(Snapshot::of(conn, "AssesseeInfo", "Assessee_Name").tableSql, changed.tableSql);
}

TEST_F(TableRebuildTest, HookConvertsTheValuesOfTheChangingColumn) {
    std::vector<std::string> asked;
    // The hook is asked once for the column, not once per row, and gets the old and new types in
    // their declared form, collation included. The converter it returns is then applied to the
    // values.
    conn.setTypeChangeHook([&](const ColumnTypeChange& change) -> ValueConverter {
        asked.push_back(change.table + "." + change.column + ":" + change.oldType + "->" +
                        change.newType);
        // Values arrive already read by the old column type. 1980-05-17 is a Date and becomes
        // "17/05/1980", while the null and the text '04/08/2010' are returned unchanged.
        return [](const Value& v) { return v.type() == Value::Type::Date ? Value(v.toText()) : v; };
    });
    conn.execute("Alter Table AssesseeInfo alter Column [Date_of_Birth] Text(50)");
    EXPECT_EQ(asked, std::vector<std::string>{
                         "AssesseeInfo.Date_of_Birth:DATETIME->VARCHAR(50) COLLATE NOCASE"});
    EXPECT_EQ(scalar(conn, "SELECT group_concat(ifnull(Date_of_Birth, 'N'), '|') FROM AssesseeInfo")
                  .toText(),
              "17/05/1980|N|04/08/2010");
}

TEST_F(TableRebuildTest, FailingConverterLeavesTheTableAsItWas) {
    const Snapshot before = Snapshot::of(conn, "AssesseeInfo", "ifnull(Date_of_Birth, 'N')");
    conn.setTypeChangeHook([](const ColumnTypeChange&) -> ValueConverter {
        // Throwing from the converter stops the rebuild partway. The caller must get this same
        // error number, and the rows, the table text and the column type must be as before.
        return [](const Value&) -> Value { throw RuntimeError(13, "Type mismatch"); };
    });
    EXPECT_EQ(errorNumber([&] {
                  conn.execute("Alter Table AssesseeInfo alter Column [Date_of_Birth] Text(50)");
              }),
              13);
    const Snapshot after = Snapshot::of(conn, "AssesseeInfo", "ifnull(Date_of_Birth, 'N')");
    EXPECT_EQ(after.rows, before.rows);
    EXPECT_EQ(after.tableSql, before.tableSql);
    EXPECT_EQ(declaredType("AssesseeInfo", "Date_of_Birth"), "DATETIME");
}

// Without a key column the row id is the hidden one that SQLite assigns, so the rebuild has to
// copy it explicitly. Otherwise rows 2 and 3 would become 1 and 2.
TEST_F(TableRebuildTest, MemoChangeKeepsRowIdsOfATableWithoutKey) {
    const Snapshot before = Snapshot::of(conn, "ITCustomisedItems", "ifnull(OtherInfo, 'N')");
    conn.execute("Alter Table ITCustomisedItems alter Column [OtherInfo] memo");
    EXPECT_EQ(declaredType("ITCustomisedItems", "OtherInfo"), "LONGTEXT");
    EXPECT_EQ(Snapshot::of(conn, "ITCustomisedItems", "ifnull(OtherInfo, 'N')").rows, before.rows);
    EXPECT_EQ(before.rows, "2:00123|3:N");
}

TEST_F(TableRebuildTest, AddPrimaryKeyOnceAndRefusesNullsAndDuplicates) {
    conn.execute("Alter Table ReminderDetails Add Primary Key(ReminderID)");
    EXPECT_EQ(scalar(conn,
                     "SELECT pk FROM pragma_table_info('ReminderDetails') WHERE name = "
                     "'ReminderID'")
                  .toInteger(),
              1);
    EXPECT_EQ(scalar(conn, "SELECT group_concat(AssesseeName) FROM ReminderDetails").toText(),
              "a,b");
    EXPECT_EQ(errorNumber([&] { conn.execute("INSERT INTO ReminderDetails VALUES (10, 'c')"); }),
              dberr::DuplicateKey);
    const std::string sql = Snapshot::of(conn, "ReminderDetails", "AssesseeName").tableSql;
    // The key is already there, and the name matches despite its lower case, so nothing is rebuilt
    // and no error is raised.
    conn.execute("Alter Table ReminderDetails Add Primary Key(reminderid)");
    EXPECT_EQ(Snapshot::of(conn, "ReminderDetails", "AssesseeName").tableSql, sql);

    conn.execute("CREATE TABLE Dup (K Long, V Text)");
    conn.execute("INSERT INTO Dup VALUES (1, 'a')");
    conn.execute("INSERT INTO Dup VALUES (1, 'b')");
    EXPECT_EQ(errorNumber([&] { conn.execute("ALTER TABLE Dup ADD PRIMARY KEY (K)"); }),
              dberr::DuplicateKey);
    // The keys are now 1 and null, so the duplicate is gone and only the null can be the reason
    // for refusal. The check has to be explicit, because SQLite fills in a number when null is
    // inserted into an INTEGER PRIMARY KEY.
    conn.execute("UPDATE Dup SET K = NULL WHERE V = 'b'");
    EXPECT_EQ(errorNumber([&] { conn.execute("ALTER TABLE Dup ADD PRIMARY KEY (K)"); }),
              dberr::NullInKey);
    EXPECT_EQ(scalar(conn, "SELECT count(*) FROM Dup").toInteger(), 2);
    // A sum of 0 means that no column belongs to a key, so both failed attempts left the table
    // without one.
    EXPECT_EQ(scalar(conn, "SELECT sum(pk) FROM pragma_table_info('Dup')").toInteger(), 0);
}

// A missing table and a missing column are told apart by number, for both ALTER forms.
TEST_F(TableRebuildTest, MissingTableOrColumnFails) {
    const struct {
        std::string sql;
        long number;
    } cases[] = {
        {"Alter Table Nope alter Column [OtherInfo] memo", dberr::TableNotFound},
        {"Alter Table ITCustomisedItems alter Column [Nope] memo", dberr::ItemNotFound},
        {"Alter Table Nope Add Primary Key(ReminderID)", dberr::TableNotFound},
        {"Alter Table ReminderDetails Add Primary Key(Nope)", dberr::ItemNotFound},
    };
    for (const auto& c : cases)
        EXPECT_EQ(errorNumber([&] { conn.execute(c.sql); }), c.number) << c.sql;
}

TEST_F(TableRebuildTest, RebuildInsideACallersTransactionIsUndoneWithIt) {
    // The rebuild runs inside a transaction the caller has already opened, so it must not commit
    // on its own; if it did, the rollback would have nothing left to undo.
    conn.beginTrans();
    conn.execute("Alter Table ITCustomisedItems alter Column [OtherInfo] memo");
    conn.rollbackTrans();
    EXPECT_EQ(declaredType("ITCustomisedItems", "OtherInfo"), "VARCHAR(255)");
    // Two rows is the count that SetUp leaves after its delete.
    EXPECT_EQ(scalar(conn, "SELECT count(*) FROM ITCustomisedItems").toInteger(), 2);
}

}  // namespace
}  // namespace levora::db
