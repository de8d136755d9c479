/*
 * Carries values, errors and statements between the program and SQLite. Values are converted by
 * the class of the column's declared type, loosely when read and strictly when written, and dates
 * travel as ISO text. Engine failures pass through throwEngineError, which turns SQLite codes and
 * messages into numbered runtime errors. ConnectionCore owns the handle, the statement cache and
 * the list of attachments that could not yet be detached; CachedStatement borrows from the cache,
 * and PreparedQuery attaches the files its SQL names and detaches them when it ends. Statements
 * have to be finalized before their handle is closed or their files are detached, and several
 * steps below are ordered for that.
 */
#include "platform/db/SqliteSupport.h"

#include "platform/basic/Conversions.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/db/JetSql.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace levora::db {

namespace fs = std::filesystem;

std::string formatNumber(double value) { return basic::numberToText(value); }

// Checks the whole text by hand before std::from_chars, which alone would accept "inf" and "nan"
// and stop quietly at the first foreign character. " +1.5e3 " gives 1500, while "12abc", "." and
// "1e" are refused.
bool parseNumber(std::string_view text, double& out) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    // One digit on either side of the point is enough, so "5." and ".5" pass but a lone sign does
    // not.
    if (digits == 0) return false;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t expDigits = 0;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++expDigits;
        }
        if (expDigits == 0) return false;
    }
    if (i != text.size()) return false;
    std::string_view number = text;
    // std::from_chars takes a leading minus but not a plus. The digit check above ensures that the
    // text is not empty here.
    if (number.front() == '+') number.remove_prefix(1);
    const auto res = std::from_chars(number.data(), number.data() + number.size(), out);
    // "1e999" has the right shape but is out of range for a double, so it is refused here.
    return res.ec == std::errc() && std::isfinite(out);
}

bool equalsIgnoreCase(std::string_view a, std::string_view b) noexcept {
    return basic::iequals(a, b);
}

std::string upper(std::string_view text) { return basic::toUpper(text); }

// A quote inside the name is doubled, as SQL requires: a"b becomes "a""b".
std::string quoteName(std::string_view name) {
    std::string out = "\"";
    for (char c : name) {
        out += c;
        if (c == '"') out += '"';
    }
    return out + "\"";
}

// Looks for words anywhere in the type, ignoring letter case, so "VARCHAR(50)" is Text and
// "BIGINT" is Integer. The order of the tests decides when a type contains several: "CHARINT" is
// Text because CHAR is tried before INT. Moving a test changes how existing columns are read and
// written.
ColumnClass classOf(std::string_view declaredType) {
    const std::string t = upper(declaredType);
    const auto has = [&](std::string_view w) { return t.find(w) != std::string::npos; };
    if (t.empty()) return ColumnClass::Any;
    if (has("CHAR") || has("TEXT") || has("CLOB")) return ColumnClass::Text;
    if (has("BOOL") || has("BIT") || has("YESNO")) return ColumnClass::Bool;
    if (has("DATE") || has("TIME")) return ColumnClass::Date;
    if (has("INT")) return ColumnClass::Integer;
    if (has("FLOA") || has("DOUB") || has("REAL") || has("DEC") || has("NUM") || has("MONEY") ||
        has("CURRENCY"))
        return ColumnClass::Real;
    return ColumnClass::Any;
}

namespace {

// Follows the storage class of this one value, not the column's type, since SQLite can hold
// different classes in one column. Blobs share the text branch and keep their bytes.
Value storedValue(sqlite3_value* value) {
    switch (sqlite3_value_type(value)) {
        case SQLITE_INTEGER:
            return Value(static_cast<long long>(sqlite3_value_int64(value)));
        case SQLITE_FLOAT:
            return Value(sqlite3_value_double(value));
        case SQLITE_NULL:
            return Value();
        default: {
            // The text has to be fetched before its size, because fetching may convert the value
            // and change its length. A zero-length blob gives a null pointer, hence the fallback;
            // the explicit size keeps embedded zero bytes.
            const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(value));
            const int size = sqlite3_value_bytes(value);
            return Value(std::string(text ? text : "", static_cast<std::size_t>(size)));
        }
    }
}

