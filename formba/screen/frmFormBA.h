#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "shell/App.h"
#include "shell/modules/LevoraMod.h"

namespace levora::shell {
class frmWealthMain;
}

namespace levora::formba {

inline constexpr std::string_view FormBAFormName = "frmFormBA";
inline constexpr std::string_view FormBACaption = "Form BA - Return Of Net Wealth";
inline constexpr std::string_view FilledFromComputation = "Filled from Computation";
inline constexpr std::string_view FilledFromSavedData = "Filled from Saved Data";
// The largest amount the return takes from a file: the figure cells' own
// limit and the 14 digits its amount boxes take, well inside what the totals'
// arithmetic keeps to the last digit, so that a return is filed with the
// figures it was given.
inline constexpr double LargestAmount = 99999999999999.0;
// Asked when closing the window would lose what was typed since the return
// was opened or last saved.
inline constexpr std::string_view UnsavedReturnQuestion =
    "The return has changes that are not saved. Save them before closing?";
// Asked instead when this opening's one save of the earlier edition is used.
inline constexpr std::string_view SaveUsedQuestion =
    "The return has changes that are not saved, and this opening's one save is used: they can "
    "be saved only after the return is opened again. Close without them?";
class frmFormBA;
struct ComputationFill;
// One step of the header fill that reads the assessee's master row.
using MasterField = std::function<void(const db::Recordset& master)>;

// What other parts of the program add to the return window. attach runs once
// the controls exist, before the load, to wire the controls and buttons they
// handle; loadSavedReturn runs at the load and answers whether a saved return
// was there (the window is then not filled from the computation); it sets
// the label that tells where the data came from.
struct FormBAExtension {
    std::function<void(frmFormBA&)> attach;
    std::function<bool(frmFormBA&)> loadSavedReturn;
    // The earlier edition's PAN shape check: its header fill shows only a PAN
    // that passes.
    std::function<bool(std::string_view)> IsValidPanFormat;
};

// Registers the return window with the App, with the extensions of the parts
// built into the program.
void registerFormBAForms(shell::App& app, std::vector<FormBAExtension> extensions = {});

// The Print button of both editions once the current edition has staged:
// shows the print dialog for Form BA modally and leaves the window with the
// default pointer. A cancelled printer dialog ends it quietly; another
// failure is logged under errorContext and shown.
void ShowFormBAPrintDialog(shell::App& app, ui::Form& frmFormBA, std::string_view errorContext);

// The return Form BA of the current assessee and year: header fields, the
// statements of net wealth and of tax, nine schedule grids (fewer, and some of
// its own, in the earlier edition) and the figures that keep themselves current.
class frmFormBA : public ui::Form {
  public:
    frmFormBA(shell::App& app, std::vector<FormBAExtension> extensions = {});

    shell::App& app() const { return app_; }
    bool legacy() const { return app_.edition() == shell::Edition::Legacy; }
    // The year the return opened with: its figures are that year's, and it is
    // kept under that year whatever the start form's year list shows meanwhile.
    const shell::TaxYear& year() const { return year_; }

    // Load, save and close.
    void Form_Load() override;
    // Saves as the part of the program that stores the return does; true once
    // stored. Nothing typed since is lost without a question.
    bool cmdSave_Click();
    void cmdClose_Click();
    // The close box and the program's end ask before what was typed is lost.
    void Form_QueryUnload(int& cancel, int unloadMode) override;

    // The store behind Save, set by the part of the program that keeps the
    // return (a data file, or the earlier edition's tables): false, once the
    // reason is shown, when nothing was stored.
    std::function<bool()> saveReturn;

    // Header.
    void cboReturnType_Click();
    void chkFirstReturnYes_Click();
    void chkFirstReturnNo_Click();
    void chkAssessedToITYes_Click();
    void chkAssessedToITNo_Click();
    void ChkCapacityReprYes_Click();
    void ChkCapacityReprNo_Click();
    void cmdOK_Click();
    void mskPAN_Validate(bool& cancel);

