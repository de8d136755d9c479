/*
 * Drives connections, transactions and recordsets against real files in temporary folders, from
 * opening and its failures through locking, saving and rollback to reading tables of another file.
 * Most checks run an operation through errorNumber, compare the number with a dberr constant, and
 * then query the database again to prove what was kept or undone. Tests on the fixture share its
 * conn and file, which create() sets up, so each calls create() before using them. Some tests
 * damage a file, hold locks from a second connection or open files in a child process, and there
 * the order of steps matters.
 */
#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

#include "DbTestSupport.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

namespace levora::db {
namespace {

using test::DbFixture;
using test::errorNumber;
using test::scalar;
using test::writeFile;

// Goes into the connection strings as the password. Tests search error descriptions for it, so it
// must be a text that would not turn up in a message or path by chance.
constexpr const char* secret = "Zq8Pw3Kx";

// The path goes in without quotes, which suits plain temporary paths only. Names with semicolons
// or quotes need connectionValue, as a later test does.
std::string connectionString(const std::filesystem::path& file) {
    return "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + file.string() +
           ";Jet OLEDB:Database Password=" + secret + ";Persist Security Info=False";
}

TEST(ConnectionOpenTest, OpeningNeverCreatesAFileAndRejectsWhatIsNoDatabase) {
    testing::TempFolder dir;
    writeFile(dir / "notes.mdb", "this is not a database file, just some text");
    writeFile(dir / "empty.mdb", "");
    // A missing file and a missing folder have different numbers. The empty file needs its own row
    // because SQLite by itself accepts a file of zero bytes as a new, empty database.
    const struct {
        std::filesystem::path file;
        long number;
    } cases[] = {
        {dir / "missing.mdb", dberr::FileNotFound},
        {dir / "no-folder" / "LVIT.mdb", dberr::InvalidPath},
        {dir / "notes.mdb", dberr::UnrecognizedFormat},
        {dir / "empty.mdb", dberr::UnrecognizedFormat},
    };
    for (const auto& c : cases) {
        Connection conn;
        std::string description;
        EXPECT_EQ(errorNumber([&] { conn.open(connectionString(c.file)); }, &description), c.number)
            << c.file;
        EXPECT_EQ(conn.state(), ObjectState::Closed);
        EXPECT_EQ(description.find(secret), std::string::npos) << description;
    }
    // SQLite can create or fill a file when it opens it, so the failed attempts must have left no
    // new file and not one byte in the empty one.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing.mdb"));
    EXPECT_EQ(std::filesystem::file_size(dir / "empty.mdb"), 0u);

    std::string description;
    Connection conn;
    errorNumber([&] { conn.open(connectionString(dir / "missing.mdb")); }, &description);
    EXPECT_EQ(description, "Could not find file '" + (dir / "missing.mdb").string() + "'.");
}

TEST(ConnectionOpenTest, ADatabaseAnotherProgramKeepsLockedIsInUseNotDamaged) {
    testing::TempFolder dir;
    const std::filesystem::path file = dir / "LVWTax.mdb";
    Connection holder = Connection::createDatabase(file, "CREATE TABLE t (a INTEGER)");
    // The exclusive transaction keeps other connections from reading the file, so the open below
    // can succeed only after the ROLLBACK. The same conn is then used again, which shows that a
    // failed open leaves it fit for another try.
    holder.execute("BEGIN EXCLUSIVE");
    Connection conn;
    std::string description;
    EXPECT_EQ(errorNumber([&] { conn.open(connectionString(file)); }, &description),
              dberr::DatabaseInUse);
    EXPECT_EQ(description, "The database '" + file.string() + "' is in use by another program.");
    EXPECT_EQ(conn.state(), ObjectState::Closed);
    holder.execute("ROLLBACK");
    conn.open(connectionString(file));
    EXPECT_EQ(conn.state(), ObjectState::Open);
}

// The open's failure says what is wrong with the file, never "Could not find"
// for a file that is there. The open runs in a child process, which as root
// takes an ordinary user's rights, so that a missing permission counts.
TEST(ConnectionOpenTest, SaysWhatIsWrongWithAFileThatIsThereButCannotBeUsed) {
    testing::TempFolder dir;
    writeFile(dir / "notes.mdb", "this is not a database file, just some text");
    for (const char* name : {"damaged.mdb", "private.mdb"})
        Connection::createDatabase(dir / name, "CREATE TABLE t (a INTEGER)");
    {
        // The schema's page, after the file header, overwritten.
        std::fstream damaged(dir / "damaged.mdb", std::ios::in | std::ios::out | std::ios::binary);
        // The SQLite file header is the first 100 bytes. Leaving it whole keeps the file
        // recognizable as a database, so the result is the damaged message and not the one for a
        // file that is no database.
        damaged.seekp(100);
        const std::string garbage(900, '\xa5');
        damaged.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    // Only the one file is closed to others; the folder is open to them.
    using std::filesystem::perms;
    std::filesystem::permissions(dir.path(), perms::owner_all | perms::group_read |
                                                 perms::group_exec | perms::others_read |
                                                 perms::others_exec);
    // With no permission bits even the owner is refused, so the case also works when the tests run
    // as an ordinary user and the child changes nothing about itself.
    std::filesystem::permissions(dir / "private.mdb", perms::none);
    struct Case {
        const char* name;
        long number;
        std::string description;
    };
    const auto path = [&](const char* name) { return (dir / name).string(); };
    // The descriptions are compared as beginnings, so the damaged row can stop before the detail
    // that follows in the message.
    const Case cases[] = {
        {"notes.mdb", dberr::UnrecognizedFormat,
         "Unrecognized database format '" + path("notes.mdb") + "': the file is not a database."},
        {"damaged.mdb", dberr::UnrecognizedFormat,
         "The database '" + path("damaged.mdb") + "' is damaged"},
        {"private.mdb", dberr::NoPermission,
         "You do not have permission to open the database '" + path("private.mdb") + "'."},
    };
    // Must differ from 0 and 1, which the child uses to say whether it wrote its answer.
    constexpr int CannotDropRights = 3;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        int pipe[2];
        // The child's results would be lost with its process, so it sends them through this pipe
        // as the number, a bar and the description, and the parent does the checking.
        ASSERT_EQ(::pipe(pipe), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(pipe[0]);
            // Only the permission case needs fewer rights. The group is changed before the user,
            // because a process that has stopped being root may no longer change its group. The
            // child leaves by _exit, so it neither runs the destructors of the parent's objects,
            // such as dir, nor goes on with the remaining tests.
            const bool privileged = ::geteuid() == 0 && c.number == dberr::NoPermission;
            if (privileged && (::setgid(65534) != 0 || ::setuid(65534) != 0))
                ::_exit(CannotDropRights);
            std::string description;
            Connection conn;
            const long number = errorNumber([&] { conn.open(dir / c.name); }, &description);
            const std::string answer = std::to_string(number) + "|" + description;
            const bool written = ::write(pipe[1], answer.data(), answer.size()) ==
                                 static_cast<ssize_t>(answer.size());
            ::_exit(written ? 0 : 1);
        }
        ::close(pipe[1]);
        // The parent has closed its own writing end, or read would wait forever for the end of the
        // data. It reads everything before waiting for the child, so a long answer cannot fill the
        // pipe and block both.
        std::string answer;
        char buffer[512];
        for (ssize_t n = 0; (n = ::read(pipe[0], buffer, sizeof buffer)) > 0;)
            answer.append(buffer, static_cast<std::size_t>(n));
        ::close(pipe[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status)) << status;
        // Where root may not become an ordinary user, nothing lacks permission.
        if (WEXITSTATUS(status) == CannotDropRights) continue;
        ASSERT_EQ(WEXITSTATUS(status), 0);
        // The first bar ends the number; a later one would belong to the description.
        const auto bar = answer.find('|');
        ASSERT_NE(bar, std::string::npos) << answer;
        EXPECT_EQ(std::stol(answer.substr(0, bar)), c.number);
        EXPECT_TRUE(answer.substr(bar + 1).starts_with(c.description)) << answer;
    }
}

// A file whose header and schema are sound opens; garbage on a table's page
// shows when that table is read, and the error names the file.
TEST_F(DbFixture, ADamagedPageFoundByAQueryNamesItsFile) {
    create("CREATE TABLE t (a TEXT); INSERT INTO t VALUES ('kept')");
    // The recordset lives only inside the call, so no query is still open on conn when it is
    // closed before the file is damaged.
    const auto number = [&](const char* sql) {
        Recordset rs;
        rs.open(sql, conn);
        return rs.field(std::size_t{0}).toInteger();
    };
    const std::int64_t pageSize = number("PRAGMA page_size");
    const std::int64_t rootPage = number("SELECT rootpage FROM sqlite_master WHERE name = 't'");
    conn.close();
    {
        std::fstream damaged(file, std::ios::in | std::ios::out | std::ios::binary);
        // SQLite numbers pages from 1, so a table rooted on page 2 with pages of 4096 bytes starts
        // at byte 4096. The first page, with header and schema, stays whole, which is why the open
        // below succeeds and only the query fails.
        damaged.seekp((rootPage - 1) * pageSize);
        const std::string garbage(static_cast<std::size_t>(pageSize), '\xa5');
        damaged.write(garbage.data(), static_cast<std::streamsize>(garbage.size()));
    }
    // Opening afresh makes the query read the page from the file, not from what the earlier
    // connection had in memory.
    conn.open(file);
    std::string description;
    EXPECT_EQ(errorNumber(
                  [&] {
                      Recordset rs;
                      rs.open("SELECT a FROM t", conn);
                  },
                  &description),
              dberr::UnrecognizedFormat);
    EXPECT_TRUE(description.starts_with("The database '" + file.string() + "' is damaged ("))
        << description;
}

// A save waits the same bounded time for another program's lock, whatever
// kind the other holds, and goes ahead once the other lets go.
TEST_F(DbFixture, ASaveWaitsForEveryKindOfLockAnotherProgramHolds) {
    create("CREATE TABLE t (a INTEGER); INSERT INTO t VALUES (1)");
    struct Case {
        const char* name;
        const char* hold[2];  // what the other program runs, and keeps open
    };
    // A plain BEGIN takes no lock in SQLite, so the first row needs its SELECT to hold a read
    // lock. BEGIN IMMEDIATE claims the right to write at once, and BEGIN EXCLUSIVE shuts out
    // readers too.
    const Case cases[] = {
        {"reads", {"BEGIN", "SELECT count(*) FROM t"}},
        {"writes", {"BEGIN IMMEDIATE", "INSERT INTO t VALUES (2)"}},
        {"holds it exclusively", {"BEGIN EXCLUSIVE", "SELECT count(*) FROM t"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Connection other;
        other.open(file);
        for (const char* statement : c.hold) other.execute(statement);
        // The other program lets go after 400 milliseconds, which must stay below the time a save
        // is willing to wait, or the rows would fail with a lock error.
        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            other.execute("COMMIT");
        });
        // Under the exclusive lock this count already has to wait. In the writing case it does not
        // see the other's row, which is not committed yet.
        const long before = scalar(conn, "SELECT count(*) FROM t").toInteger();
        long number = 0;
        // The error is kept as a number so that the code reaches join: destroying a thread that
        // has not been joined ends the whole program. The Transaction is also gone by then, rolled
        // back if it did not commit.
        try {
            Transaction save(conn);
            // The save reads before it writes, as a replace-style save does.
            scalar(conn, "SELECT count(*) FROM t");
            conn.execute("INSERT INTO t VALUES (3)");
            save.commit();
        } catch (const RuntimeError& error) {
            number = error.number();
        }
        release.join();
        EXPECT_EQ(number, 0);
        // The writing case adds two rows, the other program's and this save's. The table grows
        // from 1 to 2, then from 2 to 4, then from 4 to 5.
        EXPECT_EQ(scalar(conn, "SELECT count(*) FROM t").toInteger(),
                  before + (std::string(c.name) == "writes" ? 2 : 1));
    }
}

TEST_F(DbFixture, ConnectionStringOpensTheDataSourceWhateverItsOtherSettings) {
    create("CREATE TABLE t (a Long); INSERT INTO t VALUES (7)");
    conn.close();
    // The key is found whatever its letter case, with blanks around the equals sign and with the
    // value in double quotes. Neither an unknown provider nor a missing one matters.
    const std::string texts[] = {
        connectionString(file),
        "Data Source=\"" + file.string() + "\";User ID=Admin",
        "provider=x; data source = " + file.string(),
    };
    for (const std::string& text : texts) {
        Connection other;
        other.open(text);
        EXPECT_EQ(other.state(), ObjectState::Open) << text;
        EXPECT_EQ(scalar(other, "SELECT a FROM t").toInteger(), 7);
        // Opening an open connection is an error, even with the very same text; it does not
        // quietly reopen.
        EXPECT_EQ(errorNumber([&] { other.open(text); }), dberr::ObjectOpen);
    }
}

TEST_F(DbFixture, AnyFileNameAndPasswordTravelWholeInAConnectionString) {
    const std::string names[] = {
        "plain.db",    "semi;colon.db", "it's.db",          "say \"hi\"; it's.db",
        "'quoted'.db", "\"dq;\".db",    " blank ends .db ",
    };
    // create() puts the new database's path in file, so each round compares against its own name.
    // The names hold semicolons, both kinds of quotes, and blanks at the ends, each of which would
    // be cut or trimmed if written bare.
    for (const std::string& name : names) {
        create("CREATE TABLE t (a Long); INSERT INTO t VALUES (7)", name);
        conn.close();
        // A password that would name another data source if it were cut.
        const std::string text =
            "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=" + connectionValue(file.string()) +
            ";Jet OLEDB:Database Password=" + connectionValue("p;Data Source=/nowhere/x.db") +
            ";User ID=";
        Connection other;
        other.open(text);
        EXPECT_EQ(other.path(), file) << text;
        EXPECT_EQ(scalar(other, "SELECT a FROM t").toInteger(), 7);
    }
    // A value that needs no quotes is written as it is.
    EXPECT_EQ(connectionValue("/data/LVIT.mdb"), "/data/LVIT.mdb");
    EXPECT_EQ(connectionValue(""), "");
}

TEST_F(DbFixture, ClosedConnectionFailsEveryOperation) {
    create("CREATE TABLE t (a Long)");
    conn.close();
    // The number depends on who is asked. A closed connection reports ObjectClosed for its own
    // operations, while a Recordset or Catalog given that connection reports InvalidConnection.
    // The recordset whose open failed is itself still closed, hence ObjectClosed from eof.
    EXPECT_EQ(errorNumber([&] { conn.execute("DELETE FROM t"); }), dberr::ObjectClosed);
    EXPECT_EQ(errorNumber([&] { conn.beginTrans(); }), dberr::ObjectClosed);
    Recordset rs;
    EXPECT_EQ(errorNumber([&] { rs.open("SELECT * FROM t", conn); }), dberr::InvalidConnection);
    EXPECT_EQ(errorNumber([&] { Catalog cat(conn); }), dberr::InvalidConnection);
    EXPECT_EQ(errorNumber([&] { (void)rs.eof(); }), dberr::ObjectClosed);

    Connection never;
    EXPECT_EQ(never.state(), ObjectState::Closed);
    EXPECT_EQ(errorNumber([&] { never.execute("SELECT 1"); }), dberr::ObjectClosed);
}

TEST_F(DbFixture, ExecuteCountsChangedRowsAndMapsEngineErrors) {
    create(
        "CREATE TABLE Deduction (Deduction Long, Name Text(20));"
        "CREATE UNIQUE INDEX ix ON Deduction (Name);"
        "INSERT INTO Deduction VALUES (31, 'a'); INSERT INTO Deduction VALUES (32, 'b');"
        "INSERT INTO Deduction VALUES (40, 'c'); INSERT INTO Deduction VALUES (NULL, 'd')");
    long affected = -1;
    // The rows with 32 and 40 become 34 and 42. The 31 is too small, and a comparison with NULL is
    // not true, so 2 rows change. The sum below skips the NULL as well.
    conn.execute("UPDATE [Deduction] SET Deduction= Deduction + 2 where Deduction >=32", &affected);
    EXPECT_EQ(affected, 2);
    EXPECT_EQ(scalar(conn, "SELECT sum(Deduction) FROM Deduction").toInteger(), 31 + 34 + 42);
    // SQLite keeps its last change count through a CREATE TABLE, so without a reset this would
    // report the 2 of the UPDATE again.
    conn.execute("CREATE TABLE x (a Long)", &affected);
    EXPECT_EQ(affected, 0);

    // The first row collides because the unique index compares text without letter case, so A
    // equals a. An unknown column is reported as a missing parameter. The last row holds two
    // statements in one call and is refused.
    const struct {
        std::string sql;
        long number;
    } failures[] = {
        {"INSERT INTO Deduction VALUES (1, 'A')", dberr::DuplicateKey},
        {"DELETE FROM NoSuchTable", dberr::TableNotFound},
        {"CREATE TABLE deduction (a Long)", dberr::TableExists},
        {"SELECT Nope FROM Deduction", dberr::MissingParameter},
        {"DELETE FROM x; DELETE FROM Deduction", 3142},
    };
    for (const auto& f : failures)
        EXPECT_EQ(errorNumber([&] { conn.execute(f.sql); }), f.number) << f.sql;
    // Still four rows: the refused pair of statements did not get as far as its second DELETE.
    EXPECT_EQ(scalar(conn, "SELECT count(*) FROM Deduction").toInteger(), 4);
}

TEST_F(DbFixture, BoundValuesComeBackUnchanged) {
    create("CREATE TABLE t (n Long, s Text(50), m memo, d Date, f Double)");
    // Quotes, a semicolon and a comment mark would change the statement if the value were pasted
    // into the SQL text; bound, it must come back character for character.
    const std::string tricky = "O'Brien; DROP TABLE t; --\"";
    EXPECT_EQ(conn.execute(
                  "INSERT INTO t VALUES (?, ?, ?, ?, ?)",
                  {Value(1), Value(tricky), Value(""), Value(DateTime{1980, 5, 17}), Value(2.5)}),
              1);
    conn.execute("INSERT INTO t VALUES (?, ?, ?, ?, ?)",
                 {Value(2), Value("00123"), Value(), Value(), Value()});
    Recordset rs;
    rs.open("SELECT * FROM t ORDER BY n", conn);
    EXPECT_EQ(rs["s"], Value(tricky));
    EXPECT_EQ(rs["m"], Value(""));
    EXPECT_EQ(rs["d"], Value(DateTime{1980, 5, 17}));
    EXPECT_EQ(rs["f"], Value(2.5));
    rs.moveNext();
    // Looks like a number but was bound as text, so its leading zeros must survive. Below, the
    // null memo stays apart from the empty one: only the row with the empty text matches m = ''.
    EXPECT_EQ(rs["s"], Value("00123"));
    EXPECT_TRUE(rs["m"].isNull());
    EXPECT_EQ(scalar(conn, "SELECT count(*) FROM t WHERE m = ''").toInteger(), 1);
    EXPECT_EQ(errorNumber([&] { conn.execute("DELETE FROM t WHERE n = ?", {}); }),
              dberr::MissingParameter);
}

TEST_F(DbFixture, DateLiteralsCompareWithStoredDates) {
    create(
        "CREATE TABLE t (d Date); INSERT INTO t VALUES ('2010-08-04');"
        "INSERT INTO t VALUES ('2011-07-31')");
    // Date literals put the month first, as the 31 in second place shows. 2010-08-04 lies before
    // 2010-12-31 and 2011-07-31 does not, so one row counts.
    EXPECT_EQ(scalar(conn, "SELECT count(*) FROM t WHERE d < #12/31/2010#").toInteger(), 1);
    EXPECT_EQ(scalar(conn, "SELECT count(*) FROM t WHERE d = #7/31/2011#").toInteger(), 1);
}

TEST_F(DbFixture, ReplaceStyleSaveIsAllOrNothing) {
    create(
        "CREATE TABLE Enclosure (AssesseeNo Long, FY Text(9), Description Text(100));"
        "CREATE UNIQUE INDEX ix ON Enclosure (AssesseeNo, FY, Description);"
        "INSERT INTO Enclosure VALUES (1, '2014-2015', 'old one');"
        "INSERT INTO Enclosure VALUES (1, '2014-2015', 'old two')");
    // Replaces the saved lines by deleting them and inserting the new ones. When an insert throws,
    // tx is destroyed without a commit and so brings the deleted lines back.
    const auto save = [&](const std::vector<std::string>& lines) {
        Transaction tx(conn);
        conn.execute("Delete From Enclosure Where AssesseeNo = 1 And FY = '2014-2015'");
        for (const std::string& line : lines)
            conn.execute("INSERT INTO Enclosure VALUES (1, '2014-2015', ?)", {Value(line)});
        tx.commit();
    };
    // The DELETE and the first insert succeed and the second breaks the unique index, so this
    // failure comes when the old lines are already gone within the transaction.
    EXPECT_EQ(errorNumber([&] { save({"new", "new"}); }), dberr::DuplicateKey);
    EXPECT_EQ(scalar(conn, "SELECT group_concat(Description) FROM Enclosure").toText(),
              "old one,old two");
    EXPECT_EQ(conn.transactionLevel(), 0);

    save({"new"});
    EXPECT_EQ(scalar(conn, "SELECT group_concat(Description) FROM Enclosure").toText(), "new");
}

TEST_F(DbFixture, SaveThatTheEngineRollsBackItselfLeavesNoTransactionOpen) {
    create(
        "CREATE TABLE Enclosure (AssesseeNo Long, Description Memo);"
        "INSERT INTO Enclosure VALUES (1, 'old')");
    // A full disk: the engine then drops the whole transaction on its own.
    conn.execute("PRAGMA max_page_count = 3");
    EXPECT_EQ(errorNumber([&] {
                  Transaction save(conn);
                  conn.execute("DELETE FROM Enclosure");
                  conn.execute("INSERT INTO Enclosure VALUES (1, ?)",
                               {Value(std::string(100000, 'x'))});
                  save.commit();
              }),
              61);
    // The level must follow the engine, which has already ended the transaction. A level left at 1
    // would make the next beginTrans count as nested, and the commitTrans below would not report
    // that there is nothing to commit.
    EXPECT_EQ(conn.transactionLevel(), 0);
    EXPECT_EQ(scalar(conn, "SELECT group_concat(Description) FROM Enclosure").toText(), "old");
    EXPECT_EQ(errorNumber([&] { conn.commitTrans(); }), dberr::NoTransaction);
}

TEST_F(DbFixture, NestedTransactionsUndoOnlyTheirOwnLevel) {
    create("CREATE TABLE t (a Long)");
    // beginTrans returns the new depth. The rollback at depth 2 removes only the row 2, the commit
    // at depth 1 keeps the row 1, and one more commit finds no level left.
    EXPECT_EQ(conn.beginTrans(), 1);
    conn.execute("INSERT INTO t VALUES (1)");
    EXPECT_EQ(conn.beginTrans(), 2);
    conn.execute("INSERT INTO t VALUES (2)");
    conn.rollbackTrans();
    conn.commitTrans();
    EXPECT_EQ(scalar(conn, "SELECT group_concat(a) FROM t").toText(), "1");
    EXPECT_EQ(errorNumber([&] { conn.commitTrans(); }), dberr::NoTransaction);
}

TEST(CreateDatabaseTest, ScriptBuildsANewFileAndAFailureLeavesNone) {
    testing::TempFolder dir;
    // The semicolon inside the quoted text must not end the statement, and the bracketed table
    // name contains a blank. Text(50) is stored as VARCHAR(50).
    Connection conn =
        Connection::createDatabase(dir / "LVWTax.mdb",
                                   "CREATE TABLE [Urban Land] (AssesseeNo Long, Name Text(50));\n"
                                   "INSERT INTO [Urban Land] VALUES (1, 'a;b');");
    EXPECT_EQ(scalar(conn, "SELECT Name FROM [Urban Land]").toText(), "a;b");
    EXPECT_EQ(
        scalar(conn, "SELECT type FROM pragma_table_info('Urban Land') WHERE cid = 1").toText(),
        "VARCHAR(50)");

    EXPECT_EQ(errorNumber([&] { Connection::createDatabase(dir / "LVWTax.mdb", ""); }),
              dberr::FileAlreadyExists);
    EXPECT_EQ(errorNumber([&] { Connection::createDatabase(dir / "none" / "x.mdb", ""); }),
              dberr::PathNotFound);
    EXPECT_EQ(errorNumber([&] {
                  // The first statement is valid, so the file already exists when BOGUS fails; the
                  // failed call must remove it again.
                  Connection::createDatabase(dir / "bad.mdb", "CREATE TABLE t (a Long); BOGUS");
              }),
              -2147217900);
    EXPECT_FALSE(std::filesystem::exists(dir / "bad.mdb"));
}

// Sets up two databases side by side: conn has the one with AssesseeInfo, and wealth has one
// without that table. A query on wealth that returns Ward 1 must therefore have read the other
// file.
class AttachTest : public DbFixture {
  protected:
    void SetUp() override {
        create(
            "CREATE TABLE AssesseeInfo (AssesseeNo Long, Office_Name Text(50));"
            "INSERT INTO AssesseeInfo VALUES (5, 'Ward 1')",
            "Assessee.mdb");
        Connection::createDatabase(dir / "LVWTax.mdb",
                                   "CREATE TABLE NetWealthComputation (AssesseeNo Long)");
        wealth.open(dir / "LVWTax.mdb");
    }
    // Builds the whole SELECT, naming the table as [folder/file; PWD=password].AssesseeInfo, so
    // file path and password travel inside the SQL text itself.
    std::string fromClause(const std::string& fileName) const {
        return "SELECT Office_Name FROM [" + (dir.path().string() + "/") + fileName +
               "; PWD=" + secret + "].AssesseeInfo where AssesseeNo=5 ";
    }
    Connection wealth;
};

TEST_F(AttachTest, TableOfAnotherFileIsReadThroughAnAttachedCopyOfItsPath) {
    EXPECT_EQ(scalar(wealth, fromClause("Assessee.mdb")).toText(), "Ward 1");
    // Its own file, as the statement preview names it.
    EXPECT_EQ(scalar(conn, fromClause("Assessee.mdb")).toText(), "Ward 1");
    // Nothing stays attached.
    EXPECT_EQ(scalar(wealth, "SELECT count(*) FROM pragma_database_list").toInteger(), 1);
}

TEST_F(AttachTest, ManyReadsOfAnotherFileInsideATransactionLeaveNothingAttached) {
    // A transaction keeps the other file in use, so it cannot be let go after each read.
    wealth.beginTrans();
    // SQLite allows 10 attached databases by default, so fifteen reads would fail if each one
    // attached the file anew and kept it.
    for (int i = 0; i < 15; ++i)
        ASSERT_EQ(scalar(wealth, fromClause("Assessee.mdb")).toText(), "Ward 1") << i;
    wealth.commitTrans();
    EXPECT_EQ(scalar(wealth, fromClause("Assessee.mdb")).toText(), "Ward 1");
    EXPECT_EQ(scalar(wealth, "SELECT count(*) FROM pragma_database_list").toInteger(), 1);
}

TEST_F(AttachTest, MissingOtherFileFailsWithoutCreatingItOrShowingThePassword) {
    std::string description;
    EXPECT_EQ(errorNumber([&] { scalar(wealth, fromClause("Gone.mdb")); }, &description),
              dberr::FileNotFound);
    EXPECT_EQ(description.find(secret), std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(dir / "Gone.mdb"));

    // A failing query naming the password does not repeat it either.
    errorNumber(
        [&] { scalar(wealth, fromClause("Assessee.mdb") + "AND " + secret + " " + secret); },
        &description);
    // An empty description would pass the search for the password without proving anything.
    EXPECT_FALSE(description.empty());
    EXPECT_EQ(description.find(secret), std::string::npos) << description;
}

}  // namespace
}  // namespace levora::db