// Being noreturn, it can end a case in convertForColumn without a break and without falling into
// the next one.
[[noreturn]] void conversionError() {
    throw RuntimeError(dberr::ConversionError, "Data type conversion error.");
}

// A number held as text, when the whole text is one.
bool textNumber(const Value& v, double& out) {
    return v.type() == Value::Type::Text && parseNumber(v.asText(), out);
}

}  // namespace

// An expression such as COUNT(*) has no declared type; it counts as Any and comes back as stored.
Value readColumn(sqlite3_stmt* stmt, int index) {
    const char* decl = sqlite3_column_decltype(stmt, index);
    return readValue(sqlite3_column_value(stmt, index), classOf(decl ? decl : ""));
}

// Hands a Value back as the result of an SQL function, in the same forms bindValue uses: booleans
// as 1 or 0, dates as ISO text. SQLITE_TRANSIENT makes SQLite copy the text, which is needed
// because the local string ends with this block.
void resultValue(sqlite3_context* context, const Value& value) {
    switch (value.type()) {
        case Value::Type::Null:
            sqlite3_result_null(context);
            break;
        case Value::Type::Integer:
            sqlite3_result_int64(context, value.asInteger());
            break;
        case Value::Type::Double:
            sqlite3_result_double(context, value.asDouble());
            break;
        case Value::Type::Bool:
            sqlite3_result_int(context, value.asBool() ? 1 : 0);
            break;
        case Value::Type::Text:
        case Value::Type::Date: {
            const std::string text =
                value.type() == Value::Type::Text ? value.asText() : value.asDate().iso();
            sqlite3_result_text(context, text.data(), static_cast<int>(text.size()),
                                SQLITE_TRANSIENT);
            break;
        }
    }
}

// Reading does not reject data: a stored value that does not fit its column's class is returned as
// it was stored, so callers must be ready for, say, text from a numeric column.
Value readValue(sqlite3_value* value, ColumnClass cls) {
    Value stored = storedValue(value);
    if (stored.isNull()) return stored;
    switch (cls) {
        case ColumnClass::Text:
            return stored.type() == Value::Type::Text ? stored : Value(stored.toText());
        case ColumnClass::Integer:
            // A whole double such as 3.0 becomes the integer 3, while 3.5 stays a double. The
            // limit lies just under 2^53 (about 9.007e15), up to which doubles hold whole numbers
            // exactly; it also keeps infinity away from the cast.
            if (stored.type() == Value::Type::Double &&
                std::trunc(stored.asDouble()) == stored.asDouble() &&
                std::fabs(stored.asDouble()) < 9e15)
                return Value(static_cast<long long>(stored.asDouble()));
            return stored;
        case ColumnClass::Real:
            if (stored.type() == Value::Type::Integer)
                return Value(static_cast<double>(stored.asInteger()));
            return stored;
        case ColumnClass::Bool:
            // Nonzero means true, so -1 and 1 read alike.
            if (stored.isNumber()) return Value(stored.toDouble() != 0.0);
            return stored;
        case ColumnClass::Date: {
            DateTime d;
            // Text that is not an ISO date stays text.
            if (stored.type() == Value::Type::Text && DateTime::parseIso(stored.asText(), d))
                return Value(d);
            return stored;
        }
        case ColumnClass::Any:
            break;
    }
    return stored;
}