    // Grids.
    void sprScheduleBTP_Change(int col, int row);
    void sprImmovableProperty_Change(int col, int row);
    void sprMovableProperty_Change(int col, int row);
    void sprJewellery_Change(int col, int row);
    void sprInducibleNetWealth_Change(int col, int row);
    void sprAssetInterest_Change(int col, int row);
    void sprScheduleOPR_Change(int col, int row);
    void sprImmovableProperty_KeyDown(int& keyCode, int shift);
    void sprMovableProperty_KeyDown(int& keyCode, int shift);
    void sprInducibleNetWealth_KeyDown(int& keyCode, int shift);
    void sprAssetInterest_KeyDown(int& keyCode, int shift);
    void sprAssetsClaimedExempt_KeyDown(int& keyCode, int shift);
    void sprImmovableProperty_KeyPress(int& keyAscii);
    void sprAssetsClaimedExempt_KeyPress(int& keyAscii);
    void sprJewellery_ButtonClicked(int col, int row, int buttonDown);
    void mnuDeleteRow_Click();

    // Figures of the return.
    void txtAmtBTPTotal_Change();
    void txtAggregateImmovableProperty_Change();
    void TotalValMovableProp_Change();
    void txtJewlNetAmtTotal_Change();
    void txtTotalInterestAmount_Change();
    void NetWealthTerm_Change();  // any of the five aggregate boxes
    void TaxTerm_Change();        // the tax or the interest
    void Settlement_Change();     // total tax and interest, or the taxes paid
    void OtherPropertyTerm_Change();
    void OtherPropertyNet_Change();
    void txtNetZizaraZez_KeyPress(int& keyAscii);
    void txtLateFilingInterest_KeyPress(int& keyAscii);

    // Fills.
    void cmdFillFromComputation_Click();
    void FillHeaderFromAssessee();
    void FillSchedulesFromComputation();
    void FillPreciousStonesFromComputation();

    // Above the tab control.
    ui::Label Label1{*this, "Label1"};
    ui::Label Label31{*this, "Label31"};
    ui::Label Label34{*this, "Label34"};
    ui::Label Label3_10{*this, "Label3(10)"};
    ui::MaskedBox mskAY{*this, "mskAY"};
    ui::Label lblFillFrom{*this, "lblFillFrom"};
    ui::Button cmdFillFromComputation{*this, "cmdFillFromComputation"};
    ui::Button btnGenerate{*this, "btnGenerate"};
    ui::Button cmdSave{*this, "cmdSave"};
    ui::Button cmdValidatitor{*this, "cmdValidatitor"};
    ui::Button cmdPreview{*this, "cmdPreview"};
    ui::Button btnImport{*this, "btnImport"};
    ui::Button cmdPrint{*this, "cmdPrint"};
    ui::Button cmdClose{*this, "cmdClose"};
    ui::Menu mnuSpreadContext{*this, "mnuSpreadContext"};
    ui::Menu mnuPreviewSheet{*this, "mnuPreviewSheet", &mnuSpreadContext};
    ui::Menu mnuPrintSheet{*this, "mnuPrintSheet", &mnuSpreadContext};
    ui::Menu mnuDeleteRow{*this, "mnuDeleteRow", &mnuSpreadContext};
    ui::TabControl SSTab1{*this, "SSTab1", 6};

