#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/db/Connection.h"
#include "platform/db/RowReader.h"
#include "shell/GridFill.h"

namespace levora::shell {

// The one way a save replaces the rows of one table under a key (the rows the
// where-clause finds with the key's values), inside the save's transaction.
// Rows are added in their order, every row naming the same columns, and
// compared as they come with the rows stored under the key, in the order they
// were stored: the stored rows that match from the first on stay as they are,
// and from the first difference on the stored rows go and the new ones are
// written; store() then removes the stored rows no added row reached. A save
// of unchanged rows writes nothing, runs as many statements for many rows as
// for few, and holds one row at a time.
class StoredRows {
  public:
    StoredRows(db::Connection& conn, std::string_view table, std::string where, db::Params key);
    void add(const StoredFields& fields);
    void store();

  private:
    void begin(const StoredFields& fields);
    void replaceFrom(const db::Value& rowid);

    db::Connection& conn_;
    std::string table_;
    std::string where_;
    db::Params key_;
    std::string insert_;
    std::optional<db::RowReader> stored_;  // the stored rows, while all so far matched
};

}  // namespace levora::shell
