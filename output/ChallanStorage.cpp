// The challan form's storage: the Challan table of the forms database and
// the assessee master's particulars and bank list.
#include <array>

#include "output/frmChallan282.h"
#include "platform/basic/Conversions.h"
#include "platform/basic/Dates.h"
#include "platform/basic/Grouping.h"
#include "platform/db/Recordset.h"

namespace levora::output {
namespace {

// The methods append their own name to this prefix, so a reported error tells which one failed.
constexpr std::string_view Context = "frmChallan282 - ";

// A text column; Null reads as empty.
std::string text(const db::Recordset& rs, std::string_view column) { return rs[column].textOr(""); }

// A stored date as "dd/mm/yyyy", empty for Null or anything that is no date.
std::string dateText(const db::Value& value) {
    if (value.isNull()) return {};
    try {
        db::DateTime d = value.toDate();
        // The time of day is zeroed so that the text carries the date alone.
        d.hour = d.minute = d.second = 0;
        return d.text();
    } catch (const RuntimeError&) {
        // An unreadable date counts as empty, so one bad column does not stop the load of the
        // remaining fields.
        return {};
    }
}

// A date box's date for the table; nullopt when the box holds no valid date.
std::optional<db::DateTime> boxDate(const ui::MaskedBox& box) {
    const auto date = basic::parseDate(box.text());
    if (!date) return std::nullopt;
    return db::DateTime{static_cast<int>(date->year()), static_cast<int>(unsigned(date->month())),
                        static_cast<int>(unsigned(date->day()))};
}

// Ties a table column to both forms of an amount: a load writes the text box, while a save reads
// the whole-number member and so needs no parsing of shown text.
struct AmountColumn {
    const char* column;
    ui::TextBox frmChallan282::*box;
    std::int32_t frmChallan282::*member;
};

// In the order a load fills them: the cess after tax and surcharge, whose
// handlers may recompute it, so that the stored cess stands.
constexpr std::array<AmountColumn, 6> AmountColumns{{
    {"IncomeTax", &frmChallan282::txtIncomeTax, &frmChallan282::lnChallanIT},
    {"Surcharge", &frmChallan282::txtSurcharge, &frmChallan282::lnChallanSC},
    {"EducationCess", &frmChallan282::txtEducationCess, &frmChallan282::lnEducationCess},
    {"Interest", &frmChallan282::txtInterest, &frmChallan282::lnChallanInterest},
    {"Penalty", &frmChallan282::txtPenalty, &frmChallan282::lnChallanPenalty},
    {"Other", &frmChallan282::txtOther, &frmChallan282::lnChallanOther},
}};

// Used in one direction only: a load turns the stored code into a ticked option. A save takes
// TaxApplicableCode instead and does not look at the buttons.
struct TaxOptionCode {
    ui::OptionButton frmChallan282::*option;
    int code;
};

constexpr std::array<TaxOptionCode, 7> TaxOptionCodes{{
    {&frmChallan282::optHotelTax, taxcode::HotelTax},
    {&frmChallan282::optInterestTax, taxcode::InterestTax},
    {&frmChallan282::optExpenditureTax, taxcode::ExpenditureTax},
    {&frmChallan282::optEstateDuty, taxcode::EstateDuty},
    {&frmChallan282::optGiftTax, taxcode::GiftTax},
    {&frmChallan282::optZizaraZez, taxcode::ZizaraZez},
    {&frmChallan282::optSecTranTax, taxcode::SecTranTax},
}};

}  // namespace

// Both the load of the list and the save build their rows here, so the column order stays the same
// for each. The challan's ID goes last, as text.
std::vector<std::string> frmChallan282::listRow(const std::string& year, const std::string& date,
                                                const std::string& type, std::int32_t total,
                                                std::int32_t id) const {
    return {year, date, type, basic::groupDigits(total), std::to_string(id)};
}

// Adds the assessee's challans of this form to the list, latest assessment year first and by date
// within a year. Rows are appended without emptying the list, so a caller that wants a fresh list
// must clear it first. An error is reported, and the rows added before it stay.
void frmChallan282::LoadAllChallansForAssessee() {
    try {
        app_.SqlText =
            "SELECT ChallanID, AY, ChallanDate, TaxApplicable, TypeOfPayment, Total, "
            "InstallmentNo FROM Challan WHERE AssesseeNo = ? AND ChallanNo = ? "
            "ORDER BY AY DESC, ChallanDate";
        db::Recordset rs;
        rs.open(app_.SqlText, app_.db.FormsConn, db::CursorType::ForwardOnly,
                db::LockType::ReadOnly, {app_.run.CurrentAssesseeNo, ChallanNoText});
        for (; !rs.eof(); rs.moveNext()) {
            // Null in either column reads as 0, so PaymentTypeText still gets a number for an
            // incomplete row.
            const std::string type =
                PaymentTypeText(std::to_string(rs["TypeOfPayment"].integerOr(0)),
                                static_cast<int>(rs["InstallmentNo"].integerOr(0)));
            cboChallanList.addRow(listRow(text(rs, "AY"), dateText(rs["ChallanDate"]), type,
                                          static_cast<std::int32_t>(rs["Total"].integerOr(0)),
                                          static_cast<std::int32_t>(rs["ChallanID"].integerOr(0))));
        }
    } catch (const RuntimeError& e) {
        app_.reportError(std::string(Context) + "LoadAllChallansForAssessee", e);
    }
}

// Fills the form from the row of CurrentChallanID, which must be set before the call. The form is
// cleared first, so an ID with no row leaves it cleared, and fields that are skipped below keep
// what ClearChallan gave them. An error partway is reported and leaves the form partly filled.
void frmChallan282::LoadChallan() {
    try {
        ClearChallan();
        app_.SqlText = "SELECT * FROM Challan WHERE ChallanID = ?";
        db::Recordset rs;
        rs.open(app_.SqlText, app_.db.FormsConn, db::CursorType::ForwardOnly,
                db::LockType::ReadOnly, {CurrentChallanID});
        if (rs.eof()) return;
        const std::string year = text(rs, "AY");
        setYearText(year);
        // The financial year is worked out from the first four characters of the assessment year:
        // "2008-09" gives 2008, so the box gets "2007-2008". A year text under four characters
        // gives an empty box.
        const int first =
            static_cast<int>(basic::val(year.substr(0, std::min<std::size_t>(4, year.size()))));
        mskFinancialYear.setText(
            year.size() >= 4 ? std::to_string(first - 1) + "-" + year.substr(0, 4) : std::string());
        const std::string challanDate = dateText(rs["ChallanDate"]);
        mskChallanDate.setText(challanDate.empty() ? "__/__/____" : challanDate);
        const std::int64_t taxCode = rs["TaxApplicable"].integerOr(0);
        if (taxCode == taxcode::None) {
            // Saved with no tax ticked: none shows ticked, and a save keeps 0.
            for (const TaxOptionCode& t : TaxOptionCodes) (this->*t.option).setValue(false);
            TaxApplicableCode = taxcode::None;
        }
        // A code that is not in the table ticks nothing here.
        for (const TaxOptionCode& t : TaxOptionCodes)
            if (t.code == taxCode) (this->*t.option).setValue(true);
        // Only these three stored codes tick a payment option; with any other, or Null, the
        // options stay as ClearChallan left them.
        switch (rs["TypeOfPayment"].integerOr(0)) {
            case 100:
                optAdvTax.setValue(true);
                break;
            case 300:
                optSATax.setValue(true);
                break;
            case 400:
                optRegularAssmtTax.setValue(true);
                break;
            default:
                break;
        }
        // Goes through the boxes so that their change handlers run, in the table's order. A Null
        // amount loads as 0.
        for (const AmountColumn& a : AmountColumns)
            (this->*a.box).setText(std::to_string(rs[a.column].integerOr(0)));
        txtChequeNo.setText(text(rs, "ChqNo"));
        // Set only when a date is stored, unlike the other two dates, which are given the empty
        // mask.
        if (const std::string chq = dateText(rs["ChqDate"]); !chq.empty()) mskChqDate.setText(chq);
        cboDrawnOn.setText(text(rs, "DrawnOnBank"));
        const std::string paid = dateText(rs["DateOfPayment"]);
        mskDateOfPayment.setText(paid.empty() ? "__/__/____" : paid);
        cboPaymentBank.setText(text(rs, "BankBranchName"));
        txtBSRCode.setText(text(rs, "BSRCode"));
        txtChallanSrNo.setText(text(rs, "ChallanSrNo"));
    } catch (const RuntimeError& e) {
        app_.reportError(std::string(Context) + "LoadChallan", e);
    }
}

// Stores the form as one Challan row in three stages: choose the row to overwrite or add a new
// one, write the fields and update, then bring the list on the screen into line. Answers false,
// after reporting the error, when the storing fails.
bool frmChallan282::SaveChallan() {
    // Kept because both members change before the update is certain; the catch block puts them
    // back.
    const std::int32_t previousId = CurrentChallanID;
    const bool previousIsNew = ChallanIsNew;
    db::Recordset rs;
    try {
        ChallanIsNew = false;
        const std::optional<db::DateTime> challanDate = boxDate(mskChallanDate);
        // The recordset is closed first because the search by date may still have it open.
        auto openById = [&](std::int32_t id) {
            rs.close();
            app_.SqlText = "SELECT * FROM Challan WHERE ChallanID = ?";
            rs.open(app_.SqlText, app_.db.FormsConn, db::CursorType::Dynamic,
                    db::LockType::Optimistic, {id});
        };
        // Needs an open recordset, whichever query opened it. The flag set here later decides
        // whether the list gains a row or has one replaced.
        auto addRow = [&] {
            rs.addNew();
            ChallanIsNew = true;
        };
        // The search by date, and with it the question to the user, needs a valid challan date;
        // without one the save goes straight to a new row.
        if (challanDate) {
            // Any challan of the assessee on that date counts, of any form or year.
            app_.SqlText = "SELECT * FROM Challan WHERE AssesseeNo = ? AND ChallanDate = ?";
            rs.open(app_.SqlText, app_.db.FormsConn, db::CursorType::Dynamic,
                    db::LockType::Optimistic, {app_.run.CurrentAssesseeNo, *challanDate});
            if (rs.eof()) {
                addRow();
            } else {
                const ui::MsgResult answer = app_.dialogs().msgBox(
                    "Overwrite the changes to existing challan of the same date ?\r\n"
                    "Yes - To overwrite in same challan \r\n"
                    " No - To create new challan entry",
                    ui::MsgButtons::YesNo, ui::MsgIcon::Question);
                if (answer == ui::MsgResult::Yes) {
                    // Yes opens the challan selected in the list, by its ID. With nothing
                    // selected, or when that row no longer exists, a new one is added instead.
                    openById(intPrevSelIndex >= 0 ? CurrentChallanID : 0);
                    if (intPrevSelIndex < 0 || rs.eof()) addRow();
                } else {
                    addRow();
                }
            }
        } else {
            // Opened to give addRow a recordset to add to; no existing row is edited on this path.
            openById(0);
            addRow();
        }
        // Taken while the row is still open, because the list entry built after the close needs
        // it.
        CurrentChallanID = static_cast<std::int32_t>(rs["ChallanID"].integerOr(0));

        rs.setField("AssesseeNo", app_.run.CurrentAssesseeNo);
        rs.setField("AY", cboAssessmentYear.text());
        rs.setField("ChallanNo", "ITNS282");
        // Without a valid date the row is a new one by now, so the field is simply left unset.
        if (challanDate) rs.setField("ChallanDate", *challanDate);
        rs.setField("TaxApplicable", TaxApplicableCode);
        rs.setField("TypeOfPayment", PaymentTypeCode);
        if (PaymentTypeCode == "100")
            rs.setField("InstallmentNo", basic::val(txtInstallmentNo.text()));
        rs.setField("TypeOfTDS", 0);
        for (const AmountColumn& a : AmountColumns) rs.setField(a.column, this->*a.member);
        rs.setField("Total", lnChallanTotal);
        rs.setField("ChqNo", txtChequeNo.text());
        if (const auto d = boxDate(mskChqDate)) rs.setField("ChqDate", *d);
        rs.setField("DrawnOnBank", cboDrawnOn.text());
        if (const auto d = boxDate(mskDateOfPayment)) rs.setField("DateOfPayment", *d);
        rs.setField("BankBranchName", cboPaymentBank.text());
        rs.setField("BSRCode", txtBSRCode.text());
        rs.setField("ChallanSrNo", txtChallanSrNo.text());
        rs.update();
        rs.close();
    } catch (const RuntimeError& e) {
        // Drops the half-written row. With the ID and the flag restored as well, the form is as it
        // was before the call and the user can save again.
        rs.cancelUpdate();
        CurrentChallanID = previousId;
        ChallanIsNew = previousIsNew;
        app_.reportError(std::string(Context) + "SaveChallan", e);
        return false;
    }

    // The instalment number counts only for payment code "100"; for the other codes 0 is passed to
    // the type's text.
    const int installment =
        PaymentTypeCode == "100" ? static_cast<int>(basic::val(txtInstallmentNo.text())) : 0;
    const std::string type = PaymentTypeText(PaymentTypeCode, installment);
    const std::string date = boxDate(mskChallanDate) ? mskChallanDate.text() : std::string();
    // The list is updated in place rather than read again. A new challan goes to the end, whatever
    // its year, until the list is next loaded in sorted order.
    auto row = listRow(cboAssessmentYear.text(), date, type, lnChallanTotal, CurrentChallanID);
    if (ChallanIsNew)
        cboChallanList.addRow(std::move(row));
    else if (intPrevSelIndex >= 0 && intPrevSelIndex < cboChallanList.listCount())
        cboChallanList.setRow(intPrevSelIndex, std::move(row));
    // Reached only after the row is stored, so a failed save leaves the form marked as changed.
    blnChallanChanged = false;
    return true;
}

// Unlike the loads and the save, this catches nothing: a database error goes to the caller, who
// also has to update the list and the form.
void frmChallan282::DeleteChallan() {
    app_.SqlText = "DELETE FROM Challan WHERE ChallanID = ?";
    app_.db.FormsConn.execute(app_.SqlText, db::Params{CurrentChallanID});
}

// Copies PAN, name and address from the assessee master into the boxes. When the assessee has no
// row there, the boxes keep what they hold.
void frmChallan282::LoadMasterData() {
    try {
        app_.SqlText = "SELECT * FROM AssesseeInfo WHERE AssesseeNo = ?";
        db::Recordset rs;
        rs.open(app_.SqlText, app_.db.AssesseeConn, db::CursorType::ForwardOnly,
                db::LockType::ReadOnly, {app_.run.CurrentAssesseeNo});
        if (rs.eof()) return;
        txtPan.setText(text(rs, "PAN"));
        txtName.setText(text(rs, "Assessee_Name"));
        // One flag picks the whole set of address columns, so residential and other parts do not
        // mix. The separators are fixed text and appear even around an empty column.
        const bool res = app_.run.UseResidentialAddress;
        txtAddress1.setText(text(rs, res ? "ResAddress1" : "Address1") + ", " +
                            text(rs, res ? "ResAddress2" : "Address2"));
        txtAddress2.setText(
            text(rs, res ? "ResAddress3" : "Address3") + ", " + text(rs, res ? "ResCity" : "City") +
            " - " + text(rs, res ? "ResPIN" : "Pin") + ", " + text(rs, res ? "ResState" : "State"));
    } catch (const RuntimeError& e) {
        app_.reportError(std::string(Context) + "LoadMasterData", e);
    }
}

void frmChallan282::LoadBankCombo() {
    try {
        app_.SqlText =
            "SELECT Item FROM AICustomisedItems WHERE ItemGroup = 'Bank' AND Item <> '' "
            "AND Item IS NOT NULL ORDER BY SrNo";
        db::Recordset rs;
        rs.open(app_.SqlText, app_.db.AssesseeConn, db::CursorType::ForwardOnly,
                db::LockType::ReadOnly);
        // Both texts are read before the lists are touched and put back after the fill, so
        // refilling does not lose what the user chose or typed, even a bank that is not in the
        // list.
        const std::string drawnOn = cboDrawnOn.text();
        const std::string paymentBank = cboPaymentBank.text();
        cboDrawnOn.clear();
        for (; !rs.eof(); rs.moveNext()) {
            cboDrawnOn.addItem(text(rs, "Item"));
            cboPaymentBank.addItem(text(rs, "Item"));
        }
        rs.close();
        cboDrawnOn.setText(drawnOn);
        cboPaymentBank.setText(paymentBank);
    } catch (const RuntimeError& e) {
        app_.reportError(std::string(Context) + "LoadBankCombo", e);
    }
}

// Looks up the chosen bank by its name and copies its OtherInfo1 into the BSR code box. When the
// bank is unknown or has no such entry, the code already in the box stays; when several rows
// match, the first one returned is used.
void frmChallan282::cboPaymentBank_Click() {
    try {
        app_.SqlText =
            "SELECT OtherInfo1 FROM AICustomisedItems WHERE ItemGroup = 'Bank' AND Item = ? "
            "AND OtherInfo1 <> '' AND OtherInfo1 IS NOT NULL";
        db::Recordset rs;
        rs.open(app_.SqlText, app_.db.AssesseeConn, db::CursorType::ForwardOnly,
                db::LockType::ReadOnly, {cboPaymentBank.text()});
        if (!rs.eof()) txtBSRCode.setText(text(rs, "OtherInfo1"));
    } catch (const RuntimeError& e) {
        app_.reportError(std::string(Context) + "cboPaymentBank_Click", e);
    }
}

}  // namespace levora::output
