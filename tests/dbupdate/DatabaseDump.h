#pragma once

#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"

#include <filesystem>
#include <set>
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
// The stored schema (indexes, root pages, schema version), every table's
// columns and rows with their rowids, and the AUTOINCREMENT counters, as one
// text. Tables in rewritten are compared by their sorted rows only.
std::string dump(db::Connection& connection, const std::set<std::string>& rewritten = {});
// dump() of every "*.mdb" file of a folder, by file name.
std::string dumpFolder(const std::filesystem::path& folder,
                       const std::set<std::string>& rewritten = {});

}  // namespace levora::dbupdate::test
