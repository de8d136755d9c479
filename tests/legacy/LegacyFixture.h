#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "legacy/LegacyFormBA.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "tests/shell/StartFormFixture.h"

namespace levora::legacy::test {

// The controls of the earlier edition's Form BA screen that its storage,
// handlers and printed form use, under the screen's names.
class StandInFormBA : public ui::Form {
  public:
    explicit StandInFormBA(ui::FormHost& host) : ui::Form(host, std::string(FormBAFormName)) {
        for (const char* s : {"Individual", "Hindu Undivided Family", "Companies"})
            cboStatus.addItem(s);
        for (const char* s : {"Male", "Female"}) cboSex.addItem(s);
        for (const char* s : {"Resident", "Non-Resident", "R-NOR"}) cboResStatus.addItem(s);
        for (const char* s : {"Original", "Revised"}) cboReturnType.addItem(s);
        for (const char* s : {"14", "15", "17"}) cboReturnTypeSection.addItem(s);
        for (const char* s : {"Goa", "Karnataka", "Maharashtra"}) cboState.addItem(s);
        for (auto* m : {&mskDOB, &mskValuationDate, &mskOriFillDate, &mskVerificationDate,
                        &mskVerificationValuationDate})
            m->setMask("##/##/####");
        sprPrepaidTaxAndInterest.setColumnType(4, ui::CellType::number(2, -1e14, 1e14));
        sprDocumentsAttached.setColumnType(2, ui::CellType::number(2, -1e14, 1e14));
        sprImmovableProperty.setColumnType(1, ui::CellType::list({"Building(s)", "Urban Land"}));
        for (int col = 4; col <= 6; ++col)
            sprImmovableProperty.setColumnType(col, ui::CellType::number(2, -1e14, 1e14));
        sprMovableProperty.setColumnType(1, ui::CellType::label());
    }

