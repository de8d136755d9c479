#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "shell/App.h"
#include "shell/modules/LevoraMod.h"

namespace levora::output {

inline constexpr std::string_view ChallanFormName = "frmChallan282";

// The tax-applicable codes that a challan stores, one per tax option.
namespace taxcode {
inline constexpr int None = 0;
inline constexpr int HotelTax = 3;
inline constexpr int InterestTax = 4;
inline constexpr int ExpenditureTax = 5;
inline constexpr int EstateDuty = 6;
inline constexpr int GiftTax = 7;
inline constexpr int ZizaraZez = 8;
inline constexpr int SecTranTax = 9;
}  // namespace taxcode

// Advance-tax instalment of a challan date "dd/mm/yyyy": 1 to 4 by the day
// and month, "0" when the text holds no valid date.
std::string AdvTaxInstallmentNo(std::string_view challanDate);

// Education cess rate on tax plus surcharge for an A.Y., 0 for a year
// without one (the cess box is then left as it is).
double EducationCessRate(std::string_view assessmentYear);

// The challan list's type text of a type-of-payment code and instalment.
std::string PaymentTypeText(std::string_view typeCode, int installment);

// The challan 282 window: the assessee's challans, one shown at a time,
// saved in the forms database's Challan table and printed as Challan282.
class frmChallan282 : public ui::Form {
  public:
    explicit frmChallan282(shell::App& app);

    // Read by the challan print layout.
    std::int32_t lnChallanIT = 0;
    std::int32_t lnChallanSC = 0;
    std::int32_t lnEducationCess = 0;
    std::int32_t lnChallanInterest = 0;
    std::int32_t lnChallanPenalty = 0;
    std::int32_t lnChallanOther = 0;
    std::int32_t lnChallanTotal = 0;
    bool blnChallanChanged = false;
    int intPrevSelIndex = -1;

    std::int32_t currentChallanId() const { return CurrentChallanID; }
    const std::string& paymentTypeCode() const { return PaymentTypeCode; }
    int taxApplicableCode() const { return TaxApplicableCode; }

    void Form_Load() override;
    void Form_Activate() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    void Form_KeyDown(int& keyCode, int shift) override;

    // Public handlers; the list and the closing call the first themselves.
    // Save tells whether the challan was stored.
    bool cmdSave_Click();
    void cmdPreview_Click();
    void cmdPrint_Click();
    void cmdNew_Click();
    void cmdDelete1_Click();
    void cboChallanList_SelectionChange();
    void cboAssessmentYear_Click();

    // Storage; SaveChallan reports whether the row was stored.
    void LoadAllChallansForAssessee();
    void LoadChallan();
    bool SaveChallan();
    void LoadMasterData();
    void LoadBankCombo();
    void cboPaymentBank_Click();
    void ClearChallan();
    // The storage step of Delete: the current challan's row.
    void DeleteChallan();

