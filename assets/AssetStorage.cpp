// Storage of the asset computation form: every tab's table, the two workings
// and the precious stones, keyed by assessee, year and (where the table has
// one) asset kind. Each save replaces its rows in one transaction.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "assets/frmImmovable.h"
#include "platform/basic/Conversions.h"
#include "platform/db/Recordset.h"
#include "shell/GridFill.h"
#include "shell/StoredRows.h"
#include "shell/modules/LevoraMod.h"

namespace levora::assets {

// RentCaption and Amount share the test for a figure above zero and differ in what stands in for
// the rest. A stored 1500 shows as a number under both, while 0 or a negative figure gives
// "Details" under RentCaption and an empty cell under Amount.
std::string propertyCellText(FieldKind kind, const db::Value& v) {
    switch (kind) {
        case FieldKind::Text:
            return shell::cell::textShown(v);
        // A working not yet done shows its button's "Details".
        case FieldKind::PremiumCaption:
            return v.textOr("Details");
        case FieldKind::RentCaption:
            return v.doubleOr(0) > 0 ? basic::numberToText(v.toDouble()) : "Details";
        case FieldKind::Amount:
            break;
    }
    // A stored 0 shows as an empty cell.
    return v.doubleOr(0) > 0 ? basic::numberToText(v.toDouble()) : "";
}

std::string lineCellText(FieldKind kind, const db::Value& v) {
    return kind == FieldKind::Text ? shell::cell::textShown(v) : shell::cell::amountShown(v);
}

// Must agree with propertyCellText, whose text it stands for. The two number kinds skip the text
// and repeat its test for a figure above zero, so a stored -5, shown as empty or "Details", reads
// 0 here as well. A change to one function's test needs the same change in the other.
double propertyCellAmount(FieldKind kind, const db::Value& v) {
    if (kind == FieldKind::Text || kind == FieldKind::PremiumCaption)
        return basic::val(propertyCellText(kind, v));
    // A figure shown, or an empty cell or "Details", which read 0.
    return v.doubleOr(0) > 0 ? basic::numberReadBack(v.toDouble()) : 0;
}

// Unlike propertyCellAmount this has no test for a positive figure, so a negative amount in a row
// grid keeps its sign.
double lineCellAmount(FieldKind kind, const db::Value& v) {
    return kind == FieldKind::Text ? basic::val(shell::cell::textShown(v))
                                   : basic::numberReadBack(v.doubleOr(0));
}

namespace {

using Fields = shell::StoredFields;

double amountOf(const ui::Grid& grid, int col, int row) { return basic::val(grid.value(col, row)); }

// How a cell of a field kind is stored.
shell::StoreRule storeRule(FieldKind kind) {
    // The two captions part here. A premium caption goes in as the cell's value, "Details"
    // included, while a rent caption is stored as an amount, so its "Details" becomes 0, which
    // propertyCellText turns back into "Details" on the next load.
    switch (kind) {
        case FieldKind::Text:
            return shell::cell::storedText;
        case FieldKind::PremiumCaption:
            return shell::cell::storedValue;
        case FieldKind::Amount:
        case FieldKind::RentCaption:
            break;
    }
    return shell::cell::storedAmount;
}

// The kind is a template argument because a cell rule takes just grid, column, row and value. Each
// instance is then a plain function that fits a CellFill.
template <FieldKind Kind>
void propertyCell(ui::Grid& grid, int col, int row, const db::Value& v) {
    grid.setText(col, row, propertyCellText(Kind, v));
}

shell::CellRule propertyRule(FieldKind kind) {
    switch (kind) {
        case FieldKind::Text:
            return shell::cell::text;
        case FieldKind::PremiumCaption:
            return propertyCell<FieldKind::PremiumCaption>;
        case FieldKind::RentCaption:
            return propertyCell<FieldKind::RentCaption>;
        case FieldKind::Amount:
            break;
    }
    return propertyCell<FieldKind::Amount>;
}

// A row grid's line shows texts as they are and amounts as values.
shell::CellRule lineRule(FieldKind kind) {
    return kind == FieldKind::Text ? shell::cell::text : shell::cell::amount;
}

// A weight or value never stored stays empty.
void storedAmount(ui::Grid& grid, int col, int row, const db::Value& v) {
    // The null test comes first so that a stored 0 still shows as a figure and differs from a
    // value not entered.
    if (v.isNull())
        grid.setText(col, row, "");
    else
        grid.setNumber(col, row, v.toDouble());
}

// An item's stones are stored as "0" until they are described.
void stonesCaption(ui::Grid& grid, int col, int row, const db::Value& v) {
    const std::string stones = v.textOr("");
    grid.setText(col, row, basic::val(stones) == 0 ? "Details" : stones);
}

// Reverses stonesCaption for the button's own text: "Details" goes back as "0", and a stored "0"
// reads as 0 there and shows "Details" again.
db::Value storedStones(const ui::Grid& grid, int col, int row) {
    const std::string stones = grid.value(col, row);
    return stones == "Details" ? "0" : stones;
}

// The months of a deposit, empty when never stored.
void monthsText(ui::Grid& grid, int col, int row, const db::Value& v) {
    grid.setText(col, row, v.isNull() ? "" : basic::numberToText(v.toDouble()));
}

// An empty cell reads as 0 and is stored as 0, so after a first save monthsText shows "0" where a
// null would have left the cell empty.
db::Value storedMonths(const ui::Grid& grid, int col, int row) {
    return basic::val(grid.text(col, row));
}

using shell::cell::storedText;
// The shell rule is written with its full name because storedAmount alone means the function
// above, which fills a cell instead of storing one. In the tables below the third entry is the
// loading rule and the fourth the storing rule.
constexpr shell::StoreRule Amount = shell::cell::storedAmount;

// The rows of a jewellery item's column.
constexpr shell::CellFill JewelleryCells[] = {
    {"ItemDesc", 1, shell::cell::text, storedText},
    {"Unit", 2, shell::cell::text, storedText},
    {"GrossWeight", 3, storedAmount, Amount},
    {"NetWeight", 4, storedAmount, Amount},
    {"DescAndWeiOfPreAndSemiPreStones", 5, stonesCaption, storedStones},
    {"ValOfPreAndSemiPreStones", 6, shell::cell::text, storedText},
    {"TotalValOfJewellery", 7, storedAmount, Amount},
    {"DebtOwned", 8, storedAmount, Amount},
    {"NetAmt", 9, shell::cell::text, storedText},
    {"NameRegValuer", 10, shell::cell::text, storedText},
    {"RegNoValuer", 11, shell::cell::text, storedText},
    {"DateofReportByValuer", 12, shell::cell::text, storedText},
};

// The description is the row's label: stored for the readers, never loaded.
constexpr shell::CellFill MovableCells[] = {{"MovableDesc", 1, nullptr, storedText},
                                            {"MovableValue", 2, shell::cell::amount, Amount},
                                            {"DebtOwed", 3, shell::cell::amount, Amount},
                                            {"NetAmount", 4, shell::cell::amount, Amount}};

// Column 1 decides in SavePreciousStones whether a line is kept, and column 3 is what
// sprPreciousStone_Change adds up, so a change of column numbers here has to be made there too.
constexpr shell::CellFill StoneCells[] = {{"Description", 1, shell::cell::text, storedText},
                                          {"Weight", 2, shell::cell::amount, Amount},
                                          {"ValueOfStones", 3, shell::cell::amount, Amount}};

// The stored figures of the two workings' grids, in their second column.
constexpr shell::CellFill AnnualRentCells[] = {
    {"RecievableRent", 1, shell::cell::amount, Amount},
    {"TaxesBorneByTenant", 2, shell::cell::amount, Amount},
    {"DepositAccepted", 4, shell::cell::amount, Amount},
    {"AmtDepositedformonths", 5, monthsText, storedMonths},
    {"RecievedAMTforLeaseProperty", 7, shell::cell::amount, Amount},
    {"BenefitFromTenantToOwner", 8, shell::cell::amount, Amount}};

// Rows 3 to 6 are not stored. LoadUnbuiltArea clears the whole second column, fills the three rows
// named here and then calls sprUnbuiltArea_Change.
constexpr shell::CellFill UnbuiltAreaCells[] = {
    {"AggregateAreaOfPlot", 1, shell::cell::amount, Amount},
    {"BuiltUpAreaOfPlot", 2, shell::cell::amount, Amount},
    {"CalculatedPercentage", 7, shell::cell::amount, Amount}};

// Joins a layout's field list with the rules for its kinds. The caller picks the loading rule,
// propertyRule for a property column or lineRule for a row grid, while the storing rule is the
// same for both. Loading and saving each build their cells from the same list, which keeps their
// columns in step.
std::vector<shell::CellFill> cellFills(const std::vector<FieldMap>& map,
                                       shell::CellRule (*rule)(FieldKind)) {
    std::vector<shell::CellFill> cells;
    cells.reserve(map.size());
    for (const FieldMap& f : map)
        cells.push_back({f.column, f.cell, rule(f.kind), storeRule(f.kind)});
    return cells;
}

// The rows of a working's key: assessee, year, asset kind and property number.
void openWorking(db::Recordset& rs, db::Connection& conn, std::string_view table,
                 const db::Params& key, bool forUpdate = false) {
    // The table name is joined into the text because SQL takes no parameter for it, while the four
    // key values are bound in the order of the question marks. Reading uses the forward-only,
    // read-only cursor; storeWorking asks for the updatable one because it edits the row found.
    rs.open("Select * From [" + std::string(table) +
                "] where AssesseeNo = ? And FY = ? And AssetType = ? And PropertyNo = ?",
            conn, forUpdate ? db::CursorType::Dynamic : db::CursorType::ForwardOnly,
            forUpdate ? db::LockType::Optimistic : db::LockType::ReadOnly, key);
}

// Writes a working's figures into the first row of its key, adding the row
// when there is none, all or nothing.
void storeWorking(db::Connection& conn, std::string_view table, const db::Params& key,
                  const Fields& fields) {
    db::Transaction transaction(conn);
    db::Recordset rs;
    openWorking(rs, conn, table, key, true);
    // The names stand in the order workingKey builds its values, since each is paired with the
    // value at the same index. A key longer than four would read past the end of the array. An
    // existing row keeps its key and takes just the figures.
    if (rs.eof()) {
        rs.addNew();
        const char* names[] = {"AssesseeNo", "FY", "AssetType", "PropertyNo"};
        for (std::size_t i = 0; i < key.size(); ++i) rs.setField(names[i], key[i]);
    }
    for (const auto& [name, value] : fields) rs.setField(name, value);
    rs.update();
    rs.close();
    transaction.commit();
}

// The item numbers that rows of a query's "Number" column stand under, in order.
std::vector<int> storedNumbers(db::Connection& conn, const std::string& sql,
                               const db::Params& params) {
    // The query has to name its result column "Number". Duplicates are not removed here; the
    // callers' queries do that with Union or Distinct.
    std::vector<int> numbers;
    db::Recordset rs;
    rs.open(sql, conn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, params);
    for (; !rs.eof(); rs.moveNext()) {
        // Numbers no grid could reach are left where they are.
        const std::int64_t number = rs.field("Number").integerOr(0);
        // A missing number reads as 0 and is dropped with the negative ones. The upper limit is
        // 32767, so the cast to int cannot lose digits.
        if (number > 0 && number <= std::numeric_limits<std::int16_t>::max())
            numbers.push_back(static_cast<int>(number));
    }
    rs.close();
    // Callers take back() as the highest number in use, which holds because the list is in
    // ascending order.
    std::sort(numbers.begin(), numbers.end());
    return numbers;
}

// The key condition of the tables that carry an asset kind.
constexpr const char* KindKey = " Where AssesseeNo = ? And FY = ? And AssetType = ?";

// A list of numbers as a JSON array, for "json_each(?)".
std::string numberList(const std::vector<int>& numbers) {
    // The numbers 2 and 5 give "[2,5]", and an empty list gives "[]". A whole list is thus one
    // bound parameter. An empty one matches no row under "In" and excludes none under "Not In".
    std::string list = "[";
    for (const int n : numbers) list += (list.size() == 1 ? "" : ",") + std::to_string(n);
    return list + "]";
}

// Gives the rows of a set of items (stones, workings) the numbers their items
// are stored under, in a few statements whatever the count of items: the rows
// of items that move are parked under negative numbers first so that no two
// sets meet. Only the rows of the items removed are deleted; rows of no stored
// item step out of the way of the numbers taken.
void renumberRows(db::Connection& conn, const std::string& table, const std::string& column,
                  const std::string& where, const db::Params& key, const Renumbering& plan) {
    // Builds each statement as change, key condition and extra condition, and binds the values in
    // that same order: front for marks in the change, then the key, then back for marks in the
    // condition. A question mark added to one part needs its value in the matching list, or the
    // later values shift to the wrong marks.
    const auto run = [&](const std::string& change, const std::string& condition, db::Params front,
                         const std::vector<db::Value>& back) {
        front.insert(front.end(), key.begin(), key.end());
        front.insert(front.end(), back.begin(), back.end());
        conn.execute(change + where + condition, front);
    };
    const std::string target = "[" + table + "]";
    // Deleting comes first so that the removed items' rows are gone before other rows take over
    // their numbers. Otherwise a later item could end up with a deleted item's rows beside its
    // own.
    if (!plan.removed.empty())
        run("Delete From " + target, " And " + column + " In (Select value From json_each(?))", {},
            {numberList(plan.removed)});
    if (!plan.moves.empty()) {
        // A move from 5 to 2 is written as [5,-2], so the whole list reads "[[5,-2]]". The
        // statement below takes the first entry as the number held and the second as the negative
        // number to park under.
        std::string moves = "[";
        for (const auto& [from, to] : plan.moves)
            moves += (moves.size() == 1 ? "[" : ",[") + std::to_string(from) + "," +
                     std::to_string(-to) + "]";
        moves += "]";
        // The numbers held are distinct: each row meets one move at most.
        run("Update " + target + " Set " + column +
                " = Moves.Parked From (Select json_extract(value, '$[0]') As Held, "
                "json_extract(value, '$[1]') As Parked From json_each(?)) As Moves",
            " And " + column + " = Moves.Held", {moves}, {});
    }
    // Finishes the moves in one statement. With kept {1}, lastTarget 2, shift 10 and a row parked
    // at -2, the parked row becomes 2, a row already at 2 that belongs to no item becomes 12, and
    // rows at 1 or at 9 stay. The shift is bound before the key because its mark is in the Set
    // part. This runs even without moves, since new items may take numbers too.
    run("Update " + target + " Set " + column + " = Case When " + column + " < 0 Then -" + column +
            " Else " + column + " + ? End",
        " And (" + column + " < 0 Or (" + column + " Between 1 And ? And " + column +
            " Not In (Select value From json_each(?))))",
        {plan.shift}, {plan.lastTarget, numberList(plan.kept)});
}

}  // namespace

// ---- the whole form -----------------------------------------------------------------

std::vector<int> frmImmovable::storedPropertyColumns() const {
    // The properties the grid shows are the ones stored: a count text such as
    // "3.5" shows four columns, and none of them may be lost.
    std::vector<int> columns;
    // Column 1 holds the labels, so a count of 4 gives columns 2 to 5. Columns left empty are
    // included, and the grid's own width caps the list.
    for (int c = 2; c <= std::min(ShownPropertyCount + 1, sprImmovable.maxCols()); ++c)
        columns.push_back(c);
    return columns;
}

// An item exists once row 1 has a description. Columns without one are skipped but not closed up:
// with columns 2 and 4 filled, the items are stored as numbers 1 and 3. The next load puts them
// side by side, and jewelleryNumbers_ remembers that column 3 holds number 3.
std::vector<int> frmImmovable::storedJewelleryColumns() const {
    std::vector<int> columns;
    for (int c = 2; c <= sprJewellary.dataColCnt(); ++c)
        if (!sprJewellary.text(c, 1).empty()) columns.push_back(c);
    return columns;
}

bool frmImmovable::SaveAssetComputation() {
    // The columns and both plans are fixed before anything is written. saveTables and
    // saveJewellery list the columns again, so nothing between here and the commit may change the
    // grids, or rows and plan would disagree.
    const std::vector<int> properties = storedPropertyColumns();
    const Renumbering workings = propertyNumbers_.plan(properties);
    const std::vector<int> items = storedJewelleryColumns();
    const Renumbering stones = jewelleryNumbers_.plan(items);
    try {
        // One transaction spans the tables, the workings and the jewellery, so items and the rows
        // that hang on their numbers change together. The number maps are updated after the
        // commit: when a save fails, they still hold the numbers the tables use, and workings and
        // stones can still be found.
        db::Transaction transaction(app_.db.WTaxConn);
        saveTables(app_.db.WTaxConn, AssetKind(), workings);
        if (layout_.jewellery) saveJewellery(app_.db.WTaxConn, stones);
        transaction.commit();
    } catch (const RuntimeError& e) {
        app_.reportError("frmImmovable - SaveAssetComputation", e);
        return false;
    }
    // The workings and stones now carry the numbers their items were stored under.
    propertyNumbers_.stored(workings, properties);
    if (layout_.jewellery) jewelleryNumbers_.stored(stones, items);
    return true;
}

void frmImmovable::saveTables(db::Connection& conn, int kind, const Renumbering& workings) {
    const db::Params key{app_.run.CurrentAssesseeNo, app_.run.CurrentAY.text(), kind};
    // Gives a fresh set of key fields for each row, because the storing helpers append the row's
    // cells to it. The order of the values in key above has to follow the marks in KindKey.
    const auto keyFields = [&]() -> Fields {
        return {{"AssesseeNo", app_.run.CurrentAssesseeNo},
                {"FY", app_.run.CurrentAY.text()},
                {"AssetType", kind}};
    };

    shell::StoredRows properties(conn, "Immovable Property Details", KindKey, key);
    const std::vector<shell::CellFill> propertyCells =
        cellFills(layout_.propertyFields, propertyRule);
    for (const int c : storedPropertyColumns()) {
        Fields fields = keyFields();
        // Column 2 is property 1. renumberRows later gives the workings these same numbers, and
        // this is what ties them to the property.
        fields.emplace_back("PropertyNo", c - 1);
        shell::storeColumn(fields, sprImmovable, c, propertyCells);
        properties.add(fields);
    }
    properties.store();
    // The workings follow their properties, a deleted column's moving the later ones left.
    for (const char* table : {"Annual Rent", "Unbuilt Area"})
        renumberRows(conn, table, "PropertyNo", KindKey, key, workings);

    // Rows count from 1, so 0 means there is no total row and the comparison in the loop skips
    // nothing.
    const int sheetTotal = hasTotalRow() ? shell::sheetTotalRow(sprUrbanLand) : 0;
    shell::StoredRows urbanLand(conn, "Urban Land", KindKey, key);
    const std::vector<shell::CellFill> urbanCells = cellFills(layout_.urbanFields, lineRule);
    for (int r = 1; r <= sprUrbanLand.dataRowCnt(); ++r) {
        if (r == sheetTotal) continue;  // the sheet's, never stored
        // The net decides whether a line is stored. A line whose net is empty, 0 or negative is
        // left out, and as the save replaces the table's rows, it does not come back on the next
        // load.
        if (amountOf(sprUrbanLand, layout_.urbanNet, r) <= 0) continue;
        Fields fields = keyFields();
        shell::storeRow(fields, sprUrbanLand, r, urbanCells);
        urbanLand.add(fields);
    }
    urbanLand.store();

    shell::StoredRows movables(conn, "Movable Property Details", KindKey, key);
    // Stops before the total row, which follows the items. The row number goes in as SrNo, so when
    // row 2 is skipped, row 3 keeps number 3 and is loaded back into row 3.
    for (int r = 1; r <= layout_.movableItems; ++r) {
        if (amountOf(sprMovableProp, 4, r) <= 0) continue;
        Fields fields = keyFields();
        fields.emplace_back("SrNo", r);
        shell::storeRow(fields, sprMovableProp, r, MovableCells);
        movables.add(fields);
    }
    movables.store();

    shell::StoredRows interests(conn, "InterestInFirmOrAOP", KindKey, key);
    const std::vector<shell::CellFill> firmCells = cellFills(layout_.firmFields, lineRule);
    // Unlike the two grids before, there is no test of the net here: each line down to the last
    // one with data is stored.
    for (int r = 1; r <= sprAssetInterest.dataRowCnt(); ++r) {
        Fields fields = keyFields();
        shell::storeRow(fields, sprAssetInterest, r, firmCells);
        interests.add(fields);
    }
    interests.store();

    db::Recordset rs;
    rs.open(std::string("Select * From [Asset Details]") + KindKey, conn, db::CursorType::Dynamic,
            db::LockType::Optimistic, key);
    // This table keeps one row per key, which is edited in place instead of being replaced, so
    // columns not set below hold on to their values.
    if (rs.eof()) {
        rs.addNew();
        for (const auto& [name, value] : keyFields()) rs.setField(name, value);
    }
    rs.setField("ImmovablePropertyDebtOwed", 0.0);
    // The totals are taken from the text boxes, not added up again from the grids. The boxes must
    // be up to date before a save starts.
    rs.setField("NetImmovableProperty", basic::val(txtNetImmovableProperty.text()));
    rs.setField("NetUrbanLand", basic::val(txtNetUrbanLand.text()));
    rs.setField("NetMovableProperty", basic::val(txtNetMovableProperty.text()));
    rs.setField("NetInterestInFirm", basic::val(txtNetInterestInFirm.text()));
    rs.setField("NetBusinessAssets", basic::val(txtNetBusinessAssets.text()));
    rs.setField("TotalNetAsset", basic::val(txtTotalNetAmount.text()));
    rs.update();
    rs.close();
}

void frmImmovable::saveJewellery(db::Connection& conn, const Renumbering& stones) {
    // The jewellery and its stones are keyed without an asset kind, so this key has two values
    // where saveTables uses three.
    const db::Params key{app_.run.CurrentAssesseeNo, app_.run.CurrentAY.text()};
    shell::StoredRows items(conn, "jewellery", " where AssesseeNo = ? And FY = ?", key);
    for (const int c : storedJewelleryColumns()) {
        Fields fields{{"AssesseeNo", app_.run.CurrentAssesseeNo},
                      {"FY", app_.run.CurrentAY.text()},
                      {"JwelleryNo", c - 1}};
        shell::storeColumn(fields, sprJewellary, c, JewelleryCells);
        items.add(fields);
    }
    items.store();
    renumberRows(conn, "PreciousStones", "JwelleryDetailNo", " where AssesseeNo = ? And FY = ?",
                 key, stones);
}

namespace {

// Marks a load filling item columns until it ends or fails.
class LoadingItems {
  public:
    // Holds a reference to the form's flag and clears it in the destructor, so an error thrown in
    // the middle of a load cannot leave the totals switched off. Copying is ruled out because a
    // copy's destructor would clear the flag while the load still runs.
    explicit LoadingItems(bool& flag) : flag_(flag) { flag_ = true; }
    ~LoadingItems() { flag_ = false; }
    LoadingItems(const LoadingItems&) = delete;
    LoadingItems& operator=(const LoadingItems&) = delete;
    void end() { flag_ = false; }

