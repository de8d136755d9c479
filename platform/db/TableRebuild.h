#pragma once

// Jet's ALTER COLUMN and ADD PRIMARY KEY, which SQLite lacks, as a rebuild of the table.

#include "platform/db/JetSql.h"
#include "platform/db/SqliteSupport.h"

namespace levora::db {

// Both keep every row, its row id, the table's indexes and its autonumber counter, run in one
// transaction (a savepoint inside the caller's), and do nothing when the column already has
// that type or the table that key.
void alterColumnType(ConnectionCore& core, const jet::AlterColumn& change);
void addPrimaryKey(ConnectionCore& core, const jet::AddPrimaryKey& key);

}  // namespace levora::db
