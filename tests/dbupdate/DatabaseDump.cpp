/*
 * Renders a SQLite database as plain text, so that a test can compare two states of it with one
 * equality check. Queries go through rows, which flattens each record to a string; dump joins the
 * schema, the tables with their columns and rows, and the counters from such strings, and
 * dumpFolder does this for each matching file of a folder. The parts are put in a fixed order, so
 * that two dumps can be compared as whole strings.
 */
#include "tests/dbupdate/DatabaseDump.h"

#include "platform/db/Recordset.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace levora::dbupdate::test {

std::vector<std::string> columnNames(db::Connection& connection, std::string_view table) {
    std::vector<std::string> names;
    for (const db::Column& column : db::Catalog(connection).table(table).columns)
        names.push_back(column.name);
    return names;
}

db::Column columnOf(db::Connection& connection, std::string_view table, std::string_view column) {
    for (db::Column& found : db::Catalog(connection).table(table).columns)
        if (found.name == column) return found;
    // ADD_FAILURE is not fatal: the test is marked failed, but the caller goes on with a
    // default-constructed column.
    ADD_FAILURE() << "no column " << column << " in " << table;
    return db::Column{};
}

std::vector<std::string> rows(db::Connection& connection, std::string_view sql) {
    std::vector<std::string> result;
    db::Recordset recordset;
    recordset.open(sql, connection);
    while (!recordset.eof()) {
        std::string row;
        for (std::size_t i = 0; i < recordset.fieldCount(); ++i) {
            // The bar stands between fields only: 7, Null and 3 give "7|<Null>|3". An empty text
            // leaves nothing between its bars, so it stays distinct from Null.
            if (i > 0) row += '|';
            row += recordset.field(i).textOr("<Null>");
        }
        result.push_back(row);
        recordset.moveNext();
    }
    return result;
}

std::string dump(db::Connection& connection, const std::set<std::string>& rewritten) {
    // The schema as stored, so that an index, a trigger or a table rebuilt
    // with the same columns (a new root page, a new schema version) shows.
    std::string text = "schema version " + rows(connection, "PRAGMA schema_version").front() + "\n";
    for (const std::string& entry :
         rows(connection,
              "SELECT type, name, tbl_name, rootpage, sql FROM sqlite_master "
              "ORDER BY type, name"))
        text += entry + "\n";
    db::Catalog catalog(connection);
    std::vector<std::string> tables = catalog.tableNames();
    // Sorted here, so the dump does not depend on the order in which the catalog lists the tables.
    std::ranges::sort(tables);
    for (const std::string& name : tables) {
        text += "table " + name + "\n";
        for (const db::Column& column : catalog.table(name).columns)
            text += "  " + column.name + " " + column.declaredType() + "\n";
        // Rows with their rowids, so that a row deleted and inserted again
        // shows; a table the update rewrites on every run by design is
        // compared by its rows alone.
        std::vector<std::string> tableRows;
        if (rewritten.contains(name)) {
            // Without rowids and sorted as text, rows deleted and inserted again with the same
            // values compare equal; duplicates still count, because the vector keeps each one. The
            // table's root page and SQL above are compared all the same.
            tableRows = rows(connection, "SELECT * FROM [" + name + "]");
            std::ranges::sort(tableRows);
        } else {
            // The brackets are needed for table names with spaces or hyphens, such as "Schedule
            // FA-A".
            tableRows = rows(connection, "SELECT rowid, * FROM [" + name + "] ORDER BY rowid");
        }
        for (const std::string& row : tableRows) text += "  > " + row + "\n";
    }
    // AUTOINCREMENT counters.
    if (!rows(connection, "SELECT name FROM sqlite_master WHERE name = 'sqlite_sequence'").empty())
        for (const std::string& row :
             rows(connection, "SELECT name, seq FROM sqlite_sequence ORDER BY name"))
            text += "sequence " + row + "\n";
    return text;
}

std::string dumpFolder(const std::filesystem::path& folder,
                       const std::set<std::string>& rewritten) {
    // A directory iterator gives its entries in no particular order; the set sorts them by path,
    // which fixes the order of the sections.
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".mdb") files.insert(entry.path());
    std::string text;
    for (const std::filesystem::path& file : files) {
        db::Connection connection;
        connection.open(file);
        text += "== " + file.filename().string() + "\n" + dump(connection, rewritten);
    }
    return text;
}

}  // namespace levora::dbupdate::test
