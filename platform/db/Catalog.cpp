#include "platform/db/Catalog.h"

#include "platform/basic/Error.h"
#include "platform/db/JetSql.h"
#include "platform/db/SqliteSupport.h"

#include <algorithm>

namespace levora::db {

namespace {

[[noreturn]] void itemNotFound() {
    throw makeError(dberr::ItemNotFound,
                    "Item cannot be found in the collection corresponding to the requested name "
                    "or ordinal.");
}

// A column object as the declared type, key and table text read back.
Column columnFromDeclared(const std::string& name, const std::string& declared, bool key,
                          bool tableAutoIncrement) {
    Column column(name);
    const std::string type = jet::typeName(declared);
    std::string word = type;
    int size = 0;
    // "VARCHAR(50)" splits into the word "VARCHAR" and size 50. atoi stops at the first non-digit,
    // so "(10,2)" gives 10; without a parenthesis the size stays 0.
    if (const auto open = type.find('('); open != std::string::npos) {
        word = type.substr(0, open);
        while (!word.empty() && word.back() == ' ') word.pop_back();
        size = std::atoi(type.c_str() + open + 1);
    }
    struct Kind {
        std::string_view word;
        DataType type;
    };
    // These are the base words that declaredType writes, so a new data type needs an entry both
    // here and there. The comparison is exact, letter case included.
    static constexpr Kind kinds[] = {
        {"INTEGER", DataType::Integer},         {"SMALLINT", DataType::SmallInt},
        {"TINYINT", DataType::UnsignedTinyInt}, {"FLOAT", DataType::Single},
        {"DOUBLE", DataType::Double},           {"DECIMAL", DataType::Currency},
        {"BOOLEAN", DataType::Boolean},         {"DATETIME", DataType::Date},
        {"VARCHAR", DataType::VarWChar},        {"CHAR", DataType::WChar},
        {"LONGTEXT", DataType::LongVarWChar}};
    const auto it = std::find_if(std::begin(kinds), std::end(kinds),
                                 [&](const Kind& k) { return k.word == word; });
    // A word outside the table, such as one from a database made elsewhere, is read as
    // variable-length text instead of failing.
    column.type = it != std::end(kinds) ? it->type : DataType::VarWChar;
    column.definedSize = size;
    if (column.type == DataType::WChar) column.attributes |= ColumnFixed;
    // Nullability is derived from the key flag alone; a NOT NULL clause in the table's text is not
    // consulted.
    if (!key) column.attributes |= ColumnNullable;
    const bool isText = column.type == DataType::VarWChar || column.type == DataType::WChar ||
                        column.type == DataType::LongVarWChar;
    column.allowZeroLength = isText;
    // SQLite accepts AUTOINCREMENT only on an INTEGER PRIMARY KEY, so the table-wide flag together
    // with key and type singles out the right column.
    column.autoIncrement = key && column.type == DataType::Integer && tableAutoIncrement;
    return column;
}

}  // namespace

void Column::setProperty(std::string_view property, bool value) {
    if (equalsIgnoreCase(property, AllowZeroLengthProperty))
        allowZeroLength = value;
    else if (equalsIgnoreCase(property, AutoIncrementProperty))
        autoIncrement = value;
    else
        itemNotFound();
}

std::string Column::declaredType() const {
    switch (type) {
        case DataType::SmallInt:
            return "SMALLINT";
        case DataType::Integer:
            // SQLite requires this exact wording for an autoincrement key. The flag has no effect
            // on the other types, whose cases do not look at it.
            return autoIncrement ? "INTEGER PRIMARY KEY AUTOINCREMENT" : "INTEGER";
        case DataType::Single:
            return "FLOAT";
        case DataType::Double:
            return "DOUBLE";
        case DataType::Currency:
            return "DECIMAL";
        case DataType::Date:
            return "DATETIME";
        case DataType::Boolean:
            return "BOOLEAN";
        case DataType::UnsignedTinyInt:
            return "TINYINT";
        case DataType::WChar:
            return "CHAR COLLATE NOCASE";
        case DataType::VarWChar:
            // The fixed bit wins over the size: such a column is declared CHAR without a length
            // and is then read back as WChar, not VarWChar.
            if ((attributes & ColumnFixed) != 0) return "CHAR COLLATE NOCASE";
            return definedSize > 0 ? "VARCHAR(" + std::to_string(definedSize) + ") COLLATE NOCASE"
                                   : "VARCHAR COLLATE NOCASE";
        case DataType::LongVarWChar:
            return "LONGTEXT COLLATE NOCASE";
    }
    return "VARCHAR COLLATE NOCASE";
}

Catalog::Catalog(Connection& connection) { setActiveConnection(connection); }

void Catalog::setActiveConnection(Connection& connection) {
    // Checked before core_ is replaced, so a failed bind leaves the catalog on the connection it
    // had.
    connection.impl_->core->requireOpen(dberr::InvalidConnection);
    core_ = connection.impl_->core;
}

ConnectionCore& Catalog::bound() const {
    // A newly made core is closed, so requireOpen throws here and the null core_ is not
    // dereferenced below.
    if (!core_) ConnectionCore().requireOpen(dberr::InvalidConnection);
    core_->requireOpen(dberr::InvalidConnection);
    return *core_;
}

std::vector<std::string> Catalog::tableNames() const {
    // In LIKE an underscore matches any character; the escape makes it literal, so a user table
    // called "sqliteData" is still listed.
    Statement st(bound().db,
                 "SELECT name FROM sqlite_master WHERE type = 'table' AND "
                 "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name");
    std::vector<std::string> names;
    while (st.step()) names.push_back(readColumn(st.get(), 0).toText());
    return names;
}

std::optional<std::string> Catalog::findTable(std::string_view name) const {
    // The list is a temporary owned by this loop, which is why the matching name can be moved out
    // instead of copied.
    for (std::string& stored : tableNames())
        if (equalsIgnoreCase(stored, name)) return std::move(stored);
    return std::nullopt;
}

Table Catalog::table(std::string_view name) const {
    const auto stored = findTable(name);
    if (!stored) itemNotFound();
    // The table's text (for its autoincrement key) and its columns in one statement.
    Statement st(bound().db,
                 "SELECT m.sql, p.name, p.type, p.pk FROM sqlite_master AS m "
                 "JOIN pragma_table_info(m.name) AS p WHERE m.type = 'table' AND m.name = ? "
                 "ORDER BY p.cid");
    // The query compares m.name exactly, so it needs the stored spelling from findTable and not
    // the caller's.
    st.bind({Value(*stored)});
    Table result(*stored);
    bool autoIncrement = false;
    while (st.step()) {
        // The table's text is the same in each joined row, so it is searched once, on the first.
        if (result.columns.empty())
            autoIncrement = upper(readColumn(st.get(), 0).textOr("")).find("AUTOINCREMENT") !=
                            std::string::npos;
        // pk is 0 outside the primary key and otherwise the column's position in it, so every
        // column of a composite key counts as key.
        result.columns.push_back(
            columnFromDeclared(readColumn(st.get(), 1).toText(), readColumn(st.get(), 2).textOr(""),
                               readColumn(st.get(), 3).integerOr(0) > 0, autoIncrement));
    }
    return result;
}

std::vector<std::string> Catalog::columnNames(std::string_view storedName) const {
    sqlite3* db = bound().db;
    // A prepared statement belongs to one handle. When the connection has been reopened on
    // another, the statement is prepared anew.
    if (!columnNames_ || columnNamesOn_ != db) {
        columnNames_ = std::make_shared<Statement>(db, "SELECT name FROM pragma_table_info(?)");
        columnNamesOn_ = db;
    }
    Statement& st = *columnNames_;
    // SQLite refuses to bind to a statement that has been stepped and not reset, so the reset must
    // come before the bind.
    sqlite3_reset(st.get());
    st.bind({Value(std::string(storedName))});
    std::vector<std::string> names;
    while (st.step()) names.push_back(readColumn(st.get(), 0).toText());
    return names;
}

void Catalog::appendTable(const Table& table) {
    sqlite3* db = bound().db;
    if (findTable(table.name))
        throw makeError(dberr::TableExists, "Table '" + table.name + "' already exists.");
    // Column order in the vector becomes column order in the table. With no columns the text ends
    // in "()", which the engine rejects as a syntax error.
    std::string sql = "CREATE TABLE " + quoteName(table.name) + " (";
    for (std::size_t i = 0; i < table.columns.size(); ++i)
        sql += (i ? ", " : "") + quoteName(table.columns[i].name) + " " +
               table.columns[i].declaredType();
    sql += ")";
    execRaw(db, sql);
}

void Catalog::appendColumn(std::string_view tableName, const Column& column) {
    sqlite3* db = bound().db;
    const Table existing = table(tableName);
    for (const Column& c : existing.columns)
        if (equalsIgnoreCase(c.name, column.name))
            throw makeError(
                dberr::FieldExists,
                "Field '" + column.name + "' already exists in table '" + existing.name + "'.");
    // SQLite cannot add a PRIMARY KEY column to an existing table, and declaredType would produce
    // one for exactly this combination of flag and type.
    if (column.autoIncrement && column.type == DataType::Integer)
        throw makeError(dberr::EngineFailure,
                        "An autonumber column can only be created with its table.");
    execRaw(db, "ALTER TABLE " + quoteName(existing.name) + " ADD COLUMN " +
                    quoteName(column.name) + " " + column.declaredType());
}

}  // namespace levora::db
