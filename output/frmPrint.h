#pragma once

#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "shell/App.h"

namespace levora::output {

// Values under shell::LevoraFormsKey: the printed forms' margins and options.
inline constexpr std::string_view ChallanTopMarginValue = "Challan282 Top Margin";
inline constexpr std::string_view ChallanLeftMarginValue = "Challan282 Left Margin";
inline constexpr std::string_view ChallanPrePrintedValue = "Challan282 PrePrinted";
inline constexpr std::string_view ChallanPanBarCodeValue = "Challan282 PAN BarCode";
inline constexpr std::string_view FormBATopMarginValue = "FormBA Top Margin";
inline constexpr std::string_view FormBALeftMarginValue = "FormBA Left Margin";

// The print dialog of the challan (PrintKind 1) and the printed Form BA
// (PrintKind 2), shown modally: copies, collation, pre-printed stationery and
// the stored margins. Print asks for the printer and prints at once.
class frmPrint : public ui::Form {
  public:
    explicit frmPrint(shell::App& app);

    void Form_Load() override;
    void Form_KeyPress(int& keyAscii) override;
    void Form_QueryUnload(int& /*cancel*/, int /*unloadMode*/) override {}
    void cmdPrint_Click();
    void cmdOK_Click();
    void cmdCancel_Click();
    void chkCollate_Click();
    void SaveMarginSettings();

    ui::Frame frCopies{*this, "frCopies"};
    ui::Label labCopies{*this, "labCopies"};
    ui::TextBox txtNoCopies{*this, "txtNoCopies"};
    ui::CheckBox chkCollate{*this, "chkCollate"};
    ui::Frame frCollated{*this, "frCollated"};
    ui::Frame frNonCollated{*this, "frNonCollated"};
    ui::Frame frPageRange{*this, "frPageRange"};
    ui::OptionButton optNormalSeq{*this, "optNormalSeq"};
    ui::Frame frMargins{*this, "frMargins"};
    ui::Label labTM{*this, "labTM"};
    ui::TextBox txtTopMargin{*this, "txtTopMargin"};
    ui::Label labTMUnit{*this, "labTMUnit"};
    ui::Label labLM{*this, "labLM"};
    ui::TextBox txtLeftMargin{*this, "txtLeftMargin"};
    ui::Label labLMUnit{*this, "labLMUnit"};
    ui::CheckBox chkPrePrinted{*this, "chkPrePrinted"};
    ui::Button cmdOK{*this, "cmdOK"};
    ui::Button cmdPrint{*this, "cmdPrint"};
    ui::Button cmdCancel{*this, "cmdCancel"};
    ui::Label labStatus{*this, "labStatus"};

    bool marginsChanged() const { return MarginsChanged; }

  private:
    // The page labels of the two collation pictures.
    void buildPictures();
    std::string readSetting(std::string_view value) const;
    void writeSetting(std::string_view value, const std::string& text) const;
    // The report to print, made afresh for this print; nullptr for none.
    std::shared_ptr<report::Report>* prepareReport();

    shell::App& app_;
    bool MarginsChanged = false;
    std::vector<std::unique_ptr<ui::Label>> pageLabels_;
};

}  // namespace levora::output
