/*
 * Answers whether a table or column exists from names held in memory, comparing the file's SQLite
 * schema version before each look-up. Look-ups pass through entry(), which drops the names once
 * the version has moved and lists the tables again, while a table's columns are read at the first
 * question about them. A step reports its own change directly after making it, and the names are
 * updated in place only if the version rose by exactly one.
 */
#include "dbupdate/steps/SchemaCache.h"

#include "platform/db/Catalog.h"
#include "platform/db/Connection.h"

#include <sqlite3.h>

#include <cctype>

namespace levora::dbupdate {

std::string lowerName(std::string_view name) {
    std::string out(name);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

void SchemaCache::FinalizeStatement::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

SchemaCache::SchemaCache(db::Connection& connection) : connection_(connection) {}
SchemaCache::~SchemaCache() = default;

// Asked before every look-up, so prepared once per connection.
std::int64_t SchemaCache::schemaVersion() {
    sqlite3* db = connection_.handle();
    // A prepared statement belongs to one database handle, so a different handle needs a new one.
    // A failed prepare leaves the pointer null and is tried again on the next call.
    if (!versionStatement_ || versionOn_ != db) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA schema_version", -1, &statement, nullptr);
        versionStatement_.reset(statement);
        versionOn_ = db;
    }
    if (!versionStatement_) return -1;
    std::int64_t version = -1;
    if (sqlite3_step(versionStatement_.get()) == SQLITE_ROW)
        version = sqlite3_column_int64(versionStatement_.get(), 0);
    // Ends the read, so the statement holds no transaction open and starts afresh next time.
    sqlite3_reset(versionStatement_.get());
    return version;
}

void SchemaCache::sync() {
    const std::int64_t now = schemaVersion();
    // A version of -1 means it could not be read, and then nothing cached counts as current.
    if (now == version_ && now != -1) return;
    version_ = now;
    tablesRead_ = false;
    tables_.clear();
}

// The pointer goes into tables_ and holds only until a later sync clears the map, so callers use
// it at once.
SchemaCache::Entry* SchemaCache::entry(std::string_view table) {
    sync();
    if (!tablesRead_) {
        catalog_.setActiveConnection(connection_);
        for (std::string& name : catalog_.tableNames()) {
            std::string key = lowerName(name);
            tables_.emplace(std::move(key), Entry{std::move(name), std::nullopt});
        }
        tablesRead_ = true;
    }
    const auto found = tables_.find(lowerName(table));
    return found == tables_.end() ? nullptr : &found->second;
}

std::optional<std::string> SchemaCache::findTable(std::string_view name) {
    const Entry* e = entry(name);
    if (e == nullptr) return std::nullopt;
    return e->stored;
}

bool SchemaCache::hasColumn(std::string_view table, std::string_view column) {
    Entry* e = entry(table);
    if (e == nullptr) return false;
    if (!e->columns) {
        std::set<std::string> names;
        for (const std::string& name : catalog_.columnNames(e->stored))
            names.insert(lowerName(name));
        e->columns = std::move(names);
    }
    return e->columns->contains(lowerName(column));
}

bool SchemaCache::followOwnChange() {
    // Known only when the cache was current just before the change.
    const std::int64_t now = schemaVersion();
    // With version 41 at the look-up, 42 now means only this change happened. At 43 something else
    // changed too, and the -1 makes the next look-up read everything again.
    if (!tablesRead_ || now != version_ + 1) {
        version_ = -1;
        return false;
    }
    version_ = now;
    return true;
}

void SchemaCache::tableCreated(std::string_view table, const std::set<std::string>& columns) {
    if (!followOwnChange()) return;
    tables_[lowerName(table)] = Entry{std::string(table), columns};
}

void SchemaCache::columnAdded(std::string_view table, std::string_view column) {
    if (!followOwnChange()) return;
    const auto found = tables_.find(lowerName(table));
    // If the columns were not read yet, the set stays absent and the later read finds the new
    // column anyway.
    if (found != tables_.end() && found->second.columns)
        found->second.columns->insert(lowerName(column));
}

}  // namespace levora::dbupdate
