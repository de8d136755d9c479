#pragma once

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "shell/App.h"

namespace levora::output {

// The report preview window: shows the report that the caller prepared and
// named in ReportKind. It binds the report only while it loads, so callers
// reopen it through PreviewForm (or previewReport) for a new report.
class frmRepPreview : public ui::Form {
  public:
    static constexpr std::string_view DesignCaption = "Levora - Statement of Income";

    explicit frmRepPreview(shell::App& app);

    void Form_Load() override;
    void Form_Resize() override;

    // The report viewer: the rendered pages with their own navigation,
    // zoom, print and export.
    ui::PagePreview CRViewer1{*this, "CRViewer1"};

    // The earlier edition's Export: a new report of the shown kind, made
    // from the open forms as they stand now, written to a PDF file.
    void CRViewer1_ExportButtonClicked(bool& useDefault);

  private:
    // The report of ReportKind bound to the viewer, and the caption.
    void bindReport();

    shell::App& app_;
};

}  // namespace levora::output
