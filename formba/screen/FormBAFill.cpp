// Filling the return from the assessee master and from the computation.

#include <algorithm>
#include <chrono>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "formba/screen/FormBADesigns.h"
#include "formba/screen/frmFormBA.h"
#include "platform/basic/Conversions.h"
#include "platform/basic/Dates.h"
#include "platform/basic/Strings.h"
#include "platform/db/Recordset.h"
#include "shell/frmWealthMain.h"

namespace levora::formba {
namespace {

constexpr std::string_view HeaderContext = "frmFormBA - Form_Load";
constexpr std::string_view ScheduleContext = "frmFormBA - FillSchedulesFromComputation";
constexpr long SubscriptOutOfRange = 9;
// The movable grid's rows, one per kind of movable asset.
constexpr int CurrentMovableRows = 3;
constexpr int LegacyMovableRows = 4;

using Step = std::function<void()>;

db::Recordset openQuery(shell::App& app, db::Connection& connection, std::string sql,
                        const db::Params& params) {
    app.SqlText = std::move(sql);
    db::Recordset rs;
    rs.open(app.SqlText, connection, db::CursorType::ForwardOnly, db::LockType::ReadOnly, params);
    return rs;
}

std::string text(const db::Value& v) { return v.textOr(""); }
std::string number(const db::Value& v) { return basic::numberToText(v.doubleOr(0)); }
std::string textOrZero(const db::Value& v) { return v.textOr("0"); }

// The stones button shows "Details" until the item's stones are described.
std::string stonesCaption(const db::Value& v) {
    if (v.isNull()) return "Details";
    if (v.isNumber()) return v.toDouble() == 0 ? "Details" : v.toText();
    const std::string t = v.toText();
    return basic::trim(t) == "0" ? "Details" : t;
}

void selectByCode(ui::ComboBox& box, const db::Value& v) {
    if (v.isNull()) {
        box.setListIndex(-1);
        return;
    }
    box.setListIndex(static_cast<int>(v.toInteger()));
}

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

}  // namespace

// ---- Header -----------------------------------------------------------------

void frmFormBA::FillHeaderFromAssessee() {
    auto& main = app_.form<shell::frmWealthMain>(shell::WealthMainFormName);
    db::Recordset master;
    db::Recordset bank;
    bool found = false;
    db::Value status;
    auto field = [&](std::string_view column) { return master.field(column); };
    // A Null name or PAN leaves a gap in the return, not an error box at
    // every opening: the name boxes take the empty text, a PAN box stays.
    auto copy = [&](ui::TextBox& box, std::string_view column) {
        setCut(box, text(field(column)));
    };
    auto copyMasked = [&](ui::MaskedBox& box, std::string_view column) {
        if (const db::Value v = field(column); !v.isNull()) box.setText(v.toText());
    };
    auto copyFilled = [&](ui::MaskedBox& box, std::string_view column) {
        const db::Value v = field(column);
        if (!v.isNull() && !v.toText().empty()) box.setText(v.toText());
    };
    auto whenFound = [&](Step step) -> Step {
        return [&found, step = std::move(step)] {
            if (found) step();
        };
    };

    std::vector<Step> steps;
    steps.push_back([&] {
        master =
            openQuery(app_, app_.AssesseeConn, "SELECT * FROM AssesseeInfo WHERE AssesseeNo = ? ;",
                      {app_.CurrentAssesseeNo});
        found = !master.eof();
        if (found) status = field("Status");
    });
    if (legacy()) {
        steps.push_back(whenFound([&] {
            const db::Value pan = field("PAN");
            if (pan.isNull()) return;
            // Without the earlier edition's own check every PAN passes.
            bool valid = true;
            for (const FormBAExtension& e : extensions_)
                if (e.IsValidPanFormat) valid = valid && e.IsValidPanFormat(pan.toText());
            if (valid) mskPAN.setText(pan.toText());
        }));
        steps.push_back(whenFound([&] { copy(txtName, "Assessee_Name"); }));
        steps.push_back(whenFound([&] { copy(txtAddress1, "Address1"); }));
        steps.push_back(whenFound([&] { copy(txtAddress2, "Address2"); }));
        steps.push_back(whenFound([&] { copy(txtAddress3, "Address3"); }));
        steps.push_back(whenFound([&] { copy(txtAddress4, "City"); }));
        steps.push_back(whenFound([&] {
            chkAddrOffice.setValue(ui::CheckBox::Checked);
            chkChangeAddressNo.setValue(ui::CheckBox::Checked);
        }));
    } else {
        steps.push_back(whenFound([&] { copyMasked(mskPAN, "PAN"); }));
        steps.push_back(whenFound([&] { copy(txtFirstName, "FirstName"); }));
        steps.push_back(whenFound([&] { copy(txtMiddleName, "MiddleName"); }));
        steps.push_back(whenFound([&] { copy(txtName, "LastName"); }));
        steps.push_back(whenFound([&] { copy(txtAddress1, "Address1"); }));
        steps.push_back(whenFound([&] { copy(txtAddress2, "Address2"); }));
        steps.push_back(whenFound([&] { copy(txtAddress3, "Address3"); }));
        steps.push_back(whenFound([&] { copy(txtAddress4, "Address4"); }));
        steps.push_back(whenFound([&] { copy(txtTown, "City"); }));
    }
    steps.push_back(whenFound([&] {
        if (const db::Value v = field("State"); !v.isNull()) cboState.setText(v.toText());
    }));
    steps.push_back(whenFound([&] {
        if (status.isNull()) {
            cboStatus.setListIndex(-1);
            return;
        }
        switch (status.toInteger()) {
            case 0:
                cboStatus.setListIndex(0);
                break;
            case 1:
                cboStatus.setListIndex(1);
                break;
            case 10:
            case 11:
            case 13:
                cboStatus.setListIndex(2);
                break;
            default:
                cboStatus.setListIndex(-1);
                break;
        }
    }));
    steps.push_back(whenFound([&] { copyFilled(mskPin, "Pin"); }));
    if (!legacy()) steps.push_back(whenFound([&] { mskSTDCode.setText(text(field("STDCode"))); }));
    steps.push_back(whenFound([&] { copyFilled(mskPhone, "Phone"); }));
    if (!legacy()) {
        steps.push_back(whenFound([&] { mskMobileNo.setText(text(field("MobileNo"))); }));
        steps.push_back(whenFound([&] { copy(txtEmail, "eMail"); }));
    }
    steps.push_back(whenFound([&] { selectByCode(cboSex, field("Sex")); }));
    steps.push_back(whenFound([&] {
        const db::Value v = field("Date_of_Birth");
        if (!v.isNull()) mskDOB.setText(shell::storedDateText(v));
    }));
    steps.push_back(whenFound([&] { copy(txtWard, "Ward"); }));
    steps.push_back(whenFound([&] {
        mskAY.setText(app_.AYStartYear + "-" +
                      basic::numberToText(basic::val(app_.AYStartYear) + 1));
    }));
    steps.push_back(whenFound([&] { selectByCode(cboResStatus, field("Residential_Status")); }));
    steps.push_back(whenFound([&] {
        if (!status.isNull() && status.toInteger() == 0) {
            copy(txtVerificationName, "Assessee_Name");
            copy(txtVerificationFather, "Father_Name");
            if (!legacy()) copyMasked(mskVerificationPAN, "PAN");
        } else {
            copy(txtVerificationName, "Father_Name");
            copy(txtVerificationFather, "PRFather_Name");
        }
    }));
    steps.push_back(whenFound([&] { copy(txtVerificationPlace, "City"); }));

    const std::string today = basic::formatDate(
        std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(app_.clock().now())));
    if (legacy()) {
        steps.push_back([&] {
            master.close();
            mskVerificationValuationDate.setText(main.mskValuationDate.text());
            mskValuationDate.setText(main.mskValuationDate.text());
            cboReturnType.setText("Original");
            mskVerificationAY.setText(mskAY.text());
            mskVerificationDate.setText(today);
            blnFormBAChanged = true;
        });
    } else {
        steps.push_back([&] {
            cboCountry.setText("India");
            cboReturnCode.setListIndex(0);
            cboReturnType.setListIndex(0);
            cboCitizen.setListIndex(0);
            if (mskVerificationDate.text() == "__/__/____") mskVerificationDate.setText(today);
            mskValuationDate.setText(main.mskValuationDate.text());
            const std::string due = main.mskDueDate.text();
            const int month = static_cast<int>(basic::val(due.size() > 3 ? due.substr(3, 2) : ""));
            if (month == 7) cboAudited.setListIndex(0);
            if (month == 9) cboAudited.setListIndex(1);
            if (month == 11) cboAudited.setListIndex(2);
            master.close();
        });
        steps.push_back([&] {
            bank = openQuery(app_, app_.AssesseeConn, "Select * from Bank where AssesseeNo = ?",
                             {app_.CurrentAssesseeNo});
            if (bank.eof()) return;
            txtMICRCode.setText(text(bank.field("IFSCCode")));
            const db::Value type = bank.field("Account_Type");
            cboAccountType.setText(!type.isNull() && type.toText() == "Savings" ? "Saving"
                                                                                : "Current");
            txtBankAccountNo.setText(text(bank.field("Account_Number")));
        });
        steps.push_back([&] { bank.close(); });
    }

