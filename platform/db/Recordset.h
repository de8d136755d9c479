// API ready
#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Value.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace levora::db {

enum class CursorType { ForwardOnly = 0, Keyset = 1, Dynamic = 2, Static = 3 };
enum class LockType { ReadOnly = 1, Pessimistic = 2, Optimistic = 3, BatchOptimistic = 4 };

// The rows of one query, in the shape of an ADO recordset. The rows are read when it opens;
// a query without ORDER BY gives them in insertion order. ReadOnly is forward read-only;
// every other lock type makes it updatable, which needs a query over one table
// ("SELECT ... FROM t [WHERE ...]"). A default-constructed recordset is closed; every
// operation on a closed one fails with 3704.
class Recordset {
  public:
    Recordset();
    ~Recordset();
    Recordset(Recordset&&) noexcept;
    Recordset& operator=(Recordset&&) noexcept;
    Recordset(const Recordset&) = delete;
    Recordset& operator=(const Recordset&) = delete;

    // Opens the SQL text (translated as Connection::execute does) with values for its "?"
    // marks. A closed connection fails with 3709; an updatable open of a query that does not
    // read one table fails with 3251. The recordset stays usable after the connection
    // closes for reading, not for updating.
    void open(std::string_view sql, Connection& connection,
              CursorType cursor = CursorType::ForwardOnly, LockType lock = LockType::ReadOnly,
              const Params& params = {});
    void close() noexcept;
    ObjectState state() const noexcept;
    bool isOpen() const noexcept { return state() == ObjectState::Open; }

    bool eof() const;
    bool bof() const;
    // Moving past the end fails with 3021. Moving with a pending change saves it first.
    void moveNext();
    void moveFirst();
    // Rows currently in the recordset (deleted ones no longer count, added ones do).
    long recordCount() const;

    std::size_t fieldCount() const;
    // The column's name as the query gives it.
    std::string fieldName(std::size_t index) const;
    // Field of the current row by name (ignoring letter case) or by index from 0; an unknown
    // name or index fails with 3265, no current row with 3021.
    Value field(std::string_view name) const;
    Value field(std::size_t index) const;
    Value operator[](std::string_view name) const { return field(name); }
    bool hasField(std::string_view name) const;

    // Starts a new row. Its autonumber column, if any, reads the number the row will get.
    void addNew();
    // Assigns a field of the new row or of the current row (starting an edit). The value is
    // converted to the column's declared type: text to number or date where it reads as one
    // (else 3421), numbers and dates to text for text columns.
    void setField(std::string_view name, const Value& value);
    // Saves the new row or the edited current row; a duplicate key fails with 3022 and
    // leaves the change pending. Without a pending change it does nothing.
    void update();
    // Drops the pending change.
    void cancelUpdate() noexcept;
    // Deletes the current row from its table; the recordset then has no current row until
    // it moves.
    void deleteCurrent();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace levora::db