// The writing counterpart of readValue, but strict: a value that cannot become the column's class
// raises the conversion error instead of passing through. Null is let through for every class, and
// Any takes the value unchanged.
Value convertForColumn(const Value& value, ColumnClass cls) {
    if (value.isNull()) return value;
    using T = Value::Type;
    double number = 0;
    switch (cls) {
        case ColumnClass::Text:
            return Value(value.toText());
        case ColumnClass::Integer:
            if (value.type() == T::Integer) return value;
            // textNumber serves only as a test that the whole text is a number; what it parsed is
            // dropped and Value's own conversion supplies the result. "12abc" therefore fails
            // instead of being cut to 12.
            if (value.type() == T::Double || value.type() == T::Bool || textNumber(value, number))
                return Value(static_cast<long long>(Value(value).toInteger()));
            conversionError();
        case ColumnClass::Real:
            if (value.type() == T::Double) return value;
            if (value.type() == T::Integer || value.type() == T::Bool || textNumber(value, number))
                return Value(value.toDouble());
            conversionError();
        case ColumnClass::Bool:
            if (value.type() == T::Bool) return value;
            if (value.type() == T::Text) {
                // The two words are tried before numbers. Other text must be numeric, so "yes"
                // ends in the conversion error.
                if (equalsIgnoreCase(value.asText(), "True")) return Value(true);
                if (equalsIgnoreCase(value.asText(), "False")) return Value(false);
            }
            if (value.isNumber() || textNumber(value, number))
                return Value(value.toDouble() != 0.0);
            conversionError();
        case ColumnClass::Date: {
            if (value.type() == T::Date) return value;
            DateTime d;
            // ISO is tried first, and the day-first reading only when that fails.
            if (value.type() == T::Text && (DateTime::parseIso(value.asText(), d) ||
                                            DateTime::parseDayFirst(value.asText(), d)))
                return Value(d);
            conversionError();
        }
        case ColumnClass::Any:
            break;
    }
    return value;
}

// Parameter indexes start at 1. Dates are bound as ISO text, the form readValue parses back for
// Date columns, and SQLITE_TRANSIENT has SQLite copy the text so that the statement can outlive
// the Value.
void bindValue(sqlite3_stmt* stmt, int index, const Value& value) {
    switch (value.type()) {
        case Value::Type::Null:
            sqlite3_bind_null(stmt, index);
            break;
        case Value::Type::Integer:
            sqlite3_bind_int64(stmt, index, value.asInteger());
            break;
        case Value::Type::Double:
            sqlite3_bind_double(stmt, index, value.asDouble());
            break;
        case Value::Type::Text:
            sqlite3_bind_text(stmt, index, value.asText().data(),
                              static_cast<int>(value.asText().size()), SQLITE_TRANSIENT);
            break;
        case Value::Type::Bool:
            sqlite3_bind_int(stmt, index, value.asBool() ? 1 : 0);
            break;
        case Value::Type::Date: {
            const std::string iso = value.asDate().iso();
            sqlite3_bind_text(stmt, index, iso.data(), static_cast<int>(iso.size()),
                              SQLITE_TRANSIENT);
            break;
        }
    }
}

RuntimeError makeError(long number, std::string description) {
    return RuntimeError(number, std::move(description));
}

namespace {

std::string redact(std::string text, const std::vector<std::string>& secrets) {
    for (const std::string& secret : secrets) {
        // An empty string is found at every position, so replacing it would never end.
        if (secret.empty()) continue;
        for (auto p = text.find(secret); p != std::string::npos; p = text.find(secret, p))
            text.replace(p, secret.size(), "***");
    }
    return text;
}

// Call it only once startsWith has confirmed the prefix; substr throws when the message is shorter
// than that.
std::string after(const std::string& message, std::string_view prefix) {
    return message.substr(prefix.size());
}

bool startsWith(const std::string& s, std::string_view prefix) {
    return s.compare(0, prefix.size(), prefix) == 0;
}

}  // namespace

RuntimeError notADatabase(const std::filesystem::path& file) {
    return makeError(dberr::UnrecognizedFormat, "Unrecognized database format '" + file.string() +
                                                    "': the file is not a database.");
}

RuntimeError damagedDatabase(const std::filesystem::path& file, const std::string& message) {
    return makeError(dberr::UnrecognizedFormat,
                     "The database '" + file.string() + "' is damaged (" + message + ").");
}

