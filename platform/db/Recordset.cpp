/*
 * Reads the complete result of a query into memory on open and lets the caller step through it,
 * change rows and write them back by SQLite row id. New and edited values collect in a draft;
 * update, addNew and the move methods send it to the database through save. A written row is only
 * marked unread, and valuesOf fetches its stored values when somebody asks for them. All this
 * state sits in Impl, which exists only between open and close, so most methods throw when it is
 * absent.
 */
#include "platform/db/Recordset.h"

#include "platform/basic/Error.h"
#include "platform/db/JetSql.h"
#include "platform/db/SqliteSupport.h"

#include <algorithm>
#include <map>
#include <optional>

namespace levora::db {

namespace {

struct FieldInfo {
    std::string name;        // as the query names it
    // Stays empty in a read-only recordset, where no SQL is built from it.
    std::string baseColumn;  // column of the base table (updatable recordsets)
    // Comes from the declared type and steers conversion both when a value is set and when it is
    // read back.
    ColumnClass cls = ColumnClass::Any;
};

struct Row {
    // Stays 0 when the query could not carry a row id. Such a recordset is read-only, so no write
    // uses the 0.
    long long rowId = 0;
    // Read back lazily, so filled in by const reads.
    mutable std::vector<Value> values;
    // Written by the recordset and not yet read back: values holds what it
    // held before (an edit) or what was written (a new row).
    mutable bool unread = false;
};

// While Adding, the new row is only in the draft and not yet in rows. While Editing, the draft is
// a changed copy of the row at the current position.
enum class Pending { None, Adding, Editing };

constexpr const char* rowIdAlias = "levora_row_id";

[[noreturn]] void noCurrentRecord() {
    throw makeError(dberr::NoCurrentRecord,
                    "Either BOF or EOF is True, or the current record has been deleted. "
                    "Requested operation requires a current record.");
}

[[noreturn]] void notUpdatable() {
    throw makeError(dberr::NotUpdatable,
                    "Current Recordset does not support updating. This may be a limitation of "
                    "the provider, or of the selected locktype.");
}

// "SELECT ..." with the row id as the first column; nullopt for other shapes.
std::optional<std::string> withRowId(const std::string& sql) {
    const std::vector<jet::Token> tokens = jet::tokenize(sql);
    std::size_t i = 0;
    while (i < tokens.size() && !tokens[i].significant()) ++i;
    // Only a statement that starts with SELECT can take the extra column; open then runs other
    // shapes as they are.
    if (i >= tokens.size() || !tokens[i].isWord("SELECT")) return std::nullopt;
    std::size_t next = i + 1;
    while (next < tokens.size() && !tokens[next].significant()) ++next;
    // With DISTINCT the row id would make equal rows differ, and ALL has to follow SELECT
    // directly, so neither can take the column.
    if (next < tokens.size() && (tokens[next].isWord("DISTINCT") || tokens[next].isWord("ALL")))
        return std::nullopt;
    // The token views sql, so the pointer distance is its offset, and 6 is the length of SELECT.
    // "SELECT a FROM t" becomes "SELECT _rowid_ AS levora_row_id, a FROM t".
    const auto offset = static_cast<std::size_t>(tokens[i].text.data() - sql.data()) + 6;
    return sql.substr(0, offset) + " _rowid_ AS " + rowIdAlias + "," + sql.substr(offset);
}

// Whether the query orders or groups its rows itself.
bool hasOwnOrder(const std::string& sql) {
    // Only words outside parentheses count: an ORDER BY within a sub-query does not fix the order
    // of the outer rows.
    int depth = 0;
    for (const jet::Token& t : jet::tokenize(sql)) {
        if (t.isPunct('('))
            ++depth;
        else if (t.isPunct(')'))
            --depth;
        else if (depth == 0 && (t.isWord("ORDER") || t.isWord("GROUP") || t.isWord("UNION") ||
                                t.isWord("INTERSECT") || t.isWord("EXCEPT")))
            return true;
    }
    return false;
}

}  // namespace

struct Recordset::Impl {
    // Shared ownership keeps the core alive for as long as the recordset uses it, even if the
    // Connection object goes first.
    std::shared_ptr<ConnectionCore> core;
    bool updatable = false;
    std::string table;  // base table, as stored
    std::vector<FieldInfo> fields;
    std::vector<Row> rows;
    // Index into rows; a value equal to rows.size() means the end.
    std::size_t position = 0;
    // Set after a delete, when position already points at the following row but the caller has not
    // moved to it yet.
    bool currentDeleted = false;
    Pending pending = Pending::None;
    // Has one value for each field while a change is pending and is empty otherwise; assigned runs
    // parallel to it.
    std::vector<Value> draft;    // values of the new or edited row
    std::vector<bool> assigned;  // fields the caller set
    std::optional<std::size_t> autoNumberField;
    // The last write's SQL and the fields it sets.
    struct WriteSql {
        std::vector<std::size_t> fields;
        std::string sql;
    };
    WriteSql insertSql;
    WriteSql updateSql;
    // Built on the first read-back and then kept, as table and fields stay the same after open. It
    // is mutable because reading is const.
    mutable std::string readBackSql;

