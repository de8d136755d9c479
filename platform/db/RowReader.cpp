/*
 * Walks a query's result one row at a time over a single prepared statement and turns each field
 * into a Value by its column's declared type. Construction prepares and binds, next() steps, and
 * field() reads the row the last step reached. A column's class is looked up once and kept in
 * classes_, with -1 for a column not read yet.
 */
#include "platform/db/RowReader.h"

#include "platform/db/SqliteSupport.h"

namespace levora::db {

RowReader::RowReader(Connection& connection, std::string_view sql, const Params& params) {
    if (connection.handle() == nullptr)
        throw makeError(3704, "Operation is not allowed when the object is closed.");
    statement_ = std::make_unique<Statement>(connection.handle(), sql);
    statement_->bind(params);
}

RowReader::~RowReader() = default;

// After close() this answers false rather than failing.
bool RowReader::next() { return statement_ != nullptr && statement_->step(); }

std::size_t RowReader::fieldCount() const {
    return static_cast<std::size_t>(sqlite3_column_count(statement_->get()));
}

std::string RowReader::fieldName(std::size_t index) const {
    const char* name = sqlite3_column_name(statement_->get(), static_cast<int>(index));
    return name == nullptr ? std::string() : std::string(name);
}

Value RowReader::field(std::size_t index) const {
    sqlite3_stmt* stmt = statement_->get();
    const int column = static_cast<int>(index);
    if (classes_.size() <= index) classes_.resize(index + 1, -1);
    int& cls = classes_[index];
    if (cls < 0) {
        const char* declared = sqlite3_column_decltype(stmt, column);
        cls = static_cast<int>(classOf(declared != nullptr ? declared : ""));
    }
    // Most fields are numbers stored as their columns declare them, which
    // read as stored.
    if (cls == static_cast<int>(ColumnClass::Real) &&
        sqlite3_column_type(stmt, column) == SQLITE_FLOAT)
        return Value(sqlite3_column_double(stmt, column));
    // An integer 5 stored in a REAL column comes this way and reads as 5.0.
    return readValue(sqlite3_column_value(stmt, column), static_cast<ColumnClass>(cls));
}

void RowReader::close() noexcept { statement_.reset(); }

}  // namespace levora::db
