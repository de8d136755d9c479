// API ready
#pragma once

#include "platform/db/Connection.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levora::db {

struct ConnectionCore;
class Statement;

// Column data types with the numbers ADOX gives them.
enum class DataType {
    SmallInt = 2,          // Integer (16-bit): SMALLINT
    Integer = 3,           // Long (32-bit): INTEGER
    Single = 4,            // FLOAT
    Double = 5,            // DOUBLE
    Currency = 6,          // DECIMAL
    Date = 7,              // DATETIME
    Boolean = 11,          // Yes/No: BOOLEAN
    UnsignedTinyInt = 17,  // Byte: TINYINT
    WChar = 130,           // fixed-length text: CHAR COLLATE NOCASE
    VarWChar = 202,        // Text: VARCHAR(n) COLLATE NOCASE
    LongVarWChar = 203,    // Memo: LONGTEXT COLLATE NOCASE
};

// Column attribute bits.
inline constexpr int ColumnFixed = 1;
inline constexpr int ColumnNullable = 2;

// The two provider properties a column can carry.
inline constexpr std::string_view AllowZeroLengthProperty = "Jet OLEDB:Allow Zero Length";
inline constexpr std::string_view AutoIncrementProperty = "AutoIncrement";

// A column object: set up in memory, then appended to a new table or to an existing one.
// A new column's type is VarWChar and its size 0, as with ADOX.
struct Column {
    std::string name;
    DataType type = DataType::VarWChar;
    int definedSize = 0;
    int attributes = 0;
    bool allowZeroLength = false;
    bool autoIncrement = false;

    Column() = default;
    explicit Column(std::string columnName, DataType columnType = DataType::VarWChar, int size = 0)
        : name(std::move(columnName)), type(columnType), definedSize(size) {}

    // Sets a provider property by name (ignoring letter case); any name other than the two
    // above fails with 3265.
    void setProperty(std::string_view property, bool value);
    // The declared type this column is created with, e.g. "VARCHAR(50) COLLATE NOCASE" or
    // "INTEGER PRIMARY KEY AUTOINCREMENT".
    std::string declaredType() const;
};

// A table object: a name and its columns, in order.
struct Table {
    std::string name;
    std::vector<Column> columns;

    Table() = default;
    explicit Table(std::string tableName) : name(std::move(tableName)) {}
    void appendColumn(Column column) { columns.push_back(std::move(column)); }
};

// The catalog of one open connection, in the shape of an ADOX catalog.
class Catalog {
  public:
    // Unbound; every operation fails with 3709 until bound.
    Catalog() = default;
    // Binds at once; a closed connection fails with 3709.
    explicit Catalog(Connection& connection);
    void setActiveConnection(Connection& connection);

    // Table names of the database (not the engine's own), as stored.
    std::vector<std::string> tableNames() const;
    // The stored name of the table, looked up ignoring letter case.
    std::optional<std::string> findTable(std::string_view name) const;
    bool hasTable(std::string_view name) const { return findTable(name).has_value(); }

    // The table with its columns as read back from the database (type, size, fixed,
    // nullable, autoincrement). A missing table fails with 3265.
    Table table(std::string_view name) const;
    // The names of the table's columns, in order; none for a missing table. The
    // statement is prepared once per catalog and connection, for a reader that
    // asks about many tables.
    std::vector<std::string> columnNames(std::string_view storedName) const;

    // Creates the table with all its columns in one operation; fails with 3010 when a table
    // of that name exists (ignoring case), which is left unchanged.
    void appendTable(const Table& table);
    // Adds one column after the existing ones; a missing table fails with 3265, a column of
    // that name (ignoring case) with 3380, and the existing column is left unchanged. Rows
    // already in the table hold Null in the new column.
    void appendColumn(std::string_view tableName, const Column& column);

  private:
    ConnectionCore& bound() const;
    std::shared_ptr<ConnectionCore> core_;
    mutable std::shared_ptr<Statement> columnNames_;
    mutable const void* columnNamesOn_ = nullptr;  // the engine handle it was prepared on
};

}  // namespace levora::db
