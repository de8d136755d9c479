/*
 * Ties grid columns to item numbers so that an item keeps its number while columns are deleted
 * around it. After a reset, loaded items and then numbers found only in other rows fill the ties,
 * and later columns get a fresh number when asked for one. Before a save, a plan works out how to
 * bring each stored column back to number col - 1; afterwards the same plan and columns must be
 * passed back to update the ties. Zero means no number.
 */
#include "assets/ItemNumbers.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace levora::assets {
namespace {

// No grid holds more item columns than its count combo takes.
constexpr int MaxNumber = std::numeric_limits<std::int16_t>::max();

}  // namespace

void ItemNumbers::reset(int columns, int highestStored) {
    byColumn_.assign(static_cast<std::size_t>(std::max(columns, 1)) + 1, 0);
    stored_.clear();
    dropped_.clear();
    given_.clear();
    lastLoaded_ = 1;
    next_ = std::max(highestStored, 0) + 1;
}

int ItemNumbers::at(int col) const {
    return col >= 0 && col < static_cast<int>(byColumn_.size())
               ? byColumn_[static_cast<std::size_t>(col)]
               : 0;
}

// Even a column without a number raises lastLoaded_, so rowsFound cannot claim it later.
void ItemNumbers::loaded(int col, int number) {
    lastLoaded_ = std::max(lastLoaded_, col);
    if (number <= 0) return;
    if (static_cast<int>(byColumn_.size()) <= col)
        byColumn_.resize(static_cast<std::size_t>(col) + 1, 0);
    byColumn_[static_cast<std::size_t>(col)] = number;
    stored_.insert(number);
    next_ = std::max(next_, number + 1);
}

// Call after the items are loaded, since stored_ and lastLoaded_ decide what counts as unclaimed.
void ItemNumbers::rowsFound(int number) {
    if (number <= 0 || number >= MaxNumber || stored_.count(number) != 0) return;
    next_ = std::max(next_, number + 1);
    const int col = number + 1;
    if (col <= lastLoaded_) return;  // a loaded item's column: the rows stay where they are
    if (static_cast<int>(byColumn_.size()) <= col)
        byColumn_.resize(static_cast<std::size_t>(col) + 1, 0);
    int& held = byColumn_[static_cast<std::size_t>(col)];
    if (held == 0) held = number;
}

int ItemNumbers::of(int col) {
    if (col < 0) return 0;
    if (static_cast<int>(byColumn_.size()) <= col)
        byColumn_.resize(static_cast<std::size_t>(col) + 1, 0);
    int& number = byColumn_[static_cast<std::size_t>(col)];
    if (number == 0) {
        // Numbers do not fill gaps: with next_ at 5, column 3 gets 5, not 2.
        number = std::max(col - 1, next_);
        next_ = number + 1;
        given_.insert(number);
    }
    return number;
}

void ItemNumbers::columnDeleted(int col, int lastKeptColumn) {
    if (col < 0 || col >= static_cast<int>(byColumn_.size())) return;
    if (const int number = byColumn_[static_cast<std::size_t>(col)]; number != 0)
        dropped_.insert(number);
    // Later columns slide left but keep their numbers, which is what plan later turns into moves.
    byColumn_.erase(byColumn_.begin() + col);
    // Columns that left the grid take their ties with them; a column added
    // later is a new item.
    if (static_cast<int>(byColumn_.size()) > lastKeptColumn + 1)
        byColumn_.resize(static_cast<std::size_t>(std::max(lastKeptColumn, 0)) + 1);
}

// With items 1, 2, 3 in columns 2 to 4 and column 2 deleted, storing columns 2 and 3 gives moves 2
// to 1 and 3 to 2, removes 1 and sets shift to 4.
Renumbering ItemNumbers::plan(const std::vector<int>& storedColumns) const {
    Renumbering plan;
    std::set<int> kept;
    for (const int col : storedColumns) {
        if (const int number = at(col); number != 0) {
            if (number == col - 1)
                plan.kept.push_back(number);
            else
                plan.moves.emplace_back(number, col - 1);
            kept.insert(number);
        }
        plan.lastTarget = std::max(plan.lastTarget, col - 1);
    }
    std::set<int> gone(stored_);
    gone.insert(dropped_.begin(), dropped_.end());
    gone.insert(given_.begin(), given_.end());
    for (const int number : gone)
        if (kept.count(number) == 0) plan.removed.push_back(number);
    // Larger than every number handed out and every target, so a number plus shift cannot collide
    // with either.
    plan.shift = std::max(next_, plan.lastTarget + 1);
    return plan;
}

void ItemNumbers::stored(const Renumbering& plan, const std::vector<int>& storedColumns) {
    std::vector<int> numbers(byColumn_.size(), 0);
    const std::set<int> removed(plan.removed.begin(), plan.removed.end());
    for (std::size_t col = 0; col < byColumn_.size(); ++col) {
        const int number = byColumn_[col];
        if (number == 0 || removed.count(number) != 0) continue;
        // An unstored column's number within the target range is parked above it, because a stored
        // item may now own that number.
        numbers[col] = number >= 1 && number <= plan.lastTarget ? number + plan.shift : number;
    }
    stored_.clear();
    for (const int col : storedColumns) {
        if (static_cast<int>(numbers.size()) <= col)
            numbers.resize(static_cast<std::size_t>(col) + 1, 0);
        numbers[static_cast<std::size_t>(col)] = col - 1;
        stored_.insert(col - 1);
    }
    byColumn_ = std::move(numbers);
    dropped_.clear();
    given_.clear();
    // Stays above the highest parked number, lastTarget + shift.
    next_ = std::max(next_, plan.lastTarget + plan.shift + 1);
}

}  // namespace levora::assets