// Does not return: each path throws. It goes from the most specific evidence to the least:
// extended code, file error, primary code, then message wording, with the engine's own message as
// the last resort. Secrets are masked before the message is used. Without a handle, only the text
// belonging to rc is available.
void throwEngineError(sqlite3* db, int rc, const std::vector<std::string>& secrets) {
    const int cause = errno;  // before anything else can change it
    const int extended = db ? sqlite3_extended_errcode(db) : rc;
    const std::string message = redact(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc), secrets);
    // The extended code separates duplicates from other broken constraints. A NOT NULL failure
    // matches nothing here or below and ends as EngineFailure.
    switch (extended) {
        case SQLITE_CONSTRAINT_UNIQUE:
        case SQLITE_CONSTRAINT_PRIMARYKEY:
        case SQLITE_CONSTRAINT_ROWID:
            throw makeError(dberr::DuplicateKey,
                            "The changes you requested to the table were not successful because "
                            "they would create duplicate values in the index, primary key, or "
                            "relationship. Change the data in the field or fields that contain "
                            "duplicate data, remove the index, or redefine the index to permit "
                            "duplicate entries and try again.");
        default:
            break;
    }
    // A write past the process's file-size limit is a full disk to the person.
    // The engine keeps the cause with the file it wrote (its journal's only in
    // errno), not in the connection's error.
    if ((rc & 0xff) == SQLITE_IOERR) {
        int lastErrno = 0;
        if (db != nullptr) sqlite3_file_control(db, "main", SQLITE_FCNTL_LAST_ERRNO, &lastErrno);
        if (lastErrno == EFBIG || cause == EFBIG)
            throw makeError(dberr::DiskFull, "Disk full (the file reached the file-size limit)");
    }
    // The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
    // 0xff is 5, SQLITE_BUSY.
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
            throw makeError(dberr::LockedRecord, "Could not update; currently locked.");
        case SQLITE_READONLY:
            throw makeError(dberr::ReadOnly, "Cannot update. Database or object is read-only.");
        case SQLITE_NOTADB:
        case SQLITE_CORRUPT: {
            // A person with several database files must learn which one to repair.
            const char* name = db != nullptr ? sqlite3_db_filename(db, "main") : nullptr;
            // In-memory and temporary databases have no file name to report.
            if (name == nullptr || *name == '\0')
                throw makeError(dberr::UnrecognizedFormat, "Unrecognized database format.");
            if ((rc & 0xff) == SQLITE_NOTADB) throw notADatabase(name);
            throw damagedDatabase(name, message);
        }
        case SQLITE_FULL:
            throw makeError(dberr::DiskFull, "Disk full");
        default:
            break;
    }
    // SQLite gives the remaining cases the same general error code, so only the wording tells them
    // apart. These prefixes must match the engine's English messages exactly.
    if (startsWith(message, "no such table: ")) {
        std::string name = after(message, "no such table: ");
        // "main.Orders" is reported as "Orders"; a name in an attached database keeps its prefix.
        if (const auto dot = name.find('.'); dot != std::string::npos && startsWith(name, "main."))
            name = name.substr(dot + 1);
        throw makeError(dberr::TableNotFound,
                        "The database engine cannot find the input table or query '" + name +
                            "'. Make sure it exists and that its name is spelled correctly.");
    }
    if (startsWith(message, "table ") && message.find(" already exists") != std::string::npos) {
        // "table " is 6 characters long. In 'table Orders already exists' the second phrase starts
        // at 12, so 12 - 6 = 6 characters are taken: "Orders".
        std::string name = message.substr(6, message.find(" already exists") - 6);
        name = jet::unquote(name);
        throw makeError(dberr::TableExists, "Table '" + name + "' already exists.");
    }
    if (startsWith(message, "duplicate column name: "))
        throw makeError(dberr::FieldExists, "Field '" + after(message, "duplicate column name: ") +
                                                "' already exists.");
    // A name the engine cannot resolve is treated as a parameter without a value, with the same
    // error bind() raises for a wrong count.
    if (startsWith(message, "no such column: "))
        throw makeError(dberr::MissingParameter,
                        "No value given for one or more required parameters.");
    if (message.find("syntax error") != std::string::npos ||
        message.find("incomplete input") != std::string::npos)
        throw makeError(-2147217900, "Syntax error in SQL statement (" + message + ").");
    throw makeError(dberr::EngineFailure, message);
}