    // Top
    ui::Label lblChallanList{*this, "lblChallanList"};
    ui::ComboBox cboChallanList{*this, "cboChallanList", ui::ComboStyle::DropDownList};
    shell::FpButton cmdNew{*this, "cmdNew"};
    shell::FpButton cmdDelete1{*this, "cmdDelete1"};
    shell::FpButton cmdSave{*this, "cmdSave"};
    shell::FpButton cmdPreview{*this, "cmdPreview"};
    shell::FpButton cmdPrint{*this, "cmdPrint"};
    // Header and tax applicable
    ui::Label lblChallanNo{*this, "lblChallanNo"};
    ui::Frame fraTaxApplicable{*this, "fraTaxApplicable"};
    ui::Label lblTaxApplicable{*this, "lblTaxApplicable"};
    ui::Label lblTickOneTax{*this, "lblTickOneTax"};
    ui::OptionButton optHotelTax{*this, "optHotelTax"};
    ui::OptionButton optInterestTax{*this, "optInterestTax"};
    ui::OptionButton optExpenditureTax{*this, "optExpenditureTax"};
    ui::OptionButton optEstateDuty{*this, "optEstateDuty"};
    ui::OptionButton optGiftTax{*this, "optGiftTax"};
    ui::OptionButton optZizaraZez{*this, "optZizaraZez"};
    ui::OptionButton optSecTranTax{*this, "optSecTranTax"};
    // Assessee
    ui::Label lblPan{*this, "lblPan"};
    ui::TextBox txtPan{*this, "txtPan"};
    ui::Label lblAssessmentYear{*this, "lblAssessmentYear"};
    ui::ComboBox cboAssessmentYear{*this, "cboAssessmentYear"};
    ui::Label lblFinancialYear{*this, "lblFinancialYear"};
    ui::MaskedBox mskFinancialYear{*this, "mskFinancialYear"};
    ui::Label lblChallanDate{*this, "lblChallanDate"};
    ui::MaskedBox mskChallanDate{*this, "mskChallanDate"};
    ui::CheckBox chkPANBarCode{*this, "chkPANBarCode"};
    ui::Label lblName{*this, "lblName"};
    ui::TextBox txtName{*this, "txtName"};
    ui::Label lblAddress{*this, "lblAddress"};
    ui::TextBox txtAddress1{*this, "txtAddress1"};
    ui::TextBox txtAddress2{*this, "txtAddress2"};
    // Type of payment
    ui::Frame fraTypeOfPayment{*this, "fraTypeOfPayment"};
    ui::Label lblTypeOfPayment{*this, "lblTypeOfPayment"};
    ui::Label lblTickOnePayment{*this, "lblTickOnePayment"};
    ui::OptionButton optAdvTax{*this, "optAdvTax"};
    ui::OptionButton optSATax{*this, "optSATax"};
    ui::OptionButton optRegularAssmtTax{*this, "optRegularAssmtTax"};
    ui::Label labInstallmentNo{*this, "labInstallmentNo"};
    ui::TextBox txtInstallmentNo{*this, "txtInstallmentNo"};
    // Amounts
    ui::Frame fraDetailsOfPayment{*this, "fraDetailsOfPayment"};
    ui::Label lblAmountHead{*this, "lblAmountHead"};
    ui::Label lblIncomeTax{*this, "lblIncomeTax"};
    ui::TextBox txtIncomeTax{*this, "txtIncomeTax"};
    ui::Label lblSurcharge{*this, "lblSurcharge"};
    ui::TextBox txtSurcharge{*this, "txtSurcharge"};
    ui::Label lblEducationCess{*this, "lblEducationCess"};
    ui::TextBox txtEducationCess{*this, "txtEducationCess"};
    ui::Label lblInterest{*this, "lblInterest"};
    ui::TextBox txtInterest{*this, "txtInterest"};
    ui::Label lblPenalty{*this, "lblPenalty"};
    ui::TextBox txtPenalty{*this, "txtPenalty"};
    ui::Label lblOther{*this, "lblOther"};
    ui::TextBox txtOther{*this, "txtOther"};
    ui::Label linTotalRule{*this, "linTotalRule"};
    ui::Label lblTotal{*this, "lblTotal"};
    ui::TextBox txtTotal{*this, "txtTotal"};
    // Cheque
    ui::Label lblChequeNo{*this, "lblChequeNo"};
    ui::TextBox txtChequeNo{*this, "txtChequeNo"};
    ui::Label lblChqDate{*this, "lblChqDate"};
    ui::MaskedBox mskChqDate{*this, "mskChqDate"};
    ui::Label lblDrawnOn{*this, "lblDrawnOn"};
    ui::ComboBox cboDrawnOn{*this, "cboDrawnOn"};
    // Receiving bank
    ui::Frame fraReceivingBank{*this, "fraReceivingBank"};
    ui::Label lblPaymentBank{*this, "lblPaymentBank"};
    ui::ComboBox cboPaymentBank{*this, "cboPaymentBank"};
    ui::Label lblBSRCode{*this, "lblBSRCode"};
    ui::TextBox txtBSRCode{*this, "txtBSRCode"};
    ui::Label lblDateOfPayment{*this, "lblDateOfPayment"};
    ui::MaskedBox mskDateOfPayment{*this, "mskDateOfPayment"};
    ui::Label lblChallanSrNo{*this, "lblChallanSrNo"};
    ui::TextBox txtChallanSrNo{*this, "txtChallanSrNo"};
    // Print margins
    ui::Label lblLeftMargin{*this, "lblLeftMargin"};
    ui::TextBox txtLeftMargin{*this, "txtLeftMargin"};
    ui::UpDown updLeftMargin{*this, "updLeftMargin"};
    ui::Label lblTopMargin{*this, "lblTopMargin"};
    ui::TextBox txtTopMargin{*this, "txtTopMargin"};
    ui::UpDown updTopMargin{*this, "updTopMargin"};

  private:
    void layOut();
    void wireEvents();
    void edited() { blnChallanChanged = true; }
    // Why the six amounts, with `typed` in one of them, cannot stand: their
    // total, as CalcChallanTotal would work it out, is past the 32-bit limit
    // of the challan's figures. "" when they can.
    std::string totalRefusal(const ui::TextBox& typedBox, const std::string& typed,
                             bool cessRule) const;
    // Sets the A.Y. text without the choice's own handler.
    void setYearText(const std::string& year);
    // Selects no list row, with the selection's handler.
    void selectNoChallan();
    void amountChanged(ui::TextBox& box, std::int32_t& member, bool cessRule,
                       std::string_view context);
    void applyCessRule();
    void CalcChallanTotal();
    void SetAdvTaxInstallmentNo();
    void setPaymentType(std::string code);
    std::string readSetting(std::string_view value) const;
    void writeSetting(std::string_view value, const std::string& text) const;
    void startCalculator(bool levoraCalc);
    // The list row of a challan, its five texts.
    std::vector<std::string> listRow(const std::string& year, const std::string& date,
                                     const std::string& type, std::int32_t total,
                                     std::int32_t id) const;

    shell::App& app_;
    std::int32_t CurrentChallanID = 0;
    bool ChallanIsNew = false;
    bool SelectionCancelled = false;
    bool BankListLoaded = false;
    bool settingYear_ = false;
    std::string ChallanNoText = "ITNS282";
    std::string PaymentTypeCode = "300";
    int TaxApplicableCode = taxcode::None;
};

}  // namespace levora::output
