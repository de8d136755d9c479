/*
 * Runs a print dialog that serves two kinds of report, challan and FormBA. The hand-over's
 * PrintKind has to be set before the form loads, since it picks the stored settings that fill the
 * boxes, the report that gets built and the settings that are written back. Print takes the
 * margins from the boxes, builds the report into the hand-over and prints it, without storing the
 * margins; OK stores changed settings without printing. The flag MarginsChanged links the boxes'
 * handlers to OK, and loading ends by clearing it.
 */
#include "output/frmPrint.h"

#include "output/Challan282.h"
#include "output/ReportOutput.h"
#include "platform/basic/Conversions.h"
#include "shell/modules/RegKeys.h"

namespace levora::output {
namespace {

constexpr int KeyEscape = 27;
// The margin boxes' tooltip.
constexpr std::string_view MarginTip =
    "Margins settings marked as ¤ will not be remembered if changed";

}  // namespace

frmPrint::frmPrint(shell::App& app)
    : ui::Form(app.forms(), std::string(shell::PrintDialogFormName)), app_(app) {
    setCaption("Levora IT - Print");
    setMinButton(false);
    setMaxButton(false);
    setShowInTaskbar(false);
    move(0, 0, 8400, 3600);
    setKeyPreview(true);
    // Where each control sits (twips, inside its container; none: on the form).
    struct Placement {
        ui::Control* control;
        ui::Control* container;
        double left, top, width, height;
    };
    const Placement layout[] = {
        {&frCopies, nullptr, 120, 120, 3720, 1455},
        {&labCopies, &frCopies, 120, 300, 2160, 255},
        {&txtNoCopies, &frCopies, 2340, 255, 495, 315},
        {&chkCollate, &frCopies, 120, 720, 1200, 255},
        {&frCollated, &frCopies, 1380, 630, 2220, 705},
        {&frNonCollated, &frCopies, 1380, 630, 2220, 705},
        {&frPageRange, nullptr, 3960, 120, 4200, 1455},
        {&optNormalSeq, &frPageRange, 120, 300, 3960, 255},
        {&frMargins, nullptr, 120, 1680, 3720, 1215},
        {&labTM, &frMargins, 120, 330, 1440, 255},
        {&txtTopMargin, &frMargins, 1620, 285, 735, 315},
        {&labTMUnit, &frMargins, 2415, 330, 400, 255},
        {&labLM, &frMargins, 120, 750, 1440, 255},
        {&txtLeftMargin, &frMargins, 1620, 705, 735, 315},
        {&labLMUnit, &frMargins, 2415, 750, 400, 255},
        {&chkPrePrinted, nullptr, 3960, 1800, 4200, 300},
        {&cmdOK, nullptr, 5040, 2400, 975, 375},
        {&cmdPrint, nullptr, 6120, 2400, 975, 375},
        {&cmdCancel, nullptr, 7200, 2400, 975, 375},
        {&labStatus, nullptr, 120, 3000, 8040, 315},
    };
    // The container is set before the move because the coordinates are measured inside it.
    for (const Placement& p : layout) {
        if (p.container != nullptr) p.control->setContainer(p.container);
        p.control->move(p.left, p.top, p.width, p.height);
    }
    frCopies.setCaption("Copies");
    labCopies.setCaption("&Number of copies:");
    txtNoCopies.setText("1");
    txtNoCopies.setAlignment(ui::Alignment::Right);
    txtNoCopies.setMaxLength(2);
    chkCollate.setCaption("C&ollate");
    chkCollate.setToolTipText(
        "If checked will print both side of the form at a time before printing next copy");
    frPageRange.setCaption("Page range");
    optNormalSeq.setCaption("&All pages (Normal Page Sequence)");
    optNormalSeq.setToolTipText("For Sequential Printing (1,2,3,4,...)");
    optNormalSeq.setValue(true);
    frMargins.setCaption("Forms Margin");
    labTM.setCaption("&Top Margin");
    labLM.setCaption("&Left Margin");
    labTMUnit.setCaption("mm");
    labLMUnit.setCaption("mm");
    for (ui::TextBox* box : {&txtTopMargin, &txtLeftMargin}) {
        box->setText("5");
        box->setAlignment(ui::Alignment::Right);
        box->setMaxLength(5);
        box->setToolTipText(std::string(MarginTip));
    }
    chkPrePrinted.setCaption("&Use Levora pre-printed Form");
    chkPrePrinted.setFontBold(true);
    chkPrePrinted.setToolTipText("Check to print selected form on Levora pre-printed stationary");
    cmdOK.setCaption("&OK");
    cmdPrint.setCaption("&Print");
    cmdPrint.setDefault(true);
    cmdPrint.setToolTipText("Print (opens printer selection dialog)");
    cmdCancel.setCaption("&Cancel");
    cmdCancel.setToolTipText("Cancel Printing");
    labStatus.setCaption("Levora Challan");
    labStatus.setAlignment(ui::Alignment::Center);
    labStatus.setFontBold(true);
    labStatus.setBorderStyle(1);
    buildPictures();
    // The click handler is not wired yet, so it is called directly to make the visible picture
    // match the box from the start.
    chkCollate_Click();

    cmdPrint.onClick = [this] { cmdPrint_Click(); };
    cmdOK.onClick = [this] { cmdOK_Click(); };
    cmdCancel.onClick = [this] { cmdCancel_Click(); };
    chkCollate.onClick = [this] { chkCollate_Click(); };
    chkPrePrinted.onClick = [this] { MarginsChanged = true; };
    // Wired after the default texts are set, so those do not count as changes. Each lambda copies
    // the pointer, which points to a member of this form, not to the loop variable.
    for (ui::TextBox* box : {&txtTopMargin, &txtLeftMargin, &txtNoCopies}) {
        box->onChange = [this] { MarginsChanged = true; };
        box->onGotFocus = [box] { ui::selectWholeText(*box); };
    }
}

// Builds the small page labels at run time and keeps them in pageLabels_, which must hold them for
// as long as the pictures are shown. The list's size at creation ends each name, so numbers run on
// across both frames: 0 to 5 collated, 6 to 11 not collated.
void frmPrint::buildPictures() {
    // Collated: two cascades 1-2-3; not collated: the pairs 1-1, 2-2, 3-3.
    auto page = [this](ui::Frame& frame, const char* text, double left, double top) {
        auto label = std::make_unique<ui::Label>(
            *this, frame.name() + "Page" + std::to_string(pageLabels_.size()));
        label->setContainer(&frame);
        label->move(left, top, 255, 315);
        label->setCaption(text);
        label->setAlignment(ui::Alignment::Center);
        label->setBackColor(0xFFFFFF);
        label->setBorderStyle(1);
        pageLabels_.push_back(std::move(label));
    };
    // Each page sits 150 right of and 120 below the one before, and the second cascade starts 810
    // further right. Its page 3 is at left 60 + 810 + 300 = 1170, top 60 + 240 = 300, which still
    // fits the 2220 by 705 frame.
    for (int cascade = 0; cascade < 2; ++cascade)
        for (int i = 0; i < 3; ++i)
            page(frCollated, std::to_string(i + 1).c_str(), 60 + cascade * 810 + i * 150,
                 60 + i * 120);
    for (int pair = 0; pair < 3; ++pair)
        for (int i = 0; i < 2; ++i)
            page(frNonCollated, std::to_string(pair + 1).c_str(), 60 + pair * 540 + i * 150,
                 60 + i * 120);
}

// Reads from the same per-user key that writeSetting writes to, so what OK stores is what the next
// load shows.
std::string frmPrint::readSetting(std::string_view value) const {
    return shell::ReadRegValue(app_.registry(), registry::Hive::CurrentUser, shell::LevoraFormsKey,
                               value);
}

void frmPrint::writeSetting(std::string_view value, const std::string& text) const {
    shell::WriteRegString(app_.registry(), registry::Hive::CurrentUser, shell::LevoraFormsKey,
                          value, text);
}

// Replaces the constructor's defaults with the stored settings of the current PrintKind. For
// another kind the margins stay at "5". After a RuntimeError the form still loads, and boxes not
// yet reached keep their defaults.
void frmPrint::Form_Load() {
    frCollated.setBorderStyle(0);
    frNonCollated.setBorderStyle(0);
    try {
        if (app_.handOver.PrintKind == shell::reportkind::Challan) {
            labStatus.setCaption("Levora Challan");
            chkPrePrinted.setValue(basic::toInt32(basic::val(readSetting(ChallanPrePrintedValue))));
            txtTopMargin.setText(readSetting(ChallanTopMarginValue));
            txtLeftMargin.setText(readSetting(ChallanLeftMarginValue));
        } else if (app_.handOver.PrintKind == shell::reportkind::FormBA) {
            txtTopMargin.setText(readSetting(FormBATopMarginValue));
            txtLeftMargin.setText(readSetting(FormBALeftMarginValue));
        }
    } catch (const RuntimeError& e) {
        app_.reportError("frmPrint - Form_Load", e);
    }
    // Filling the boxes can fire their change handlers, so the flag is cleared last; otherwise OK
    // could write back settings that nobody edited.
    MarginsChanged = false;
}

// Key preview is on, so the form sees Escape whichever control has the focus.
void frmPrint::Form_KeyPress(int& keyAscii) {
    if (keyAscii == KeyEscape) unload();
}

// The two picture frames occupy the same place, so exactly one of them is shown.
void frmPrint::chkCollate_Click() {
    const bool collated = chkCollate.value() == ui::CheckBox::Checked;
    frCollated.setVisible(collated);
    frNonCollated.setVisible(!collated);
}

// Builds the report for the current PrintKind and returns the address of its hand-over slot, so
// the hand-over keeps the report after this dialog closes. The result is nullptr for another kind,
// and the slot itself may be empty, so the caller tests both.
std::shared_ptr<report::Report>* frmPrint::prepareReport() {
    if (app_.handOver.PrintKind == shell::reportkind::Challan) {
        app_.handOver.ChallanReport = makeChallan282(app_);
        return &app_.handOver.ChallanReport;
    }
    if (app_.handOver.PrintKind == shell::reportkind::FormBA) {
        // Lets go of the previous report before the hook makes the next one.
        app_.handOver.FormBAReport.reset();
        app_.handOver.FormBAReport = app_.hooks.makeFormBAReport();
        if (app_.edition() == shell::Edition::Current) {
            app_.handOver.ReportKind = shell::reportkind::FormBA;
            if (app_.handOver.FormBAReport) {
                app_.handOver.FormBAReport->pageSetup().orientation = report::Orientation::Portrait;
                app_.handOver.FormBAReport->pageSetup().paperSize = report::PaperSize::A4;
            }
        }
        return &app_.handOver.FormBAReport;
    }
    return nullptr;
}

void frmPrint::cmdPrint_Click() {
    try {
        ui::PrintSettings asked;
        // These values only prefill the printer dialog; the printing uses the settings it returns.
        asked.copies = basic::toInt16(basic::val(txtNoCopies.text()));
        asked.collate = chkCollate.value() == ui::CheckBox::Checked;
        const std::optional<ui::PrintSettings> chosen = app_.dialogs().printSetup(asked);
        // Empty when the printer dialog was cancelled; then no report is built.
        if (chosen) {
            // Making and printing the report is the long part.
            const ui::MousePointerScope hourglass(app_.forms(), ui::MousePointer::Hourglass);
            // Both margins are worked out before the report is built, so an error here leaves the
            // hand-over's report as it was.
            const report::Twips top = marginTwips(txtTopMargin.text());
            const report::Twips left = marginTwips(txtLeftMargin.text());
            std::shared_ptr<report::Report>* slot = prepareReport();
            if (slot != nullptr && *slot) {
                report::Report& r = **slot;
                setReportMargins(r, top, left);
                // Pre-printed stationery already carries the form, so its section is left out of
                // the print. The box has no effect on other kinds.
                if (app_.handOver.PrintKind == shell::reportkind::Challan &&
                    chkPrePrinted.value() == ui::CheckBox::Checked)
                    r.section(Challan282FormSection).Suppress = true;
                printReport(app_, r, *chosen);
            }
        }
    } catch (const RuntimeError& e) {
        app_.reportError("frmPrint - cmdPrint_Click", e);
    }
    // Outside the try block, so the dialog closes after printing, after a cancelled printer dialog
    // and after a reported RuntimeError alike.
    unload();
}

void frmPrint::cmdOK_Click() {
    if (MarginsChanged) SaveMarginSettings();
    unload();
}

void frmPrint::cmdCancel_Click() { unload(); }

// Stores the margin texts just as typed; they are turned into twips only when printing. The
// pre-printed choice belongs to the challan alone, and another PrintKind stores nothing.
void frmPrint::SaveMarginSettings() {
    if (app_.handOver.PrintKind == shell::reportkind::Challan) {
        writeSetting(ChallanLeftMarginValue, txtLeftMargin.text());
        writeSetting(ChallanTopMarginValue, txtTopMargin.text());
        writeSetting(ChallanPrePrintedValue, std::to_string(chkPrePrinted.value()));
    } else if (app_.handOver.PrintKind == shell::reportkind::FormBA) {
        writeSetting(FormBALeftMarginValue, txtLeftMargin.text());
        writeSetting(FormBATopMarginValue, txtTopMargin.text());
    }
}

}  // namespace levora::output
