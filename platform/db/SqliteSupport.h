#pragma once

// Internal helpers of the database layer, shared by its sources.

#include "platform/basic/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"

#include <sqlite3.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace levora::db {

// Number as the layer writes it into text: at most 15 significant digits, "." separator,
// no trailing zeros, "1E+15" form for very large or very small magnitudes.
std::string formatNumber(double value);
// The whole text (blanks around allowed) as a decimal number; false for anything else.
bool parseNumber(std::string_view text, double& out);

bool equalsIgnoreCase(std::string_view a, std::string_view b) noexcept;
std::string upper(std::string_view text);
// "name" with inner quotes doubled: an identifier SQLite takes whatever its letters.
std::string quoteName(std::string_view name);

// How a declared type reads and writes values.
enum class ColumnClass { Any, Integer, Real, Text, Bool, Date };
ColumnClass classOf(std::string_view declaredType);

// A stored value read as a column of the given class says.
Value readValue(sqlite3_value* value, ColumnClass cls);
// Field value of a result column, read as its declared type says.
Value readColumn(sqlite3_stmt* stmt, int index);
// Sets a function's result.
void resultValue(sqlite3_context* context, const Value& value);
// A value converted for a column of the given class (3421 when it does not convert).
Value convertForColumn(const Value& value, ColumnClass cls);
void bindValue(sqlite3_stmt* stmt, int index, const Value& value);

RuntimeError makeError(long number, std::string description);
// 3343 for a file that is no database, and for one whose pages are damaged
// (the engine's words in the message), each naming the file.
RuntimeError notADatabase(const std::filesystem::path& file);
RuntimeError damagedDatabase(const std::filesystem::path& file, const std::string& message);
// The engine's failure as the system's error, with any secret taken out of its text.
[[noreturn]] void throwEngineError(sqlite3* db, int rc,
                                   const std::vector<std::string>& secrets = {});

// One prepared statement.
class Statement {
  public:
    Statement(sqlite3* db, std::string_view sql, std::vector<std::string> secrets = {});
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(const Params& params);
    // True while a row is available.
    bool step();
    // Runs to completion, discarding rows.
    void run();
    sqlite3_stmt* get() const noexcept { return stmt_; }
    // Back to its first step with no values bound, for the next use.
    void reset() noexcept;

  private:
    sqlite3* db_;
    sqlite3_stmt* stmt_ = nullptr;
    std::vector<std::string> secrets_;
};

// Executes SQL text with no values and no rows (layer-made statements only).
void execRaw(sqlite3* db, const std::string& sql);

// The shared state of a connection; recordsets keep it alive to learn whether it closed.
struct ConnectionCore {
    sqlite3* db = nullptr;
    std::filesystem::path path;
    int transactionLevel = 0;
    int attachCounter = 0;
    // Other files a query attached that could not be detached while a transaction read them;
    // reused for the same file and detached by the next query after the transaction.
    std::vector<std::pair<std::string, std::filesystem::path>> lingeringAttachments;
    TypeChangeHook typeChangeHook;
    // Statements the connection runs again and again, by their text as the caller gives it
    // (see CachedStatement). Only statements that attach no other file are kept.
    struct CacheEntry {
        std::unique_ptr<Statement> statement;
        bool inUse = false;
    };
    std::map<std::string, CacheEntry, std::less<>> statements;

    ~ConnectionCore();
    void close() noexcept;
    sqlite3* requireOpen(long closedError) const;
    // Detaches the files earlier queries left attached, where no transaction reads them now.
    void detachLingering() noexcept;
};

// A statement of the connection's cache, prepared on first use and reset when the lease
// ends. A statement already leased (a nested use of the same text) is prepared for this
// lease alone. Keys are the caller's SQL; `prepare` gives the statement for a key that is
// not cached yet and returns nullptr when it must not be kept (it then runs uncached).
class CachedStatement {
  public:
    CachedStatement(ConnectionCore& core, std::string_view key);
    ~CachedStatement();
    CachedStatement(const CachedStatement&) = delete;
    CachedStatement& operator=(const CachedStatement&) = delete;

    // Whether the cache held the statement.
    bool found() const noexcept { return statement_ != nullptr; }
    // Keeps a statement prepared for the key (when there is room) and leases it.
    void keep(std::unique_ptr<Statement> statement);
    Statement& statement() { return *statement_; }

  private:
    ConnectionCore& core_;
    std::string key_;
    ConnectionCore::CacheEntry* entry_ = nullptr;
    std::unique_ptr<Statement> own_;
    Statement* statement_ = nullptr;
};

struct Connection::Impl {
    std::shared_ptr<ConnectionCore> core = std::make_shared<ConnectionCore>();
};

// A translated statement prepared on a connection, with the other database files its FROM
// clause names attached until it is destroyed.
class PreparedQuery {
  public:
    PreparedQuery(ConnectionCore& core, std::string_view jetSql);
    ~PreparedQuery();
    PreparedQuery(const PreparedQuery&) = delete;
    PreparedQuery& operator=(const PreparedQuery&) = delete;

    // The translated text, before preparation (the recordset adds its row id to it).
    const std::string& sql() const noexcept { return sql_; }
    const std::vector<std::string>& secrets() const noexcept { return secrets_; }
    // Whether the statement reads another database file (it cannot be kept for reuse).
    bool attachesFiles() const noexcept { return !attached_.empty(); }
    void prepare(const std::string& finalSql);
    Statement& statement() { return *statement_; }
    // Hands the prepared statement over, e.g. to the connection's cache.
    std::unique_ptr<Statement> release() { return std::move(statement_); }

  private:
    // Lets go of the other files; one a transaction still reads stays attached for later.
    void detachAll() noexcept;

    ConnectionCore& core_;
    std::string sql_;
    std::vector<std::string> secrets_;
    std::vector<std::pair<std::string, std::filesystem::path>> attached_;
    std::unique_ptr<Statement> statement_;
};

}  // namespace levora::db
