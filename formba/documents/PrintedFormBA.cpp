#include "formba/documents/PrintedFormBA.h"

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

// Objects that show the text of the window's control of the same name.
constexpr std::string_view Section3Texts[] = {
    "mskPAN",  "cboState", "mskPin",       "mskDOB",         "mskMobileNo",
    "txtWard", "txtEmail", "txtReceiptNo", "mskOriFillDate", "mskValuationDate",
};
constexpr std::string_view RepresentativeTexts[] = {"txtReprName", "txtReprAddress", "mskReprPAN",
                                                    "cboApplicableSec"};
constexpr std::string_view WealthTexts[] = {
    "txtAggImmovableProperty", "txtAggMovableProperty", "txtAggrValOfJewellery",
    "txtInducibleNetWealth",   "txtAggValueOfInterest", "txtNETWEALTHInFigure",
};
constexpr std::string_view TaxTexts[] = {
    "txtNetZizaraZez", "txtLateFilingInterest", "txtTotalTaxAndInterest", "txtTaxInterestPaid",
    "txtAmtPayable",   "txtRefundAmount",       "txtBankAccountNo",       "txtMICRCode",
};
constexpr std::string_view VerificationTexts[] = {
    "txtVerificationName",     "txtVerificationFather", "mskVerificationPAN",
    "txtVerificationCapacity", "txtVerificationPlace",  "mskVerificationDate",
};

// A tick: ticked when a list shows a text, or when a check box is ticked.
struct Tick {
    std::string_view object;
    std::string_view control;
    std::string_view text;  // empty: the check box of that name
};

constexpr Tick HeaderTicks[] = {
    {"chkIndividual", "cboStatus", "Individual"},
    {"chkHUF", "cboStatus", "Hindu Undivided Family"},
    {"chkCompany", "cboStatus", "Companies"},
    {"chkMale", "cboSex", "Male"},
    {"chkFemale", "cboSex", "Female"},
    {"chkCitizenYes", "cboCitizen", "Yes"},
    {"chkCitizenNo", "cboCitizen", "No"},
    {"cboReturnCode1", "cboReturnCode", xmlvalues::ReturnSectionCodes[0].text},
    {"cboReturnCode2", "cboReturnCode", xmlvalues::ReturnSectionCodes[1].text},
    {"cboReturnCode3", "cboReturnCode", xmlvalues::ReturnSectionCodes[2].text},
    {"cboReturnCode4", "cboReturnCode", xmlvalues::ReturnSectionCodes[3].text},
    {"cboReturnCode5", "cboReturnCode", xmlvalues::ReturnSectionCodes[4].text},
    {"chkResident", "cboResStatus", "Resident"},
    {"chkNonResident", "cboResStatus", "Non-Resident"},
    {"chkOrdinary", "cboResStatus", "R-NOR"},
    {"chkFirstReturnYes", "chkFirstReturnYes", ""},
    {"chkFirstReturnNo", "chkFirstReturnNo", ""},
    {"ChkCapacityReprYes", "ChkCapacityReprYes", ""},
    {"ChkCapacityReprNo", "ChkCapacityReprNo", ""},
};
constexpr Tick AssessedTicks[] = {
    {"chkAssessedToITYes", "chkAssessedToITYes", ""},
    {"chkAssessedToITNo", "chkAssessedToITNo", ""},
};
constexpr Tick AccountTicks[] = {
    {"chkSavings", "cboAccountType", "Saving"},
    {"chkCurrent", "cboAccountType", "Current"},
};

// The subreports in the order they are fed, with the Clause of their rows.
struct Feed {
    std::string_view subreport;
    std::string_view clause;
};
constexpr Feed Feeds[] = {
    {"PaidDetails", "SchBTP"}, {"SchIP", "SchIP"},   {"SchMP", "SchMP"},  {"SchJE", "SchJ"},
    {"Annexure", "Annexure"},  {"SchINW", "SchINW"}, {"SchIFA", "SchFA"}, {"SchACE", "SchACE"},
};
// The section of the stones annexure, by its place in the report's list.
constexpr std::size_t AnnexureSection = 9;

void setTexts(report::Section& section, const ui::Form& form,
              std::span<const std::string_view> names) {
    for (std::string_view n : names) section.object(n).SetText(controlText(form, n));
}

void setTicks(report::Section& section, const ui::Form& form, std::span<const Tick> ticks) {
    for (const Tick& t : ticks) {
        const bool on =
            t.text.empty() ? ticked(form, t.control) : controlText(form, t.control) == t.text;
        if (on) section.object(t.object).SetText(std::string(TickMark));
    }
}

