/*
 * Opens or creates one SQLite file, runs SQL on it and nests transactions, all through a core that
 * holds the handle, path, transaction level and type-change hook. A text given to execute takes
 * one of three ways: a statement already cached, a table rebuild for the ALTER forms, or a newly
 * prepared query that is cached when its kind allows. Level 1 is a real transaction and deeper
 * levels are savepoints named by their number, so begin, commit and rollback must agree on the
 * counter. Transaction ties one such level to a scope.
 */
#include "platform/db/Connection.h"

#include "platform/basic/Error.h"
#include "platform/db/JetSql.h"
#include "platform/db/SqliteSupport.h"
#include "platform/db/TableRebuild.h"

#include <algorithm>
#include <cerrno>
#include <optional>
#include <utility>

namespace levora::db {

namespace fs = std::filesystem;

namespace {

std::string trimmed(std::string_view s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return std::string(s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1));
}

// The Data Source of a connection string; every other setting (the password included) is
// passed over and kept nowhere.
std::optional<std::string> dataSource(std::string_view text) {
    // Stays without a value when the setting is absent. If the key occurs more than once, the last
    // one wins.
    std::optional<std::string> source;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t eq = text.find('=', pos);
        if (eq == std::string_view::npos) break;
        const std::string key = trimmed(text.substr(pos, eq - pos));
        std::size_t valueStart = text.find_first_not_of(" \t", eq + 1);
        // With nothing but blanks after the "=", the start is moved to the end of the text, which
        // keeps the substr below in range and yields an empty value.
        if (valueStart == std::string_view::npos) valueStart = text.size();
        std::string value;
        std::size_t next = 0;
        if (valueStart < text.size() && (text[valueStart] == '"' || text[valueStart] == '\'')) {
            // A doubled quote inside stands for one.
            const char quote = text[valueStart];
            // Inside quotes a ";" is part of the value, so the separator is searched for only from
            // the closing quote on. If that quote is missing, the rest of the text is the value.
            std::size_t end = valueStart + 1;
            for (; end < text.size(); ++end) {
                if (text[end] != quote) {
                    value += text[end];
                } else if (end + 1 < text.size() && text[end + 1] == quote) {
                    // The second quote of the pair is skipped here, so "a""b" in double quotes
                    // reads as a"b and does not end at the middle.
                    value += quote;
                    ++end;
                } else {
                    break;
                }
            }
            next = text.find(';', end);
        } else {
            next = text.find(';', valueStart);
            value = trimmed(text.substr(valueStart, next == std::string_view::npos
                                                        ? std::string_view::npos
                                                        : next - valueStart));
        }
        if (equalsIgnoreCase(key, "Data Source")) source = value;
        if (next == std::string_view::npos) break;
        pos = next + 1;
    }
    return source;
}

}  // namespace

std::string connectionValue(std::string_view value) {
    // Plain values are those that dataSource reads back unchanged without quotes: its unquoted
    // branch cuts at ";" and trims the ends, and a leading quote would select the quoted branch.
    const bool plain = value.find(';') == std::string_view::npos &&
                       (value.empty() || (value.front() != '"' && value.front() != '\'' &&
                                          trimmed(value).size() == value.size()));
    if (plain) return std::string(value);
    const char quote =
        value.find('"') == std::string_view::npos || value.find('\'') != std::string_view::npos
            ? '"'
            : '\'';
    std::string text(1, quote);
    for (const char c : value) {
        // Doubling mirrors what dataSource undoes. The value a;"b' holds both kinds, so double
        // quotes enclose it and it becomes "a;""b'".
        if (c == quote) text += quote;
        text += c;
    }
    text += quote;
    return text;
}

namespace {

// A connection and its statements are used by one thread at a time, so the
// engine takes no lock around each call (a row's every field read took two).
constexpr int OneThread = SQLITE_OPEN_NOMUTEX;

void configure(sqlite3* db) {
    // Extended codes keep the primary code in the low byte, which is why open masks its probe
    // result with 0xff: 261, a kind of busy, becomes 5, SQLITE_BUSY.
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 5000);
}

RuntimeError fileNotFound(const fs::path& file) {
    return makeError(dberr::FileNotFound, "Could not find file '" + file.string() + "'.");
}

