// Filling the return from the assessee master and from the computation.

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <span>
#include <string>
#include <vector>

#include "formba/screen/FormBADesigns.h"
#include "formba/screen/frmFormBA.h"
#include "platform/basic/Conversions.h"
#include "platform/basic/Dates.h"
#include "platform/basic/Strings.h"
#include "platform/db/Recordset.h"
#include "shell/GridFill.h"
#include "shell/frmWealthMain.h"

namespace levora::formba {
namespace {

constexpr std::string_view HeaderContext = "frmFormBA - Form_Load";
constexpr std::string_view ScheduleContext = "frmFormBA - FillSchedulesFromComputation";
constexpr long SubscriptOutOfRange = 9;

db::Recordset openQuery(shell::App& app, db::Connection& connection, std::string sql,
                        const db::Params& params) {
    app.SqlText = std::move(sql);
    db::Recordset rs;
    rs.open(app.SqlText, connection, db::CursorType::ForwardOnly, db::LockType::ReadOnly, params);
    return rs;
}

std::string text(const db::Value& v) { return v.textOr(""); }

// A text box keeps at most its length limit, in characters, of what code
// writes into it.
void setCut(ui::TextBox& box, const std::string& value) {
    const int limit = box.maxLength();
    box.setText(limit > 0 ? basic::leftChars(value, static_cast<std::size_t>(limit)) : value);
}

// Grows the grid to hold row r, as the fills do: never shrinking it.
void ensureRow(ui::Grid& grid, int r) {
    if (grid.maxRows() < r) grid.setMaxRows(r);
}

// ---- Header -----------------------------------------------------------------

// A box, the master's column it takes and the rule by which it takes it.
template <class Box>
MasterField field(Box& box, std::string_view column,
                  void (*rule)(std::type_identity_t<Box>&, const db::Value&)) {
    return [&box, column, rule](const db::Recordset& master) { rule(box, master.field(column)); };
}

// A Null name leaves a gap in the return, not an error box at every opening:
// the box takes the empty text.
void cut(ui::TextBox& box, const db::Value& v) { setCut(box, text(v)); }

void copied(ui::MaskedBox& box, const db::Value& v) { box.setText(text(v)); }

// A Null PAN, state or date of birth leaves what the box shows.
void unlessNull(ui::MaskedBox& box, const db::Value& v) {
    if (!v.isNull()) box.setText(v.toText());
}

void unlessNullText(ui::ComboBox& box, const db::Value& v) {
    if (!v.isNull()) box.setText(v.toText());
}

void unlessNullDate(ui::MaskedBox& box, const db::Value& v) {
    if (!v.isNull()) box.setText(shell::storedDateText(v));
}

// An empty PIN or phone number leaves what the box shows, too.
void unlessEmpty(ui::MaskedBox& box, const db::Value& v) {
    if (!v.isNull() && !v.toText().empty()) box.setText(v.toText());
}

void byCode(ui::ComboBox& box, const db::Value& v) {
    box.setListIndex(v.isNull() ? -1 : static_cast<int>(v.toInteger()));
}

// Individual, Hindu undivided family, and the three company codes.
void byStatus(ui::ComboBox& box, const db::Value& v) {
    if (v.isNull()) {
        box.setListIndex(-1);
        return;
    }
    switch (v.toInteger()) {
        case 0:
            box.setListIndex(0);
            break;
        case 1:
            box.setListIndex(1);
            break;
        case 10:
        case 11:
        case 13:
            box.setListIndex(2);
            break;
        default:
            box.setListIndex(-1);
            break;
    }
}

// Runs one step of the header fill: a subscript error passes over to the next
// step; any other error is shown and ends the fill (answers false).
bool headerStep(shell::App& app, const std::function<void()>& step) {
    try {
        step();
        return true;
    } catch (const RuntimeError& error) {
        if (error.number() == SubscriptOutOfRange) return true;
        app.reportError(HeaderContext, error);
        return false;
    }
}

std::string todayText(shell::App& app) {
    return basic::formatDate(
        std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(app.clock().now())));
}

}  // namespace