    for (const Step& step : steps) {
        try {
            step();
        } catch (const RuntimeError& error) {
            if (error.number() == SubscriptOutOfRange) continue;
            app_.reportError(HeaderContext, error);
            return;
        }
    }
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
        rs_ = openQuery(app, app.WTaxConn, sql, {app.CurrentAssesseeNo, app.CurrentAY});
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

// One stored column into one cell.
struct CellFill {
    int col;
    std::string_view column;
    std::string (*read)(const db::Value&);
};

void writeRow(ui::Grid& grid, int r, const db::Recordset& rs, const std::vector<CellFill>& cells) {
    for (const CellFill& c : cells) grid.setText(c.col, r, c.read(rs.field(c.column)));
}

// Writes one row per record from row k on, growing the grid as needed;
// answers the next free row.
int fillRows(ui::Grid& grid, ScheduleQuery& query, int k, const std::vector<CellFill>& cells,
             const std::function<void(const db::Recordset&, int)>& extra = {}) {
    query.each([&](const db::Recordset& rs) {
        ensureRow(grid, k);
        writeRow(grid, k, rs, cells);
        if (extra) extra(rs, k);
        ++k;
        return true;
    });
    return k;
}

void clearGrid(ui::Grid& grid) { grid.clearRange(1, 1, grid.maxCols(), grid.maxRows()); }

}  // namespace