// Accepts exactly one statement. The handle is borrowed and must outlive this object; the secrets
// are kept so that errors from later steps are masked too.
Statement::Statement(sqlite3* db, std::string_view sql, std::vector<std::string> secrets)
    : db_(db), secrets_(std::move(secrets)) {
    const char* tail = nullptr;
    const int rc = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &stmt_, &tail);
    if (rc != SQLITE_OK) throwEngineError(db, rc, secrets_);
    // Text holding only blanks or comments prepares without an error but yields no statement.
    if (stmt_ == nullptr)
        throw makeError(-2147217900, "Syntax error in SQL statement (empty statement).");
    // SQLite compiles just the first statement and points tail at the rest. "SELECT 1;" passes,
    // while "SELECT 1; SELECT 2" is refused rather than half executed.
    const std::string_view rest(tail, static_cast<std::size_t>(sql.data() + sql.size() - tail));
    for (const jet::Token& t : jet::tokenize(rest)) {
        if (t.significant() && !t.isPunct(';')) {
            // The destructor does not run when a constructor throws, so the statement is finalized
            // here.
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
            throw makeError(3142, "Characters found after end of SQL statement.");
        }
    }
}

Statement::~Statement() { sqlite3_finalize(stmt_); }

// The count must match exactly: a surplus value fails just as a lacking one does. params[0] goes
// to index 1.
void Statement::bind(const Params& params) {
    const int expected = sqlite3_bind_parameter_count(stmt_);
    if (static_cast<std::size_t>(expected) != params.size())
        throw makeError(dberr::MissingParameter,
                        "No value given for one or more required parameters.");
    for (std::size_t i = 0; i < params.size(); ++i)
        bindValue(stmt_, static_cast<int>(i + 1), params[i]);
}

bool Statement::step() {
    const int rc = sqlite3_step(stmt_);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // Ends the failed run, so that the statement does not stay active while the error travels up.
    // Its bindings remain.
    sqlite3_reset(stmt_);
    throwEngineError(db_, rc, secrets_);
}

// Steps to the end and discards the rows it meets.
void Statement::run() {
    while (step()) {
    }
}

// sqlite3_reset keeps the bindings, so they are cleared separately; otherwise a cached statement
// would hold on to its last values. The result of the reset only repeats an earlier step's error.
void Statement::reset() noexcept {
    sqlite3_reset(stmt_);
    sqlite3_clear_bindings(stmt_);
}

// Can run several statements separated by semicolons. The message copy is freed unread because
// throwEngineError takes the text from the handle.
void execRaw(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    const int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message);
    sqlite3_free(message);
    if (rc != SQLITE_OK) throwEngineError(db, rc);
}

ConnectionCore::~ConnectionCore() { close(); }

// A second call finds db null and has nothing left to release, so an explicit close followed by
// the destructor works. No CachedStatement may still hold an entry, since it points into the map
// cleared here.
void ConnectionCore::close() noexcept {
    // Finalized before the handle, which otherwise stays open as long as any remains.
    statements.clear();
    if (db != nullptr) {
        sqlite3_close_v2(db);
        db = nullptr;
    }
    path.clear();
    transactionLevel = 0;
    lingeringAttachments.clear();
}

// The caller picks the error number for a closed connection, and the wording follows from it.
sqlite3* ConnectionCore::requireOpen(long closedError) const {
    if (db == nullptr)
        throw makeError(closedError,
                        closedError == dberr::InvalidConnection
                            ? "The connection cannot be used to perform this operation. It is "
                              "either closed or invalid in this context."
                            : "Operation is not allowed when the object is closed.");
    return db;
}

namespace {

// The name goes into the SQL unquoted, so it must be a plain identifier, as the generated ones
// are. SQLite refuses while a statement is still reading that database, which is reported as
// false.
bool detach(sqlite3* db, const std::string& name) {
    return sqlite3_exec(db, ("DETACH DATABASE " + name).c_str(), nullptr, nullptr, nullptr) ==
           SQLITE_OK;
}

}  // namespace

// Forgets the attachments that can now be detached; the others stay listed for the next attempt.
void ConnectionCore::detachLingering() noexcept {
    std::erase_if(lingeringAttachments,
                  [&](const auto& attachment) { return detach(db, attachment.first); });
}

namespace {

// Enough for every statement a command repeats; a full cache starts again.
constexpr std::size_t CachedStatements = 200;

}  // namespace

// On a hit the cached statement is marked as taken. Otherwise, also when the same SQL is already
// running further up, statement_ stays null and the caller has to prepare one and pass it to
// keep().
CachedStatement::CachedStatement(ConnectionCore& core, std::string_view key) : core_(core) {
    core.requireOpen(dberr::ObjectClosed);
    const auto found = core.statements.find(key);
    if (found != core.statements.end() && !found->second.inUse) {
        entry_ = &found->second;
        entry_->inUse = true;
        statement_ = entry_->statement.get();
    }
    if (statement_ == nullptr) key_ = std::string(key);
}

