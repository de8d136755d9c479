// The earlier edition keeps the return in tables of the wealth-tax database:
// the header row in [Form BA], the prepaid-tax lines in [Form BA PrepaidTax]
// and the documents in [Form BA Documents]. Nothing reads them back; the
// screen fills itself afresh each time it opens.

#include <array>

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

struct HeaderColumn {
    const char* column;
    const char* control;
    Stored kind;
};

// The header row's columns, in the order the save assigns them.
constexpr auto HeaderColumns = std::to_array<HeaderColumn>({
    {"AddResi", "chkAddrRes", Stored::OneOrTwo},
    {"Address1", "txtAddress1", Stored::Text},
    {"Address2", "txtAddress2", Stored::Text},
    {"Address3", "txtAddress3", Stored::Text},
    {"Address4", "txtAddress4", Stored::Text},
    {"Pin", "mskPin", Stored::Text},
    {"Telephone", "mskPhone", Stored::Text},
    {"Fax", "txtFax", Stored::Text},
    {"ChangeInAdd", "chkChangeAddressYes", Stored::OneOrTwo},
    {"ResAddrChange", "chkAddrChangeRes", Stored::OneOrTwo},
    {"Ward", "txtWard", Stored::Text},
    {"OldWard", "txtOldWard", Stored::Text},
    {"ValuationDate", "mskValuationDate", Stored::Text},
    {"ReturnType", "cboReturnType", Stored::ReturnType},
    {"ReturnTypeSection", "cboReturnTypeSection", Stored::Text},
    {"ReceiptNo", "txtReceiptNo", Stored::Text},
    {"OriFillDate", "mskOriFillDate", Stored::Text},
    {"FirstReturn", "chkFirstReturnYes", Stored::OneOrTwo},
    {"AssessedToIT", "chkAssessedToITYes", Stored::OneOrTwo},
    {"AggImmovableProperty", "txtAggImmovableProperty", Stored::Amount},
    {"AggMovableProperty", "txtAggMovableProperty", Stored::Amount},
    {"InducibleNetWealth", "txtInducibleNetWealth", Stored::Amount},
    {"AggValueOfInterest", "txtAggValueOfInterest", Stored::Amount},
    {"NetWealth", "txtNETWEALTHInFigure", Stored::Amount},
    {"NetZizaraZez", "txtNetZizaraZez", Stored::Amount},
    {"LateFilingInterest", "txtLateFilingInterest", Stored::Amount},
    {"TotalTaxAndInterest", "txtTotalTaxAndInterest", Stored::Amount},
    {"BalanceTaxAndInterest", "txtBalanceTaxAndInterest", Stored::Amount},
    {"RefundAmount", "txtRefundAmount", Stored::Amount},
    {"VerificationName", "txtVerificationName", Stored::Text},
    {"VerificationFather", "txtVerificationFather", Stored::Text},
    {"VerificationValuationDate", "mskVerificationValuationDate", Stored::Text},
    {"VerificationAY", "mskVerificationAY", Stored::Text},
    {"VerificationCapacity", "txtVerificationCapacity", Stored::Text},
    {"VerificationDate", "mskVerificationDate", Stored::Text},
    {"VerificationPlace", "txtVerificationPlace", Stored::Text},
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

// Each saved grid's columns; the screen never loads them, a test does.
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
    {"InFigure", 2, shell::cell::amount, storedAmount},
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

}  // namespace

std::span<const shell::CellFill> storedCells(std::string_view grid) {
    if (grid == "sprPrepaidTaxAndInterest") return PrepaidTaxCells;
    if (grid == "sprDocumentsAttached") return DocumentCells;
    if (grid == "sprAssetsClaimedExempt") return ExemptAssetCells;
    return {};
}

void LegacyFormBA::cmdSave_Click() {
    const ui::MousePointerScope hourglass(screen_.host(), ui::MousePointer::Hourglass);
    // Each part is stored whole or not at all; one that fails keeps the
    // screen unsaved, so Save stays there to try again.
    bool saved = SaveFormBAHeader();
    saved = SavePrepaidTax() && saved;
    saved = SaveDocuments() && saved;
    if (!saved) return;
    blnFormBAChanged_ = false;
    screen_.control<ui::Button>("cmdSave").setEnabled(false);
}

bool LegacyFormBA::SaveFormBAHeader() {
    try {
        const db::Params key{app_.run.CurrentAssesseeNo, app_.run.CommandLineYear.text()};
        db::Transaction transaction(app_.db.WTaxConn);
        app_.SqlText = "Select * From [Form BA] Where AssesseeNo = ? And AY = ?";
        db::Recordset rs;
        rs.open(app_.SqlText, app_.db.WTaxConn, db::CursorType::Dynamic, db::LockType::Pessimistic,
                key);
        if (rs.eof()) rs.addNew();
        rs.setField("AssesseeNo", app_.run.CurrentAssesseeNo);
        rs.setField("AY", app_.run.CommandLineYear.text());
        for (const HeaderColumn& c : HeaderColumns) rs.setField(c.column, storedValue(screen_, c));
        rs.update();
        rs.close();
        transaction.commit();
        return true;
    } catch (const RuntimeError& error) {
        app_.reportError("frmFormBA - cmdSave_Click", error);
        return false;
    }
}

bool LegacyFormBA::SavePrepaidTax() {
    ui::Grid& spr = grid("sprPrepaidTaxAndInterest");
    if (!spr.changeMade()) return true;
    try {
        const db::Params key{app_.run.CurrentAssesseeNo, app_.run.CommandLineYear.text()};
        db::Transaction transaction(app_.db.WTaxConn);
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
            rs.setField("AY", app_.run.CommandLineYear.text());
            setFields(rs, spr, row, PrepaidTaxCells);
            rs.update();
        }
        rs.close();
        transaction.commit();
        return true;
    } catch (const RuntimeError& error) {
        app_.reportError("frmFormBA- SavePrepaidTax", error);
        return false;
    }
}

bool LegacyFormBA::SaveDocuments() {
    ui::Grid& spr = grid("sprDocumentsAttached");
    if (!spr.changeMade()) return true;
    try {
        const db::Params key{app_.run.CurrentAssesseeNo, app_.run.CommandLineYear.text()};
        db::Transaction transaction(app_.db.WTaxConn);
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
            rs.setField("AY", app_.run.CommandLineYear.text());
            setFields(rs, spr, row, DocumentCells);
            rs.update();
        }
        rs.close();
        transaction.commit();
        return true;
    } catch (const RuntimeError& error) {
        app_.reportError("frmFormBA- SaveDocuments", error);
        return false;
    }
}

bool LegacyFormBA::SaveAssets() {
    ui::Grid& spr = grid("sprAssetsClaimedExempt");
    if (!spr.changeMade()) return true;
    try {
        const db::Params key{app_.run.CurrentAssesseeNo, app_.run.CommandLineYear.text()};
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
            rs.setField("FY", app_.run.CommandLineYear.text());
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
