/*
 * Changes a column's type or adds a primary key by building a second table from the edited CREATE
 * TABLE text, copying the rows across and giving it the old table's name. Both entry points first
 * read the table's definition from the schema and check the request against it, so an unknown name
 * or a conflicting key is reported before anything is written. They then edit the split definition
 * and pass it to one shared routine, which works under a savepoint. A type change may also run a
 * caller's converter on the column, registered as an SQL function for the length of the copy.
 */
#include "platform/db/TableRebuild.h"

#include "platform/basic/Error.h"

#include <algorithm>
#include <exception>
#include <optional>

namespace levora::db {

namespace {

struct ColumnInfo {
    std::string name;
    std::string type;
    // Position in the primary key counted from 1, or 0 for a column outside it.
    int pk = 0;
};

struct TableInfo {
    std::string name;
    std::string createSql;
    std::vector<ColumnInfo> columns;
    std::vector<std::string> dependents;  // indexes and triggers, to create again
};

// Gives nullopt when no table has the name; a view does not count as one.
std::optional<TableInfo> readTable(sqlite3* db, const std::string& name) {
    TableInfo info;
    {
        Statement st(db,
                     "SELECT name, sql FROM sqlite_master WHERE type = 'table' AND "
                     "name = ? COLLATE NOCASE");
        st.bind({Value(name)});
        if (!st.step()) return std::nullopt;
        // The stored spelling replaces the caller's from here on, since the lookup ignores case
        // but the later one in sqlite_sequence does not.
        info.name = readColumn(st.get(), 0).toText();
        info.createSql = readColumn(st.get(), 1).textOr("");
    }
    {
        Statement st(db, "SELECT name, type, pk FROM pragma_table_info(?)");
        st.bind({Value(info.name)});
        while (st.step())
            info.columns.push_back({readColumn(st.get(), 0).toText(),
                                    readColumn(st.get(), 1).textOr(""),
                                    static_cast<int>(readColumn(st.get(), 2).integerOr(0))});
    }
    {
        // Indexes SQLite makes itself for UNIQUE and PRIMARY KEY constraints have no SQL text.
        // They are left out because the new CREATE TABLE brings them back.
        Statement st(db,
                     "SELECT sql FROM sqlite_master WHERE type IN ('index', 'trigger') AND "
                     "tbl_name = ? AND sql IS NOT NULL ORDER BY rowid");
        st.bind({Value(info.name)});
        while (st.step()) info.dependents.push_back(readColumn(st.get(), 0).toText());
    }
    return info;
}

TableInfo requireTable(sqlite3* db, const std::string& name) {
    auto info = readTable(db, name);
    if (!info)
        throw makeError(dberr::TableNotFound,
                        "The database engine cannot find the input table or query '" + name +
                            "'. Make sure it exists and that its name is spelled correctly.");
    return *info;
}

// The reference points into info, so info must outlive it.
const ColumnInfo& requireColumn(const TableInfo& info, const std::string& name) {
    const auto it =
        std::find_if(info.columns.begin(), info.columns.end(),
                     [&](const ColumnInfo& c) { return equalsIgnoreCase(c.name, name); });
    if (it == info.columns.end())
        throw makeError(dberr::ItemNotFound, "Item not found in this collection.");
    return *it;
}

// First column of the first row. No row gives nullopt, which differs from a row holding Null: that
// gives a Value that is Null.
std::optional<Value> singleValue(sqlite3* db, const std::string& sql, const Params& params) {
    Statement st(db, sql);
    st.bind(params);
    if (!st.step()) return std::nullopt;
    return readColumn(st.get(), 0);
}

bool hasTable(sqlite3* db, const std::string& name) {
    return singleValue(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?",
                       {Value(name)})
        .has_value();
}

// Drops a "COLLATE x" clause from constraint text.
std::string withoutCollate(const std::string& rest) {
    std::string out;
    bool skipName = false;
    for (const jet::Token& t : jet::tokenize(rest)) {
        // Drops the word and the next significant token, while insignificant tokens in between are
        // still copied. "COLLATE NOCASE NOT NULL" keeps just NOT NULL and the spacing.
        if (t.isWord("COLLATE")) {
            skipName = true;
            continue;
        }
        if (skipName && t.significant()) {
            skipName = false;
            continue;
        }
        out += t.text;
    }
    return out;
}

// Carries a caller's converter into the copy statement.
struct ConverterCall {
    ValueConverter convert;
    ColumnClass oldClass;
    // Set when convert throws, so that rebuild can throw the same exception again once the engine
    // has returned.
    std::exception_ptr error;
};

void convertFunction(sqlite3_context* context, int, sqlite3_value** args) {
    auto* call = static_cast<ConverterCall*>(sqlite3_user_data(context));
    // An exception must not pass through SQLite's C code, so it is stored and the statement is
    // made to fail instead.
    try {
        resultValue(context, call->convert(readValue(args[0], call->oldClass)));
    } catch (...) {
        call->error = std::current_exception();
        sqlite3_result_error(context, "value conversion failed", -1);
    }
}

constexpr const char* tempName = "levora_rebuild_tmp";
constexpr const char* convertName = "levora_convert";

// The new table from defs, every row copied, the old one replaced.
void rebuild(sqlite3* db, const TableInfo& info, jet::TableDefs defs,
             const std::string& convertedColumn, ConverterCall* converter) {
    // Read before the drop, because dropping a table also deletes its sqlite_sequence row. That
    // table exists only once some table has used AUTOINCREMENT, hence the check first.
    std::optional<long long> oldSequence;
    if (hasTable(db, "sqlite_sequence"))
        if (auto seq = singleValue(db, "SELECT seq FROM sqlite_sequence WHERE name = ?",
                                   {Value(info.name)});
            seq && !seq->isNull())
            oldSequence = seq->toInteger();

    if (converter != nullptr &&
        sqlite3_create_function_v2(db, convertName, 1, SQLITE_UTF8, converter, convertFunction,
                                   nullptr, nullptr, nullptr) != SQLITE_OK)
        throwEngineError(db, sqlite3_errcode(db));

    execRaw(db, "SAVEPOINT levora_rebuild");
    // With this on, the rename does not check views. Otherwise a view that reads the table could
    // stop it, as the table it names has just been dropped.
    execRaw(db, "PRAGMA legacy_alter_table = ON");
    try {
        // Only the head is replaced; the column and constraint items go in as the caller edited
        // them.
        defs.head = std::string("CREATE TABLE ") + quoteName(tempName) + " (";
        execRaw(db, defs.text());

        // A new integer key stands for the row id itself; otherwise the row id is copied.
        int keyColumns = 0;
        bool integerKey = false;
        {
            Statement st(db, "SELECT type, pk FROM pragma_table_info(?) WHERE pk > 0");
            st.bind({Value(std::string(tempName))});
            while (st.step()) {
                ++keyColumns;
                integerKey = upper(readColumn(st.get(), 0).textOr("")) == "INTEGER";
            }
        }
        // A single INTEGER key column is the row id under another name, so copying that column is
        // enough. With a composite key or another type the row id is separate and would be
        // renumbered unless it is named in the copy.
        const bool copyRowId = !(keyColumns == 1 && integerKey);

        // The two lists grow in step, so each source lines up with its target. For columns A and B
        // with B converted, they become _rowid_, "A", "B" and _rowid_, "A", levora_convert("B").
        std::string targets = copyRowId ? "_rowid_" : "";
        std::string sources = targets;
        for (const ColumnInfo& c : info.columns) {
            const std::string sep = targets.empty() ? "" : ", ";
            targets += sep + quoteName(c.name);
            const bool convert = converter != nullptr && equalsIgnoreCase(c.name, convertedColumn);
            sources += sep + (convert ? std::string(convertName) + "(" + quoteName(c.name) + ")"
                                      : quoteName(c.name));
        }
        execRaw(db, std::string("INSERT INTO ") + quoteName(tempName) + " (" + targets +
                        ") SELECT " + sources + " FROM " + quoteName(info.name));
        // The drop frees the table's name for the rename, and the names of its indexes and
        // triggers for their saved SQL.
        execRaw(db, "DROP TABLE " + quoteName(info.name));
        execRaw(db, std::string("ALTER TABLE ") + quoteName(tempName) + " RENAME TO " +
                        quoteName(info.name));
        // Run after the rename, because the saved texts name the original table. It also means
        // that no trigger fires for the copied rows.
        for (const std::string& sql : info.dependents) execRaw(db, sql);
        if (oldSequence && hasTable(db, "sqlite_sequence")) {
            // The counter may be ahead of the highest copied key when the last rows were deleted.
            // With an old counter of 12 and a highest key of 9, max keeps 12, so a deleted number
            // is not handed out again.
            Statement st(db, "UPDATE sqlite_sequence SET seq = max(seq, ?) WHERE name = ?");
            st.bind({Value(*oldSequence), Value(info.name)});
            st.run();
            // No row was there to update, so the counter is inserted afresh.
            if (sqlite3_changes(db) == 0 &&
                info.createSql.find("AUTOINCREMENT") != std::string::npos) {
                Statement ins(db, "INSERT INTO sqlite_sequence (name, seq) VALUES (?, ?)");
                ins.bind({Value(info.name), Value(*oldSequence)});
                ins.run();
            }
        }
        execRaw(db, "PRAGMA legacy_alter_table = OFF");
        execRaw(db, "RELEASE levora_rebuild");
    } catch (...) {
        sqlite3_exec(db, "ROLLBACK TO levora_rebuild", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "RELEASE levora_rebuild", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "PRAGMA legacy_alter_table = OFF", nullptr, nullptr, nullptr);
        if (converter != nullptr) {
            // Registering null callbacks removes the function, whose user data points at the
            // caller's local converter.
            sqlite3_create_function_v2(db, convertName, 1, SQLITE_UTF8, nullptr, nullptr, nullptr,
                                       nullptr, nullptr);
            // The converter's own exception says more than the engine error it led to.
            if (converter->error) std::rethrow_exception(converter->error);
        }
        throw;
    }
    if (converter != nullptr)
        sqlite3_create_function_v2(db, convertName, 1, SQLITE_UTF8, nullptr, nullptr, nullptr,
                                   nullptr, nullptr);
}

// Copies the split definition for editing, or fails when the stored SQL cannot be split.
jet::TableDefs requireDefs(const TableInfo& info) {
    auto defs = jet::splitCreateTable(info.createSql);
    if (!defs)
        throw makeError(dberr::EngineFailure, "The table '" + info.name + "' cannot be changed.");
    return *defs;
}

}  // namespace

void alterColumnType(ConnectionCore& core, const jet::AlterColumn& change) {
    sqlite3* db = core.requireOpen(dberr::ObjectClosed);
    const TableInfo info = requireTable(db, change.table);
    const ColumnInfo& column = requireColumn(info, change.column);
    const auto declared = jet::mapType(change.type);
    if (!declared) throw makeError(-2147217900, "Syntax error in ALTER TABLE statement.");
    // Both sides go through typeName, so the comparison is not on the raw declarations. Equal
    // names end the call before the hook is asked.
    if (jet::typeName(*declared) == jet::typeName(column.type)) return;

    jet::TableDefs defs = requireDefs(info);
    const auto item =
        std::find_if(defs.items.begin(), defs.items.end(), [&](const jet::DefItem& d) {
            // Item names may be quoted in the SQL text, while column.name comes unquoted from
            // table_info.
            return !d.tableConstraint && equalsIgnoreCase(jet::unquote(d.name), column.name);
        });
    if (item == defs.items.end())
        throw makeError(dberr::ItemNotFound, "Item not found in this collection.");
    item->type = change.type;
    // The collation belonged to the old type; the other constraints on the column stay.
    item->rest = withoutCollate(item->rest);
    jet::mapItemType(*item);

    std::optional<ConverterCall> converter;
    if (core.typeChangeHook) {
        // The hook may return an empty converter. The values are then copied as they are, under
        // the new column's type affinity.
        if (ValueConverter convert =
                core.typeChangeHook({info.name, column.name, column.type, *declared}))
            converter = ConverterCall{std::move(convert), classOf(column.type), nullptr};
    }
    rebuild(db, info, std::move(defs), column.name, converter ? &*converter : nullptr);
}

void addPrimaryKey(ConnectionCore& core, const jet::AddPrimaryKey& key) {
    sqlite3* db = core.requireOpen(dberr::ObjectClosed);
    const TableInfo info = requireTable(db, key.table);
    std::vector<std::string> wanted;
    // Takes the table's own spelling of each name, which lets the comparison with the existing key
    // below be exact.
    for (const std::string& name : key.columns) wanted.push_back(requireColumn(info, name).name);

    std::vector<std::pair<int, std::string>> current;
    for (const ColumnInfo& c : info.columns)
        if (c.pk > 0) current.emplace_back(c.pk, c.name);
    // Sorting by position puts the columns in key order, which may differ from table order. An
    // existing key (A, B) matches a request for (A, B), but (B, A) fails with 3283.
    std::sort(current.begin(), current.end());
    if (!current.empty()) {
        const bool same =
            current.size() == wanted.size() &&
            std::equal(current.begin(), current.end(), wanted.begin(),
                       [](const auto& c, const std::string& w) { return c.second == w; });
        if (same) return;
        throw makeError(3283, "Primary key already exists.");
    }

    std::string anyNull;
    std::string list;
    for (const std::string& name : wanted) {
        anyNull += (anyNull.empty() ? "" : " OR ") + quoteName(name) + " IS NULL";
        list += (list.empty() ? "" : ", ") + quoteName(name);
    }
    // SQLite accepts Null in most primary keys of ordinary tables, so the copy alone would not
    // reject it. For A and B the test reads "A" IS NULL OR "B" IS NULL.
    if (singleValue(db, "SELECT 1 FROM " + quoteName(info.name) + " WHERE " + anyNull + " LIMIT 1",
                    {}))
        throw makeError(dberr::NullInKey, "Index or primary key cannot contain a Null value.");

    jet::TableDefs defs = requireDefs(info);
    jet::DefItem constraint;
    constraint.tableConstraint = true;
    constraint.rest = "PRIMARY KEY (" + list + ")";
    // Goes last because table constraints must follow the column definitions. Duplicate keys make
    // the copy fail, and the savepoint is rolled back.
    defs.items.push_back(constraint);
    rebuild(db, info, std::move(defs), {}, nullptr);
}

}  // namespace levora::db