    // Page "General Information".
    ui::Frame Frame_0{*this, "Frame(0)"};
    ui::Label lblGeneralStrip{*this, "lblGeneralStrip"};
    ui::Label lblFilingStrip{*this, "lblFilingStrip"};
    ui::MaskedBox mskPAN{*this, "mskPAN"};
    ui::ComboBox cboStatus{*this, "cboStatus", ui::ComboStyle::DropDownList};
    ui::TextBox txtFirstName{*this, "txtFirstName"};
    ui::TextBox txtMiddleName{*this, "txtMiddleName"};
    ui::TextBox txtName{*this, "txtName"};
    ui::TextBox txtAddress1{*this, "txtAddress1"};
    ui::TextBox txtAddress2{*this, "txtAddress2"};
    ui::TextBox txtAddress3{*this, "txtAddress3"};
    ui::TextBox txtAddress4{*this, "txtAddress4"};
    ui::TextBox txtTown{*this, "txtTown"};
    ui::ComboBox cboState{*this, "cboState", ui::ComboStyle::DropDownCombo};
    ui::ComboBox cboCountry{*this, "cboCountry", ui::ComboStyle::DropDownList};
    ui::MaskedBox mskPin{*this, "mskPin"};
    ui::ComboBox cboSex{*this, "cboSex", ui::ComboStyle::DropDownCombo};
    ui::MaskedBox mskDOB{*this, "mskDOB"};
    ui::MaskedBox mskSTDCode{*this, "mskSTDCode"};
    ui::MaskedBox mskPhone{*this, "mskPhone"};
    ui::MaskedBox mskMobileNo{*this, "mskMobileNo"};
    ui::TextBox txtEmail{*this, "txtEmail"};
    ui::TextBox txtWard{*this, "txtWard"};
    ui::ComboBox cboCitizen{*this, "cboCitizen", ui::ComboStyle::DropDownCombo};
    ui::ComboBox cboReturnCode{*this, "cboReturnCode", ui::ComboStyle::DropDownCombo};
    ui::ComboBox cboResStatus{*this, "cboResStatus", ui::ComboStyle::DropDownList};
    ui::ComboBox cboReturnType{*this, "cboReturnType", ui::ComboStyle::DropDownList};
    ui::CheckBox chkFirstReturnYes{*this, "chkFirstReturnYes"};
    ui::CheckBox chkFirstReturnNo{*this, "chkFirstReturnNo"};
    ui::TextBox txtReceiptNo{*this, "txtReceiptNo"};
    ui::MaskedBox mskOriFillDate{*this, "mskOriFillDate"};
    ui::MaskedBox mskValuationDate{*this, "mskValuationDate"};
    ui::CheckBox ChkCapacityReprYes{*this, "ChkCapacityReprYes"};
    ui::CheckBox ChkCapacityReprNo{*this, "ChkCapacityReprNo"};
    ui::TextBox txtReprName{*this, "txtReprName"};
    ui::TextBox txtReprAddress{*this, "txtReprAddress"};
    ui::MaskedBox mskReprPAN{*this, "mskReprPAN"};
    ui::ComboBox cboApplicableSec{*this, "cboApplicableSec", ui::ComboStyle::DropDownCombo};
    ui::CheckBox chkAssessedToITYes{*this, "chkAssessedToITYes"};
    ui::CheckBox chkAssessedToITNo{*this, "chkAssessedToITNo"};

    // Page "PART-B": statement of net wealth, of tax, verification.
    ui::Frame Frame_1{*this, "Frame(1)"};
    ui::Label lblWealthStrip{*this, "lblWealthStrip"};
    ui::TextBox txtAggImmovableProperty{*this, "txtAggImmovableProperty"};
    ui::TextBox txtAggMovableProperty{*this, "txtAggMovableProperty"};
    ui::TextBox txtAggrValOfJewellery{*this, "txtAggrValOfJewellery"};
    ui::TextBox txtInducibleNetWealth{*this, "txtInducibleNetWealth"};
    ui::TextBox txtAggValueOfInterest{*this, "txtAggValueOfInterest"};
    ui::TextBox txtNETWEALTHInFigure{*this, "txtNETWEALTHInFigure"};
    ui::Frame Frame_2{*this, "Frame(2)"};
    ui::Label lblTaxStrip{*this, "lblTaxStrip"};
    ui::TextBox txtNetZizaraZez{*this, "txtNetZizaraZez"};
    ui::TextBox txtLateFilingInterest{*this, "txtLateFilingInterest"};
    ui::TextBox txtTotalTaxAndInterest{*this, "txtTotalTaxAndInterest"};
    ui::TextBox txtTaxInterestPaid{*this, "txtTaxInterestPaid"};
    ui::TextBox txtAmtPayable{*this, "txtAmtPayable"};
    ui::TextBox txtRefundAmount{*this, "txtRefundAmount"};
    ui::TextBox txtBankAccountNo{*this, "txtBankAccountNo"};
    ui::TextBox txtMICRCode{*this, "txtMICRCode"};
    ui::ComboBox cboAccountType{*this, "cboAccountType", ui::ComboStyle::DropDownCombo};
    ui::ComboBox cboAudited{*this, "cboAudited", ui::ComboStyle::DropDownList};
    ui::Frame Frame_4{*this, "Frame(4)"};
    ui::Label lblVerificationStrip{*this, "lblVerificationStrip"};
    ui::TextBox txtVerificationName{*this, "txtVerificationName"};
    ui::TextBox txtVerificationFather{*this, "txtVerificationFather"};
    ui::MaskedBox mskVerificationPAN{*this, "mskVerificationPAN"};
    ui::TextBox txtVerificationCapacity{*this, "txtVerificationCapacity"};
    ui::MaskedBox mskVerificationDate{*this, "mskVerificationDate"};
    ui::TextBox txtVerificationPlace{*this, "txtVerificationPlace"};

