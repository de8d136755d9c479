#pragma once

#include <set>
#include <utility>
#include <vector>

namespace levora::assets {

// What an OK does to the rows kept under item numbers (a property's workings,
// a jewellery item's stones), planned before the store and followed by the
// form once the store has committed.
struct Renumbering {
    // number held -> number the item is stored under, for the items whose number changes
    std::vector<std::pair<int, int>> moves;
    std::vector<int> kept;     // numbers of the stored items that keep theirs
    std::vector<int> removed;  // numbers of the items the OK removes
    // Rows of no stored item that stand on a number from 1 to lastTarget move
    // up by shift, out of the way of the items stored.
    int lastTarget = 0;
    int shift = 0;
};

// The numbers under which an item grid's columns keep their rows while the
// form is open. A column's rows stay tied to it whatever is loaded, deleted or
// renumbered: rows stored by a box's own OK for an item that was never stored
// come back on the column of their number, and an OK deletes only the rows of
// the items it removes (stored or new items it does not store, deleted
// columns).
class ItemNumbers {
  public:
    // A load: nothing tied yet; `next` lies above every number stored.
    void reset(int columns, int highestStored);
    // A stored item loaded into a column.
    void loaded(int col, int number);
    // Rows stored under a number no loaded item has: tied to the column of that
    // number when the column holds no loaded item.
    void rowsFound(int number);
    // The number of a column's rows; a column without one takes a number that
    // no stored row and no other column uses (its own when free).
    int of(int col);
    // A column deleted by the column menu: its item goes at the next OK; the
    // columns after it move left, and those past lastKeptColumn leave the grid.
    void columnDeleted(int col, int lastKeptColumn);

    // The plan for storing the items of these columns as column - 1.
    Renumbering plan(const std::vector<int>& storedColumns) const;
    // The numbers after that plan was stored.
    void stored(const Renumbering& plan, const std::vector<int>& storedColumns);

  private:
    int at(int col) const;

    std::vector<int> byColumn_;  // index = column; 0 = no number given yet
    std::set<int> stored_;       // numbers of the items the tables hold
    std::set<int> dropped_;      // numbers of columns deleted since then
    std::set<int> given_;        // numbers given to new items since then
    int lastLoaded_ = 1;         // the last column a stored item was loaded into
    int next_ = 1;
};

}  // namespace levora::assets
