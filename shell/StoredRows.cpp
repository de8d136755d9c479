/*
 * Saves a table's rows by comparing them in order with those already stored. The first add builds
 * the insert and opens the reader; later calls advance it one row each until a difference, after
 * which rows are only inserted. A caller adds every row and then calls store, which removes what
 * is left over.
 */
#include "shell/StoredRows.h"

#include <utility>

namespace levora::shell {

StoredRows::StoredRows(db::Connection& conn, std::string_view table, std::string where,
                       db::Params key)
    : conn_(conn), table_(table), where_(std::move(where)), key_(std::move(key)) {}

void StoredRows::add(const StoredFields& fields) {
    if (insert_.empty()) begin(fields);
    db::Params values;
    values.reserve(fields.size());
    for (const auto& field : fields) values.push_back(field.second);
    if (stored_) {
        if (!stored_->next()) {
            stored_.reset();  // every stored row matched: the rest are new
        } else {
            bool same = true;
            // Field 0 is the rowid, so value i is compared with field i + 1.
            for (std::size_t i = 0; i < values.size() && same; ++i)
                same = stored_->field(i + 1) == values[i];
            if (same) return;
            // With A, B, C stored and A, X added, the delete starts at B and takes C too; X is
            // then inserted below.
            replaceFrom(stored_->field(0));
        }
    }
    conn_.execute(insert_, values);
}

void StoredRows::store() {
    if (insert_.empty()) {
        conn_.execute("Delete From [" + table_ + "]" + where_, key_);
        return;
    }
    if (stored_ && stored_->next()) replaceFrom(stored_->field(0));
    stored_.reset();
}

void StoredRows::begin(const StoredFields& fields) {
    std::string names;
    std::string marks;
    for (const auto& field : fields) {
        names += (names.empty() ? "[" : ", [") + std::string(field.first) + "]";
        marks += marks.empty() ? "?" : ", ?";
    }
    insert_ = "Insert Into [" + table_ + "] (" + names + ") Values (" + marks + ")";
    stored_.emplace(
        conn_, "Select rowid, " + names + " From [" + table_ + "]" + where_ + " Order By rowid",
        key_);
}

// Deletes the stored rows from this one on; the rows added from here on are written.
void StoredRows::replaceFrom(const db::Value& rowid) {
    stored_.reset();
    // where_ must hold a condition, since And follows it, and its marks take the key values before
    // the rowid.
    db::Params params = key_;
    params.push_back(rowid);
    conn_.execute("Delete From [" + table_ + "]" + where_ + " And rowid >= ?", params);
}

}  // namespace levora::shell
