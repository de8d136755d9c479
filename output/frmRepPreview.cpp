#include "output/frmRepPreview.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include "output/Challan282.h"
#include "output/RepZizaraZez.h"
#include "output/ReportOutput.h"
#include "output/frmPrint.h"
#include "platform/report/Errors.h"
#include "shell/modules/RegKeys.h"

namespace levora::output {
namespace {

// The challan form's boxes that name the challan in the caption.
std::string challanCaption(shell::App& app) {
    std::string year;
    std::string name;
    if (ui::Form* challan = app.forms().loaded("frmChallan282")) {
        year = challan->control<ui::ComboBox>("cboAssessmentYear").text();
        name = challan->control<ui::TextBox>("txtName").text();
    }
    return "Challan 282 Preview - A.Y. " + year + " - " + name;
}

// A new report of a kind for the export; nothing for a kind with no report.
std::unique_ptr<report::Report> exportedReport(shell::App& app, int kind) {
    std::unique_ptr<report::Report> report;
    switch (kind) {
        case shell::reportkind::Challan: {
            report = makeChallan282(app);
            // The PDF stands on its paper where the print would: with the
            // stored margins of the challan's print.
            auto stored = [&app](std::string_view value) {
                return marginTwips(shell::ReadRegValue(app.registry(), registry::Hive::CurrentUser,
                                                       shell::LevoraFormsKey, value));
            };
            setReportMargins(*report, stored(ChallanTopMarginValue),
                             stored(ChallanLeftMarginValue));
            break;
        }
        case shell::reportkind::FormBA:
            report = app.hooks.makeFormBAReport();
            break;
        case shell::reportkind::WealthStatement:
            // Bound to its data as the preview binds it, never an empty report.
            report = makeRepZizaraZez(app);
            if (report::RowSet rows = StatementData(app); !rows.empty())
                report->setDataSource(std::move(rows));
            break;
        default:
            return nullptr;
    }
    if (!report) throw RuntimeError(report::errnum::EngineFailure, "The report was not made");
    return report;
}

}  // namespace

frmRepPreview::frmRepPreview(shell::App& app) : ui::Form(app.forms(), "frmRepPreview"), app_(app) {
    setCaption(std::string(DesignCaption));
    move(0, 0, 12000, 9000);
    setWindowState(ui::WindowState::Maximized);
    setKeyPreview(true);
    // The viewer's own print or export that fails is logged as every other failure.
    CRViewer1.onError = [this](const RuntimeError& e) {
        app_.reportError("RepPreview - CRViewer1", e);
    };
    // The current edition keeps the viewer's own export.
    if (app_.edition() == shell::Edition::Legacy)
        CRViewer1.onExportButtonClicked = [this](bool& useDefault) {
            CRViewer1_ExportButtonClicked(useDefault);
        };
}

void frmRepPreview::CRViewer1_ExportButtonClicked(bool& useDefault) {
    try {
        std::unique_ptr<report::Report> report = exportedReport(app_, app_.handOver.ReportKind);
        if (!report) return;
        ui::FileDialogRequest request;
        request.defaultExt = "*.pdf";
        request.filter = "Exported File (*.pdf)|*.pdf";
        request.fileName = "*.pdf";
        request.fallbackDir = app_.db.DBPath;
        const std::optional<std::filesystem::path> file = app_.dialogs().saveFile(request);
        // A cancel ends quietly, without the viewer's own export either.
        if (file) exportReportPdf(app_, *report, *file);
        useDefault = false;
    } catch (const RuntimeError& e) {
        app_.reportError("RepPreview - CRViewer1_ExportButtonClicked", e);
    }
}

void frmRepPreview::Form_Load() {
    Form_Resize();
    try {
        bindReport();
    } catch (const RuntimeError& e) {
        if (e.number() == report::errnum::EngineFailure) {
            app_.dialogs().msgBox("Preview not available", ui::MsgButtons::OK,
                                  ui::MsgIcon::Information);
        } else {
            app_.reportError("RepPreview - Form_Load", e);
        }
    }
}

void frmRepPreview::bindReport() {
    std::string caption;
    switch (app_.handOver.ReportKind) {
        case shell::reportkind::Challan:
            caption = challanCaption(app_);
            break;
        case shell::reportkind::FormBA:
            caption = "Wealth Tax Return Preview - F.Y. " + (app_.handOver.FormBAYear.empty()
                                                                 ? app_.run.CurrentAY.text()
                                                                 : app_.handOver.FormBAYear);
            break;
        case shell::reportkind::WealthStatement:
            caption = "Statement of Wealth Tax Preview - F.Y. " + app_.run.CurrentAY.text();
            break;
        default:
            // No report of this kind: the viewer stays empty.
            return;
    }
    const std::shared_ptr<report::Report>& report = *reportOfKind(app_, app_.handOver.ReportKind);
    if (!report) throw RuntimeError(report::errnum::EngineFailure, "The report was not made");
    setCaption(caption);
    CRViewer1.setDocumentName(report->name());
    CRViewer1.setPageSource(report::layOut(report));
}

void frmRepPreview::Form_Resize() {
    CRViewer1.move(0, 0, std::max(0.0, width()), std::max(0.0, height()));
}

}  // namespace levora::output
