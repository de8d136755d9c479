// The schedules' totals read from their stored rows, for the start form's
// word on a computation that the schedules stored behind it disagree with. A
// schedule's OK stores its lines at once and only Exit stores the computation,
// so a No at the close question leaves the two apart. Each schedule's rows are
// read as its form's load reads them (the same tables, rows and order, the
// same conversions, which fail where the load fails) and its total is worked
// out by the rules its form shows it with, one row at a time: nothing is held
// but the total, and no form is loaded.

#include "assets/StoredTotals.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "assets/AssetDesigns.h"
#include "assets/PropertyValuation.h"
#include "assets/frmAssetExempt.h"
#include "assets/frmDeemedAsset.h"
#include "assets/frmImmovable.h"
#include "platform/basic/Conversions.h"
#include "platform/basic/Error.h"
#include "platform/db/RowReader.h"
#include "platform/ui/GridFormula.h"
#include "shell/GridFill.h"
#include "shell/modules/LevoraMod.h"

namespace levora::assets {
namespace {

// The rows of a form's query "Select * From [table] <where>", in its order,
// with only the fields the total or a conversion that can fail reads; the
// fields the form loads as texts must be there, as its read of them fails
// otherwise, but are not read.
class Rows {
  public:
    Rows(db::Connection& conn, std::string_view table, const std::string& where,
         const db::Params& params, const std::vector<std::string_view>& fields,
         const std::vector<std::string_view>& texts = {})
        : reader_(conn, select(table, fields, where), params) {
        if (!texts.empty()) db::RowReader named(conn, select(table, texts, " Where 0"), {});
    }
    bool next() { return reader_.next(); }
    // The field at its place in `fields`.
    db::Value field(std::size_t index) const { return reader_.field(index); }

  private:
    static std::string select(std::string_view table, const std::vector<std::string_view>& fields,
                              const std::string& where) {
        std::string sql;
        for (const std::string_view f : fields)
            sql += (sql.empty() ? "Select [" : ", [") + std::string(f) + "]";
        return sql + " From [" + std::string(table) + "]" + where;
    }

    db::RowReader reader_;
};

// Whether a query's rows come in the order of its whole-number key. The
// engine sorts them for several times the cost of reading them, and they are
// mostly stored in that order: they are read as stored while each key is a
// whole number above the last (then the one order the key gives), and sorted
// only once one is not.
class KeyOrder {
  public:
    explicit KeyOrder(bool sorted) : sorted_(sorted) {}
    std::string by(std::string_view key) const {
        return sorted_ ? " Order By " + std::string(key) : std::string();
    }
    // Whether the row with this key comes where the sorted rows have it.
    bool follows(const db::Value& key) {
        if (sorted_) return true;
        if (key.type() != db::Value::Type::Integer || (any_ && key.asInteger() <= last_))
            return false;
        any_ = true;
        last_ = key.asInteger();
        return true;
    }

