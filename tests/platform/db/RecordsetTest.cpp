/*
 * Runs Recordset against a real SQLite file to pin down its cursor, editing and type conversion
 * rules. Each test starts from a fresh PrePaidTaxes table, fills it through the connection, then
 * opens a recordset and moves, edits or deletes through it. Edits stay pending until update or a
 * move to another row writes them, and the tests often check the result with a separate scalar
 * query on the same connection. Failures are compared by error number, so those numbers are part
 * of the contract.
 */
#include "platform/db/Recordset.h"

#include "DbTestSupport.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

namespace levora::db {
namespace {

using test::errorNumber;
using test::scalar;

class RecordsetTest : public test::DbFixture {
  protected:
    // The script uses Jet type words, so creating the table already depends on their mapping.
    // BSRCode gets a unique index on a column that ignores letter case, which the duplicate key
    // test relies on.
    void SetUp() override {
        create(
            "CREATE TABLE PrePaidTaxes (ID Counter, AssesseeNo Long, FY Text(9), "
            "BSRCode Text(20), Notes memo, DateOfPayment Date, Amount Double, Paid YesNo);"
            "CREATE UNIQUE INDEX ix ON PrePaidTaxes (BSRCode)");
    }
    // Opens with an updatable lock. The default filter hides rows of other assessees, so a test
    // can add rows for number 9 and still see an empty recordset.
    void openForUpdate(
        const std::string& sql = "Select * From [PrePaidTaxes] where AssesseeNo = 1") {
        rs.open(sql, conn, CursorType::Dynamic, LockType::Optimistic);
    }
    // Declared in the derived class, so it is destroyed before the connection in the base class.
    Recordset rs;
};

TEST_F(RecordsetTest, AddNewShowsTheAutonumberTheRowGets) {
    // These rows take numbers 1 and 2. Deleting the second leaves the AUTOINCREMENT counter at 2,
    // so the next row must get 3, where a guess from the highest existing ID would give 2.
    conn.execute("INSERT INTO PrePaidTaxes (AssesseeNo, BSRCode) VALUES (9, 'x1')");
    conn.execute("INSERT INTO PrePaidTaxes (AssesseeNo, BSRCode) VALUES (9, 'x2')");
    conn.execute("DELETE FROM PrePaidTaxes WHERE BSRCode = 'x2'");  // number 2 is never reused

    openForUpdate();
    // An empty result is at the beginning and at the end at once; addNew then gives it a current
    // row.
    EXPECT_TRUE(rs.eof());
    EXPECT_TRUE(rs.bof());
    rs.addNew();
    EXPECT_FALSE(rs.eof());
    // The number can be read before update has written the row, and the field name is matched
    // without regard to case.
    EXPECT_EQ(rs["id"], Value(3));
    rs.setField("AssesseeNo", Value(1));
    rs.setField("bsrcode", Value("0510308"));
    rs.update();
    EXPECT_EQ(rs["ID"], Value(3));
    rs.addNew();
    EXPECT_EQ(rs["ID"], Value(4));
    rs.setField("AssesseeNo", Value(1));
    rs.update();
    // The stored numbers must equal the ones shown before saving. The second row has no BSRCode,
    // which the unique index allows because SQLite treats nulls as distinct.
    EXPECT_EQ(
        scalar(conn, "SELECT group_concat(ID) FROM PrePaidTaxes WHERE AssesseeNo = 1").toText(),
        "3,4");
}

// Conversion happens in setField, according to the declared type of the column and not the type of
// the value given. Text dates are read day first here, unlike date literals in SQL: 17/05/2013 is
// 17 May. A whole Double put into a text column loses its decimal part, so 1500.0 reads as "1500".
TEST_F(RecordsetTest, FieldsConvertToTheDeclaredTypeOnAssignment) {
    openForUpdate();
    rs.addNew();
    rs.setField("AssesseeNo", Value("1"));
    rs.setField("BSRCode", Value("00123"));
    rs.setField("Notes", Value(1500.0));
    rs.setField("DateOfPayment", Value("17/05/2013"));
    rs.setField("Amount", Value(" 12.5"));
    rs.setField("Paid", Value(true));
    rs.update();
    rs.close();

    rs.open("SELECT * FROM PrePaidTaxes", conn);
    EXPECT_EQ(rs["AssesseeNo"], Value(1));
    EXPECT_EQ(rs["BSRCode"], Value("00123"));
    EXPECT_EQ(rs["Notes"], Value("1500"));
    EXPECT_EQ(rs["DateOfPayment"], Value(DateTime{2013, 5, 17}));
    EXPECT_EQ(rs["Amount"], Value(12.5));
    EXPECT_EQ(rs["Paid"], Value(true));
    EXPECT_EQ(scalar(conn, "SELECT DateOfPayment FROM PrePaidTaxes").toText(), "17/05/2013");
    // A date is stored as text, and the code with leading zeros stays text; a numeric column would
    // have turned 00123 into 123.
    EXPECT_EQ(
        scalar(conn, "SELECT typeof(DateOfPayment) || typeof(BSRCode) FROM PrePaidTaxes").toText(),
        "texttext");
    rs.close();

    openForUpdate();
    rs.addNew();
    const struct {
        std::string field;
        Value value;
    } refused[] = {
        {"Amount", Value("abc")},       {"Amount", Value("")},
        {"AssesseeNo", Value("1,500")}, {"DateOfPayment", Value("31/02/2013")},
        {"DateOfPayment", Value(5)},
    };
    // A failed assignment raises an error instead of storing null or zero: empty text is no
    // number, a grouping comma is not accepted, 31 February does not exist and a plain integer is
    // no date.
    for (const auto& r : refused)
        EXPECT_EQ(errorNumber([&] { rs.setField(r.field, r.value); }), dberr::ConversionError)
            << r.field;
    EXPECT_EQ(errorNumber([&] { rs.setField("Nope", Value(1)); }), dberr::ItemNotFound);
}

TEST_F(RecordsetTest, ARunOfWritesReadsNothingBackUntilARowIsRead) {
    conn.execute("INSERT INTO PrePaidTaxes (AssesseeNo, BSRCode, Amount) VALUES (1, 'a', 5)");
    openForUpdate();
    std::vector<std::string> run;
    // SQLite calls back as each statement starts to run. The lambda captures nothing so that it
    // can become a C function pointer, and the vector reaches it through the context argument. The
    // text recorded is the SQL as prepared, without bound values.
    sqlite3_trace_v2(
        conn.handle(), SQLITE_TRACE_STMT,
        [](unsigned, void* into, void* stmt, void*) {
            static_cast<std::vector<std::string>*>(into)->push_back(
                sqlite3_sql(static_cast<sqlite3_stmt*>(stmt)));
            return 0;
        },
        &run);
    rs.setField("Amount", Value(7));
    rs.update();
    for (int i = 1; i <= 50; ++i) {
        rs.addNew();
        rs.setField("AssesseeNo", Value(1));
        rs.setField("BSRCode", Value("b" + std::to_string(i)));
        rs.setField("Amount", Value(std::to_string(i) + ".5"));
        rs.update();
    }
    // Statements that read a row back (the next autonumber's aside).
    const auto selects = [&] {
        // Both ways of reading a row back are counted, a SELECT and a RETURNING clause. Texts
        // containing "seq" are left out because finding the next autonumber is allowed.
        return std::count_if(run.begin(), run.end(), [](const std::string& sql) {
            return (sql.find("SELECT") != std::string::npos ||
                    sql.find("RETURNING") != std::string::npos) &&
                   sql.find("seq") == std::string::npos;
        });
    };
    // One edit and fifty inserts have run by now without a row being read back.
    EXPECT_EQ(selects(), 0);
    // Each written row reads as stored when it is read: its number, the
    // converted amount, and what the insert left out.
    EXPECT_EQ(rs["ID"], Value(51));
    // The text "50.5" was converted for the Double column. Together with the ID before it and Paid
    // after it, this costs one SELECT, so the row is kept once it has been read.
    EXPECT_EQ(rs["Amount"], Value(50.5));
    EXPECT_EQ(rs["Paid"], Value());
    EXPECT_EQ(selects(), 1);
    rs.moveFirst();
    EXPECT_EQ(rs["Amount"], Value(7.0));
    EXPECT_EQ(rs["BSRCode"], Value("a"));
    // The trace must be switched off before the test ends: run is a local variable, while the
    // connection belongs to the fixture and lives on.
    sqlite3_trace_v2(conn.handle(), 0, nullptr, nullptr);
}

TEST_F(RecordsetTest, TextColumnsReadAsTextAndNullStaysApartFromEmpty) {
    // The empty text must come back as empty text, while DateOfPayment, which is not named in the
    // insert, must come back as null.
    conn.execute("INSERT INTO PrePaidTaxes (AssesseeNo, BSRCode, Notes) VALUES (1, ?, ?)",
                 {Value("00123"), Value("")});
    // Digits stored as a number by other means still read as text from a text column.
    conn.execute(
        "INSERT INTO PrePaidTaxes (AssesseeNo, BSRCode, Notes, DateOfPayment) "
        "VALUES (1, 456, NULL, '04/08/2010')");
    rs.open("Select * From PrePaidTaxes where AssesseeNo = 1", conn);
    EXPECT_EQ(rs["bsrcode"], Value("00123"));
    EXPECT_EQ(rs["Notes"], Value(""));
    EXPECT_TRUE(rs["DateOfPayment"].isNull());
    rs.moveNext();
    EXPECT_EQ(rs["BSRCode"], Value("456"));
    EXPECT_TRUE(rs["Notes"].isNull());
    // A text that is no ISO date in a Date column is given back as it is.
    EXPECT_EQ(rs["DateOfPayment"], Value("04/08/2010"));
}

TEST_F(RecordsetTest, RowsComeInInsertionOrderAndNavigationStopsAtTheEnd) {
    // An index that covers the query would otherwise give its own order.
    conn.execute("CREATE INDEX ixKey ON PrePaidTaxes (AssesseeNo, BSRCode)");
    for (const char* code : {"c", "a", "b"})
        conn.execute("INSERT INTO PrePaidTaxes (AssesseeNo, BSRCode) VALUES (1, ?)", {Value(code)});
    // Joins the first column of each row into one text, so the row order shows as a string such as
    // "cab". The lock type is a parameter because read-only and updatable queries must give the
    // same order.
    const auto order = [&](const std::string& sql, LockType lock) {
        Recordset r;
        r.open(sql, conn, CursorType::ForwardOnly, lock, {Value(1)});
        std::string text;
        for (; !r.eof(); r.moveNext()) text += r.field(std::size_t{0}).toText();
        return text;
    };
    EXPECT_EQ(order("SELECT BSRCode FROM PrePaidTaxes WHERE AssesseeNo = ?", LockType::ReadOnly),
              "cab");
    EXPECT_EQ(order("SELECT BSRCode FROM PrePaidTaxes WHERE AssesseeNo = ?", LockType::Optimistic),
              "cab");
    // An ORDER BY in the query wins over insertion order.
    EXPECT_EQ(order("SELECT BSRCode FROM PrePaidTaxes WHERE AssesseeNo = ? ORDER BY BSRCode",
                    LockType::ReadOnly),
              "abc");

    rs.open("SELECT BSRCode FROM PrePaidTaxes WHERE AssesseeNo = ?", conn, CursorType::ForwardOnly,
            LockType::ReadOnly, {Value(1)});
    // The count is complete before the first move, even for a forward-only cursor.
    EXPECT_EQ(rs.recordCount(), 3);
    while (!rs.eof()) rs.moveNext();
    // Reaching the end is no error, but moving on from there is.
    EXPECT_EQ(errorNumber([&] { rs.moveNext(); }), dberr::NoCurrentRecord);
    EXPECT_EQ(errorNumber([&] { (void)rs["BSRCode"]; }), dberr::NoCurrentRecord);
    // Going back works although the cursor was opened as forward-only.
    rs.moveFirst();
    EXPECT_EQ(rs["BSRCODE"], Value("c"));
    EXPECT_EQ(errorNumber([&] { (void)rs["Missing"]; }), dberr::ItemNotFound);
    EXPECT_EQ(errorNumber([&] { (void)rs.field(std::size_t{7}); }), dberr::ItemNotFound);
    EXPECT_EQ(errorNumber([&] { rs.addNew(); }), dberr::NotUpdatable);
}

TEST_F(RecordsetTest, EditAndDeleteWorkOnTheCurrentRowOnly) {
    for (const char* code : {"a", "b", "c"})
        conn.execute("INSERT INTO PrePaidTaxes (AssesseeNo, BSRCode, Amount) VALUES (1, ?, 1)",
                     {Value(code)});
    // Rows a, b and c start with Amount 1. Row b is set to 250, row a is deleted, and b is changed
    // again to 7 without a call to update.
    openForUpdate();
    rs.moveNext();
    rs.setField("Amount", Value(250));
    rs.update();
    EXPECT_EQ(rs["Amount"], Value(250.0));
    rs.moveFirst();
    rs.deleteCurrent();
    // A deleted row keeps its place until the next move, but its fields can no longer be read.
    EXPECT_EQ(errorNumber([&] { (void)rs["BSRCode"]; }), dberr::NoCurrentRecord);
    rs.moveNext();
    EXPECT_EQ(rs["BSRCode"], Value("b"));
    // A pending edit is saved when the recordset moves on.
    rs.setField("Amount", Value(7));
    rs.moveNext();
    EXPECT_EQ(
        scalar(conn, "SELECT group_concat(BSRCode || '=' || Amount) FROM PrePaidTaxes").toText(),
        "b=7.0,c=1.0");
}

TEST_F(RecordsetTest, DeletingEveryRowInALoopReachesTheEndWithoutError) {
    for (const char* code : {"a", "b", "c"})
        conn.execute("INSERT INTO PrePaidTaxes (AssesseeNo, BSRCode) VALUES (1, ?)", {Value(code)});
    openForUpdate();
    // The deleted last row is still the current one: MoveNext goes from it to the end.
    int deleted = 0;
    // The loop depends on deleteCurrent not moving: if it already stepped to the next row,
    // moveNext would skip one, and after the last row it would raise an error.
    while (!rs.eof()) {
        rs.deleteCurrent();
        ++deleted;
        rs.moveNext();
    }
    EXPECT_EQ(deleted, 3);
    EXPECT_EQ(errorNumber([&] { rs.moveNext(); }), dberr::NoCurrentRecord);
    EXPECT_EQ(scalar(conn, "SELECT count(*) FROM PrePaidTaxes").toInteger(), 0);
}

TEST_F(RecordsetTest, DuplicateKeyFailsAndKeepsTheChangePending) {
    conn.execute("INSERT INTO PrePaidTaxes (AssesseeNo, BSRCode) VALUES (1, 'a')");
    openForUpdate();
    rs.addNew();
    rs.setField("AssesseeNo", Value(1));
    // "A" collides with the stored 'a' because the column and its index ignore letter case.
    rs.setField("BSRCode", Value("A"));
    EXPECT_EQ(errorNumber([&] { rs.update(); }), dberr::DuplicateKey);
    // The failed update keeps the new row and its values, so the caller can correct one field and
    // call update again without a second addNew.
    EXPECT_EQ(rs["BSRCode"], Value("A"));
    rs.setField("BSRCode", Value("b"));
    rs.update();
    EXPECT_EQ(scalar(conn, "SELECT count(*) FROM PrePaidTaxes").toInteger(), 2);
}

// A join, an aggregate and a DISTINCT give rows that do not stand for one row of one table, so an
// updatable open must refuse them at once and not at the first edit.
TEST_F(RecordsetTest, OnlySingleTableQueriesAreUpdatable) {
    conn.execute("CREATE TABLE Other (AssesseeNo Long)");
    const std::string queries[] = {
        "SELECT p.BSRCode, o.AssesseeNo FROM PrePaidTaxes p JOIN Other o ON 1",
        "SELECT count(*) FROM PrePaidTaxes",
        "SELECT DISTINCT FY FROM PrePaidTaxes",
    };
    for (const std::string& sql : queries) {
        Recordset r;
        EXPECT_EQ(
            errorNumber([&] { r.open(sql, conn, CursorType::Dynamic, LockType::Optimistic); }),
            dberr::NotUpdatable)
            << sql;
    }
    Recordset r;
    // A missing table has its own error number and is not reported as a query that cannot be
    // updated.
    EXPECT_EQ(errorNumber([&] {
                  r.open("SELECT * FROM Missing", conn, CursorType::Dynamic, LockType::Optimistic);
              }),
              dberr::TableNotFound);
}

TEST_F(RecordsetTest, ClosingTheConnectionStopsUpdatesButNotReading) {
    conn.execute("INSERT INTO PrePaidTaxes (AssesseeNo, BSRCode) VALUES (1, 'a')");
    openForUpdate();
    conn.close();
    // The row can still be read because its data was fetched before the connection closed; adding
    // a row needs the connection and fails.
    EXPECT_EQ(rs["BSRCode"], Value("a"));
    EXPECT_EQ(errorNumber([&] { rs.addNew(); }), dberr::InvalidConnection);
}

}  // namespace
}  // namespace levora::db