  private:
    bool& flag_;
};

}  // namespace

// Each part clears its grid, fills it from its table and then, for most grids, calls the change
// handler by hand to bring the totals up to date. An error is reported and ends the load there,
// with the parts already filled left as they are and the later ones not loaded.
void frmImmovable::LoadAssetComputation() {
    try {
        db::Connection& conn = app_.db.WTaxConn;
        const int kind = AssetKind();
        const db::Params key{app_.run.CurrentAssesseeNo, app_.run.CurrentAY.text(), kind};
        const HouseRows& h = layout_.house;

        sprImmovable.clearRange(2, 1, sprImmovable.maxCols(), sprImmovable.maxRows());
        db::Recordset rs;
        // A new property's workings never take a number stored workings use.
        const std::vector<int> workings =
            storedNumbers(conn,
                          "Select PropertyNo As Number From [Annual Rent]" + std::string(KindKey) +
                              " Union Select PropertyNo From [Unbuilt Area]" + KindKey,
                          {key[0], key[1], key[2], key[0], key[1], key[2]});
        // The map starts afresh before any property is loaded. The list is sorted, so with
        // workings stored under 1, 2 and 7 the last entry passes 7 as the highest number; without
        // workings it is 0.
        propertyNumbers_.reset(sprImmovable.maxCols(), workings.empty() ? 0 : workings.back());
        rs.open(std::string("Select * From [Immovable Property Details]") + KindKey +
                    " Order By PropertyNo",
                conn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, key);
        // Counts grid columns, not properties, and ends one past the last column filled. Three
        // properties fill columns 2 to 4 and leave c at 5, so c - 2 gives the count of 3. No
        // properties leave c at 2 and the count at 0.
        int c = 2;
        // Totals and column numbers wait for the last property: one pass, not one per property.
        LoadingItems loading(itemsLoading_);
        const std::vector<shell::CellFill> propertyCells =
            cellFills(layout_.propertyFields, propertyRule);
        for (; !rs.eof(); ++c) {
            shell::fillColumn(sprImmovable, c, rs, propertyCells);
            sprImmovable_Change(c, h.annualRent);
            // The property's workings stay under its stored number while the form is open.
            propertyNumbers_.loaded(c, static_cast<int>(rs.field("PropertyNo").integerOr(0)));
            rs.moveNext();
            // Inside the loop the count text runs one ahead: after column 2 is filled it is set to
            // "2" although one property is loaded. The line after the loop sets the true count.
            cboNumberOfProperty.setText(std::to_string(c));
        }
        rs.close();
        // The flag is cleared by hand because the destructor would do so at the end of the try
        // block, too late for the totals that sprImmovable_Change works out below.
        loading.end();
        for (const int number : workings) propertyNumbers_.rowsFound(number);
        cboNumberOfProperty.setText(std::to_string(c - 2));
        sprImmovable_Change(2, 1);

        sprUrbanLand.clearRange(1, 1, sprUrbanLand.maxCols(), sprUrbanLand.maxRows());
        rs.open(std::string("Select * From [Urban Land]") + KindKey, conn,
                db::CursorType::ForwardOnly, db::LockType::ReadOnly, key);
        const std::vector<shell::CellFill> urbanCells = cellFills(layout_.urbanFields, lineRule);
        for (int r = 1; !rs.eof(); ++r, rs.moveNext()) {
            // The grid grows before the row is filled, so more stored lines than the grid was
            // designed for still get a place.
            if (r > sprUrbanLand.maxRows()) sprUrbanLand.setMaxRows(r);
            shell::fillRow(sprUrbanLand, r, rs, urbanCells);
        }
        rs.close();
        sprUrbanLand_Change(1, 1);

        const int total = layout_.movableTotal();
        // Leaves out column 1 with its labels and the total row at the bottom.
        sprMovableProp.clearRange(2, 1, 4, total - 1);
        rs.open(
            std::string("Select * From [Movable Property Details]") + KindKey + " Order by SrNo",
            conn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, key);
        for (; !rs.eof(); rs.moveNext()) {
            const auto row = rs.field("SrNo").integerOr(0);
            // A stored number outside the item rows is passed over. With four items the total is
            // row 5, so 1 to 4 are accepted and a stored 5 cannot overwrite the total.
            if (row < 1 || row >= total) continue;
            shell::fillRow(sprMovableProp, static_cast<int>(row), rs, MovableCells);
        }
        rs.close();

        sprAssetInterest.clearRange(1, 1, sprAssetInterest.maxCols(), sprAssetInterest.maxRows());
        rs.open(std::string("Select * From [InterestInFirmOrAOP]") + KindKey, conn,
                db::CursorType::ForwardOnly, db::LockType::ReadOnly, key);
        const std::vector<shell::CellFill> firmCells = cellFills(layout_.firmFields, lineRule);
        for (int r = 1; !rs.eof(); ++r, rs.moveNext()) {
            if (r > sprAssetInterest.maxRows()) sprAssetInterest.setMaxRows(r);
            shell::fillRow(sprAssetInterest, r, rs, firmCells);
            // Works row by row because joinEqualFirmNames looks upwards from the row just filled.
            // Three equal names in rows 1 to 3 are joined first as two rows, then as three.
            if (layout_.firmJoinsEqualNames) joinEqualFirmNames(r);
        }
        rs.close();
        // The column passed matters: sprAssetInterest_Change returns before adding up unless it is
        // given the value, debt or net column.
        sprAssetInterest_Change(layout_.firmNet, 1);

        rs.open(std::string("Select * From [Asset Details]") + KindKey, conn,
                db::CursorType::ForwardOnly, db::LockType::ReadOnly, key);
        // Without a stored row the boxes keep what they show. The immovable net and the grand
        // total are stored as well but are not read back here.
        if (!rs.eof()) {
            const auto amount = [&](std::string_view name) {
                return basic::figureText(rs.field(name).doubleOr(0));
            };
            txtNetUrbanLand.setText(amount("NetUrbanLand"));
            txtNetMovableProperty.setText(amount("NetMovableProperty"));
            txtNetInterestInFirm.setText(amount("NetInterestInFirm"));
            txtNetBusinessAssets.setText(amount("NetBusinessAssets"));
        }
        rs.close();

        // Returning from here is fine for the loading flag, since end() has already cleared it.
        if (!layout_.jewellery) return;
        const db::Params own{app_.run.CurrentAssesseeNo, app_.run.CurrentAY.text()};
        sprJewellary.clearRange(2, 1, sprJewellary.maxCols(), sprJewellary.maxRows());
        const std::vector<int> stones = storedNumbers(
            conn,
            "Select Distinct JwelleryDetailNo As Number From [PreciousStones] where AssesseeNo = "
            "? And FY = ?",
            own);
        jewelleryNumbers_.reset(sprJewellary.maxCols(), stones.empty() ? 0 : stones.back());
        rs.open("Select * From [jewellery] where AssesseeNo = ? And FY = ? Order By JwelleryNo",
                conn, db::CursorType::ForwardOnly, db::LockType::ReadOnly, own);
        c = 2;
        LoadingItems loadingJewellery(itemsLoading_);
        for (; !rs.eof(); ++c) {
            shell::fillColumn(sprJewellary, c, rs, JewelleryCells);
            // The item's stones stay under its stored number while the form is open.
            jewelleryNumbers_.loaded(c, static_cast<int>(rs.field("JwelleryNo").integerOr(0)));
            rs.moveNext();
            cboNumberOfJewellery.setText(std::to_string(c));
        }
        rs.close();
        // Has to come before the change call below, which returns without a total while the flag
        // is set.
        loadingJewellery.end();
        for (const int number : stones) jewelleryNumbers_.rowsFound(number);
        cboNumberOfJewellery.setText(std::to_string(c - 2));
        // Row 1 is passed so that the handler skips the net of a single item, worked out for rows
        // 7 and 8, and goes straight to the total over all columns.
        sprJewellary_Change(1, 1);
    } catch (const RuntimeError& e) {
        app_.reportError("frmImmovable - LoadAssetComputation", e);
    }
}

// ---- the workings ---------------------------------------------------------------------

db::Params frmImmovable::workingKey(int col) {
    // Takes the number from propertyNumbers_ and not from col - 1. After a column has been
    // deleted, a property may stand in column 3 while its workings are still stored under 3 and
    // not 2; they move with the next SaveAssetComputation.
    return {app_.run.CurrentAssesseeNo, app_.run.CurrentAY.text(), AssetKind(),
            propertyNumbers_.of(col)};
}

void frmImmovable::LoadAnnualRent() {
    ui::Grid& g = sprAnnualRent;
    try {
        // Another property's figures are never shown for this one.
        g.clearRange(2, 1, 2, g.maxRows());
        // The check box is in column 1, outside the range just cleared, and needs its own reset. A
        // property without stored figures would otherwise show the previous one's tick.
        g.setText(1, 3, "0");
        db::Recordset rs;
        openWorking(rs, app_.db.WTaxConn, "Annual Rent", workingKey(rentCol_));
        if (!rs.eof()) {
            shell::fillColumn(g, 2, rs, AnnualRentCells);
            // The tenant's repairs are the check box beside their label.
            g.setText(1, 3, rs.field("RepairByTenant").integerOr(0) == 1 ? "1" : "0");
        }
        rs.close();
        // The handler is called for row 1 and again for row 4, the rent and the deposit, after
        // every stored figure is in place.
        sprAnnualRent_Change(2, 1);
        sprAnnualRent_Change(2, 4);
    } catch (const RuntimeError& e) {
        app_.reportError("frmImmovable - LoadAnnualRent", e);
    }
}

// Writes at once in a transaction of its own, apart from SaveAssetComputation, under the number
// the property has now. The result tells the caller whether the figures were stored; an error is
// reported here and not passed on.
bool frmImmovable::SaveAnnualRent() {
    const ui::Grid& g = sprAnnualRent;
    try {
        Fields fields{{"RepairByTenant", g.value(1, 3) == "1" ? 1 : 0}};
        shell::storeColumn(fields, g, 2, AnnualRentCells);
        storeWorking(app_.db.WTaxConn, "Annual Rent", workingKey(rentCol_), fields);
        return true;
    } catch (const RuntimeError& e) {
        app_.reportError("frmImmovable - SaveAnnualRent", e);
        return false;
    }
}

void frmImmovable::LoadUnbuiltArea() {
    ui::Grid& g = sprUnbuiltArea;
    try {
        g.clearRange(2, 1, 2, g.maxRows());
        db::Recordset rs;
        openWorking(rs, app_.db.WTaxConn, "Unbuilt Area", workingKey(unbuiltCol_));
        if (!rs.eof()) shell::fillColumn(g, 2, rs, UnbuiltAreaCells);
        rs.close();
        // Runs after the fill, and also when no row was found, so the handler then sees the
        // cleared column.
        sprUnbuiltArea_Change(2, 1);
    } catch (const RuntimeError& e) {
        app_.reportError("frmImmovable - LoadUnbuiltArea", e);
    }
}

// Works as SaveAnnualRent does, with the property taken from unbuiltCol_, which has to be the same
// column LoadUnbuiltArea read for.
bool frmImmovable::SaveUnbuiltArea() {
    const ui::Grid& g = sprUnbuiltArea;
    try {
        Fields fields;
        shell::storeColumn(fields, g, 2, UnbuiltAreaCells);
        storeWorking(app_.db.WTaxConn, "Unbuilt Area", workingKey(unbuiltCol_), fields);
        return true;
    } catch (const RuntimeError& e) {
        app_.reportError("frmImmovable - SaveUnbuiltArea", e);
        return false;
    }
}

// ---- precious stones --------------------------------------------------------------------

void frmImmovable::LoadPreciousStones() {
    // stonesCol_ must be set before this runs, as sprJewellary_ButtonClicked does, because the key
    // comes from it. The old lines are cleared first, so an item without stones opens with an
    // empty box.
    ui::Grid& g = sprPreciousStone;
    try {
        g.clearRange(1, 1, g.maxCols(), g.maxRows());
        db::Recordset rs;
        // Shown in the order they were stored.
        rs.open(
            "Select * From [PreciousStones] where AssesseeNo = ? And FY = ? And "
            "JwelleryDetailNo = ? Order By StoneSrNo, rowid",
            app_.db.WTaxConn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
            {app_.run.CurrentAssesseeNo, app_.run.CurrentAY.text(), stoneKey(stonesCol_)});
        for (int r = 1; !rs.eof(); ++r, rs.moveNext()) {
            // Every stored stone gets a line, so that the next OK keeps it.
            if (r > g.maxRows()) g.setMaxRows(r);
            shell::fillRow(g, r, rs, StoneCells);
        }
        rs.close();
        sprPreciousStone_Change(1, 1);
    } catch (const RuntimeError& e) {
        app_.reportError("frmImmovable - LoadPreciousStones", e);
    }
}

bool frmImmovable::SavePreciousStones() {
    ui::Grid& g = sprPreciousStone;
    // A grid without data counts as success and writes nothing, so rows already stored stay and
    // btnOK_Click goes on to close the box.
    if (g.dataRowCnt() == 0) return true;
    try {
        db::Transaction transaction(app_.db.WTaxConn);
        // The same key LoadPreciousStones reads by. It is the item's stored number, not its
        // column, so stones typed after columns have moved still join the right item until the
        // next full save renumbers them.
        const int key = stoneKey(stonesCol_);
        shell::StoredRows stones(app_.db.WTaxConn, "PreciousStones",
                                 " where AssesseeNo = ? And FY = ? And JwelleryDetailNo = ?",
                                 {app_.run.CurrentAssesseeNo, app_.run.CurrentAY.text(), key});
        for (int r = 1; r <= g.dataRowCnt(); ++r) {
            // A line needs a description to be stored. As the item's rows are replaced, a stored
            // stone whose description was cleared is dropped by this save.
            if (g.text(1, r).empty()) continue;
            Fields fields{{"AssesseeNo", app_.run.CurrentAssesseeNo},
                          {"FY", app_.run.CurrentAY.text()},
                          {"JwelleryDetailNo", key}};
            shell::storeRow(fields, g, r, StoneCells);
            stones.add(fields);
        }
        stones.store();
        transaction.commit();
        return true;
    } catch (const RuntimeError& e) {
        // The false result makes btnOK_Click return before it hides the box or touches the
        // jewellery grid.
        app_.reportError("frmImmovable - SavePreciousStones", e);
        return false;
    }
}

}  // namespace levora::assets
