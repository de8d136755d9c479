#pragma once

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

#include "formba/documents/PrintWork.h"
#include "formba/screen/PrintedFields.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"
#include "shell/App.h"

// The printed Form BA: the report file "Report\FormBB.rpt" filled with the
// return window's values and the staged schedules.
namespace levora::formba {

inline constexpr std::string_view FormBBReportFile = "FormBB.rpt";
inline constexpr std::string_view ReportFolder = "Report";

// The report file in the program folder.
std::filesystem::path FormBBReportPath(const std::filesystem::path& programFolder);

// Fills a report freshly opened from the report file: the header objects,
// the ticks, the eight subreports from the staged rows (the tenth section is
// suppressed when no stone is staged) and Schedule OPR from its grid. Stops
// at the first object the report does not hold, with the layer's error.
void Populate(report::Report& report, const ui::Form& frmFormBA, const PrintWork& work);

// The controls the printed return's field lists read.
std::vector<std::string_view> printedControls();

// Opens the report file, fills it and sets portrait A4.
std::unique_ptr<report::Report> MakeFormBAReport(const std::filesystem::path& programFolder,
                                                 const ui::Form& frmFormBA, const PrintWork& work);

// The window's Preview: stages the grids, fills the report file into
// FormBAReport and opens the preview window. A staging that failed has been
// shown; the preview then stops rather than show other rows.
void cmdPreview_Click(shell::App& app, ui::Form& frmFormBA);

// The window's Print: stages the grids and shows the print dialog for Form BA.
void cmdPrint_Click(shell::App& app, ui::Form& frmFormBA);

// The print dialog's way to the printed Form BA: stages the open window's
// grids and fills a fresh report; nothing when no return window is open or
// the staging failed (the error was shown).
std::unique_ptr<report::Report> PrintDialogFormBAReport(shell::App& app);

}  // namespace levora::formba
