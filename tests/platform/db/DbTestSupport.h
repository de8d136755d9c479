#pragma once

#include "platform/basic/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "testing/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>

namespace levora::db {

// Readable values in failure messages.
inline void PrintTo(const Value& value, std::ostream* out) {
    static const char* const names[] = {"Null", "Integer", "Double", "Text", "Bool", "Date"};
    *out << names[static_cast<int>(value.type())];
    if (!value.isNull()) *out << "(" << value.toText() << ")";
}

}  // namespace levora::db

namespace levora::db::test {

inline void writeFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// The number of the RuntimeError that running f throws; 0 when it throws none.
template <typename F>
long errorNumber(F&& f, std::string* description = nullptr) {
    try {
        f();
    } catch (const RuntimeError& e) {
        if (description != nullptr) *description = e.description();
        return e.number();
    }
    return 0;
}

// A single value of a query.
inline Value scalar(Connection& connection, const std::string& sql, const Params& params = {}) {
    Recordset rs;
    rs.open(sql, connection, CursorType::ForwardOnly, LockType::ReadOnly, params);
    return rs.eof() ? Value() : rs.field(std::size_t{0});
}

// A database file made from a script, left open.
class DbFixture : public ::testing::Test {
  protected:
    void create(const std::string& script, const std::string& name = "test.db") {
        file = dir / name;
        conn = Connection::createDatabase(file, script);
    }

    testing::TempFolder dir;
    std::filesystem::path file;
    Connection conn;
};

}  // namespace levora::db::test
