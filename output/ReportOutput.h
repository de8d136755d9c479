#pragma once

// How a made report leaves the program: into the preview window, onto the
// printer, or into a PDF file. Every part that prints a report goes through
// these; the preview window and the print dialog are built on them.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "shell/App.h"

namespace levora::output {

// The folder of the program folder that holds the report layouts.
inline constexpr std::string_view ReportFolder = "Report";

// The layout file of that name in the program folder's Report/ ("Challan282.rpt").
// A file that is missing or cannot be read as a report fails with the
// engine's failure code, which the preview answers with "Preview not available".
report::Report openReportLayout(const shell::App& app, std::string_view fileName);

// The report variable of a ReportKind (ChallanReport, FormBAReport,
// WealthStatementReport); nullptr for any other kind.
std::shared_ptr<report::Report>* reportOfKind(shell::App& app, int kind);

// Keeps the report as the report of its kind, sets ReportKind and (re)opens the
// preview window on it, as PreviewForm does.
void previewReport(shell::App& app, int kind, std::unique_ptr<report::Report> report);

// A margin box's millimetres as twips: the text's leading number times 56.7,
// a half going to the even neighbour; empty text gives 0.
report::Twips marginTwips(std::string_view millimetres);

// Sets the top, then the left margin of a report's pages.
void setReportMargins(report::Report& report, report::Twips top, report::Twips left);

// Renders the report and prints it, without a further prompt, on what the
// print setup chose, with its copies (below 1 prints one). Fails with a
// RuntimeError when printing cannot start, and with MissingHook in a program
// without a front end.
void printReport(shell::App& app, report::Report& report, const ui::PrintSettings& settings);

// Renders the report and writes it as a PDF file; needs no printer.
void exportReportPdf(shell::App& app, report::Report& report, const std::filesystem::path& file);

}  // namespace levora::output