// The steps of the header fill that read the master row, in order.
std::vector<MasterField> frmFormBA::masterFields(const db::Value& status) {
    std::vector<MasterField> fields;
    if (legacy()) {
        fields = {[this](const db::Recordset& master) { legacyPan(master.field("PAN")); },
                  field(txtName, "Assessee_Name", cut),
                  field(txtAddress1, "Address1", cut),
                  field(txtAddress2, "Address2", cut),
                  field(txtAddress3, "Address3", cut),
                  field(txtAddress4, "City", cut),
                  [this](const db::Recordset&) {
                      chkAddrOffice.setValue(ui::CheckBox::Checked);
                      chkChangeAddressNo.setValue(ui::CheckBox::Checked);
                  }};
    } else {
        fields = {field(mskPAN, "PAN", unlessNull),
                  field(txtFirstName, "FirstName", cut),
                  field(txtMiddleName, "MiddleName", cut),
                  field(txtName, "LastName", cut),
                  field(txtAddress1, "Address1", cut),
                  field(txtAddress2, "Address2", cut),
                  field(txtAddress3, "Address3", cut),
                  field(txtAddress4, "Address4", cut),
                  field(txtTown, "City", cut)};
    }
    fields.push_back(field(cboState, "State", unlessNullText));
    fields.push_back(field(cboStatus, "Status", byStatus));
    fields.push_back(field(mskPin, "Pin", unlessEmpty));
    if (!legacy()) fields.push_back(field(mskSTDCode, "STDCode", copied));
    fields.push_back(field(mskPhone, "Phone", unlessEmpty));
    if (!legacy()) {
        fields.push_back(field(mskMobileNo, "MobileNo", copied));
        fields.push_back(field(txtEmail, "eMail", cut));
    }
    fields.push_back(field(cboSex, "Sex", byCode));
    fields.push_back(field(mskDOB, "Date_of_Birth", unlessNullDate));
    fields.push_back(field(txtWard, "Ward", cut));
    fields.push_back(
        [this](const db::Recordset&) { mskAY.setText(app_.run.CurrentAY.assessmentYear()); });
    fields.push_back(field(cboResStatus, "Residential_Status", byCode));
    fields.push_back(
        [this, status](const db::Recordset& master) { fillVerification(master, status); });
    fields.push_back(field(txtVerificationPlace, "City", cut));
    return fields;
}

// Without the earlier edition's own check every PAN passes.
void frmFormBA::legacyPan(const db::Value& pan) {
    if (pan.isNull()) return;
    bool valid = true;
    for (const FormBAExtension& e : extensions_)
        if (e.IsValidPanFormat) valid = valid && e.IsValidPanFormat(pan.toText());
    if (valid) mskPAN.setText(pan.toText());
}

// An individual verifies the return in person; anyone else through the
// person the master names.
void frmFormBA::fillVerification(const db::Recordset& master, const db::Value& status) {
    if (!status.isNull() && status.toInteger() == 0) {
        cut(txtVerificationName, master.field("Assessee_Name"));
        cut(txtVerificationFather, master.field("Father_Name"));
        if (!legacy()) unlessNull(mskVerificationPAN, master.field("PAN"));
    } else {
        cut(txtVerificationName, master.field("Father_Name"));
        cut(txtVerificationFather, master.field("PRFather_Name"));
    }
}

