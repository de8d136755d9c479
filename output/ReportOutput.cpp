/*
 * Takes a report from its layout file to the preview window, the printer or a PDF file. A preview
 * stores the report in the App's slot for its kind and then opens the window, whereas printing and
 * export render the report and pass its pages to App hooks.
 */
#include "output/ReportOutput.h"

#include <algorithm>

#include "platform/basic/Conversions.h"
#include "platform/report/LayoutFile.h"
#include "shell/modules/LevoraMod.h"

namespace levora::output {
namespace {

constexpr double TwipsPerMillimetre = 56.7;

}  // namespace

report::Report openReportLayout(const shell::App& app, std::string_view fileName) {
    return report::loadReport(app.programFolder() / ReportFolder / fileName);
}

std::shared_ptr<report::Report>* reportOfKind(shell::App& app, int kind) {
    switch (kind) {
        case shell::reportkind::Challan:
            return &app.handOver.ChallanReport;
        case shell::reportkind::FormBA:
            return &app.handOver.FormBAReport;
        case shell::reportkind::WealthStatement:
            return &app.handOver.WealthStatementReport;
        default:
            return nullptr;
    }
}

void previewReport(shell::App& app, int kind, std::unique_ptr<report::Report> report) {
    if (auto* slot = reportOfKind(app, kind)) *slot = std::move(report);
    // The slot and ReportKind are set before the window opens, because PreviewForm is passed
    // neither of them.
    app.handOver.ReportKind = kind;
    shell::PreviewForm(app.forms(), app.errors());
}

report::Twips marginTwips(std::string_view millimetres) {
    // "5" becomes 5 * 56.7 = 283.5 and is rounded to 284 twips.
    return basic::toInt32(basic::val(millimetres) * TwipsPerMillimetre);
}

void setReportMargins(report::Report& report, report::Twips top, report::Twips left) {
    report.pageSetup().margins.top = top;
    report.pageSetup().margins.left = left;
}

void printReport(shell::App& app, report::Report& report, const ui::PrintSettings& settings) {
    // The copy keeps the caller's settings as they were when the number of copies is raised to 1.
    ui::PrintSettings job = settings;
    job.copies = std::max(job.copies, 1);
    app.hooks.printReportPages(report.render(), job, report.name());
}

void exportReportPdf(shell::App& app, report::Report& report, const std::filesystem::path& file) {
    app.hooks.exportReportPdf(file, report.render(), report.name());
}

}  // namespace levora::output