  private:
    bool sorted_;
    bool any_ = false;
    std::int64_t last_ = 0;
};

// A total read in its key's order: `read(order)` gives nothing when a row
// comes out of order.
template <class Read>
auto inKeyOrder(Read read) {
    KeyOrder stored(false);
    if (auto total = read(stored)) return *total;
    KeyOrder sorted(true);
    return *read(sorted);
}

// The key condition of the tables that carry an asset kind.
const std::string KindKey = " Where AssesseeNo = ? And FY = ? And AssetType = ?";

// Reads the item numbers of a query's one column, as the asset form does
// when it opens.
void readNumbers(db::Connection& conn, const std::string& sql, const db::Params& params) {
    db::RowReader rows(conn, sql, params);
    while (rows.next()) (void)rows.field(0).integerOr(0);
}

// Reads a stored figure as a cell shows it, where only whether it reads
// matters: a figure that is no number stops the form's load.
double readFigure(const db::Value& v) { return v.doubleOr(0); }

// A property column's cells as the house grid holds them, for its valuation:
// each cell's amount, and the tenure's text.
struct PropertyCells {
    std::vector<double> amounts;  // by grid row
    int tenureRow;
    std::string tenure;
    double amount(int row) const { return amounts[static_cast<std::size_t>(row)]; }
    std::string text(int row) const { return row == tenureRow ? tenure : std::string(); }
    void write(int row, double v) {
        amounts[static_cast<std::size_t>(row)] = basic::numberReadBack(v);
    }
    double whole(int row) {
        if (const auto v = wholeFigure(amount(row))) return *v;
        // The form empties the cell, and says why when it opens.
        amounts[static_cast<std::size_t>(row)] = 0;
        return 0;
    }
};

// The fields of a grid's field map that are read (every figure, and the
// texts `wanted` names), and the texts only loaded.
struct MapFields {
    std::vector<const FieldMap*> read;
    std::vector<std::string_view> readNames;
    std::vector<std::string_view> texts;
};

template <class Wanted>
MapFields splitFields(const std::vector<FieldMap>& map, Wanted wanted) {
    MapFields out;
    for (const FieldMap& f : map) {
        if (f.kind != FieldKind::Text || wanted(f)) {
            out.read.push_back(&f);
            out.readNames.push_back(f.column);
        } else {
            out.texts.push_back(f.column);
        }
    }
    return out;
}

// The net value of the properties, as the house grid totals them.
std::string propertiesNet(db::Connection& conn, const AssetLayout& layout, const db::Params& key) {
    const HouseRows& h = layout.house;
    // Of the texts, the valuation reads the tenure only.
    MapFields fields =
        splitFields(layout.propertyFields, [&](const FieldMap& f) { return f.cell == h.tenure; });
    fields.readNames.emplace_back("PropertyNo");
    int lastRow = h.netValue;
    for (const FieldMap* f : fields.read) lastRow = std::max(lastRow, f->cell);
    PropertyCells cells{std::vector<double>(static_cast<std::size_t>(lastRow) + 1), h.tenure, {}};
    return inKeyOrder([&](KeyOrder& order) -> std::optional<std::string> {
        Rows rows(conn, "Immovable Property Details", KindKey + order.by("PropertyNo"), key,
                  fields.readNames, fields.texts);
        shell::BoxTotal net;
        while (rows.next()) {
            const db::Value number = rows.field(fields.read.size());
            (void)number.integerOr(0);
            if (!order.follows(number)) return std::nullopt;
            std::fill(cells.amounts.begin(), cells.amounts.end(), 0.0);
            for (std::size_t i = 0; i < fields.read.size(); ++i) {
                const FieldMap& f = *fields.read[i];
                const db::Value v = rows.field(i);
                if (f.cell == h.tenure) cells.tenure = propertyCellText(f.kind, v);
                cells.amounts[static_cast<std::size_t>(f.cell)] = propertyCellAmount(f.kind, v);
            }
            valueProperty(cells, h, layout.wholeNumberValuation);
            net.add(cells.amount(h.netValue));
        }
        return net.text();
    });
}

// Reads a row grid's stored lines as the grid shows them, handing each line's
// net amount (the cell in `netCell`) to `add`; with no `add`, reads them only
// as the load reads them.
template <class Add>
void readLines(db::Connection& conn, std::string_view table, const std::vector<FieldMap>& map,
               int netCell, const db::Params& key, const Add* add) {
    // A text shows whatever it holds.
    const MapFields fields = splitFields(map, [](const FieldMap&) { return false; });
    Rows rows(conn, table, KindKey, key, fields.readNames, fields.texts);
    while (rows.next()) {
        for (std::size_t i = 0; i < fields.read.size(); ++i) {
            if (add != nullptr && fields.read[i]->cell == netCell)
                (*add)(lineCellAmount(fields.read[i]->kind, rows.field(i)));
            else
                (void)readFigure(rows.field(i));
        }
    }
}

std::string assetFormTotalText(shell::App& app) {
    const AssetLayout& layout = layoutFor(app.edition());
    db::Connection& conn = app.db.WTaxConn;
    const db::Params key{app.run.CurrentAssesseeNo, app.run.CurrentAY.text(), 0};
    StripFigures strip;

    readNumbers(conn,
                "Select PropertyNo As Number From [Annual Rent]" + KindKey +
                    " Union Select PropertyNo From [Unbuilt Area]" + KindKey,
                {key[0], key[1], key[2], key[0], key[1], key[2]});
    strip.immovable = propertiesNet(conn, layout, key);

    // The strip keeps the figures its OK stored over what the lines give: the
    // lines are then read only as the load reads them.
    bool stored = false;
    {
        Rows rows(conn, "Asset Details", KindKey, key,
                  {"NetUrbanLand", "NetMovableProperty", "NetInterestInFirm", "NetBusinessAssets"});
        if (rows.next()) {
            const auto figure = [&](std::size_t f) {
                return basic::figureText(rows.field(f).doubleOr(0));
            };
            stored = true;
            strip.urbanLand = figure(0);
            strip.movable = figure(1);
            strip.interestInFirm = figure(2);
            strip.businessAssets = figure(3);
        }
    }

    // The urban land's net amounts add up as plain figures.
    double urbanNet = 0;
    const auto addUrban = [&](double net) { urbanNet += net; };
    readLines(conn, "Urban Land", layout.urbanFields, layout.urbanNet, key,
              stored ? nullptr : &addUrban);
    if (!stored) strip.urbanLand = basic::figureText(basic::val(basic::figureText(urbanNet)));

    {
        // The description is the line's label, never loaded.
        Rows rows(conn, "Movable Property Details", KindKey + " Order by SrNo", key,
                  {"SrNo", "MovableValue", "DebtOwed", "NetAmount"});
        while (rows.next()) {
            const auto row = rows.field(0).integerOr(0);
            if (row < 1 || row >= layout.movableTotal()) continue;
            for (std::size_t f = 1; f <= 3; ++f) (void)readFigure(rows.field(f));
        }
    }

    shell::BoxTotal firms;
    const auto addFirm = [&](double net) { firms.add(net); };
    readLines(conn, "InterestInFirmOrAOP", layout.firmFields, layout.firmNet, key,
              stored ? nullptr : &addFirm);
    if (!stored) strip.interestInFirm = firms.text();

    if (layout.jewellery) {
        const db::Params own{app.run.CurrentAssesseeNo, app.run.CurrentAY.text()};
        readNumbers(conn,
                    "Select Distinct JwelleryDetailNo As Number From [PreciousStones] where "
                    "AssesseeNo = ? And FY = ?",
                    own);
        strip.jewellery = inKeyOrder([&](KeyOrder& order) -> std::optional<std::string> {
            // The weights and values show as numbers: one that is none stops the load.
            Rows rows(
                conn, "jewellery", " where AssesseeNo = ? And FY = ?" + order.by("JwelleryNo"), own,
                {"GrossWeight", "NetWeight", "TotalValOfJewellery", "DebtOwned", "JwelleryNo",
                 "NetAmt"},
                {"ItemDesc", "Unit", "DescAndWeiOfPreAndSemiPreStones", "ValOfPreAndSemiPreStones",
                 "NameRegValuer", "RegNoValuer", "DateofReportByValuer"});
            shell::BoxTotal total;
            while (rows.next()) {
                for (std::size_t f = 0; f < 4; ++f)
                    if (const db::Value v = rows.field(f); !v.isNull()) (void)v.toDouble();
                const db::Value number = rows.field(4);
                (void)number.integerOr(0);
                if (!order.follows(number)) return std::nullopt;
                total.add(basic::val(shell::cell::textShown(rows.field(5))));
            }
            return total.text();
        });
    }
    return totalAssetText(layout, strip);
}

// The total row of the deemed-assets grid over its first entry rows, by the
// grid's own formulas; the net amount as its OK hands it over.
double deemedNetTotal(const DeemedColumns& c, const std::vector<std::string>& amounts,
                      const std::vector<std::string>& debts) {
    constexpr int Total = frmDeemedAsset::TotalRow;
    std::string amountTotal;
    std::string debtTotal;
    const auto cell = [&](int col, int row) -> std::string {
        const auto& lines = col == c.amount ? amounts : debts;
        if (col != c.amount && col != c.debt) return {};
        if (row == Total) return col == c.amount ? amountTotal : debtTotal;
        if (row < 1 || row > static_cast<int>(lines.size())) return {};
        return lines[static_cast<std::size_t>(row - 1)];
    };
    const auto read = [&](int col, int row) -> ui::GridFormula::Input {
        const std::string v = cell(col, row);
        return {basic::val(v), v.empty()};
    };
    // The sums show 0 over no lines.
    const auto sum = [&](int col) {
        const auto result = ui::GridFormula(deemedSumFormula(col)).evaluate(Total, read);
        return result ? basic::numberToText(*result) : std::string("0");
    };
    amountTotal = sum(c.amount);
    debtTotal = sum(c.debt);
    const auto net = ui::GridFormula(deemedNetFormula(c)).evaluate(Total, read);
    return net ? basic::val(basic::numberToText(*net)) : 0;
}

// Keeps the pages of the connection's cache few while the check reads, so
// that the rows it passes over add nothing to the program's memory; the
// cache takes its size back after.
class FewCachedPages {
  public:
    explicit FewCachedPages(db::Connection& conn) : conn_(conn) {
        db::RowReader size(conn, "PRAGMA cache_size", {});
        if (size.next()) size_ = size.field(0).integerOr(size_);
        size.close();
        resize(16);
    }
    ~FewCachedPages() {
        try {
            resize(size_);
        } catch (const RuntimeError&) {
            // The cache keeps the small size: slower, never wrong.
        }
    }
    FewCachedPages(const FewCachedPages&) = delete;
    FewCachedPages& operator=(const FewCachedPages&) = delete;

