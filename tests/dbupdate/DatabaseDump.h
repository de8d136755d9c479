#pragma once

#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace levora::dbupdate::test {

// Column names of a table, in their order.
std::vector<std::string> columnNames(db::Connection& connection, std::string_view table);
// One column as read back from the database; fails the test when missing.
db::Column columnOf(db::Connection& connection, std::string_view table, std::string_view column);
// Every row of a query, each as its fields' texts joined by "|" ("<Null>" for Null).
std::vector<std::string> rows(db::Connection& connection, std::string_view sql);
// Layout and rows (sorted) of every table of the database, as one text.
std::string dump(db::Connection& connection);
// dump() of every "*.mdb" file of a folder, by file name.
std::string dumpFolder(const std::filesystem::path& folder);

}  // namespace levora::dbupdate::test