    ui::MaskedBox mskPAN{*this, "mskPAN"};
    ui::TextBox txtName{*this, "txtName"};
    ui::CheckBox chkAddrRes{*this, "chkAddrRes"};
    ui::CheckBox chkAddrOffice{*this, "chkAddrOffice"};
    ui::TextBox txtAddress1{*this, "txtAddress1"};
    ui::TextBox txtAddress2{*this, "txtAddress2"};
    ui::TextBox txtAddress3{*this, "txtAddress3"};
    ui::TextBox txtAddress4{*this, "txtAddress4"};
    ui::ComboBox cboState{*this, "cboState", ui::ComboStyle::DropDownList};
    ui::MaskedBox mskPin{*this, "mskPin"};
    ui::MaskedBox mskPhone{*this, "mskPhone"};
    ui::TextBox txtFax{*this, "txtFax"};
    ui::ComboBox cboStatus{*this, "cboStatus", ui::ComboStyle::DropDownList};
    ui::ComboBox cboSex{*this, "cboSex", ui::ComboStyle::DropDownList};
    ui::MaskedBox mskDOB{*this, "mskDOB"};
    ui::CheckBox chkChangeAddressYes{*this, "chkChangeAddressYes"};
    ui::CheckBox chkChangeAddressNo{*this, "chkChangeAddressNo"};
    ui::CheckBox chkAddrChangeRes{*this, "chkAddrChangeRes"};
    ui::CheckBox chkAddrChangeOffice{*this, "chkAddrChangeOffice"};
    ui::TextBox txtWard{*this, "txtWard"};
    ui::TextBox txtOldWard{*this, "txtOldWard"};
    ui::MaskedBox mskValuationDate{*this, "mskValuationDate"};
    ui::MaskedBox mskAY{*this, "mskAY"};
    ui::ComboBox cboResStatus{*this, "cboResStatus", ui::ComboStyle::DropDownList};
    ui::CheckBox chkFirstReturnYes{*this, "chkFirstReturnYes"};
    ui::CheckBox chkFirstReturnNo{*this, "chkFirstReturnNo"};
    ui::ComboBox cboReturnType{*this, "cboReturnType", ui::ComboStyle::DropDownList};
    ui::ComboBox cboReturnTypeSection{*this, "cboReturnTypeSection", ui::ComboStyle::DropDownList};
    ui::TextBox txtReceiptNo{*this, "txtReceiptNo"};
    ui::MaskedBox mskOriFillDate{*this, "mskOriFillDate"};
    ui::CheckBox chkAssessedToITYes{*this, "chkAssessedToITYes"};
    ui::CheckBox chkAssessedToITNo{*this, "chkAssessedToITNo"};
    ui::TextBox txtAggImmovableProperty{*this, "txtAggImmovableProperty"};
    ui::TextBox txtAggMovableProperty{*this, "txtAggMovableProperty"};
    ui::TextBox txtInducibleNetWealth{*this, "txtInducibleNetWealth"};
    ui::TextBox txtAggValueOfInterest{*this, "txtAggValueOfInterest"};
    ui::TextBox txtNETWEALTHInFigure{*this, "txtNETWEALTHInFigure"};
    ui::TextBox txtNetZizaraZez{*this, "txtNetZizaraZez"};
    ui::TextBox txtLateFilingInterest{*this, "txtLateFilingInterest"};
    ui::TextBox txtTotalTaxAndInterest{*this, "txtTotalTaxAndInterest"};
    ui::TextBox txtTotalPrepaidTax{*this, "txtTotalPrepaidTax"};
    ui::TextBox txtBalanceTaxAndInterest{*this, "txtBalanceTaxAndInterest"};
    ui::TextBox txtRefundAmount{*this, "txtRefundAmount"};
    ui::TextBox txtVerificationName{*this, "txtVerificationName"};
    ui::TextBox txtVerificationFather{*this, "txtVerificationFather"};
    ui::MaskedBox mskVerificationValuationDate{*this, "mskVerificationValuationDate"};
    ui::MaskedBox mskVerificationAY{*this, "mskVerificationAY"};
    ui::TextBox txtVerificationCapacity{*this, "txtVerificationCapacity"};
    ui::MaskedBox mskVerificationDate{*this, "mskVerificationDate"};
    ui::TextBox txtVerificationPlace{*this, "txtVerificationPlace"};
    ui::Grid sprPrepaidTaxAndInterest{*this, "sprPrepaidTaxAndInterest", 4, 10};
    ui::Grid sprDocumentsAttached{*this, "sprDocumentsAttached", 2, 10};
    ui::Grid sprImmovableProperty{*this, "sprImmovableProperty", 6, 10};
    ui::Grid sprMovableProperty{*this, "sprMovableProperty", 4, 5};
    ui::Grid sprInducibleNetWealth{*this, "sprInducibleNetWealth", 5, 13};
    ui::Grid sprAssetInterest{*this, "sprAssetInterest", 6, 10};
    ui::Grid sprAssetsClaimedExempt{*this, "sprAssetsClaimedExempt", 4, 10};
    ui::Button cmdSave{*this, "cmdSave"};
    ui::Button cmdPopulateFromChallan{*this, "cmdPopulateFromChallan"};
    ui::Button cmdPDFReturn{*this, "cmdPDFReturn"};
    ui::Button cmdPreview{*this, "cmdPreview"};
    ui::Button cmdPrint{*this, "cmdPrint"};
    ui::Menu mnuSpreadContext{*this, "mnuSpreadContext"};
    ui::Menu mnuPreviewSheet{*this, "mnuPreviewSheet", &mnuSpreadContext};

    bool blnFormBAChanged = false;
};

// The earlier edition started for an assessee, with the stand-in screen
// registered under the screen's name and the earlier edition's handlers on it.
class LegacyTest : public shell::test::StartFormTest {
  public:
    shell::frmWealthMain& startLegacy(
        std::string_view commandLine = "2013-2014 1234 Individual X 0") {
        shell::frmWealthMain& main = start(shell::Edition::Legacy, commandLine);
        app->registerForm<StandInFormBAForApp>(std::string(FormBAFormName));
        return main;
    }

    // The screen, loaded with the earlier edition's handlers attached.
    StandInFormBA& screen() {
        auto& s = app->form<StandInFormBA>(FormBAFormName);
        if (!s.visible()) s.show();
        return s;
    }

    LegacyFormBA handlers() {
        StandInFormBA& s = screen();
        return LegacyFormBA(*app, s, s.blnFormBAChanged);
    }

  private:
    class StandInFormBAForApp : public StandInFormBA {
      public:
        explicit StandInFormBAForApp(shell::App& app) : StandInFormBA(app.forms()) {
            LegacyFormBA(app, *this, blnFormBAChanged).attach();
            cmdSave.setEnabled(true);
        }
    };
};

}  // namespace levora::legacy::test