RuntimeError noPermission(const fs::path& file) {
    return makeError(dberr::NoPermission,
                     "You do not have permission to open the database '" + file.string() + "'.");
}

}  // namespace

// impl_ is set from the start and the moves refill their source, so the other methods use it
// without a null check.
Connection::Connection() : impl_(std::make_unique<Impl>()) {}

Connection::~Connection() {
    // Closed explicitly because a Catalog may share the core and keep it alive; it then finds a
    // closed core instead of an open file.
    if (impl_) impl_->core->close();
}

Connection::Connection(Connection&& other) noexcept
    : impl_(std::exchange(other.impl_, std::make_unique<Impl>())) {}

Connection& Connection::operator=(Connection&& other) noexcept {
    // Without this test a self-assignment would close its own database.
    if (this != &other) {
        impl_->core->close();
        impl_ = std::exchange(other.impl_, std::make_unique<Impl>());
    }
    return *this;
}

void Connection::open(std::string_view connectionString) {
    auto source = dataSource(connectionString);
    if (!source || source->empty()) throw makeError(dberr::InvalidPath, "'' is not a valid path.");
    std::replace(source->begin(), source->end(), '\\', '/');
    open(fs::path(*source));
}

void Connection::open(const fs::path& file) {
    ConnectionCore& core = *impl_->core;
    // Tested before the file is looked at, so a refused call leaves the open database as it was.
    if (core.db != nullptr)
        throw makeError(dberr::ObjectOpen, "Operation is not allowed when the object is open.");
    std::error_code ec;
    if (!fs::is_regular_file(file, ec)) {
        if (ec == std::errc::permission_denied) throw noPermission(file);
        // An empty parent means a bare name in the current folder, so only a named folder that is
        // missing is reported as an invalid path. A directory given as the file ends as "not
        // found".
        const fs::path folder = file.parent_path();
        if (!fs::exists(file, ec) && !folder.empty() && !fs::is_directory(folder, ec))
            throw makeError(dberr::InvalidPath,
                            "'" + file.string() +
                                "' is not a valid path. Make sure that the path name is spelled "
                                "correctly and that you are connected to the server on which "
                                "the file resides.");
        throw fileNotFound(file);
    }
    // An empty file would silently become a new database at the first write.
    if (fs::file_size(file, ec) == 0) throw notADatabase(file);

    sqlite3* db = nullptr;
    // Without the CREATE flag SQLite does not make a missing file. For a write-protected file
    // READWRITE falls back to reading, which readOnly() detects later.
    const int rc = sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | OneThread, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite usually hands out a handle even when opening fails. The system error is read from
        // it first, then it is closed; closing null does nothing.
        const int system = db != nullptr ? sqlite3_system_errno(db) : 0;
        sqlite3_close_v2(db);
        if (system == EACCES || system == EPERM) throw noPermission(file);
        throw makeError(dberr::FileNotFound, "Could not open file '" + file.string() + "' (" +
                                                 sqlite3_errstr(rc) + ").");
    }
    // Must come before the probe, whose wait for a lock is bounded by the timeout set here.
    configure(db);
    // The probe waits the bounded busy time for another program's lock; a
    // database in use is good data and must not read as a damaged file.
    const int probe =
        sqlite3_exec(db, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, nullptr) & 0xff;
    if (probe != SQLITE_OK) {
        // Message and system error belong to the handle, so both are copied before it is closed.
        const std::string message = sqlite3_errmsg(db);
        const int system = sqlite3_system_errno(db);
        sqlite3_close_v2(db);
        if (probe == SQLITE_BUSY || probe == SQLITE_LOCKED)
            throw makeError(dberr::DatabaseInUse,
                            "The database '" + file.string() + "' is in use by another program.");
        if (probe == SQLITE_CORRUPT) throw damagedDatabase(file, message);
        if (system == EACCES || system == EPERM) throw noPermission(file);
        if (probe == SQLITE_NOTADB) throw notADatabase(file);
        throw makeError(dberr::UnrecognizedFormat, "The database '" + file.string() +
                                                       "' could not be read (" + message + ").");
    }
    // The core is filled only after the probe has passed; a failure above leaves the connection
    // closed and ready for another open.
    core.db = db;
    core.path = file;
}