    bool atEnd() const { return position >= rows.size(); }

    std::size_t indexOf(std::string_view name) const {
        // When a query returns the same name twice, the first field wins.
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (equalsIgnoreCase(fields[i].name, name)) return i;
        throw makeError(dberr::ItemNotFound,
                        "Item cannot be found in the collection corresponding to the requested "
                        "name or ordinal.");
    }

    sqlite3* connection() const { return core->requireOpen(dberr::InvalidConnection); }

    void findAutoNumber(sqlite3* db) {
        std::string createSql;
        {
            Statement st(db, "SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?");
            st.bind({Value(table)});
            if (st.step()) createSql = readColumn(st.get(), 0).textOr("");
        }
        // Without this word in the table's own definition the recordset proposes no number, and
        // SQLite picks the key itself.
        if (upper(createSql).find("AUTOINCREMENT") == std::string::npos) return;
        // pk gives the place of a column in the primary key, counting from 1. SQLite permits
        // AUTOINCREMENT only on a single-column key, so one row is enough.
        Statement st(db, "SELECT name FROM pragma_table_info(?) WHERE pk = 1");
        st.bind({Value(table)});
        if (!st.step()) return;
        const std::string key = readColumn(st.get(), 0).toText();
        // If the query does not select the key, autoNumberField stays empty and addNew sets no
        // number.
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (equalsIgnoreCase(fields[i].baseColumn, key)) autoNumberField = i;
    }

    // The number Jet shows in a new row: one past the highest ever given.
    long long nextAutoNumber(sqlite3* db) const {
        // Takes the larger of the recorded sequence and the highest row id. With a sequence of 12
        // and a highest id of 10 the result is 13; a table that had no rows yet gives 1. The
        // sequence table exists here, because SQLite creates it with the first AUTOINCREMENT
        // table.
        Statement st(db,
                     "SELECT max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = ?), "
                     "0), coalesce((SELECT max(_rowid_) FROM " +
                         quoteName(table) + "), 0)) + 1");
        st.bind({Value(table)});
        st.step();
        return sqlite3_column_int64(st.get(), 0);
    }

    // The stored fields, as the row's read-back selects them.
    std::string columnList() const {
        // The order follows fields, and valuesOf relies on it when it stores result column i as
        // field i.
        std::string columns;
        for (const FieldInfo& f : fields)
            columns += (columns.empty() ? "" : ", ") + quoteName(f.baseColumn);
        return columns;
    }

    // Runs a write of the current row, in a statement kept on the connection for
    // the next row.
    void write(sqlite3* db, const std::string& sql, const Params& params) {
        CachedStatement cached(*core, sql);
        // A run of rows with the same SQL is prepared once and then only bound again.
        if (!cached.found()) cached.keep(std::make_unique<Statement>(db, sql));
        Statement& st = cached.statement();
        st.bind(params);
        st.run();
    }

    // The row's values, read back as stored the first time they are asked for
    // after the recordset wrote it: a run of writes reads nothing back.
    const std::vector<Value>& valuesOf(const Row& row) const {
        // On a closed connection the row keeps what the recordset wrote.
        if (!row.unread || core->db == nullptr) return row.values;
        // Cleared before the query, so a row that has vanished is not looked up again on each
        // read.
        row.unread = false;
        if (readBackSql.empty())
            readBackSql =
                "SELECT " + columnList() + " FROM " + quoteName(table) + " WHERE _rowid_ = ?";
        CachedStatement cached(*core, readBackSql);
        if (!cached.found()) cached.keep(std::make_unique<Statement>(core->db, readBackSql));
        Statement& st = cached.statement();
        st.bind({Value(row.rowId)});
        // A row another program deleted meanwhile keeps what the recordset held.
        if (st.step()) {
            for (std::size_t i = 0; i < fields.size(); ++i)
                row.values[i] =
                    readValue(sqlite3_column_value(st.get(), static_cast<int>(i)), fields[i].cls);
        }
        return row.values;
    }

