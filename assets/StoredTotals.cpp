// The schedules' totals read from their stored rows, for the start form's
// word on a computation that the schedules stored behind it disagree with. A
// schedule's OK stores its lines at once and only Exit stores the computation,
// so a No at the close question leaves the two apart. Each schedule's rows are
// read as its form's load reads them (the same queries, the same conversions,
// which fail where the load fails) and its total is worked out with the code
// its form uses, one row at a time: nothing is held but the total.

#include "assets/StoredTotals.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "assets/AssetDesigns.h"
#include "assets/PropertyValuation.h"
#include "assets/frmAssetExempt.h"
#include "assets/frmDeemedAsset.h"
#include "assets/frmImmovable.h"
#include "platform/basic/Conversions.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/db/RowReader.h"
#include "platform/ui/GridFormula.h"
#include "shell/GridFill.h"
#include "shell/modules/LevoraMod.h"

namespace levora::assets {
namespace {

// A query's rows, its fields found by name as a recordset finds them.
class Rows {
  public:
    Rows(db::Connection& conn, const std::string& sql, const db::Params& params)
        : reader_(conn, sql, params) {}
    bool next() { return reader_.next(); }
    db::Value field(std::size_t index) const { return reader_.field(index); }
    // A name the query lacks fails as the form's read of it does.
    std::size_t column(std::string_view name) const {
        for (std::size_t i = 0; i < reader_.fieldCount(); ++i)
            if (basic::iequals(reader_.fieldName(i), name)) return i;
        throw RuntimeError(3265,
                           "Item cannot be found in the collection corresponding to the "
                           "requested name or ordinal.");
    }

