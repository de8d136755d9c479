// Net wealth and wealth tax: the chain of change handlers over the amount
// boxes, the interest for late filing u/s 17(B) and the clearing before a load.

#include <chrono>

#include "platform/basic/Conversions.h"
#include "platform/basic/Dates.h"
#include "platform/basic/Strings.h"
#include "platform/db/Recordset.h"
#include "shell/frmWealthMain.h"
#include "shell/modules/LevoraMod.h"

namespace levora::shell {

namespace {

double amount(const ui::TextBox& box) { return basic::val(box.text()); }

// Setting the text runs the box's own change handler, which is how one figure carries on to the
// next.
void writeAmount(ui::TextBox& box, double value) { box.setText(basic::figureText(value)); }

std::string today(const basic::Clock& clock) {
    const auto day = std::chrono::floor<std::chrono::days>(clock.now());
    return basic::formatDate(basic::Date{day});
}

}  // namespace

void frmWealthMain::txtAssetsSec2ea_Change() {
    writeAmount(txtTotalAssets, amount(txtAssetsSec2ea) + amount(txtDeemedAssets));
}

void frmWealthMain::txtTotalAssets_Change() {
    // Exempted assets are shown for reporting only; the earlier edition
    // still subtracted them.
    const double chargeable =
        legacy() ? amount(txtTotalAssets) - amount(txtExemptedAssets) : amount(txtTotalAssets);
    writeAmount(txtAssetsChargeableToWTax, chargeable);
}

void frmWealthMain::txtAssetsChargeableToWTax_Change() {
    // Debts above the assets give 0, not a negative wealth: 500000 less 700000 writes 0.
    const double net = amount(txtAssetsChargeableToWTax) - amount(txtLessDebt);
    writeAmount(txtNetWealth, net < 0 ? 0 : net);
}

void frmWealthMain::txtNetWealth_Change() {
    // A blanked box stops the chain here; going on would write a figure where the clearing wants
    // blanks.
    if (txtNetWealth.text().empty()) return;
    writeAmount(txtNetWealthRoundedOff, RoundToHundred(amount(txtNetWealth)));
}

void frmWealthMain::txtNetWealthRoundedOff_Change() {
    // Only the part above the exempted amount is taxed: 4500000 with 3000000 exempted leaves
    // 1500000, on which the next handler figures 15000.
    const double taxable = amount(txtNetWealthRoundedOff) - amount(txtExemptedAmount);
    writeAmount(txtTaxableWealth, taxable > 0 ? taxable : 0);
}

void frmWealthMain::txtTaxableWealth_Change() {
    writeAmount(txtZizaraZezLiability, amount(txtTaxableWealth) * 0.01);
}

void frmWealthMain::txtZizaraZezLiability_Change() {
    // Interest depends on the liability, so it is refigured before the total. The second call
    // updates the total even when the interest text stays as it was, such as blank for a return
    // that is not late.
    mskRetDate_Change();
    txtInterest_Change();
}

void frmWealthMain::txtInterest_Change() {
    writeAmount(txtTaxIntPayable, amount(txtZizaraZezLiability) + amount(txtInterest));
}

void frmWealthMain::txtTaxIntPayable_Change() {
    const double payable = amount(txtTaxIntPayable);
    const double prepaid = amount(txtPrepaidTax);
    // At most one side ends above 0: 10200 payable with 12000 prepaid gives a refund of 1800 and a
    // balance of 0, and equal amounts give 0 in both.
    const double due = payable - prepaid;
    if (due > 0) {
        writeAmount(txtBalanceTaxIntPayable, due);
        writeAmount(txtTaxRefund, 0);
    } else {
        writeAmount(txtTaxRefund, prepaid - payable);
        writeAmount(txtBalanceTaxIntPayable, 0);
    }
}

// Counts the months to charge, 0 when either date does not parse or the return is not late.
int frmWealthMain::InterestMonths() const {
    const auto due = basic::parseDate(mskDueDate.text());
    const auto filed = basic::parseDate(mskRetDate.text());
    if (!due || !filed || *filed <= *due) return 0;
    if (due->year() == filed->year() && due->month() == filed->month()) return 1;
    // Every month or part of a month from the day after the due date counts.
    const basic::Date from{std::chrono::sys_days{*due} + std::chrono::days{1}};
    // Due 30/09/2014 and filed 10/01/2015 counts from 01/10/2014: 1 + 12 * 1 + (1 - 10) = 4, for
    // October to January.
    const int years = static_cast<int>(filed->year()) - static_cast<int>(from.year());
    const int months = static_cast<int>(static_cast<unsigned>(filed->month())) -
                       static_cast<int>(static_cast<unsigned>(from.month()));
    return 1 + 12 * years + months;
}

void frmWealthMain::writeInterest(bool rounded) {
    const int months = InterestMonths();
    if (months == 0) {
        txtInterest.setText("");
        return;
    }
    // One percent of the liability for each month: 10000 over 2 months gives 200. With rounded
    // set, a half goes to the even number, so 12.5 becomes 12.
    const double interest = amount(txtZizaraZezLiability) * 0.01 * months;
    writeAmount(txtInterest, rounded ? basic::roundHalfEven(interest) : interest);
}

void frmWealthMain::mskDueDate_Change() {
    try {
        writeInterest(false);
    } catch (const RuntimeError& error) {
        app_.reportError("frmZizaraZezMain - mskDueDate_Change", error);
    }
}

void frmWealthMain::mskRetDate_Change() {
    try {
        // Only the current edition rounds here; a change of the due date writes the unrounded
        // figure in both.
        writeInterest(!legacy());
    } catch (const RuntimeError& error) {
        app_.reportError("frmZizaraZezMain - mskRetDate_Change", error);
    }
}

void frmWealthMain::chkAudited_Click() {
    const std::string year = yearDigits(cboFY.text());
    mskDueDate.setText((chkAudited.value() == ui::CheckBox::Checked ? "30/09/" : "31/07/") + year);
    mskRetDate.setText(today(app_.clock()));
}

void frmWealthMain::ClearTaxComputation() {
    try {
        // The order follows the chain: blanking a box can make its handler write figures into
        // later ones, which are then blanked in their turn.
        for (ui::TextBox* box :
             {&txtAssetsSec2ea, &txtDeemedAssets, &txtTotalAssets, &txtExemptedAssets,
              &txtAssetsChargeableToWTax, &txtLessDebt, &txtNetWealth, &txtNetWealthRoundedOff,
              &txtTaxableWealth, &txtZizaraZezLiability})
            box->setText("");
        mskRetDate.setText(today(app_.clock()));
        if (chkAudited.value() == ui::CheckBox::Checked) {
            // Already ticked from the year shown before: ticking again runs
            // nothing, so date the due date in this year here.
            chkAudited_Click();
        } else {
            chkAudited.setValue(ui::CheckBox::Checked);
        }

        app_.SqlText = "Select AuditRetDueDate From AYRetDate where AY = ?";
        db::Recordset rs;
        rs.open(app_.SqlText, app_.db.ITConn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                {app_.run.CurrentAY.AYStartYear()});
        // A stored due date replaces the 30/09 that the tick sets, so this must come after it;
        // with no row or an empty date, the 30/09 stays.
        if (!rs.eof()) {
            const std::string due = storedDateText(rs.field("AuditRetDueDate"));
            if (!due.empty()) mskDueDate.setText(due);
        }
        rs.close();

        // These are left to the end because blanking the liability and setting the dates write
        // into them.
        for (ui::TextBox* box : {&txtInterest, &txtTaxIntPayable, &txtPrepaidTax,
                                 &txtBalanceTaxIntPayable, &txtTaxRefund})
            box->setText("");
    } catch (const RuntimeError& error) {
        app_.reportError("frmZizaraZezMain - ClearTaxComputation", error);
    }
}

}  // namespace levora::shell
