// API ready
#pragma once

#include "platform/db/Value.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;

namespace levora::db {

// Positional values for the "?" marks of an SQL text, in order.
using Params = std::vector<Value>;

enum class ObjectState { Closed = 0, Open = 1 };

// What an "ALTER TABLE t ALTER COLUMN c type" is about to change.
struct ColumnTypeChange {
    std::string table;    // as stored in the database
    std::string column;   // as stored in the database
    std::string oldType;  // declared type before, e.g. "DATETIME"
    std::string newType;  // declared type after, e.g. "VARCHAR(50) COLLATE NOCASE"
};

// Turns one stored value (read as the old declared type says) into the value to store.
using ValueConverter = std::function<Value(const Value&)>;
// Asked once per type change; an empty converter keeps the values as they are (the new
// column's affinity still applies).
using TypeChangeHook = std::function<ValueConverter(const ColumnTypeChange&)>;

// A connection to one SQLite database file, in the shape of an ADO connection.
// A default-constructed connection is closed; every operation on a closed connection
// fails with 3704. Not copyable; movable.
class Connection {
  public:
    Connection();
    ~Connection();
    Connection(Connection&&) noexcept;
    Connection& operator=(Connection&&) noexcept;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens from a connection-string text:
    // "Provider=...;Data Source=<path>;Jet OLEDB:Database Password=<pw>;..."; unknown
    // settings ("Persist Security Info", "User ID", ...) are ignored and so is the password
    // (SQLite files carry none; it is never stored, logged or shown). A value may be
    // enclosed in quotes (see connectionValue). Windows separators in
    // the path are read as "/". A missing file fails with 3024 and is not created; a missing
    // folder fails with 3044; a file or folder this user may not read fails with 3051; a file
    // that is not a database, or whose layout is damaged, fails with 3343 saying which; a
    // database that another program keeps locked past the bounded busy wait (five seconds)
    // fails with 3045.
    // Opening a connection that is open fails with 3705.
    void open(std::string_view connectionString);
    void open(const std::string& connectionString) { open(std::string_view(connectionString)); }
    void open(const char* connectionString) { open(std::string_view(connectionString)); }
    // Opens the file itself.
    void open(const std::filesystem::path& file);
    void close() noexcept;
    ObjectState state() const noexcept;
    bool isOpen() const noexcept { return state() == ObjectState::Open; }
    // The open database file; empty when closed.
    const std::filesystem::path& path() const noexcept;
    // Whether the file was write-protected when it was opened: the engine
    // then reads it and refuses every store. The outermost beginWriteTrans
    // opens the file again once it is writable, so that a store succeeds
    // without a restart.
    bool readOnly() const noexcept;

    // Creates a new database file and runs the SQL script (several statements separated by
    // ";") on it inside one transaction. Fails with 58 when the file exists and 76 when its
    // folder does not; on a failing script the new file is removed again.
    static Connection createDatabase(const std::filesystem::path& file, std::string_view script);

    // Runs one SQL statement. Jet forms are translated first (platform/db/JetSql.h): "#M/d/yyyy#"
    // literals, Jet type words in DDL, "ALTER TABLE t ALTER COLUMN c type" and
    // "ALTER TABLE t ADD PRIMARY KEY (c)" as a table rebuild, a table of another database
    // file in the FROM clause. recordsAffected receives the count of rows that an INSERT,
    // UPDATE or DELETE changed (0 for other statements).
    void execute(std::string_view sql, long* recordsAffected = nullptr);
    // The same with values bound to the "?" marks; returns the count of changed rows.
    // A statement that reads no other database file is prepared once and kept for the
    // next run of the same text while the connection is open.
    long execute(std::string_view sql, const Params& params);

    // Transactions; nested calls nest (the inner levels are savepoints). beginTrans returns
    // the new level (1 for the outermost). commit/rollback without a transaction fail with
    // 3034 ("You tried to commit or rollback a transaction without first beginning a
    // transaction").
    int beginTrans();
    // The same for a transaction that will write: the outermost one takes the
    // write lock at once, so that it waits the bounded busy time for another
    // program's lock of any kind. (A transaction that has read cannot wait for
    // another's write lock: the engine refuses at once, to avoid a deadlock.)
    int beginWriteTrans();
    void commitTrans();
    void rollbackTrans();
    int transactionLevel() const noexcept;

    // The caller's say in value conversion during a column type change.
    void setTypeChangeHook(TypeChangeHook hook);

    // The underlying handle, for the layer's own classes; nullptr when closed.
    sqlite3* handle() const noexcept;

  private:
    int begin(const char* outermost);
    void reopenWhereWritable();
    friend class Recordset;
    friend class Catalog;
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

// A setting's value written so that a connection string carries it whole: a value
// holding ";", starting with a quote or with blanks at its ends is enclosed in quotes,
// double ones unless it holds one, and an enclosed quote of the same kind is doubled.
// Any other value is written as it is.
std::string connectionValue(std::string_view value);

// Runs a replace-style save all or nothing: begins a write transaction (beginWriteTrans) at
// construction, rolls it back at destruction unless commit() was called.
class Transaction {
  public:
    explicit Transaction(Connection& connection);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void commit();

  private:
    Connection& connection_;
    bool done_ = false;
};

}  // namespace levora::db