    // Page "Schedule Details-1".
    ui::Frame Frame1{*this, "Frame1"};
    ui::Grid sprScheduleBTP{*this, "sprScheduleBTP", 4, 4};
    ui::TextBox txtAmtBTPTotal{*this, "txtAmtBTPTotal"};
    ui::Grid sprImmovableProperty{*this, "sprImmovableProperty", 17, 5};
    ui::TextBox txtAggregateImmovableProperty{*this, "txtAggregateImmovableProperty"};
    ui::Grid sprMovableProperty{*this, "sprMovableProperty", 4, 3};
    ui::TextBox TotalValMovableProp{*this, "TotalValMovableProp"};

    // Page "Schedule Details-2".
    ui::Grid sprJewellery{*this, "sprJewellery", 12, 4};
    ui::TextBox txtJewlNetAmtTotal{*this, "txtJewlNetAmtTotal"};
    ui::Grid sprInducibleNetWealth{*this, "sprInducibleNetWealth", 6, 13};
    ui::Frame frPreciousStone{*this, "frPreciousStone"};
    ui::Grid sprPreciousStone{*this, "sprPreciousStone", 4, 3};
    ui::Button cmdOK{*this, "cmdOK"};

    // Page "Schedule Details-3".
    ui::Frame Frame2{*this, "Frame2"};
    ui::Grid sprAssetInterest{*this, "sprAssetInterest", 8, 5};
    ui::TextBox txtTotalInterestAmount{*this, "txtTotalInterestAmount"};
    ui::Grid sprAssetsClaimedExempt{*this, "sprAssetsClaimedExempt", 4, 5};

    // Page "Schedule-OPR".
    ui::Grid sprScheduleOPR{*this, "sprScheduleOPR", 12, 5};
    ui::TextBox txtMovTotalDeposit{*this, "txtMovTotalDeposit"};
    ui::TextBox txtMovAmtBondInvestment{*this, "txtMovAmtBondInvestment"};
    ui::TextBox txtMovAmtPostal{*this, "txtMovAmtPostal"};
    ui::TextBox txtMovAmtFirm{*this, "txtMovAmtFirm"};
    ui::TextBox txtMovAmtOther{*this, "txtMovAmtOther"};
    ui::TextBox txtTotalValOtherProperty{*this, "txtTotalValOtherProperty"};
    ui::TextBox txtTotalLiabilityOtherProp{*this, "txtTotalLiabilityOtherProp"};
    ui::TextBox txtNetAmtOthProperty{*this, "txtNetAmtOthProperty"};

    // The earlier edition's own controls; their handlers belong to that
    // edition's part of the program.
    ui::Frame Frame_3{*this, "Frame(3)"};
    ui::CheckBox chkAddrRes{*this, "chkAddrRes"};
    ui::CheckBox chkAddrOffice{*this, "chkAddrOffice"};
    ui::CheckBox chkChangeAddressYes{*this, "chkChangeAddressYes"};
    ui::CheckBox chkChangeAddressNo{*this, "chkChangeAddressNo"};
    ui::CheckBox chkAddrChangeRes{*this, "chkAddrChangeRes"};
    ui::CheckBox chkAddrChangeOffice{*this, "chkAddrChangeOffice"};
    ui::TextBox txtFax{*this, "txtFax"};
    ui::TextBox txtOldWard{*this, "txtOldWard"};
    ui::ComboBox cboReturnTypeSection{*this, "cboReturnTypeSection", ui::ComboStyle::DropDownList};
    ui::MaskedBox mskVerificationAY{*this, "mskVerificationAY"};
    ui::MaskedBox mskVerificationValuationDate{*this, "mskVerificationValuationDate"};
    ui::Grid sprPrepaidTaxAndInterest{*this, "sprPrepaidTaxAndInterest", 4, 5};
    ui::TextBox txtTotalPrepaidTax{*this, "txtTotalPrepaidTax"};
    ui::TextBox txtBalanceTaxAndInterest{*this, "txtBalanceTaxAndInterest"};
    ui::Grid sprDocumentsAttached{*this, "sprDocumentsAttached", 2, 5};
    ui::Button cmdPDFReturn{*this, "cmdPDFReturn"};
    ui::Button cmdPopulateFromChallan{*this, "cmdPopulateFromChallan"};
    // A hidden menu that nothing shows; its items do nothing.
    ui::Menu mnuFrameContextMenu{*this, "mnuFrameContextMenu"};
    ui::Menu mnuExpand{*this, "mnuExpand", &mnuFrameContextMenu};
    ui::Menu mnuExpandAll{*this, "mnuExpandAll", &mnuFrameContextMenu};
    ui::Menu mnuCollapse{*this, "mnuCollapse", &mnuFrameContextMenu};
    ui::Menu mnuCollapseAll{*this, "mnuCollapseAll", &mnuFrameContextMenu};
    ui::Menu mnuFindIndex{*this, "mnuFindIndex", &mnuFrameContextMenu};
    bool blnFormBAChanged = false;