void frmFormBA::FillSchedulesFromComputation() {
    auto& main = app_.form<shell::frmWealthMain>(shell::WealthMainFormName);
    // Records the grids have no row for are left out with one log record each.
    auto leftOut = [&](std::string_view what) {
        app_.errors().LogError(ScheduleContext,
                               RuntimeError(SubscriptOutOfRange, std::string(what)));
    };
    try {
        if (legacy()) {
            const ui::Grid& paid = main.sprSATax;
            for (int j = 1, last = paid.dataRowCnt(); j <= last; ++j) {
                auto& g = sprPrepaidTaxAndInterest;
                ensureRow(g, j);
                g.setText(1, j, paid.text(4, j));
                g.setText(2, j, paid.text(1, j) + ", " + paid.text(2, j));
                g.setText(3, j, paid.text(3, j));
                g.setText(4, j, basic::numberToText(basic::val(paid.value(6, j))));
            }
            clearGrid(sprDocumentsAttached);
            const ui::Grid& enclosures = main.sprEnclosure;
            for (int j = 1, last = enclosures.dataRowCnt(); j <= last; ++j) {
                ensureRow(sprDocumentsAttached, j);
                sprDocumentsAttached.setText(1, j, enclosures.text(1, j));
                sprDocumentsAttached.setText(2, j, enclosures.text(2, j));
            }
        } else {
            clearGrid(sprScheduleBTP);
            main.StoreOpenPrepaidPanel();
            ScheduleQuery q(app_, "PrePaidTaxes");
            fillRows(sprScheduleBTP, q, 1,
                     {{1, "BSRCode", text},
                      {2, "DateOfPayment", text},
                      {3, "ChallanSrNo", text},
                      {4, "Amount", number}});
            sprScheduleBTP_Change(4, 1);
        }

        clearGrid(sprImmovableProperty);
        {
            auto& g = sprImmovableProperty;
            int k = 1;
            if (legacy()) {
                {
                    ScheduleQuery q(app_, "Immovable Property Details", NotDeemed);
                    k = fillRows(g, q, k,
                                 {{2, "TypeOfProperty", text},
                                  {4, "NetValueOfProperty", number},
                                  {5, "DebtOwed", number},
                                  {6, "NetValue", number}},
                                 [&](const db::Recordset& rs, int r) {
                                     g.setText(1, r, "Building(s)");
                                     g.setText(
                                         3, r,
                                         text(rs.field("Address")) + ", " + text(rs.field("City")));
                                 });
                }
                ScheduleQuery q(app_, "Urban Land", NotDeemed);
                fillRows(g, q, k,
                         {{2, "UrbanLandDescription", text},
                          {3, "Address", text},
                          {4, "ValueOfUrbanLand", number},
                          {5, "DebtOwed", number},
                          {6, "NetAmount", number}},
                         [&](const db::Recordset&, int r) { g.setText(1, r, "Urban Land"); });
                sprImmovableProperty_Change(6, 1);
            } else {
                std::vector<CellFill> address;
                int col = 3;
                for (std::string_view column : {"Flat", "Premises", "Road", "Area", "City", "State",
                                                "Country", "pincode", "survey"})
                    address.push_back({col++, column, text});
                col = 15;
                for (std::string_view column :
                     {"NameRegValuer", "RegNoValuer", "DateofReportByValuer"})
                    address.push_back({col++, column, text});
                auto building = address;
                building.insert(building.end(), {{2, "TypeOfProperty", text},
                                                 {12, "NetValueOfProperty", number},
                                                 {13, "DebtOwed", number},
                                                 {14, "NetValue", number}});
                auto urban = address;
                urban.insert(urban.end(), {{2, "UrbanLandDescription", text},
                                           {12, "ValueOfUrbanLand", number},
                                           {13, "DebtOwed", number},
                                           {14, "NetAmount", number}});
                {
                    ScheduleQuery q(app_, "Immovable Property Details", NotDeemed);
                    k = fillRows(g, q, k, building,
                                 [&](const db::Recordset&, int r) { g.setText(1, r, "Building"); });
                }
                ScheduleQuery q(app_, "Urban Land", NotDeemed);
                fillRows(g, q, k, urban,
                         [&](const db::Recordset&, int r) { g.setText(1, r, "Urban Land"); });
                sprImmovableProperty_Change(14, 1);
            }
        }

        {
            auto& g = sprMovableProperty;
            const int rows = legacy() ? LegacyMovableRows : CurrentMovableRows;
            if (legacy())
                g.clearRange(2, 1, 2, rows);
            else
                g.clearRange(1, 1, g.maxCols(), rows);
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
                if (legacy()) {
                    g.setText(2, r,
                              basic::numberToText(basic::val(g.value(2, r)) +
                                                  rs.field("MovableValue").doubleOr(0)));
                    g.setText(3, r,
                              basic::numberToText(basic::val(g.value(3, r)) +
                                                  rs.field("DebtOwed").doubleOr(0)));
                    return true;
                }
                const db::Value desc = rs.field("MovableDesc");
                g.setText(1, r, desc.isNull() ? " " : desc.toText());
                writeRow(g, r, rs,
                         {{2, "MovableValue", number},
                          {3, "DebtOwed", number},
                          {4, "NetAmount", number}});
                return true;
            });
            if (skipped) leftOut("Movable property with a serial number outside the schedule");
            sprMovableProperty_Change(4, 1);
        }

        {
            auto& g = sprInducibleNetWealth;
            g.clearRange(1, 1, g.maxCols(), InwPersons);
            ScheduleQuery q(app_, "DeemedAssetDetails");
            const std::vector<CellFill> cells =
                legacy() ? std::vector<CellFill>{{1, "NameofOtherPerson", text},
                                                 {2, "Relationship", text},
                                                 {3, "DeemedAssetValue", number},
                                                 {4, "DebtOwed", number},
                                                 {5, "NetAmount", number}}
                         : std::vector<CellFill>{
                               {1, "NameofOtherPerson", text}, {2, "Relationship", text},
                               {3, "PANOther", text},          {4, "DeemedAssetValue", number},
                               {5, "DebtOwed", number},        {6, "NetAmount", number}};
            int k = 1;
            bool skipped = false;
            q.each([&](const db::Recordset& rs) {
                // The thirteenth row is the total.
                if (k > InwPersons) {
                    skipped = true;
                    return false;
                }
                writeRow(g, k++, rs, cells);
                return true;
            });
            if (skipped) leftOut("Deemed assets beyond the twelve rows of the schedule");
            sprInducibleNetWealth_Change(1, 1);
        }

        {
            auto& g = sprAssetInterest;
            clearGrid(g);
            ScheduleQuery q(app_, "InterestInFirmOrAOP", NotDeemed);
            if (legacy()) {
                fillRows(g, q, 1,
                         {{1, "NameAddressofFirm", text},
                          {2, "NameOfPartner", text},
                          {3, "ProfitSharingRatio", number},
                          {4, "ValueOfInterest", number},
                          {5, "DebtOwed", number},
                          {6, "NetAmount", number}});
                sprAssetInterest_Change(6, 1);
            } else {
                fillRows(g, q, 1,
                         {{1, "NameAddressofFirm", text},
                          {2, "AddressofFirm", text},
                          {3, "PANOfFirm", text},
                          {4, "NameOfPartner", text},
                          {5, "ProfitSharingRatio", number},
                          {6, "ValueOfInterest", number},
                          {7, "DebtOwed", number},
                          {8, "NetAmount", number}});
                sprAssetInterest_Change(8, 1);
            }
        }

        if (!legacy()) {
            auto& g = sprJewellery;
            clearGrid(g);
            jewelleryRows_.clear();
            {
                ScheduleQuery q(app_, "jewellery");
                fillRows(g, q, 1,
                         {{1, "ItemDesc", text},
                          {2, "Unit", text},
                          {3, "GrossWeight", text},
                          {4, "NetWeight", text},
                          {6, "ValOfPreAndSemiPreStones", textOrZero},
                          {7, "TotalValOfJewellery", textOrZero},
                          {8, "DebtOwned", textOrZero},
                          {9, "NetAmt", textOrZero},
                          {10, "NameRegValuer", text},
                          {11, "RegNoValuer", text},
                          {12, "DateofReportByValuer", text}},
                         [&](const db::Recordset& rs, int r) {
                             g.setCellType(5, r,
                                           ui::CellType::button(stonesCaption(
                                               rs.field("DescAndWeiOfPreAndSemiPreStones"))));
                             const db::Value no = rs.field("JwelleryNo");
                             if (!no.isNull()) jewelleryRows_.emplace(no.toInteger(), r);
                         });
            }
            sprJewellery_Change(9, 1);
            FillPreciousStonesFromComputation();
        }

        {
            auto& g = sprAssetsClaimedExempt;
            clearGrid(g);
            ScheduleQuery q(app_, "AssetUnderExemption");
            fillRows(g, q, 1,
                     {{1, "ExemptedAssetDesc", text},
                      {2, "ExemptedAmount", number},
                      {3, "DebtOwed", number},
                      {4, "ResonsForClaim", legacy() ? text : textOrZero}});
        }

        if (!legacy()) txtNetZizaraZez.setText(main.txtZizaraZezLiability.text());
        txtLateFilingInterest.setText(main.txtInterest.text());
    } catch (const RuntimeError& error) {
        app_.reportError(ScheduleContext, error);
    }
}

void frmFormBA::FillPreciousStonesFromComputation() {
    auto& g = sprPreciousStone;
    clearGrid(g);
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
        g.setText(2, k, text(rs.field("Description")));
        g.setText(3, k, textOrZero(rs.field("Weight")));
        g.setText(4, k, textOrZero(rs.field("ValueOfStones")));
        ++k;
        return true;
    });
}

}  // namespace levora::formba