void frmFormBA::FillHeaderFromAssessee() {
    const auto& main = app_.form<shell::frmWealthMain>(shell::WealthMainFormName);
    db::Recordset master;
    bool found = false;
    db::Value status;
    if (!headerStep(app_, [&] {
            master = openQuery(app_, app_.db.AssesseeConn,
                               "SELECT * FROM AssesseeInfo WHERE AssesseeNo = ? ;",
                               {app_.run.CurrentAssesseeNo});
            found = !master.eof();
            if (found) status = master.field("Status");
        }))
        return;
    if (found)
        for (const MasterField& f : masterFields(status))
            if (!headerStep(app_, [&] { f(master); })) return;
    if (legacy()) {
        headerStep(app_, [&] {
            master.close();
            fillLegacyFilingDefaults(main);
        });
        return;
    }
    if (!headerStep(app_, [&] {
            fillFilingDefaults(main);
            master.close();
        }))
        return;
    db::Recordset bank;
    if (!headerStep(app_, [&] {
            bank = openQuery(app_, app_.db.AssesseeConn, "Select * from Bank where AssesseeNo = ?",
                             {app_.run.CurrentAssesseeNo});
            if (bank.eof()) return;
            txtMICRCode.setText(text(bank.field("IFSCCode")));
            const db::Value type = bank.field("Account_Type");
            cboAccountType.setText(!type.isNull() && type.toText() == "Savings" ? "Saving"
                                                                                : "Current");
            txtBankAccountNo.setText(text(bank.field("Account_Number")));
        }))
        return;
    headerStep(app_, [&] { bank.close(); });
}

void frmFormBA::fillFilingDefaults(const shell::frmWealthMain& main) {
    cboCountry.setText("India");
    cboReturnCode.setListIndex(0);
    cboReturnType.setListIndex(0);
    cboCitizen.setListIndex(0);
    if (mskVerificationDate.text() == "__/__/____") mskVerificationDate.setText(todayText(app_));
    mskValuationDate.setText(main.mskValuationDate.text());
    const std::string due = main.mskDueDate.text();
    const int month = static_cast<int>(basic::val(due.size() > 3 ? due.substr(3, 2) : ""));
    if (month == 7) cboAudited.setListIndex(0);
    if (month == 9) cboAudited.setListIndex(1);
    if (month == 11) cboAudited.setListIndex(2);
}

void frmFormBA::fillLegacyFilingDefaults(const shell::frmWealthMain& main) {
    mskVerificationValuationDate.setText(main.mskValuationDate.text());
    mskValuationDate.setText(main.mskValuationDate.text());
    cboReturnType.setText("Original");
    mskVerificationAY.setText(mskAY.text());
    mskVerificationDate.setText(todayText(app_));
    blnFormBAChanged = true;
}

// ---- Schedules --------------------------------------------------------------

void frmFormBA::cmdFillFromComputation_Click() {
    lblFillFrom.setCaption(std::string(FilledFromComputation));
    lblFillFrom.setForeColor(Blue);
    FillHeaderFromAssessee();
    FillSchedulesFromComputation();
}

namespace {

// The rows of one table for the current assessee and year, in stored order
// unless an order is given.
class ScheduleQuery {
  public:
    ScheduleQuery(shell::App& app, std::string_view table, std::string_view condition = {},
                  std::string_view order = {}) {
        std::string sql = "SELECT * FROM [" + std::string(table) +
                          "] WHERE AssesseeNo = ? AND FY = ?" + std::string(condition);
        if (!order.empty()) sql += " ORDER BY " + std::string(order);
        rs_ = openQuery(app, app.db.WTaxConn, sql,
                        {app.run.CurrentAssesseeNo, app.run.CurrentAY.text()});
    }
    ~ScheduleQuery() { rs_.close(); }
    ScheduleQuery(const ScheduleQuery&) = delete;
    ScheduleQuery& operator=(const ScheduleQuery&) = delete;

    // Calls fn for each row; stops early when fn answers false.
    template <class Fn>
    void each(Fn fn) {
        for (; !rs_.eof(); rs_.moveNext())
            if (!fn(rs_)) return;
    }

