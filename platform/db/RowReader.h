#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Value.h"

namespace levora::db {

class Statement;

// The rows of a query read one at a time and never held together: what
// compares a long table with rows made elsewhere in the memory of one row.
// The connection must stay open while the reader lives.
class RowReader {
  public:
    RowReader(Connection& connection, std::string_view sql, const Params& params);
    ~RowReader();
    RowReader(const RowReader&) = delete;
    RowReader& operator=(const RowReader&) = delete;

    // Moves to the next row (the first at the first call); false past the last.
    bool next();
    // The query's columns, by their names.
    std::size_t fieldCount() const;
    std::string fieldName(std::size_t index) const;
    // A field of the current row, read as its column's declared type says.
    Value field(std::size_t index) const;
    // Ends the query, so that the table can be written.
    void close() noexcept;

  private:
    std::unique_ptr<Statement> statement_;
    // Each field's class by its declared type, learnt at its first read.
    mutable std::vector<int> classes_;
};

}  // namespace levora::db
