#pragma once

#include "platform/db/Catalog.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace levora::dbupdate {

// The tables and columns of one database file as a run of steps sees them:
// read once, kept current as the steps create tables and add columns, and read
// again when anything else changes the layout (the file's schema version
// tells). Steps ask it whether a table or column exists before they go to the
// catalog, so an up-to-date file is not read again for every column.
class SchemaCache {
  public:
    explicit SchemaCache(db::Connection& connection);
    ~SchemaCache();
    SchemaCache(const SchemaCache&) = delete;
    SchemaCache& operator=(const SchemaCache&) = delete;

    // The stored name of a table, looked up ignoring letter case.
    std::optional<std::string> findTable(std::string_view name);
    // Whether the table has a column of that name, ignoring letter case.
    bool hasColumn(std::string_view table, std::string_view column);
    // What a step has just done through the catalog, right after asking.
    void tableCreated(std::string_view table, const std::set<std::string>& columns);
    void columnAdded(std::string_view table, std::string_view column);

  private:
    struct Entry {
        std::string stored;
        std::optional<std::set<std::string>> columns;  // lower case, read on demand
    };
    struct FinalizeStatement {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    std::int64_t schemaVersion();
    void sync();
    Entry* entry(std::string_view table);
    // Follows a change of this cache's own: the layout moved one step on.
    bool followOwnChange();

    db::Connection& connection_;
    // The catalog's statements and the version's are prepared once per run.
    db::Catalog catalog_;
    std::unique_ptr<sqlite3_stmt, FinalizeStatement> versionStatement_;
    const sqlite3* versionOn_ = nullptr;
    std::int64_t version_ = -1;
    bool tablesRead_ = false;
    std::map<std::string, Entry> tables_;  // by lower-case name
};

// Lower-case ASCII, as the engine compares names.
std::string lowerName(std::string_view name);

}  // namespace levora::dbupdate