  private:
    db::Recordset rs_;
};

constexpr std::string_view NotDeemed = " AND AssetType <> 2";

// Writes one line per record from line k on, growing the grid as needed,
// but for the records `skip` leaves out; answers the next free line.
int fillLines(ui::Grid& grid, ScheduleQuery& query, int k, std::span<const shell::CellFill> cells,
              const std::function<void(const db::Recordset&, int)>& extra = {},
              bool (*skip)(const db::Recordset&) = nullptr) {
    query.each([&](const db::Recordset& rs) {
        if (skip != nullptr && skip(rs)) return true;
        ensureRow(grid, k);
        shell::fillRow(grid, k, rs, cells);
        if (extra) extra(rs, k);
        ++k;
        return true;
    });
    return k;
}

void clearGrid(ui::Grid& grid) { grid.clearRange(1, 1, grid.maxCols(), grid.maxRows()); }

// Records the grids have no row for are left out with one log record each.
void logLeftOut(shell::App& app, std::string_view what) {
    app.errors().LogError(ScheduleContext, RuntimeError(SubscriptOutOfRange, std::string(what)));
}

}  // namespace

void frmFormBA::FillSchedulesFromComputation() {
    auto& main = app_.form<shell::frmWealthMain>(shell::WealthMainFormName);
    const ComputationFill& fill = computationFill(app_.edition());
    try {
        if (legacy())
            copyStartFormSchedules();
        else
            fillTaxPaid(fill);
        fillImmovable(fill);
        fillMovable(fill);
        fillDeemed(fill);
        fillFirms(fill);
        if (!legacy()) fillJewellery(fill);
        fillExempt(fill);
        if (!legacy()) txtNetZizaraZez.setText(main.txtZizaraZezLiability.text());
        txtLateFilingInterest.setText(main.txtInterest.text());
    } catch (const RuntimeError& error) {
        app_.reportError(ScheduleContext, error);
    }
}

// The earlier edition's prepaid taxes and enclosures are the start form's lines.
void frmFormBA::copyStartFormSchedules() {
    auto& main = app_.form<shell::frmWealthMain>(shell::WealthMainFormName);
    const ui::Grid& paid = main.sprSATax;
    auto& g = sprPrepaidTaxAndInterest;
    clearGrid(g);
    for (int j = 1, k = 1, last = paid.dataRowCnt(); j <= last; ++j) {
        if (main.prepaidRowBlank(j)) continue;
        ensureRow(g, k);
        g.setText(1, k, paid.text(4, j));
        g.setText(2, k, paid.text(1, j) + ", " + paid.text(2, j));
        g.setText(3, k, paid.text(3, j));
        g.setText(4, k, basic::numberToText(basic::val(paid.value(6, j))));
        ++k;
    }
    // The edition's own total of the lines (its amount column) follows the
    // fill, so the balance and refund agree with the statement.
    if (g.onChange) g.onChange(4, 1);
    clearGrid(sprDocumentsAttached);
    const ui::Grid& enclosures = main.sprEnclosure;
    for (int j = 1, last = enclosures.dataRowCnt(); j <= last; ++j) {
        ensureRow(sprDocumentsAttached, j);
        sprDocumentsAttached.setText(1, j, enclosures.text(1, j));
        sprDocumentsAttached.setText(2, j, enclosures.text(2, j));
    }
}

void frmFormBA::fillTaxPaid(const ComputationFill& fill) {
    clearGrid(sprScheduleBTP);
    app_.form<shell::frmWealthMain>(shell::WealthMainFormName).StoreOpenPrepaidPanel();
    ScheduleQuery q(app_, "PrePaidTaxes");
    fillLines(sprScheduleBTP, q, 1, fill.taxPaid, {}, shell::blankPrepaidLine);
    sprScheduleBTP_Change(4, 1);
}

void frmFormBA::fillImmovable(const ComputationFill& fill) {
    auto& g = sprImmovableProperty;
    clearGrid(g);
    int k = 1;
    for (const LineSource& source : fill.immovable) {
        ScheduleQuery q(app_, source.table, NotDeemed);
        k = fillLines(g, q, k, source.cells, [&](const db::Recordset&, int r) {
            g.setText(1, r, std::string(source.kind));
        });
    }
    sprImmovableProperty_Change(fill.immovableNet, 1);
}