void Connection::close() noexcept { impl_->core->close(); }

ObjectState Connection::state() const noexcept {
    return impl_->core->db != nullptr ? ObjectState::Open : ObjectState::Closed;
}

const fs::path& Connection::path() const noexcept { return impl_->core->path; }

Connection Connection::createDatabase(const fs::path& file, std::string_view script) {
    std::error_code ec;
    if (fs::exists(file, ec)) throw makeError(dberr::FileAlreadyExists, "File already exists");
    const fs::path folder = file.parent_path();
    if (!folder.empty() && !fs::is_directory(folder, ec))
        throw makeError(dberr::PathNotFound, "Path not found");

    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | OneThread,
                        nullptr) != SQLITE_OK) {
        sqlite3_close_v2(db);
        // The file did not exist when checked above, so anything found here is a remnant of this
        // attempt.
        fs::remove(file, ec);
        throw makeError(dberr::PathNotFound, "Path not found");
    }
    configure(db);
    Connection connection;
    // The handle is installed directly because open() refuses an empty file, and a database
    // without content has size zero. From here on the connection owns it.
    connection.impl_->core->db = db;
    connection.impl_->core->path = file;
    try {
        connection.beginTrans();
        // Going through execute gives the script the same translation of Jet forms as any other
        // statement.
        for (const std::string& statement : jet::splitStatements(script))
            connection.execute(statement);
        connection.commitTrans();
    } catch (...) {
        // The handle is closed before the files go. A leftover journal could otherwise be taken
        // for that of a later database with the same name.
        connection.close();
        fs::remove(file, ec);
        fs::remove(fs::path(file.string() + "-journal"), ec);
        throw;
    }
    return connection;
}

void Connection::execute(std::string_view sql, long* recordsAffected) {
    const long count = execute(sql, Params{});
    if (recordsAffected != nullptr) *recordsAffected = count;
}

namespace {

long runCounted(sqlite3* db, Statement& statement, const Params& params) {
    statement.bind(params);
    // The difference of the running total is used because SQLite's last-change count keeps its old
    // value after statements such as CREATE TABLE. A total going from 40 to 43 gives 3, and DDL
    // gives 0.
    const auto before = sqlite3_total_changes64(db);
    statement.run();
    return static_cast<long>(sqlite3_total_changes64(db) - before);
}

}  // namespace

long Connection::execute(std::string_view sql, const Params& params) {
    ConnectionCore& core = *impl_->core;
    sqlite3* db = core.requireOpen(dberr::ObjectClosed);
    // A statement run before is neither translated nor prepared again.
    CachedStatement cached(core, sql);
    if (cached.found()) {
        core.detachLingering();
        return runCounted(db, cached.statement(), params);
    }
    // SQLite has no ALTER COLUMN or ADD PRIMARY KEY, so these forms are caught before anything is
    // prepared. They count as 0 changed rows and ignore the bound values.
    const jet::AlterStatement alter = jet::parseAlter(sql);
    if (const auto* change = std::get_if<jet::AlterColumn>(&alter)) {
        alterColumnType(core, *change);
        return 0;
    }
    if (const auto* key = std::get_if<jet::AddPrimaryKey>(&alter)) {
        addPrimaryKey(core, *key);
        return 0;
    }
    PreparedQuery query(core, sql);
    query.prepare(query.sql());
    // Such a query is run once from its own object, which stays alive until the return, and is not
    // put in the cache.
    if (query.attachesFiles() || !query.secrets().empty())
        return runCounted(db, query.statement(), params);
    // The statement changes owner here, so it must be run through cached from now on and no longer
    // through query.
    cached.keep(query.release());
    return runCounted(db, cached.statement(), params);
}

int Connection::beginTrans() { return begin("BEGIN"); }

int Connection::beginWriteTrans() {
    // Reopening replaces the handle and would lose a running transaction, so it is tried at level
    // 0 only.
    if (impl_->core->transactionLevel == 0 && readOnly()) reopenWhereWritable();
    return begin("BEGIN IMMEDIATE");
}

bool Connection::readOnly() const noexcept {
    sqlite3* db = impl_->core->db;
    // SQLite answers 1 for read-only, 0 for writable and -1 for an unknown database name; a closed
    // connection counts as not read-only.
    return db != nullptr && sqlite3_db_readonly(db, "main") == 1;
}