// Reset comes before the entry is released, so the next borrower finds it rewound and without
// bindings. A statement held in own_ is simply destroyed.
CachedStatement::~CachedStatement() {
    if (entry_ != nullptr) {
        entry_->statement->reset();
        entry_->inUse = false;
    }
}

void CachedStatement::keep(std::unique_ptr<Statement> statement) {
    if (core_.statements.count(key_) == 0) {
        // A full cache drops its idle entries at once. Those in use must stay because a
        // CachedStatement points at them, so the map can grow past the limit when many are busy.
        if (core_.statements.size() >= CachedStatements)
            std::erase_if(core_.statements, [](const auto& e) { return !e.second.inUse; });
        entry_ = &core_.statements[key_];
        entry_->statement = std::move(statement);
        entry_->inUse = true;
        statement_ = entry_->statement.get();
    } else {
        // The key is already present, so this statement stays private and ends with the object.
        own_ = std::move(statement);
        statement_ = own_.get();
    }
}

// Translates the Jet SQL; the translator calls attach for a database file the query names and gets
// back the schema name to use for it. Nothing is prepared yet: that is left to prepare().
PreparedQuery::PreparedQuery(ConnectionCore& core, std::string_view jetSql) : core_(core) {
    sqlite3* db = core.requireOpen(dberr::ObjectClosed);
    core.detachLingering();
    const auto attach = [&](const fs::path& file) -> std::string {
        std::error_code ec;
        // The connection's own file is already open as main. If the comparison fails, for instance
        // because the file does not exist, the answer is false and the next check reports it.
        if (fs::equivalent(file, core_.path, ec)) return "main";
        if (!fs::is_regular_file(file, ec))
            throw makeError(dberr::FileNotFound, "Could not find file '" + file.string() + "'.");
        auto& lingering = core_.lingeringAttachments;
        const auto same = std::find_if(lingering.begin(), lingering.end(), [&](const auto& a) {
            return fs::equivalent(a.second, file, ec);
        });
        // A file left over from an earlier query is taken over under its existing name. Moving the
        // entry to attached_ makes this query responsible for detaching it.
        if (same != lingering.end()) {
            attached_.push_back(*same);
            lingering.erase(same);
            return attached_.back().first;
        }
        // The counter only goes up, so a new name cannot clash with one that is still lingering:
        // after levora_ext1 comes levora_ext2.
        std::string name = "levora_ext" + std::to_string(++core_.attachCounter);
        Statement st(db, "ATTACH DATABASE ? AS " + name);
        st.bind({Value(file.string())});
        st.run();
        // Recorded only after ATTACH has succeeded, so that detachAll does not try a name that was
        // not attached.
        attached_.emplace_back(name, file);
        return name;
    };
    try {
        jet::Translation translation = jet::translate(jetSql, attach);
        sql_ = std::move(translation.sql);
        secrets_ = std::move(translation.secrets);
    } catch (...) {
        // The destructor will not run after a throw from here, so files attached before the
        // failure are released now.
        detachAll();
        throw;
    }
}

// The statement goes first, because a file it is still reading could not be detached.
PreparedQuery::~PreparedQuery() {
    statement_.reset();
    detachAll();
}

// With the connection closed there is nothing to detach from. A refused detach moves to the
// connection's lingering list, which the next PreparedQuery tries again.
void PreparedQuery::detachAll() noexcept {
    if (core_.db == nullptr) return;
    for (auto& attachment : attached_)
        if (!detach(core_.db, attachment.first))
            core_.lingeringAttachments.push_back(std::move(attachment));
    attached_.clear();
}

// The new statement is built before the old one is replaced, so a failure leaves the earlier one
// in place. The secrets found in translation go along to mask its errors.
void PreparedQuery::prepare(const std::string& finalSql) {
    statement_ =
        std::make_unique<Statement>(core_.requireOpen(dberr::ObjectClosed), finalSql, secrets_);
}

}  // namespace levora::db