  private:
    db::RowReader reader_;
};

// The key condition of the tables that carry an asset kind.
const std::string KindKey = " Where AssesseeNo = ? And FY = ? And AssetType = ?";

// Reads the item numbers of a query's "Number" column, as the asset form
// does when it opens.
void readNumbers(db::Connection& conn, const std::string& sql, const db::Params& params) {
    Rows rows(conn, sql, params);
    const std::size_t number = rows.column("Number");
    while (rows.next()) (void)rows.field(number).integerOr(0);
}

// A property column's cells as the house grid holds them, for its valuation.
struct PropertyCells {
    std::vector<std::string> rows;  // by grid row
    std::string value(int row) const { return rows[static_cast<std::size_t>(row)]; }
    void write(int row, double v) { rows[static_cast<std::size_t>(row)] = basic::numberToText(v); }
    double whole(int row) {
        if (const auto v = wholeFigure(basic::val(value(row)))) return *v;
        // The form empties the cell, and says why when it opens.
        rows[static_cast<std::size_t>(row)].clear();
        return 0;
    }
};

// The net value of the properties, as the house grid totals them.
std::string propertiesNet(db::Connection& conn, const AssetLayout& layout, const db::Params& key) {
    const HouseRows& h = layout.house;
    Rows rows(conn, "Select * From [Immovable Property Details]" + KindKey + " Order By PropertyNo",
              key);
    std::vector<std::size_t> fields;
    int lastRow = h.netValue;
    for (const FieldMap& f : layout.propertyFields) {
        fields.push_back(rows.column(f.column));
        lastRow = std::max(lastRow, f.cell);
    }
    const std::size_t number = rows.column("PropertyNo");
    shell::BoxTotal net;
    while (rows.next()) {
        PropertyCells cells{std::vector<std::string>(static_cast<std::size_t>(lastRow) + 1)};
        for (std::size_t i = 0; i < fields.size(); ++i) {
            const FieldMap& f = layout.propertyFields[i];
            cells.rows[static_cast<std::size_t>(f.cell)] =
                propertyCellText(f.kind, rows.field(fields[i]));
        }
        valueProperty(cells, h, layout.wholeNumberValuation);
        (void)rows.field(number).integerOr(0);
        net.add(basic::val(cells.value(h.netValue)));
    }
    return net.text();
}

// Reads a row grid's stored lines as the grid shows them, handing each line's
// net amount (the cell in `netCell`) to `add`.
template <class Add>
void readLines(db::Connection& conn, const std::string& table, const std::vector<FieldMap>& map,
               int netCell, const db::Params& key, Add add) {
    Rows rows(conn, "Select * From [" + table + "]" + KindKey, key);
    std::vector<std::size_t> fields;
    for (const FieldMap& f : map) fields.push_back(rows.column(f.column));
    while (rows.next()) {
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (map[i].kind == FieldKind::Text) continue;  // a text reads whatever it holds
            const std::string shown = lineCellText(map[i].kind, rows.field(fields[i]));
            if (map[i].cell == netCell) add(basic::val(shown));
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

    // The urban land's net amounts add up as plain figures.
    double urbanNet = 0;
    readLines(conn, "Urban Land", layout.urbanFields, layout.urbanNet, key,
              [&](double net) { urbanNet += net; });
    strip.urbanLand = basic::figureText(basic::val(basic::figureText(urbanNet)));

    {
        Rows rows(conn, "Select * From [Movable Property Details]" + KindKey + " Order by SrNo",
                  key);
        const std::size_t srNo = rows.column("SrNo");
        std::vector<std::size_t> figures;
        for (const char* name : {"MovableValue", "DebtOwed", "NetAmount"})
            figures.push_back(rows.column(name));
        while (rows.next()) {
            const auto row = rows.field(srNo).integerOr(0);
            if (row < 1 || row >= layout.movableTotal()) continue;
            for (const std::size_t f : figures) (void)shell::cell::amountShown(rows.field(f));
        }
    }

    shell::BoxTotal firms;
    readLines(conn, "InterestInFirmOrAOP", layout.firmFields, layout.firmNet, key,
              [&](double net) { firms.add(net); });
    strip.interestInFirm = firms.text();

    // The strip keeps the figures its OK stored over what the lines give.
    {
        Rows rows(conn, "Select * From [Asset Details]" + KindKey, key);
        const auto figure = [&](const char* name) {
            return basic::figureText(rows.field(rows.column(name)).doubleOr(0));
        };
        if (rows.next()) {
            strip.urbanLand = figure("NetUrbanLand");
            strip.movable = figure("NetMovableProperty");
            strip.interestInFirm = figure("NetInterestInFirm");
            strip.businessAssets = figure("NetBusinessAssets");
        }
    }

    if (layout.jewellery) {
        const db::Params own{app.run.CurrentAssesseeNo, app.run.CurrentAY.text()};
        readNumbers(conn,
                    "Select Distinct JwelleryDetailNo As Number From [PreciousStones] where "
                    "AssesseeNo = ? And FY = ?",
                    own);
        Rows rows(conn,
                  "Select * From [jewellery] where AssesseeNo = ? And FY = ? Order By JwelleryNo",
                  own);
        const std::size_t number = rows.column("JwelleryNo");
        const std::size_t net = rows.column("NetAmt");
        // The weights and values show as numbers: one that is none stops the load.
        std::vector<std::size_t> figures;
        for (const char* name : {"GrossWeight", "NetWeight", "TotalValOfJewellery", "DebtOwned"})
            figures.push_back(rows.column(name));
        shell::BoxTotal total;
        while (rows.next()) {
            for (const std::size_t f : figures)
                if (const db::Value v = rows.field(f); !v.isNull()) (void)v.toDouble();
            (void)rows.field(number).integerOr(0);
            total.add(basic::val(shell::cell::textShown(rows.field(net))));
        }
        strip.jewellery = total.text();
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
        Rows rows(app.db.WTaxConn, "Select * From DeemedAssetDetails Where AssesseeNo = ? And FY = ?",
                  {app.run.CurrentAssesseeNo, app.run.CurrentAY.text()});
        for (const char* name : {"DeemedAssetDetails", "TypeOfAsset", "NameofOtherPerson",
                                 "Relationship"})
            (void)rows.column(name);
        if (c.pan != 0) (void)rows.column("PANOther");
        const std::size_t amount = rows.column("DeemedAssetValue");
        const std::size_t debt = rows.column("DebtOwed");
        const std::size_t net = rows.column("NetAmount");
        // Only the entry rows take stored lines.
        std::vector<std::string> amounts;
        std::vector<std::string> debts;
        while (static_cast<int>(amounts.size()) < frmDeemedAsset::EntryRows && rows.next()) {
            amounts.push_back(shell::cell::amountTextShown(rows.field(amount)));
            debts.push_back(shell::cell::amountTextShown(rows.field(debt)));
            (void)shell::cell::amountTextShown(rows.field(net));
        }
        const double total = deemedNetTotal(c, amounts, debts);
        return basic::val(basic::numberToText(total));
    });
}

std::optional<double> storedExemptedAssetsTotal(shell::App& app) {
    return readable([&] {
        Rows rows(app.db.WTaxConn,
                  "Select * From AssetUnderExemption Where AssesseeNo = ? And FY = ?",
                  {app.run.CurrentAssesseeNo, app.run.CurrentAY.text()});
        for (const char* name : {"ExemptedAssetDesc", "ResonsForClaim"}) (void)rows.column(name);
        const std::size_t amount = rows.column("ExemptedAmount");
        const std::size_t debt = rows.column("DebtOwed");
        const std::size_t net = rows.column("NetAmount");
        // Each line's net amount shows as stored, and the box totals them.
        shell::BoxTotal total;
        while (rows.next()) {
            (void)shell::cell::amountTextShown(rows.field(amount));
            (void)shell::cell::amountTextShown(rows.field(debt));
            total.add(basic::val(shell::cell::amountTextShown(rows.field(net))));
        }
        return basic::val(total.text());
    });
}

std::vector<shell::ScheduleTotal> storedScheduleTotals(shell::App& app) {
    std::vector<shell::ScheduleTotal> totals;
    const auto add = [&](std::string_view form, shell::ScheduleTotal entry,
                         std::optional<double> (*total)(shell::App&)) {
        // An open schedule hands its own total over when its OK is pressed.
        if (app.forms().isLoaded(form)) return;
        if (const std::optional<double> amount = total(app)) {
            entry.amount = *amount;
            totals.push_back(entry);
        }
    };
    add(frmImmovable::FormName, {"txtAssetsSec2ea", "Assets [Sec.2(ea)]", 0},
        storedAssetFormTotal);
    add("frmDeemedAsset", {"txtDeemedAssets", "Deemed Assets [Sec.4]", 0},
        storedDeemedAssetsTotal);
    add("frmAssetExempt", {"txtExemptedAssets", "Exempted Assets (Sec. 5)", 0},
        storedExemptedAssetsTotal);
    return totals;
}

}  // namespace levora::assets