void Connection::reopenWhereWritable() {
    // A fresh handle is taken only when it can write; otherwise the store
    // fails on the old one with the engine's read-only error, as it would.
    ConnectionCore& core = *impl_->core;
    Connection fresh;
    try {
        fresh.open(core.path);
    } catch (const RuntimeError&) {
        return;
    }
    if (fresh.readOnly()) return;
    // Copied first, since path() is empty once the core is closed.
    const fs::path file = core.path;
    core.close();
    // Taking the handle out of fresh keeps its destructor from closing the database that the core
    // now uses. The core object itself stays, so catalogs sharing it follow to the new handle.
    core.db = std::exchange(fresh.impl_->core->db, nullptr);
    core.path = file;
}

int Connection::begin(const char* outermost) {
    ConnectionCore& core = *impl_->core;
    sqlite3* db = core.requireOpen(dberr::ObjectClosed);
    // At level 0 the given BEGIN runs and 1 is returned; at level 1 it is "SAVEPOINT
    // levora_level2" and 2. The counter moves only after the statement has succeeded.
    execRaw(db, core.transactionLevel == 0
                    ? std::string(outermost)
                    : "SAVEPOINT levora_level" + std::to_string(core.transactionLevel + 1));
    return ++core.transactionLevel;
}

namespace {

void requireTransaction(const ConnectionCore& core) {
    // A closed connection is reported as closed, ahead of the missing transaction.
    core.requireOpen(dberr::ObjectClosed);
    if (core.transactionLevel == 0)
        throw makeError(dberr::NoTransaction,
                        "You tried to commit or rollback a transaction "
                        "without first beginning a transaction.");
}

}  // namespace

void Connection::commitTrans() {
    ConnectionCore& core = *impl_->core;
    requireTransaction(core);
    // If COMMIT fails, for instance on a lock, the exception leaves the level unchanged, so the
    // caller can still roll back or try again.
    execRaw(core.db, core.transactionLevel == 1
                         ? std::string("COMMIT")
                         : "RELEASE levora_level" + std::to_string(core.transactionLevel));
    --core.transactionLevel;
}

void Connection::rollbackTrans() {
    ConnectionCore& core = *impl_->core;
    requireTransaction(core);
    // Some failures (a full disk) make the engine roll the whole transaction back itself:
    // nothing is left to undo at this level.
    if (sqlite3_get_autocommit(core.db) != 0) {
        // Autocommit being on means that no transaction is left in the engine. Only this level is
        // counted down; each outer level does the same in its own rollback.
        --core.transactionLevel;
        return;
    }
    if (core.transactionLevel == 1) {
        execRaw(core.db, "ROLLBACK");
    } else {
        const std::string name = "levora_level" + std::to_string(core.transactionLevel);
        // ROLLBACK TO undoes the work but leaves the savepoint in place, so the RELEASE is needed
        // to remove it and return to the outer level.
        execRaw(core.db, "ROLLBACK TO " + name);
        execRaw(core.db, "RELEASE " + name);
    }
    --core.transactionLevel;
}

int Connection::transactionLevel() const noexcept { return impl_->core->transactionLevel; }

void Connection::setTypeChangeHook(TypeChangeHook hook) {
    // Held in the core, which is what execute passes to alterColumnType. A new hook replaces the
    // previous one.
    impl_->core->typeChangeHook = std::move(hook);
}

sqlite3* Connection::handle() const noexcept { return impl_->core->db; }

Transaction::Transaction(Connection& connection) : connection_(connection) {
    // If this throws, the object was not constructed and its destructor does not run, so no outer
    // transaction is rolled back by mistake.
    connection_.beginWriteTrans();
}

Transaction::~Transaction() {
    if (!done_) {
        // A destructor must not let an exception out, least of all while another one is unwinding
        // the stack.
        try {
            connection_.rollbackTrans();
        } catch (...) {
            // The connection closed underneath: SQLite rolled back already.
        }
    }
}

void Transaction::commit() {
    connection_.commitTrans();
    // Set only after the commit has succeeded; when it throws, the destructor still rolls back.
    done_ = true;
}

}  // namespace levora::db
