// The earlier edition keeps the return in tables of the wealth-tax database:
// the header row in [Form BA], the prepaid-tax lines in [Form BA PrepaidTax]
// and the documents in [Form BA Documents]. Save stores the three together;
// the screen's load puts back what the person typed over its fill from the
// computation, whose figures are always the computation's own.

#include <array>
#include <cmath>
#include <optional>

#include "formba/screen/FormBADesigns.h"
#include "formba/screen/PrintedFields.h"
#include "legacy/LegacyFormBA.h"
#include "platform/basic/Conversions.h"
#include "platform/db/Recordset.h"
#include "platform/ui/FormHost.h"
#include "shell/GridFill.h"

namespace levora::legacy {

namespace {

enum class Stored {
    OneOrTwo,    // a check box: 1 when ticked, else 2
    Text,        // the text the control shows
    Amount,      // the text read as an amount
    ReturnType,  // 1 for an original return, else 2
};

// Whether the load puts a column back: what the person typed comes back;
// what the fill takes from the master and the computation is taken afresh.
enum class Reload { Typed, Filled };
using enum Reload;

struct HeaderColumn {
    const char* column;
    const char* control;
    Stored kind;
    Reload reload;
    // A check box's other half: ticked on the load when the row holds 2.
    const char* partner = nullptr;
};

// The header row's columns, in the order the save assigns them.
constexpr auto HeaderColumns = std::to_array<HeaderColumn>({
    {"AddResi", "chkAddrRes", Stored::OneOrTwo, Typed, "chkAddrOffice"},
    {"Address1", "txtAddress1", Stored::Text, Filled},
    {"Address2", "txtAddress2", Stored::Text, Filled},
    {"Address3", "txtAddress3", Stored::Text, Filled},
    {"Address4", "txtAddress4", Stored::Text, Filled},
    {"Pin", "mskPin", Stored::Text, Filled},
    {"Telephone", "mskPhone", Stored::Text, Filled},
    {"Fax", "txtFax", Stored::Text, Typed},
    {"ChangeInAdd", "chkChangeAddressYes", Stored::OneOrTwo, Typed, "chkChangeAddressNo"},
    {"ResAddrChange", "chkAddrChangeRes", Stored::OneOrTwo, Typed, "chkAddrChangeOffice"},
    {"Ward", "txtWard", Stored::Text, Typed},
    {"OldWard", "txtOldWard", Stored::Text, Typed},
    {"ValuationDate", "mskValuationDate", Stored::Text, Filled},
    {"ReturnType", "cboReturnType", Stored::ReturnType, Typed},
    {"ReturnTypeSection", "cboReturnTypeSection", Stored::Text, Typed},
    {"ReceiptNo", "txtReceiptNo", Stored::Text, Typed},
    {"OriFillDate", "mskOriFillDate", Stored::Text, Typed},
    {"FirstReturn", "chkFirstReturnYes", Stored::OneOrTwo, Typed, "chkFirstReturnNo"},
    {"AssessedToIT", "chkAssessedToITYes", Stored::OneOrTwo, Typed, "chkAssessedToITNo"},
    {"AggImmovableProperty", "txtAggImmovableProperty", Stored::Amount, Filled},
    {"AggMovableProperty", "txtAggMovableProperty", Stored::Amount, Filled},
    {"InducibleNetWealth", "txtInducibleNetWealth", Stored::Amount, Filled},
    {"AggValueOfInterest", "txtAggValueOfInterest", Stored::Amount, Filled},
    {"NetWealth", "txtNETWEALTHInFigure", Stored::Amount, Filled},
    {"NetZizaraZez", "txtNetZizaraZez", Stored::Amount, Filled},
    {"LateFilingInterest", "txtLateFilingInterest", Stored::Amount, Filled},
    {"TotalTaxAndInterest", "txtTotalTaxAndInterest", Stored::Amount, Filled},
    {"BalanceTaxAndInterest", "txtBalanceTaxAndInterest", Stored::Amount, Filled},
    {"RefundAmount", "txtRefundAmount", Stored::Amount, Filled},
    {"VerificationName", "txtVerificationName", Stored::Text, Filled},
    {"VerificationFather", "txtVerificationFather", Stored::Text, Filled},
    {"VerificationValuationDate", "mskVerificationValuationDate", Stored::Text, Filled},
    {"VerificationAY", "mskVerificationAY", Stored::Text, Filled},
    {"VerificationCapacity", "txtVerificationCapacity", Stored::Text, Typed},
    {"VerificationDate", "mskVerificationDate", Stored::Text, Typed},
    {"VerificationPlace", "txtVerificationPlace", Stored::Text, Typed},
});

db::Value storedValue(const ui::Form& screen, const HeaderColumn& c) {
    switch (c.kind) {
        case Stored::OneOrTwo:
            return formba::ticked(screen, c.control) ? 1 : 2;
        case Stored::ReturnType:
            return controlText(screen, c.control) == "Original" ? 1 : 2;
        case Stored::Amount:
            return basic::val(controlText(screen, c.control));
        case Stored::Text:
            break;
    }
    return controlText(screen, c.control);
}

// A saved document line without a figure comes back without one.
void figureUnlessZero(ui::Grid& grid, int col, int row, const db::Value& v) {
    if (const double figure = v.doubleOr(0); figure != 0) grid.setNumber(col, row, figure);
}

// Each saved grid's columns, walked by Save and by the load alike.
using shell::cell::storedAmount;
using shell::cell::storedText;
constexpr shell::CellFill PrepaidTaxCells[] = {
    {"Date", 1, shell::cell::text, storedText},
    {"BankBranchName", 2, shell::cell::text, storedText},
    {"BSRCode", 3, shell::cell::text, storedText},
    {"Amount", 4, shell::cell::amount, storedAmount},
};
constexpr shell::CellFill DocumentCells[] = {
    {"DocuDesc", 1, shell::cell::text, storedText},
    {"InFigure", 2, figureUnlessZero, storedAmount},
};
constexpr shell::CellFill ExemptAssetCells[] = {
    {"ExemptedAssetDesc", 1, shell::cell::text, storedText},
    {"ExemptedAmount", 2, shell::cell::amount, storedAmount},
    {"DebtOwed", 3, shell::cell::amount, storedAmount},
    {"ResonsForClaim", 4, shell::cell::text, storedText},
};

void setFields(db::Recordset& rs, const ui::Grid& grid, int row,
               std::span<const shell::CellFill> cells) {
    shell::StoredFields fields;
    shell::storeRow(fields, grid, row, cells);
    for (const auto& [name, value] : fields) rs.setField(name, value);
}

constexpr std::string_view HeaderContext = "frmFormBA - cmdSave_Click";
constexpr std::string_view PrepaidContext = "frmFormBA- SavePrepaidTax";
constexpr std::string_view DocumentsContext = "frmFormBA- SaveDocuments";

// A figure that overflowed shows as "Infinity" (or "NaN"): it reads as 0, so
// storing it would put a wrong amount into the return without a word.
bool notFinite(std::string_view text) {
    return basic::namesNonFinite(text) || !std::isfinite(basic::val(text));
}

void restoreHeaderColumn(ui::Form& screen, const HeaderColumn& c, const db::Value& stored) {
    if (c.reload != Typed || stored.isNull()) return;
    switch (c.kind) {
        case Stored::OneOrTwo: {
            auto& box = screen.control<ui::CheckBox>(c.control);
            if (stored.toDouble() == 1) {
                box.setValue(ui::CheckBox::Checked);
            } else if (box.value() == ui::CheckBox::Checked) {
                box.setValue(ui::CheckBox::Unchecked);
                if (c.partner != nullptr)
                    screen.control<ui::CheckBox>(c.partner).setValue(ui::CheckBox::Checked);
            }
            return;
        }
        case Stored::ReturnType:
            ui::setControlText(screen, c.control, stored.toDouble() == 1 ? "Original" : "Revised");
            return;
        case Stored::Amount:
            return;  // a figure is the computation's, never an old one
        case Stored::Text:
            ui::setControlText(screen, c.control, stored.textOr(""));
            return;
    }
}

}  // namespace

std::span<const shell::CellFill> storedCells(std::string_view grid) {
    if (grid == "sprPrepaidTaxAndInterest") return PrepaidTaxCells;
    if (grid == "sprDocumentsAttached") return DocumentCells;
    if (grid == "sprAssetsClaimedExempt") return ExemptAssetCells;
    return {};
}

// The return is kept under the year it opened with and filled from, whatever
// the start form shows by the time of Save, so what a save stores is that
// year's and what the next opening of that year reads back.
db::Params LegacyFormBA::yearKey() const { return {app_.run.CurrentAssesseeNo, yearText()}; }

std::optional<std::string> LegacyFormBA::UnusableAmount() const {
    for (const HeaderColumn& c : HeaderColumns) {
        if (c.kind != Stored::Amount) continue;
        const std::string text = controlText(screen_, c.control);
        if (notFinite(text)) return std::string(c.column) + " (" + text + ")";
    }
    for (const char* name : {"sprPrepaidTaxAndInterest", "sprDocumentsAttached"}) {
        const ui::Grid& spr = grid(name);
        const int col = spr.maxCols();
        for (int row = 1, last = spr.dataRowCnt(); row <= last; ++row)
            if (notFinite(spr.value(col, row)))
                return "line " + std::to_string(row) + " of " + name + " (" + spr.value(col, row) +
                       ")";
    }
    return std::nullopt;
}

bool LegacyFormBA::cmdSave_Click() {
    const ui::MousePointerScope hourglass(screen_.host(), ui::MousePointer::Hourglass);
    if (const auto unusable = UnusableAmount()) {
        app_.dialogs().msgBox("The return is not saved: the amount of " + *unusable +
                                  " is not a number that can be stored. Correct the figures "
                                  "it comes from and save again.",
                              ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        return false;
    }
    // The header and its lines are stored together or not at all, so the
    // tables never hold a balance net of a line they lack. A failure keeps
    // the screen unsaved, so Save stays there to try again; it is shown once
    // the transaction is rolled back, so no lock is held while the box waits.
    std::string_view context = HeaderContext;
    try {
        db::Transaction transaction(app_.db.WTaxConn);
        storeHeader();
        context = PrepaidContext;
        storePrepaidTax();
        context = DocumentsContext;
        storeDocuments();
        transaction.commit();
    } catch (const RuntimeError& error) {
        app_.reportError(context, error);
        return false;
    }
    blnFormBAChanged_ = false;
    screen_.control<ui::Button>("cmdSave").setEnabled(false);
    return true;
}

bool LegacyFormBA::storeAlone(std::string_view context, void (LegacyFormBA::*store)()) {
    try {
        db::Transaction transaction(app_.db.WTaxConn);
        (this->*store)();
        transaction.commit();
        return true;
    } catch (const RuntimeError& error) {
        app_.reportError(context, error);
        return false;
    }
}

bool LegacyFormBA::SaveFormBAHeader() {
    return storeAlone(HeaderContext, &LegacyFormBA::storeHeader);
}

bool LegacyFormBA::SavePrepaidTax() {
    return storeAlone(PrepaidContext, &LegacyFormBA::storePrepaidTax);
}

bool LegacyFormBA::SaveDocuments() {
    return storeAlone(DocumentsContext, &LegacyFormBA::storeDocuments);
}

void LegacyFormBA::storeHeader() {
    const db::Params key = yearKey();
    app_.SqlText = "Select * From [Form BA] Where AssesseeNo = ? And AY = ?";
    db::Recordset rs;
    rs.open(app_.SqlText, app_.db.WTaxConn, db::CursorType::Dynamic, db::LockType::Pessimistic,
            key);
    if (rs.eof()) rs.addNew();
    rs.setField("AssesseeNo", app_.run.CurrentAssesseeNo);
    rs.setField("AY", yearText());
    for (const HeaderColumn& c : HeaderColumns) rs.setField(c.column, storedValue(screen_, c));
    rs.update();
    rs.close();
}

void LegacyFormBA::storePrepaidTax() {
    ui::Grid& spr = grid("sprPrepaidTaxAndInterest");
    if (!spr.changeMade()) return;
    {
        const db::Params key = yearKey();
        app_.SqlText = "Delete From [Form BA PrepaidTax] Where AssesseeNo = ? And AY = ?";
        app_.db.WTaxConn.execute(app_.SqlText, key);
        app_.SqlText = "Select * From [Form BA PrepaidTax] Where AssesseeNo = ? And AY = ?";
        db::Recordset rs;
        rs.open(app_.SqlText, app_.db.WTaxConn, db::CursorType::Dynamic, db::LockType::Pessimistic,
                key);
        const int last = spr.dataRowCnt();
        for (int row = 1; row <= last; ++row) {
            const double amount = basic::val(spr.value(4, row));
            if (amount == 0) continue;
            rs.addNew();
            rs.setField("AssesseeNo", app_.run.CurrentAssesseeNo);
            rs.setField("AY", yearText());
            setFields(rs, spr, row, PrepaidTaxCells);
            rs.update();
        }
        rs.close();
    }
}

void LegacyFormBA::storeDocuments() {
    ui::Grid& spr = grid("sprDocumentsAttached");
    if (!spr.changeMade()) return;
    {
        const db::Params key = yearKey();
        app_.SqlText = "Delete From [Form BA Documents] Where AssesseeNo = ? And AY = ?";
        app_.db.WTaxConn.execute(app_.SqlText, key);
        app_.SqlText = "Select * From [Form BA Documents] Where AssesseeNo = ? And AY = ?";
        db::Recordset rs;
        rs.open(app_.SqlText, app_.db.WTaxConn, db::CursorType::Dynamic, db::LockType::Pessimistic,
                key);
        const int last = spr.dataRowCnt();
        for (int row = 1; row <= last; ++row) {
            rs.addNew();
            rs.setField("AssesseeNo", app_.run.CurrentAssesseeNo);
            rs.setField("AY", yearText());
            setFields(rs, spr, row, DocumentCells);
            rs.update();
        }
        rs.close();
    }
}

bool LegacyFormBA::LoadSavedReturn(const std::function<void()>& fillFromComputation) {
    bool found = false;
    try {
        // The year the screen opened with, which its fill from the computation reads too.
        app_.SqlText = "Select * From [Form BA] Where AssesseeNo = ? And AY = ?";
        db::Recordset rs;
        rs.open(app_.SqlText, app_.db.WTaxConn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                yearKey());
        if (rs.eof()) return false;
        // The figures come from the computation as it stands; only what the
        // person typed goes over them.
        found = true;
        fillFromComputation();
        for (const HeaderColumn& c : HeaderColumns) restoreHeaderColumn(screen_, c, rs[c.column]);
        rs.close();
        loadLines("Select * From [Form BA PrepaidTax] Where AssesseeNo = ? And AY = ?",
                  grid("sprPrepaidTaxAndInterest"), PrepaidTaxCells);
        // The total, balance and refund follow the saved lines.
        sprPrepaidTaxAndInterest_Change(4, 1);
        loadLines("Select * From [Form BA Documents] Where AssesseeNo = ? And AY = ?",
                  grid("sprDocumentsAttached"), DocumentCells);
        auto& label = screen_.control<ui::Label>("lblFillFrom");
        label.setCaption(std::string(formba::FilledFromSavedData));
        label.setForeColor(formba::Red);
    } catch (const RuntimeError& error) {
        app_.reportError("frmFormBA - LoadSavedReturn", error);
    }
    // What was read back is what is stored: nothing is unsaved yet.
    blnFormBAChanged_ = false;
    return found;
}

void LegacyFormBA::loadLines(const std::string& sql, ui::Grid& spr,
                             std::span<const shell::CellFill> cells) {
    app_.SqlText = sql;
    db::Recordset rs;
    rs.open(app_.SqlText, app_.db.WTaxConn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
            yearKey());
    if (rs.eof()) return;  // none saved: the lines of the computation stay
    spr.clearRange(1, 1, spr.maxCols(), spr.maxRows());
    for (int row = 1; !rs.eof(); ++row, rs.moveNext()) {
        if (row > spr.maxRows()) spr.setMaxRows(row);
        shell::fillRow(spr, row, rs, cells);
    }
    rs.close();
    spr.setChangeMade(false);
}

bool LegacyFormBA::SaveAssets() {
    ui::Grid& spr = grid("sprAssetsClaimedExempt");
    if (!spr.changeMade()) return true;
    try {
        const db::Params key = yearKey();
        db::Transaction transaction(app_.db.WTaxConn);
        app_.SqlText = "Delete From AssetUnderExemption Where AssesseeNo = ? And FY = ?";
        app_.db.WTaxConn.execute(app_.SqlText, key);
        app_.SqlText = "Select * From AssetUnderExemption Where AssesseeNo = ? And FY = ?";
        db::Recordset rs;
        rs.open(app_.SqlText, app_.db.WTaxConn, db::CursorType::Dynamic, db::LockType::Pessimistic,
                key);
        const int last = spr.dataRowCnt();
        for (int row = 1; row <= last; ++row) {
            const double value = basic::val(spr.value(2, row));
            if (value == 0) continue;
            rs.addNew();
            rs.setField("AssesseeNo", app_.run.CurrentAssesseeNo);
            rs.setField("FY", yearText());
            setFields(rs, spr, row, ExemptAssetCells);
            rs.update();
        }
        rs.close();
        transaction.commit();
        return true;
    } catch (const RuntimeError& error) {
        app_.reportError("frmFormBA- SaveAssets", error);
        return false;
    }
}

}  // namespace levora::legacy