// First, middle and last name in capitals, one blank between them.
std::string upperName(const ui::Form& form) {
    return basic::toUpper(controlText(form, "txtFirstName")) + " " +
           basic::toUpper(controlText(form, "txtMiddleName")) + " " +
           basic::toUpper(controlText(form, "txtName"));
}

std::string plainNumber(const std::string& value) { return basic::numberToText(basic::val(value)); }

void fillOtherProperties(report::Section& section, const ui::Form& form) {
    const ui::Grid& grid = gridOf(form, "sprScheduleOPR");
    const int rows = grid.dataRowCnt();
    for (int r = 1; r <= rows; ++r) {
        const OprKind* kind = oprKindOf(grid.text(1, r));
        if (kind == nullptr) continue;
        std::string address = grid.text(4, r);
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

std::filesystem::path FormBBReportPath(const std::filesystem::path& programFolder) {
    return programFolder / ReportFolder / FormBBReportFile;
}

void Populate(report::Report& report, const ui::Form& form, const PrintWork& work) {
    report.section("Section1").object("mskAY").SetText(controlText(form, "mskAY"));

    report::Section& header = report.section("Section3");
    header.object("txtName").SetText(upperName(form));
    for (int i = 1; i <= 4; ++i) {
        header.object("txtAdress" + std::to_string(i))
            .SetText(controlText(form, "txtAddress" + std::to_string(i)));
    }
    header.object("txtCity").SetText(controlText(form, "txtTown"));
    header.object("mskPhone")
        .SetText(basic::trim(controlText(form, "mskSTDCode")) + " " +
                 controlText(form, "mskPhone"));
    setTexts(header, form, Section3Texts);
    setTicks(header, form, HeaderTicks);
    setTexts(header, form, RepresentativeTexts);
    setTicks(header, form, AssessedTicks);
    setTexts(header, form, WealthTexts);

    report::Section& tax = report.section("DetailSection5");
    setTexts(tax, form, TaxTexts);
    setTicks(tax, form, AccountTicks);

    report.section("Section5")
        .object("txtFooter")
        .SetText(basic::trim(upperName(form)) + " / A.Y-" + controlText(form, "mskAY"));

    report::Section& verification = report.section("DetailSection1");
    setTexts(verification, form, VerificationTexts);
    verification.object("mskVerificationValuationDate")
        .SetText(controlText(form, "mskValuationDate"));
    verification.object("mskVerificationAY").SetText(controlText(form, "mskAY"));

    for (const Feed& f : Feeds) {
        const report::RowSet& rows = work.of(f.clause);
        report.subreport(f.subreport).setDataSource(rows);
        if (f.subreport == "Annexure" && rows.empty()) {
            if (report.sections().size() <= AnnexureSection)
                throw RuntimeError(report::errnum::SubscriptOutOfRange, "Subscript out of range");
            report.sections()[AnnexureSection].Suppress = true;
        }
    }

    report::Section& other = report.section("DetailSection4");
    fillOtherProperties(other, form);
    for (const OprBox& b : OprBoxes) other.object(b.box).SetText(controlText(form, b.box));
}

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
    const std::optional<PrintWork> work = SaveBusinessAsset(app, frmFormBA);
    if (!work) return;
    try {
        app.FormBAReport.reset();
        app.FormBAReport = std::make_unique<report::Report>(
            report::loadReport(FormBBReportPath(app.programFolder())));
        app.ReportKind = shell::reportkind::FormBA;
        Populate(*app.FormBAReport, frmFormBA, *work);
        app.FormBAReport->pageSetup().orientation = report::Orientation::Portrait;
        app.FormBAReport->pageSetup().paperSize = report::PaperSize::A4;
        shell::PreviewForm(app.forms(), app.errors());
    } catch (const RuntimeError& e) {
        app.reportError("frmFormBA - cmdPreview_Click", e);
    }
}

void cmdPrint_Click(shell::App& app, ui::Form& frmFormBA) {
    if (!SaveBusinessAsset(app, frmFormBA)) return;
    ShowFormBAPrintDialog(app, frmFormBA, "frmFormBA - cmdPrint_Click");
}

std::unique_ptr<report::Report> PrintDialogFormBAReport(shell::App& app) {
    ui::Form* form = app.forms().loaded(FormBAFormName);
    if (form == nullptr) return nullptr;
    const std::optional<PrintWork> work = SaveBusinessAsset(app, *form);
    if (!work) return nullptr;
    return MakeFormBAReport(app.programFolder(), *form, *work);
}

}  // namespace levora::formba
