#pragma once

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

}  // namespace levora::bench