    // The write's SQL, made once for each set of fields a run of rows assigns.
    const std::string& sqlFor(Pending kind, const std::vector<std::size_t>& changed) {
        WriteSql& w = kind == Pending::Adding ? insertSql : updateSql;
        // The text is reused only while the same fields are set in the same order; another set
        // replaces it.
        if (!w.sql.empty() && w.fields == changed) return w.sql;
        std::string names;
        std::string marks;
        for (std::size_t i : changed) {
            // For fields a and c, an edit gives "UPDATE t SET a = ?, c = ? WHERE _rowid_ = ?",
            // apart from quoting. The marks follow the order of changed, and save must bind its
            // values in that order.
            const std::string name = quoteName(fields[i].baseColumn);
            if (kind == Pending::Adding) {
                names += (names.empty() ? "" : ", ") + name;
                marks += marks.empty() ? "?" : ", ?";
            } else {
                names += (names.empty() ? "" : ", ") + name + " = ?";
            }
        }
        // A new row with no field set needs DEFAULT VALUES, because SQLite does not accept an
        // empty column list. An edit with no field set does not get here, since save returns
        // first.
        if (kind == Pending::Adding)
            w.sql = names.empty() ? "INSERT INTO " + quoteName(table) + " DEFAULT VALUES"
                                  : "INSERT INTO " + quoteName(table) + " (" + names +
                                        ") VALUES (" + marks + ")";
        else
            w.sql = "UPDATE " + quoteName(table) + " SET " + names + " WHERE _rowid_ = ?";
        w.fields = changed;
        return w.sql;
    }

    // If the write throws, pending and draft are still in place, so the caller can correct a value
    // and try again or call cancelUpdate.
    void save() {
        sqlite3* db = connection();
        std::vector<std::size_t> changed;
        for (std::size_t i = 0; i < fields.size(); ++i)
            if (assigned[i]) changed.push_back(i);
        // An edit that set nothing would give an UPDATE without columns, so it simply ends.
        if (pending == Pending::Editing && changed.empty()) {
            currentDeleted = false;
            clearPending();
            return;
        }
        Params params;
        params.reserve(changed.size() + 1);
        for (std::size_t i : changed) params.push_back(draft[i]);
        if (pending == Pending::Adding) {
            write(db, sqlFor(Pending::Adding, changed), params);
            // The id has to be read before another insert runs on this connection. The draft moves
            // into the row as its provisional values, and unread makes the next read fetch what
            // was stored, defaults included.
            rows.push_back({sqlite3_last_insert_rowid(db), std::move(draft), true});
            position = rows.size() - 1;
        } else {
            // The row id belongs to the last mark, the one in the WHERE clause.
            params.push_back(Value(rows[position].rowId));
            write(db, sqlFor(Pending::Editing, changed), params);
            rows[position].unread = true;
        }
        currentDeleted = false;
        clearPending();
    }

    void clearPending() {
        pending = Pending::None;
        draft.clear();
        assigned.clear();
    }