  private:
    void resize(std::int64_t pages) {
        db::RowReader set(conn_, "PRAGMA cache_size = " + std::to_string(pages), {});
        set.next();
    }
    db::Connection& conn_;
    std::int64_t size_ = -2000;
};

template <class Total>
std::optional<double> readable(Total total) {
    try {
        return total();
    } catch (const RuntimeError&) {
        // Its form says what is wrong when it opens.
        return std::nullopt;
    }
}

}  // namespace

std::optional<double> storedAssetFormTotal(shell::App& app) {
    return readable([&] { return basic::val(assetFormTotalText(app)); });
}

std::optional<double> storedDeemedAssetsTotal(shell::App& app) {
    return readable([&] {
        const DeemedColumns& c = deemedColumns(app.edition());
        std::vector<std::string_view> texts{"DeemedAssetDetails", "TypeOfAsset",
                                            "NameofOtherPerson", "Relationship"};
        if (c.pan != 0) texts.emplace_back("PANOther");
        Rows rows(app.db.WTaxConn, "DeemedAssetDetails", " Where AssesseeNo = ? And FY = ?",
                  {app.run.CurrentAssesseeNo, app.run.CurrentAY.text()},
                  {"DeemedAssetValue", "DebtOwed", "NetAmount"}, texts);
        // Only the entry rows take stored lines.
        std::vector<std::string> amounts;
        std::vector<std::string> debts;
        while (static_cast<int>(amounts.size()) < frmDeemedAsset::EntryRows && rows.next()) {
            amounts.push_back(shell::cell::amountTextShown(rows.field(0)));
            debts.push_back(shell::cell::amountTextShown(rows.field(1)));
            (void)readFigure(rows.field(2));
        }
        const double total = deemedNetTotal(c, amounts, debts);
        return basic::val(basic::numberToText(total));
    });
}

std::optional<double> storedExemptedAssetsTotal(shell::App& app) {
    return readable([&] {
        Rows rows(app.db.WTaxConn, "AssetUnderExemption", " Where AssesseeNo = ? And FY = ?",
                  {app.run.CurrentAssesseeNo, app.run.CurrentAY.text()},
                  {"ExemptedAmount", "DebtOwed", "NetAmount"},
                  {"ExemptedAssetDesc", "ResonsForClaim"});
        // Each line's net amount shows as stored, and the box totals them.
        shell::BoxTotal total;
        while (rows.next()) {
            (void)readFigure(rows.field(0));
            (void)readFigure(rows.field(1));
            total.add(shell::cell::amountTextRead(rows.field(2)));
        }
        return total.amount();
    });
}

std::vector<shell::ScheduleTotal> storedScheduleTotals(shell::App& app) {
    std::vector<shell::ScheduleTotal> totals;
    std::optional<FewCachedPages> fewPages;
    try {
        fewPages.emplace(app.db.WTaxConn);
    } catch (const RuntimeError&) {
        // A connection that cannot say its cache's size reads with the cache it has.
    }
    const auto add = [&](std::string_view form, shell::ScheduleTotal entry,
                         std::optional<double> (*total)(shell::App&)) {
        // An open schedule hands its own total over when its OK is pressed.
        if (app.forms().isLoaded(form)) return;
        if (const std::optional<double> amount = total(app)) {
            entry.amount = *amount;
            totals.push_back(entry);
        }
    };
    add(frmImmovable::FormName, {"txtAssetsSec2ea", "Assets [Sec.2(ea)]", 0}, storedAssetFormTotal);
    add("frmDeemedAsset", {"txtDeemedAssets", "Deemed Assets [Sec.4]", 0}, storedDeemedAssetsTotal);
    add("frmAssetExempt", {"txtExemptedAssets", "Exempted Assets (Sec. 5)", 0},
        storedExemptedAssetsTotal);
    return totals;
}

}  // namespace levora::assets