    // Cost total of the other-properties grid.
    double dblOPR = 0;

    // Labels of the fields and the schedule captions, made by the layout.
    std::vector<std::unique_ptr<ui::Label>> fieldLabels;

    // A label of the layout beside a field.
    ui::Label& fieldLabelFor(std::string caption, ui::Control& container, double left, double top,
                             double width, double height);

    // The box of taxes paid and of the amount payable, named apart by edition.
    ui::TextBox& taxesPaidBox() { return legacy() ? txtTotalPrepaidTax : txtTaxInterestPaid; }
    ui::TextBox& payableBox() { return legacy() ? txtBalanceTaxAndInterest : txtAmtPayable; }

  private:
    void designControls();
    void layOut();
    void layOutLegacy();
    void layOutCommon(const std::vector<ui::Button*>& buttons, double buttonWidth);
    void layOutVerification(ui::Frame& frame, double top, bool withPan);
    ui::Label& strip(ui::Label& label, std::string caption, ui::Control& frame, double left,
                     double width);
    ui::Label& captionOver(ui::Grid& grid, ui::Control* container, int page, double left,
                           double top);
    // Places a grid under its caption, with its total box below; answers the
    // top of what follows.
    double placeGrid(ui::Grid& grid, ui::Control* container, int page, double top, double height,
                     ui::TextBox* total);
    void wireEvents();
    // Every box, list, tick and grid cell as it stands, to tell whether
    // anything typed since the load or the last save would be lost.
    std::string typedState() const;
    // When closing would lose what was typed, asks: Yes saves (and the
    // window stays if that fails), No lets it go, Cancel stays. False when
    // the window stays.
    bool mayClose();
    ui::Label& addLabel(std::string caption, ui::Control* container, int page, double left,
                        double top, double width, double height);

    // Grid conventions shared by several grids.
    void sumColumnInto(const ui::Grid& grid, int col, ui::TextBox& box);
    void advancePastLast(ui::Grid& grid, bool forward);
    void gridKeyDown(ui::Grid& grid, int& keyCode, int shift, bool ctrlInsert);
    void gridMouseUp(int button);
    void enterAcross(ui::Grid& grid, int lastAcross);
    void joinEqualFirms(int row);
    void pairTicked(ui::CheckBox& ticked, ui::CheckBox& other);

    // The fills' readers of the start form's boxes.
    ui::Form& startForm();

    // The header fill's steps.
    std::vector<MasterField> masterFields(const db::Value& status);
    void legacyPan(const db::Value& pan);
    void fillVerification(const db::Recordset& master, const db::Value& status);
    void fillFilingDefaults(const shell::frmWealthMain& main);
    void fillLegacyFilingDefaults(const shell::frmWealthMain& main);

    // The schedules' fills from the computation, one per schedule.
    void copyStartFormSchedules();
    void fillTaxPaid(const ComputationFill& fill);
    void fillImmovable(const ComputationFill& fill);
    void fillMovable(const ComputationFill& fill);
    void fillDeemed(const ComputationFill& fill);
    void fillFirms(const ComputationFill& fill);
    void fillJewellery(const ComputationFill& fill);
    void fillExempt(const ComputationFill& fill);

    shell::App& app_;
    std::vector<FormBAExtension> extensions_;
    // The row of each jewellery item the schedule fill placed, by its number.
    std::map<std::int64_t, int> jewelleryRows_;
    std::string storedState_;
    shell::TaxYear year_;
    // The start form's lock of that year, kept while the return is open, so
    // that no other copy opens the year and stores over this one.
    std::shared_ptr<const process::FileLock> yearHold_;
};

}  // namespace levora::formba
