#pragma once

#include <sqlite3.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"

namespace levora::bench {

using Table = std::vector<std::vector<std::string>>;

// The rows of a query as texts: what any window must at least do to show
// them, and so the floor the benchmarks set a window beside.
inline Table readTable(db::Connection& conn, const std::string& sql, const db::Params& params) {
    Table out;
    db::Recordset rs;
    rs.open(sql, conn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, params);
    for (; !rs.eof(); rs.moveNext()) {
        std::vector<std::string> line;
        for (std::size_t i = 0; i < rs.fieldCount(); ++i) line.push_back(rs.field(i).textOr(""));
        out.push_back(std::move(line));
    }
    return out;
}

// SQLite itself replacing the rows of a table that a condition picks: the rows
// are read beforehand; the timed work deletes them and inserts them again, one
// prepared statement bound and stepped per row, in one transaction. `timed`
// runs the work (and is given it to time). What any store of those rows must
// at least do, and so the floor of a form's store.
template <typename Time>
double sqliteReplacing(db::Connection& conn, const std::vector<std::string>& tables,
                       const std::string& where, Time timed) {
    sqlite3* db = conn.handle();
    struct Copy {
        std::string table;
        int columns = 0;
        std::vector<std::vector<sqlite3_value*>> rows;
    };
    std::vector<Copy> copies;
    for (const std::string& table : tables) {
        Copy copy{table, 0, {}};
        sqlite3_stmt* read = nullptr;
        sqlite3_prepare_v2(db, ("SELECT * FROM \"" + table + "\" " + where).c_str(), -1, &read,
                           nullptr);
        copy.columns = sqlite3_column_count(read);
        while (sqlite3_step(read) == SQLITE_ROW) {
            std::vector<sqlite3_value*> row;
            for (int c = 0; c < copy.columns; ++c)
                row.push_back(sqlite3_value_dup(sqlite3_column_value(read, c)));
            copy.rows.push_back(std::move(row));
        }
        sqlite3_finalize(read);
        copies.push_back(std::move(copy));
    }
    const double ms = timed([&] {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        for (const Copy& copy : copies) {
            sqlite3_exec(db, ("DELETE FROM \"" + copy.table + "\" " + where).c_str(), nullptr,
                         nullptr, nullptr);
            std::string marks = "?";
            for (int c = 1; c < copy.columns; ++c) marks += ", ?";
            sqlite3_stmt* insert = nullptr;
            sqlite3_prepare_v2(
                db, ("INSERT INTO \"" + copy.table + "\" VALUES (" + marks + ")").c_str(), -1,
                &insert, nullptr);
            for (const auto& row : copy.rows) {
                for (int c = 0; c < copy.columns; ++c)
                    sqlite3_bind_value(insert, c + 1, row[static_cast<std::size_t>(c)]);
                sqlite3_step(insert);
                sqlite3_reset(insert);
            }
            sqlite3_finalize(insert);
        }
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    });
    for (Copy& copy : copies)
        for (auto& row : copy.rows)
            for (sqlite3_value* v : row) sqlite3_value_free(v);
    return ms;
}

}  // namespace levora::bench