// Each movable asset goes to the row of its serial number; one without a
// number goes to the row after the last one taken.
void frmFormBA::fillMovable(const ComputationFill& fill) {
    auto& g = sprMovableProperty;
    const int rows = fill.movableRows;
    const auto [first, last] = std::minmax_element(
        fill.movable.begin(), fill.movable.end(),
        [](const shell::CellFill& a, const shell::CellFill& b) { return a.cell < b.cell; });
    g.clearRange(first->cell, 1, last->cell, rows);
    ScheduleQuery q(app_, "Movable Property Details", NotDeemed, "SrNo");
    int r = 1;
    bool skipped = false;
    q.each([&](const db::Recordset& rs) {
        const db::Value srNo = rs.field("SrNo");
        if (!srNo.isNull()) {
            const auto n = srNo.toInteger();
            if (n < 1 || n > rows) {
                skipped = true;
                return true;
            }
            if (n > r) r = static_cast<int>(n);
        }
        shell::fillRow(g, r, rs, fill.movable);
        return true;
    });
    if (skipped) logLeftOut(app_, "Movable property with a serial number outside the schedule");
    sprMovableProperty_Change(4, 1);
}

void frmFormBA::fillDeemed(const ComputationFill& fill) {
    auto& g = sprInducibleNetWealth;
    g.clearRange(1, 1, g.maxCols(), InwPersons);
    ScheduleQuery q(app_, "DeemedAssetDetails");
    int k = 1;
    bool skipped = false;
    q.each([&](const db::Recordset& rs) {
        // The thirteenth row is the total.
        if (k > InwPersons) {
            skipped = true;
            return false;
        }
        shell::fillRow(g, k++, rs, fill.deemed);
        return true;
    });
    if (skipped) logLeftOut(app_, "Deemed assets beyond the twelve rows of the schedule");
    sprInducibleNetWealth_Change(1, 1);
}

void frmFormBA::fillFirms(const ComputationFill& fill) {
    clearGrid(sprAssetInterest);
    ScheduleQuery q(app_, "InterestInFirmOrAOP", NotDeemed);
    fillLines(sprAssetInterest, q, 1, fill.firms);
    sprAssetInterest_Change(fill.firmNet, 1);
}

void frmFormBA::fillJewellery(const ComputationFill& fill) {
    clearGrid(sprJewellery);
    jewelleryRows_.clear();
    {
        ScheduleQuery q(app_, "jewellery");
        fillLines(sprJewellery, q, 1, fill.jewellery, [&](const db::Recordset& rs, int r) {
            const db::Value no = rs.field("JwelleryNo");
            if (!no.isNull()) jewelleryRows_.emplace(no.toInteger(), r);
        });
    }
    sprJewellery_Change(9, 1);
    FillPreciousStonesFromComputation();
}

void frmFormBA::fillExempt(const ComputationFill& fill) {
    clearGrid(sprAssetsClaimedExempt);
    ScheduleQuery q(app_, "AssetUnderExemption");
    fillLines(sprAssetsClaimedExempt, q, 1, fill.exempt);
}

void frmFormBA::FillPreciousStonesFromComputation() {
    auto& g = sprPreciousStone;
    clearGrid(g);
    const std::vector<shell::CellFill>& cells = computationFill(app_.edition()).stones;
    ScheduleQuery q(app_, "PreciousStones", {}, "JwelleryDetailNo");
    int k = 1;
    q.each([&](const db::Recordset& rs) {
        // A stone of an item that is no longer on the return has no row to
        // name, and no other item's row may stand for it: it stays out.
        const db::Value item = rs.field("JwelleryDetailNo");
        const auto placed =
            item.isNull() ? jewelleryRows_.end() : jewelleryRows_.find(item.toInteger());
        if (placed == jewelleryRows_.end()) return true;
        if (k >= g.dataRowCnt()) g.setMaxRows(k + 1);
        g.setText(1, k, std::to_string(placed->second));
        shell::fillRow(g, k, rs, cells);
        ++k;
        return true;
    });
}

}  // namespace levora::formba
