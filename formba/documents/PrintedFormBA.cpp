/*
 * Turns the open return window and its staged schedule rows into the filled report behind the
 * preview and the print dialog. Constant tables pair report objects with window controls; Populate
 * runs them section by section, feeds the subreports from the PrintWork and writes Schedule OPR
 * straight from its grid. The preview, print and dialog entry points stage through
 * SaveBusinessAsset first and stop when it returns nothing, while MakeFormBAReport takes rows
 * already staged. Populate needs a freshly loaded report, because it sets texts and suppresses a
 * section but never puts either back.
 */
#include "formba/documents/PrintedFormBA.h"

#include <span>

#include "formba/documents/FormControls.h"
#include "formba/documents/XmlValues.h"
#include "formba/screen/frmFormBA.h"
#include "platform/basic/Conversions.h"
#include "platform/basic/Strings.h"
#include "platform/report/Errors.h"
#include "platform/report/LayoutFile.h"
#include "platform/ui/Controls.h"
#include "shell/modules/LevoraMod.h"

namespace levora::formba {
namespace {

// First, middle and last name in capitals, one blank between them.
std::string upperName(const ui::Form& form) {
    // The blanks go in even when a part is empty: "a", "" and "b" give "A  B", with two blanks
    // inside.
    return basic::toUpper(controlText(form, "txtFirstName")) + " " +
           basic::toUpper(controlText(form, "txtMiddleName")) + " " +
           basic::toUpper(controlText(form, "txtName"));
}

// The second parameter goes unused; it is there so that the function fits the signature the
// Computed rows hold.
std::optional<std::string> printedName(const ui::Form& form, std::string_view) {
    return upperName(form);
}

// The STD code without blanks around it, a blank, then the number.
std::optional<std::string> printedPhone(const ui::Form& form, std::string_view) {
    // Only the code is trimmed, so an empty code still leaves the joining blank in front of the
    // number.
    return basic::trim(controlText(form, "mskSTDCode")) + " " + controlText(form, "mskPhone");
}

// The name as in the header, trimmed, and the assessment year.
std::optional<std::string> printedFooter(const ui::Form& form, std::string_view) {
    // The trim takes off the blanks that an empty first or last name leaves at the ends; those
    // inside the name stay.
    return basic::trim(upperName(form)) + " / A.Y-" + controlText(form, "mskAY");
}

constexpr auto Computed = Print::Computed;
constexpr auto When = Print::TickWhenText;
constexpr auto Tick = Print::Tick;

// The sections' fields, each list in the order it is filled.
constexpr PrintedField TitleFields[] = {{"mskAY", "mskAY"}};

// In each row the report's object comes first and the window's control second, so the two
// spellings may differ, as in txtAdress1 and txtAddress1. One combo box drives several ticks, a
// row for each text, and that text must match the combo's wording. The return code ticks take
// theirs from ReturnSectionCodes by position, so reordering that table moves the ticks on the
// print.
constexpr PrintedField HeaderFields[] = {
    {"txtName", "", Computed, {}, {}, 0, 0, printedName},
    {"txtAdress1", "txtAddress1"},
    {"txtAdress2", "txtAddress2"},
    {"txtAdress3", "txtAddress3"},
    {"txtAdress4", "txtAddress4"},
    {"txtCity", "txtTown"},
    {"mskPhone", "", Computed, {}, {}, 0, 0, printedPhone},
    {"mskPAN", "mskPAN"},
    {"cboState", "cboState"},
    {"mskPin", "mskPin"},
    {"mskDOB", "mskDOB"},
    {"mskMobileNo", "mskMobileNo"},
    {"txtWard", "txtWard"},
    {"txtEmail", "txtEmail"},
    {"txtReceiptNo", "txtReceiptNo"},
    {"mskOriFillDate", "mskOriFillDate"},
    {"mskValuationDate", "mskValuationDate"},
    {"chkIndividual", "cboStatus", When, "Individual"},
    {"chkHUF", "cboStatus", When, "Hindu Undivided Family"},
    {"chkCompany", "cboStatus", When, "Companies"},
    {"chkMale", "cboSex", When, "Male"},
    {"chkFemale", "cboSex", When, "Female"},
    {"chkCitizenYes", "cboCitizen", When, "Yes"},
    {"chkCitizenNo", "cboCitizen", When, "No"},
    {"cboReturnCode1", "cboReturnCode", When, xmlvalues::ReturnSectionCodes[0].text},
    {"cboReturnCode2", "cboReturnCode", When, xmlvalues::ReturnSectionCodes[1].text},
    {"cboReturnCode3", "cboReturnCode", When, xmlvalues::ReturnSectionCodes[2].text},
    {"cboReturnCode4", "cboReturnCode", When, xmlvalues::ReturnSectionCodes[3].text},
    {"cboReturnCode5", "cboReturnCode", When, xmlvalues::ReturnSectionCodes[4].text},
    {"chkResident", "cboResStatus", When, "Resident"},
    {"chkNonResident", "cboResStatus", When, "Non-Resident"},
    {"chkOrdinary", "cboResStatus", When, "R-NOR"},
    {"chkFirstReturnYes", "chkFirstReturnYes", Tick},
    {"chkFirstReturnNo", "chkFirstReturnNo", Tick},
    {"ChkCapacityReprYes", "ChkCapacityReprYes", Tick},
    {"ChkCapacityReprNo", "ChkCapacityReprNo", Tick},
    {"txtReprName", "txtReprName"},
    {"txtReprAddress", "txtReprAddress"},
    {"mskReprPAN", "mskReprPAN"},
    {"cboApplicableSec", "cboApplicableSec"},
    {"chkAssessedToITYes", "chkAssessedToITYes", Tick},
    {"chkAssessedToITNo", "chkAssessedToITNo", Tick},
    {"txtAggImmovableProperty", "txtAggImmovableProperty"},
    {"txtAggMovableProperty", "txtAggMovableProperty"},
    {"txtAggrValOfJewellery", "txtAggrValOfJewellery"},
    {"txtInducibleNetWealth", "txtInducibleNetWealth"},
    {"txtAggValueOfInterest", "txtAggValueOfInterest"},
    {"txtNETWEALTHInFigure", "txtNETWEALTHInFigure"},
};

constexpr PrintedField TaxFields[] = {
    {"txtNetZizaraZez", "txtNetZizaraZez"},
    {"txtLateFilingInterest", "txtLateFilingInterest"},
    {"txtTotalTaxAndInterest", "txtTotalTaxAndInterest"},
    {"txtTaxInterestPaid", "txtTaxInterestPaid"},
    {"txtAmtPayable", "txtAmtPayable"},
    {"txtRefundAmount", "txtRefundAmount"},
    {"txtBankAccountNo", "txtBankAccountNo"},
    {"txtMICRCode", "txtMICRCode"},
    {"chkSavings", "cboAccountType", When, "Saving"},
    {"chkCurrent", "cboAccountType", When, "Current"},
};

constexpr PrintedField FooterFields[] = {
    {"txtFooter", "", Computed, {}, {}, 0, 0, printedFooter},
};

// The last two rows read the same controls as the header and the title, so the valuation date and
// the year cannot differ between the sections.
constexpr PrintedField VerificationFields[] = {
    {"txtVerificationName", "txtVerificationName"},
    {"txtVerificationFather", "txtVerificationFather"},
    {"mskVerificationPAN", "mskVerificationPAN"},
    {"txtVerificationCapacity", "txtVerificationCapacity"},
    {"txtVerificationPlace", "txtVerificationPlace"},
    {"mskVerificationDate", "mskVerificationDate"},
    {"mskVerificationValuationDate", "mskValuationDate"},
    {"mskVerificationAY", "mskAY"},
};

// The subreports in the order they are fed, with the Clause of their rows.
struct Feed {
    std::string_view subreport;
    // Must be spelled as in PrintClauses: PrintWork::of answers an unknown clause with an empty
    // set, so a misspelling prints no rows and raises no error.
    std::string_view clause;
};
constexpr Feed Feeds[] = {
    {"PaidDetails", "SchBTP"}, {"SchIP", "SchIP"},   {"SchMP", "SchMP"},  {"SchJE", "SchJ"},
    {"Annexure", "Annexure"},  {"SchINW", "SchINW"}, {"SchIFA", "SchFA"}, {"SchACE", "SchACE"},
};
// The section of the stones annexure, by its place in the report's list.
constexpr std::size_t AnnexureSection = 9;

// Reads the text as a number and writes it out again, so the print shows the figure and not the
// cell's formatting.
std::string plainNumber(const std::string& value) { return basic::numberToText(basic::val(value)); }

// Each kind of property has its own fixed objects in the section, so of two rows with the same
// kind the later one is what prints.
void fillOtherProperties(report::Section& section, const ui::Form& form) {
    const ui::Grid& grid = gridOf(form, "sprScheduleOPR");
    const int rows = grid.dataRowCnt();
    for (int r = 1; r <= rows; ++r) {
        const OprKind* kind = oprKindOf(grid.text(1, r));
        // A row whose first column names no known kind has no objects to go to and is passed over.
        if (kind == nullptr) continue;
        std::string address = grid.text(4, r);
        // Empty parts are left out together with their dash: "A" in column 4, nothing in 5 and "B"
        // in 6 give "A-B". Column 10 is not part of the address, and column 12 prints in an object
        // of its own.
        for (int c : {5, 6, 7, 8, 9, 11}) {
            const std::string part = grid.text(c, r);
            if (!part.empty()) address += "-" + part;
        }
        section.object(kind->costObject).SetText(plainNumber(grid.value(2, r)));
        section.object(kind->descriptionObject).SetText(grid.text(3, r));
        section.object(kind->addressObject).SetText(address);
        // The survey or plot number prints as written: "45/2" stays "45/2".
        section.object(kind->surveyObject).SetText(grid.text(12, r));
    }
}

}  // namespace

// A control comes once for each row that reads it, so cboStatus is in the result three times. The
// controls read inside the Computed functions, such as txtFirstName and mskSTDCode, are not listed
// unless another row names them.
std::vector<std::string_view> printedControls() {
    std::vector<std::string_view> names;
    for (std::span<const PrintedField> list :
         {std::span<const PrintedField>(TitleFields), std::span<const PrintedField>(HeaderFields),
          std::span<const PrintedField>(TaxFields), std::span<const PrintedField>(FooterFields),
          std::span<const PrintedField>(VerificationFields)})
        for (const PrintedField& f : list)
            if (!f.control.empty()) names.push_back(f.control);  // a procedure of the whole window
    return names;
}

std::filesystem::path FormBBReportPath(const std::filesystem::path& programFolder) {
    return programFolder / ReportFolder / FormBBReportFile;
}

void Populate(report::Report& report, const ui::Form& form, const PrintWork& work) {
    printFields(report.section("Section1"), form, TitleFields);
    printFields(report.section("Section3"), form, HeaderFields);
    printFields(report.section("DetailSection5"), form, TaxFields);
    printFields(report.section("Section5"), form, FooterFields);
    printFields(report.section("DetailSection1"), form, VerificationFields);

    for (const Feed& f : Feeds) {
        const report::RowSet& rows = work.of(f.clause);
        // An empty set is handed over too, so a schedule without lines still gets its data source.
        report.subreport(f.subreport).setDataSource(rows);
        if (f.subreport == "Annexure" && rows.empty()) {
            // The index counts from zero, so 9 needs at least ten sections. The check turns a
            // shorter report into a RuntimeError, which cmdPreview_Click reports like its other
            // failures.
            if (report.sections().size() <= AnnexureSection)
                throw RuntimeError(report::errnum::SubscriptOutOfRange, "Subscript out of range");
            report.sections()[AnnexureSection].Suppress = true;
        }
    }

    report::Section& other = report.section("DetailSection4");
    fillOtherProperties(other, form);
    // These boxes bear the same name in the report as in the window, so one name serves both
    // lookups.
    for (const OprBox& b : OprBoxes) other.object(b.box).SetText(controlText(form, b.box));
}

// Nothing is caught here: an error from loading or filling goes to the caller, and the unfinished
// report is freed on the way.
std::unique_ptr<report::Report> MakeFormBAReport(const std::filesystem::path& programFolder,
                                                 const ui::Form& frmFormBA, const PrintWork& work) {
    auto report =
        std::make_unique<report::Report>(report::loadReport(FormBBReportPath(programFolder)));
    Populate(*report, frmFormBA, work);
    report->pageSetup().orientation = report::Orientation::Portrait;
    report->pageSetup().paperSize = report::PaperSize::A4;
    return report;
}

void cmdPreview_Click(shell::App& app, ui::Form& frmFormBA) {
    // Stands outside the try block because SaveBusinessAsset reports its own RuntimeError; an
    // empty result only has to end the preview.
    const std::optional<PrintWork> work = SaveBusinessAsset(app, frmFormBA);
    if (!work) return;
    try {
        // The previous report is dropped before the load, so a load that fails leaves no report
        // behind instead of the old one.
        app.handOver.FormBAReport.reset();
        app.handOver.FormBAReport = std::make_unique<report::Report>(
            report::loadReport(FormBBReportPath(app.programFolder())));
        app.handOver.ReportKind = shell::reportkind::FormBA;
        Populate(*app.handOver.FormBAReport, frmFormBA, *work);
        app.handOver.FormBAReport->pageSetup().orientation = report::Orientation::Portrait;
        app.handOver.FormBAReport->pageSetup().paperSize = report::PaperSize::A4;
        // Comes last because the call passes no report: FormBAReport and ReportKind must be set by
        // then, and an error in Populate skips the window altogether.
        shell::PreviewForm(app.forms(), app.errors());
    } catch (const RuntimeError& e) {
        app.reportError("frmFormBA - cmdPreview_Click", e);
    }
}

void cmdPrint_Click(shell::App& app, ui::Form& frmFormBA) {
    // Only the success counts here and the rows are dropped. PrintDialogFormBAReport stages again
    // when it builds the report, so it takes the grids as they are at that moment.
    if (!SaveBusinessAsset(app, frmFormBA)) return;
    ShowFormBAPrintDialog(app, frmFormBA, "frmFormBA - cmdPrint_Click");
}

std::unique_ptr<report::Report> PrintDialogFormBAReport(shell::App& app) {
    // The window is looked up by name because the caller passes none, and before the staging, so
    // that without a window TempPrint is left alone.
    ui::Form* form = app.forms().loaded(FormBAFormName);
    if (form == nullptr) return nullptr;
    const std::optional<PrintWork> work = SaveBusinessAsset(app, *form);
    if (!work) return nullptr;
    return MakeFormBAReport(app.programFolder(), *form, *work);
}

}  // namespace levora::formba