    // Called before the position changes or another row is started, so a pending change is written
    // and not lost.
    void savePending() {
        if (pending != Pending::None) save();
    }
};

Recordset::Recordset() = default;
Recordset::~Recordset() = default;
Recordset::Recordset(Recordset&&) noexcept = default;
Recordset& Recordset::operator=(Recordset&&) noexcept = default;

void Recordset::open(std::string_view sql, Connection& connection, CursorType, LockType lock,
                     const Params& params) {
    // An open recordset must be closed before it can be used for another query.
    if (impl_)
        throw makeError(dberr::ObjectOpen, "Operation is not allowed when the object is open.");
    // Everything is built in a local object and handed to impl_ at the very end, so a failure on
    // the way leaves the recordset closed.
    auto impl = std::make_unique<Impl>();
    impl->core = connection.impl_->core;
    sqlite3* db = impl->connection();
    impl->updatable = lock != LockType::ReadOnly;

    PreparedQuery query(*impl->core, sql);
    // The row id comes first: an updatable recordset writes through it, and it gives rows
    // of a query without a sort order back in insertion order.
    const auto withId = withRowId(query.sql());
    bool hasRowId = false;
    if (withId) {
        try {
            query.prepare(*withId);
            hasRowId = true;
        } catch (const RuntimeError&) {
            // A query the row id does not fit (several tables, a sub-query) runs as it is;
            // one that fails anyway reports its own failure below.
        }
    }
    if (!hasRowId) {
        // Prepared before the updatable check, so a query that is wrong in itself reports its own
        // error first.
        query.prepare(query.sql());
        if (impl->updatable) notUpdatable();
    }
    Statement& st = query.statement();
    st.bind(params);

    const int columnCount = sqlite3_column_count(st.get());
    // Column 0 is the added row id; it is kept apart and does not appear as a field.
    const int first = hasRowId ? 1 : 0;
    for (int i = first; i < columnCount; ++i) {
        // SQLite gives a null declared type for an expression, which is passed on as an empty
        // text.
        const char* decl = sqlite3_column_decltype(st.get(), i);
        FieldInfo field{sqlite3_column_name(st.get(), i), {}, classOf(decl ? decl : "")};
        if (impl->updatable) {
            const char* table = sqlite3_column_table_name(st.get(), i);
            const char* origin = sqlite3_column_origin_name(st.get(), i);
            const char* schema = sqlite3_column_database_name(st.get(), i);
            // Writing needs each column to come from one table of the main database. Expressions
            // have no origin and give null, and a column of an attached file or of a second table
            // is refused as well.
            if (table == nullptr || origin == nullptr || schema == nullptr ||
                std::string_view(schema) != "main" ||
                (!impl->table.empty() && impl->table != table))
                notUpdatable();
            impl->table = table;
            field.baseColumn = origin;
        }
        impl->fields.push_back(std::move(field));
    }
    // The whole result is copied, so the position can move later without running the query again.
    while (st.step()) {
        Row row;
        if (hasRowId) row.rowId = sqlite3_column_int64(st.get(), 0);
        for (int i = first; i < columnCount; ++i) row.values.push_back(readColumn(st.get(), i));
        impl->rows.push_back(std::move(row));
    }
    // SQLite promises no order without ORDER BY, so the rows are sorted by id here. A query that
    // orders, groups or combines its rows keeps the order it delivered.
    if (hasRowId && !hasOwnOrder(query.sql()))
        std::stable_sort(impl->rows.begin(), impl->rows.end(),
                         [](const Row& a, const Row& b) { return a.rowId < b.rowId; });
    if (impl->updatable) {
        if (impl->table.empty()) {
            // "SELECT" with no column of a table, e.g. only expressions.
            notUpdatable();
        }
        // Needs the table name and the fields' base columns, so it runs after the column loop.
        impl->findAutoNumber(db);
    }
    impl_ = std::move(impl);
}

// A change that has not been saved is dropped here without being written.
void Recordset::close() noexcept { impl_.reset(); }

ObjectState Recordset::state() const noexcept {
    return impl_ ? ObjectState::Open : ObjectState::Closed;
}

namespace {

// A template so that const and non-const methods get a reference that matches their own access.
template <typename ImplPtr>
auto& requireOpen(ImplPtr& impl) {
    if (!impl)
        throw makeError(dberr::ObjectClosed, "Operation is not allowed when the object is closed.");
    return *impl;
}

}  // namespace

bool Recordset::eof() const {
    const Impl& d = requireOpen(impl_);
    // While a row is being added the draft is the current row, so there is one to read even in an
    // empty recordset.
    return d.pending != Pending::Adding && d.atEnd();
}

bool Recordset::bof() const {
    const Impl& d = requireOpen(impl_);
    // Depends only on whether there are rows, not on the position, as no method moves to a place
    // before the first row.
    return d.pending != Pending::Adding && d.rows.empty();
}

void Recordset::moveNext() {
    Impl& d = requireOpen(impl_);
    // Saving a new row puts the position on it. With three rows, addNew and then moveNext store
    // the row at index 3 and go on to 4, the end.
    d.savePending();
    // After a delete the next row (or the end) already sits at the position.
    if (d.currentDeleted) {
        // After deleting B from A, B, C at position 1, C already sits at 1. Raising the position
        // as well would skip it.
        d.currentDeleted = false;
        return;
    }
    if (d.atEnd()) noCurrentRecord();
    ++d.position;
}

void Recordset::moveFirst() {
    Impl& d = requireOpen(impl_);
    // Saving comes first because save writes to the row at the current position, or moves there
    // for a new one.
    d.savePending();
    // On an empty recordset this is also the end, and no error is raised.
    d.position = 0;
    d.currentDeleted = false;
}

// A row being added is counted only once it has been saved.
long Recordset::recordCount() const { return static_cast<long>(requireOpen(impl_).rows.size()); }

std::size_t Recordset::fieldCount() const { return requireOpen(impl_).fields.size(); }

std::string Recordset::fieldName(std::size_t index) const {
    const Impl& d = requireOpen(impl_);
    if (index >= d.fields.size()) d.indexOf("");
    return d.fields[index].name;
}

bool Recordset::hasField(std::string_view name) const {
    const Impl& d = requireOpen(impl_);
    return std::any_of(d.fields.begin(), d.fields.end(),
                       [&](const FieldInfo& f) { return equalsIgnoreCase(f.name, name); });
}

Value Recordset::field(std::string_view name) const {
    return field(requireOpen(impl_).indexOf(name));
}

Value Recordset::field(std::size_t index) const {
    const Impl& d = requireOpen(impl_);
    if (index >= d.fields.size()) d.indexOf("");
    // During an add or edit the caller sees the draft, including values not yet written.
    if (d.pending != Pending::None) return d.draft[index];
    if (d.atEnd() || d.currentDeleted) noCurrentRecord();
    return d.valuesOf(d.rows[d.position])[index];
}

void Recordset::addNew() {
    Impl& d = requireOpen(impl_);
    if (!d.updatable) notUpdatable();
    sqlite3* db = d.connection();
    // Runs before the new draft is set up, as it would otherwise be overwritten, and before the
    // number is computed, so that a row still waiting is counted.
    d.savePending();
    d.pending = Pending::Adding;
    d.draft.assign(d.fields.size(), Value());
    d.assigned.assign(d.fields.size(), false);
    if (d.autoNumberField) {
        d.draft[*d.autoNumberField] = Value(d.nextAutoNumber(db));
        // Marked as assigned so that the number shown to the caller is the one the insert writes.
        d.assigned[*d.autoNumberField] = true;
    }
}

void Recordset::setField(std::string_view name, const Value& value) {
    Impl& d = requireOpen(impl_);
    if (!d.updatable) notUpdatable();
    // Looked up before an edit begins, so an unknown name leaves no change pending.
    const std::size_t index = d.indexOf(name);
    if (d.pending == Pending::None) {
        if (d.atEnd() || d.currentDeleted) noCurrentRecord();
        // The first assignment starts the edit. The draft is copied through valuesOf, so a row
        // written earlier is read back first, and only fields marked assigned reach the UPDATE.
        d.pending = Pending::Editing;
        d.draft = d.valuesOf(d.rows[d.position]);
        d.assigned.assign(d.fields.size(), false);
    }
    d.draft[index] = convertForColumn(value, d.fields[index].cls);
    d.assigned[index] = true;
}

void Recordset::update() {
    Impl& d = requireOpen(impl_);
    if (!d.updatable) notUpdatable();
    // Does nothing when no change is waiting.
    d.savePending();
}

void Recordset::cancelUpdate() noexcept {
    // addNew leaves the position alone, so cancelling a new row brings back the row that was
    // current before. On a closed recordset this has no effect.
    if (impl_) impl_->clearPending();
}

void Recordset::deleteCurrent() {
    Impl& d = requireOpen(impl_);
    if (!d.updatable) notUpdatable();
    // A row that was never stored needs no DELETE; dropping its draft is enough.
    if (d.pending == Pending::Adding) {
        d.clearPending();
        return;
    }
    // Edits to the row are discarded, since it is about to go.
    d.clearPending();
    if (d.atEnd() || d.currentDeleted) noCurrentRecord();
    Statement st(d.connection(), "DELETE FROM " + quoteName(d.table) + " WHERE _rowid_ = ?");
    st.bind({Value(d.rows[d.position].rowId)});
    st.run();
    // Removed from memory only after the database has done so; if the DELETE throws, the row stays
    // in the list.
    d.rows.erase(d.rows.begin() + static_cast<std::ptrdiff_t>(d.position));
    // Blocks reading, editing or deleting the row that moved up until the caller moves or saves a
    // new row.
    d.currentDeleted = true;
}

}  // namespace levora::db
