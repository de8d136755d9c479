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
            if (i > 0) row += '|';
            row += recordset.field(i).textOr("<Null>");
        }
        result.push_back(row);
        recordset.moveNext();
    }
    return result;
}

std::string dump(db::Connection& connection) {
    db::Catalog catalog(connection);
    std::vector<std::string> tables = catalog.tableNames();
    std::ranges::sort(tables);
    std::string text;
    for (const std::string& name : tables) {
        text += "table " + name + "\n";
        for (const db::Column& column : catalog.table(name).columns)
            text += "  " + column.name + " " + column.declaredType() + "\n";
        std::vector<std::string> tableRows = rows(connection, "SELECT * FROM [" + name + "]");
        std::ranges::sort(tableRows);
        for (const std::string& row : tableRows) text += "  > " + row + "\n";
    }
    return text;
}

std::string dumpFolder(const std::filesystem::path& folder) {
    std::set<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".mdb") files.insert(entry.path());
    std::string text;
    for (const std::filesystem::path& file : files) {
        db::Connection connection;
        connection.open(file);
        text += "== " + file.filename().string() + "\n" + dump(connection);
    }
    return text;
}

}  // namespace levora::dbupdate::test
