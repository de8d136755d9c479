// The computation of one assessee and year in NetWealthComputation, the
// enclosure grid in Enclosure and the prepaid-tax grid in PrePaidTaxes.

#include <algorithm>
#include <array>
#include <optional>

#include "platform/basic/Conversions.h"
#include "platform/basic/Dates.h"
#include "platform/basic/Strings.h"
#include "platform/db/Recordset.h"
#include "shell/GridFill.h"
#include "shell/frmWealthMain.h"

namespace levora::shell {

namespace {

struct AmountColumn {
    const char* column;
    ui::TextBox frmWealthMain::*box;
};

// The amount boxes that a load writes before the check box and the dates.
constexpr std::array<AmountColumn, 10> LeadingAmounts{{
    {"AssetsValue", &frmWealthMain::txtAssetsSec2ea},
    {"DeemedAssetsValue", &frmWealthMain::txtDeemedAssets},
    {"TotalAssetValue", &frmWealthMain::txtTotalAssets},
    {"ExemptedAssets", &frmWealthMain::txtExemptedAssets},
    {"AssetChargeableWTax", &frmWealthMain::txtAssetsChargeableToWTax},
    {"LessDebt", &frmWealthMain::txtLessDebt},
    {"NetWealth", &frmWealthMain::txtNetWealth},
    {"RoundedNetWealth", &frmWealthMain::txtNetWealthRoundedOff},
    {"TaxableWealth", &frmWealthMain::txtTaxableWealth},
    {"TaxOnNetWealth", &frmWealthMain::txtZizaraZezLiability},
}};
// ... and after them, so the stored values stand as stored.
constexpr std::array<AmountColumn, 4> TrailingAmounts{{
    {"Interest", &frmWealthMain::txtInterest},
    {"PrepainTaxInterest", &frmWealthMain::txtPrepaidTax},
    {"BalanceTaxPayable", &frmWealthMain::txtBalanceTaxIntPayable},
    {"Refund", &frmWealthMain::txtTaxRefund},
}};

std::string amountText(const db::Value& value) {
    return basic::figureText(value.isNull() ? 0.0 : value.toDouble());
}

// A stored date as the grid shows it.
void dateCell(ui::Grid& grid, int col, int row, const db::Value& v) {
    grid.setText(col, row, storedDateText(v));
}

constexpr int PrepaidDateColumn = 4;

// The prepaid-tax grid's columns and the table's columns they fill.
constexpr CellFill PrepaidCells[] = {
    {"BankBranchName", 1, cell::text, cell::storedText},
    {"BankBranch", 2, cell::text, cell::storedText},
    {"BSRCode", 3, cell::text, cell::storedText},
    {"DateOfPayment", PrepaidDateColumn, dateCell, cell::storedText},
    {"ChallanSrNo", 5, cell::text, cell::storedText},
    {"Amount", 6, cell::amountText, cell::storedAmount},
};

constexpr CellFill EnclosureCells[] = {
    {"Description", 1, cell::text, cell::storedText},
    {"Figure", 2, cell::text, cell::storedText},
};

// Sets a new record's fields.
void setFields(db::Recordset& rs, const StoredFields& fields) {
    for (const auto& [name, value] : fields) rs.setField(name, value);
}

// No text and no amount but 0: what a line nothing was typed in stores, such
// as one left blank above typed lines. Stored or copied, it would make a line
// of 0 in the return.
bool blankLine(const StoredFields& fields) {
    return std::all_of(fields.begin(), fields.end(), [](const auto& field) {
        const db::Value& v = field.second;
        if (v.isNull()) return true;
        if (v.isNumber()) return v.toDouble() == 0;
        return basic::trim(v.textOr("")).empty();
    });
}

}  // namespace

bool blankPrepaidLine(const db::Recordset& rs) {
    StoredFields fields;
    for (const CellFill& c : PrepaidCells) fields.emplace_back(c.column, rs.field(c.column));
    return blankLine(fields);
}

bool frmWealthMain::prepaidRowBlank(int row) const {
    StoredFields fields;
    storeRow(fields, sprSATax, row, PrepaidCells);
    return blankLine(fields);
}

std::string storedDateText(const db::Value& value) {
    if (value.type() == db::Value::Type::Date) {
        const db::DateTime& d = value.asDate();
        return basic::formatDate(basic::Date{std::chrono::year{d.year},
                                             std::chrono::month{static_cast<unsigned>(d.month)},
                                             std::chrono::day{static_cast<unsigned>(d.day)}});
    }
    if (value.type() != db::Value::Type::Text) return {};
    if (auto date = basic::parseDate(value.asText())) return basic::formatDate(*date);
    if (auto date = basic::parseIsoDate(value.asText())) return basic::formatDate(*date);
    return {};
}

void frmWealthMain::LoadZizaraZezComputation() {
    computationLoaded_ = false;
    try {
        const db::Params key{app_.run.CurrentAssesseeNo, app_.run.CurrentAY.text()};
        app_.SqlText = "select * From NetWealthComputation where AssesseeNo = ? and FY = ?";
        db::Recordset rs;
        rs.open(app_.SqlText, app_.db.WTaxConn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                key);
        if (!rs.eof()) {
            for (const auto& a : LeadingAmounts) (this->*a.box).setText(amountText(rs[a.column]));
            const db::Value audited = rs["Audited"];
            const bool ticked = audited.isNumber() && audited.toDouble() == 1;
            chkAudited.setValue(ticked ? ui::CheckBox::Checked : ui::CheckBox::Unchecked);
            mskDueDate.setText(storedDateText(rs["DueDate"]));
            mskRetDate.setText(storedDateText(rs["ReturnDate"]));
            for (const auto& a : TrailingAmounts) (this->*a.box).setText(amountText(rs[a.column]));
        }
        rs.close();

        sprEnclosure.clearRange(1, 1, sprEnclosure.maxCols(), sprEnclosure.maxRows());
        app_.SqlText = "Select * From Enclosure Where AssesseeNo = ? And FY = ?";
        rs.open(app_.SqlText, app_.db.WTaxConn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                key);
        for (int row = 1; !rs.eof(); ++row, rs.moveNext()) {
            if (sprEnclosure.maxRows() < row) sprEnclosure.setMaxRows(row);
            fillRow(sprEnclosure, row, rs, EnclosureCells);
        }
        computationLoaded_ = true;
    } catch (const RuntimeError& error) {
        app_.reportError("frmZizaraZezMain - LoadZizaraZezComputation", error);
    }
}

void frmWealthMain::fillPrepaidRows(bool panel) {
    app_.SqlText = panel ? "Select * From [PrePaidTaxes] where AssesseeNo = ? And FY = ?"
                         : "Select * From PrePaidTaxes where AssesseeNo = ? And FY = ?";
    db::Recordset rs;
    rs.open(app_.SqlText, app_.db.WTaxConn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
            {app_.run.CurrentAssesseeNo, app_.run.CurrentAY.text()});
    for (int row = 1; !rs.eof(); rs.moveNext()) {
        // A blank line an earlier save stored is no line.
        if (blankPrepaidLine(rs)) continue;
        // Lines added with the Insert key go beyond the designed rows; a
        // year load that dropped them would lose them at the next Exit.
        if (row > sprSATax.maxRows()) sprSATax.setMaxRows(row);
        fillRow(sprSATax, row, rs, PrepaidCells);
        // The panel shows the date as it was stored.
        if (panel) sprSATax.setText(PrepaidDateColumn, row, rs["DateOfPayment"].textOr(""));
        ++row;
    }
}

void frmWealthMain::LoadPrepaidTaxes() {
    prepaidLoaded_ = false;
    try {
        sprSATax.clearRange(1, 1, sprSATax.maxCols(), sprSATax.maxRows());
        fillPrepaidRows(false);
        prepaidLoaded_ = true;
    } catch (const RuntimeError& error) {
        app_.reportError("frmZizaraZezMain - LoadPrepaidTaxes", error);
    }
}

void frmWealthMain::LoadPrepaidTaxPanel() {
    // After a failed store the grid holds lines the tables do not: reading
    // the tables over them would lose what was typed.
    if (prepaidPanelUnsaved_) return;
    try {
        fillPrepaidRows(true);
    } catch (const RuntimeError& error) {
        app_.reportError("frmZizaraZezMain - LoadPrepaidTaxPanel", error);
    }
}

void frmWealthMain::SaveZizaraZezComputation() {
    const db::Params key{app_.run.CurrentAssesseeNo, app_.run.CurrentAY.text()};
    app_.SqlText = "Select * from NetWealthComputation WHERE AssesseeNo = ? And FY = ?";
    db::Recordset rs;
    rs.open(app_.SqlText, app_.db.WTaxConn, db::CursorType::Keyset, db::LockType::Optimistic, key);
    if (rs.eof()) {
        rs.addNew();
        rs.setField("AssesseeNo", app_.run.CurrentAssesseeNo);
        rs.setField("FY", app_.run.CurrentAY.text());
    }
    for (const auto& a : LeadingAmounts) rs.setField(a.column, basic::val((this->*a.box).text()));
    rs.setField("Audited", chkAudited.value());
    rs.setField("DueDate", mskDueDate.text());
    rs.setField("ReturnDate", mskRetDate.text());
    for (const auto& a : TrailingAmounts) rs.setField(a.column, basic::val((this->*a.box).text()));
    rs.update();
    rs.close();

    app_.SqlText = "Delete From Enclosure Where AssesseeNo = ? And FY = ?";
    app_.db.WTaxConn.execute(app_.SqlText, key);
    app_.SqlText = "Select * From Enclosure Where AssesseeNo = ? And FY = ?";
    rs.open(app_.SqlText, app_.db.WTaxConn, db::CursorType::Keyset, db::LockType::Optimistic, key);
    for (int row = 1; row <= sprEnclosure.dataRowCnt(); ++row) {
        rs.addNew();
        rs.setField("AssesseeNo", app_.run.CurrentAssesseeNo);
        rs.setField("FY", app_.run.CurrentAY.text());
        StoredFields fields;
        storeRow(fields, sprEnclosure, row, EnclosureCells);
        setFields(rs, fields);
        rs.update();
    }
    rs.close();
}

void frmWealthMain::writePrepaidRows(bool panel) {
    const db::Params key{app_.run.CurrentAssesseeNo, app_.run.CurrentAY.text()};
    db::Transaction transaction(app_.db.WTaxConn);
    app_.SqlText = panel ? "Delete From [PrePaidTaxes] where AssesseeNo = ? And FY = ?"
                         : "Delete From PrePaidTaxes where AssesseeNo = ? And FY = ?";
    app_.db.WTaxConn.execute(app_.SqlText, key);
    app_.SqlText = panel ? "Select * From [PrePaidTaxes] where AssesseeNo = ? And FY = ?"
                         : "Select * From PrePaidTaxes where AssesseeNo = ? And FY = ?";
    db::Recordset rs;
    rs.open(app_.SqlText, app_.db.WTaxConn, db::CursorType::Keyset, db::LockType::Optimistic, key);
    for (int row = 1; row <= sprSATax.dataRowCnt(); ++row) {
        StoredFields fields;
        storeRow(fields, sprSATax, row, PrepaidCells);
        if (blankLine(fields)) continue;
        rs.addNew();
        rs.setField("AssesseeNo", app_.run.CurrentAssesseeNo);
        rs.setField("FY", app_.run.CurrentAY.text());
        setFields(rs, fields);
        rs.update();
    }
    rs.close();
    transaction.commit();
}

void frmWealthMain::SavePrepaidTaxes() { writePrepaidRows(false); }

void frmWealthMain::SavePrepaidTaxPanel() {
    try {
        writePrepaidRows(true);
        prepaidPanelUnsaved_ = false;
    } catch (const RuntimeError& error) {
        prepaidPanelUnsaved_ = true;
        app_.reportError("frmZizaraZezMain - SavePrepaidTaxPanel", error);
    }
}

std::string frmWealthMain::typedState() const {
    std::string state;
    const auto add = [&state](const std::string& text) {
        state += text;
        state += '\x1f';
    };
    for (const auto& a : LeadingAmounts) add((this->*a.box).text());
    for (const auto& a : TrailingAmounts) add((this->*a.box).text());
    add(std::to_string(chkAudited.value()));
    add(mskDueDate.text());
    add(mskRetDate.text());
    for (const ui::Grid* grid : {&sprSATax, &sprEnclosure}) {
        for (int r = 1; r <= grid->dataRowCnt(); ++r)
            for (int c = 1; c <= grid->maxCols(); ++c) add(grid->value(c, r));
        state += '\x1e';
    }
    return state;
}

bool frmWealthMain::SaveComputation(bool storeUnread) {
    // What never loaded is not written back unless the person asked for it:
    // blank boxes would replace the stored figures the person never saw.
    const bool computation = computationLoaded_ || storeUnread;
    const bool prepaid = prepaidLoaded_ || storeUnread;
    std::optional<RuntimeError> computationFailure;
    {
        // The computation, the enclosures and the prepaid taxes change
        // together or not at all: a store cut short leaves the year as it was.
        db::Transaction year(app_.db.WTaxConn);
        try {
            if (computation) SaveZizaraZezComputation();
        } catch (const RuntimeError& error) {
            computationFailure = error;
        }
        if (!computationFailure) {
            // A failure from here on reaches Exit's handler once rolled back.
            if (prepaid) SavePrepaidTaxes();
            year.commit();
            storedState_ = typedState();
            return true;
        }
    }
    // Shown after the rollback, so that no lock is held while the box waits.
    app_.reportError("frmWealthMain - SaveZizaraZezComputation", *computationFailure);
    return false;
}

}  // namespace levora::shell
