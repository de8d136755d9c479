// The report viewer control's Export button as its form sees it: the form's
// handler runs first and may stop the viewer's own export.

#include <gtest/gtest.h>

#include <QPushButton>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempFolder.h"

namespace levora::ui::qt {
namespace {

class ViewerForm : public Form {
  public:
    explicit ViewerForm(FormHost& host) : Form(host, "frmViewer") {
        move(0, 0, 9000, 7000);
        CRViewer1.move(0, 0, 9000, 7000);
        CRViewer1.setPages({report::Page{11906, 16838, {}}});
    }
    PagePreview CRViewer1{*this, "CRViewer1"};
};

TEST(PreviewExport, TheFormsHandlerRunsFirstAndMayStopTheViewersOwnExport) {
    levora::testing::ScriptedDialogs dialogs("ZizaraZez");
    FormHost host(dialogs);
    // The form outlives its window, as forms owned by the host do.
    ViewerForm form(host);
    QtFrontEnd frontEnd(host);
    form.show();
    auto* exportButton = frontEnd.window(form)
                             .widgetOf(form.CRViewer1)
                             ->findChild<QPushButton*>(QStringLiteral("exportPdf"));
    ASSERT_NE(exportButton, nullptr);

    // Without a handler the viewer asks for the file itself.
    dialogs.expectSaveFile(std::nullopt);
    exportButton->click();
    EXPECT_EQ(dialogs.pending(), 0U);

    int handled = 0;
    form.CRViewer1.onExportButtonClicked = [&](bool& useDefault) {
        ++handled;
        useDefault = false;
    };
    exportButton->click();  // no save dialog follows
    EXPECT_EQ(handled, 1);

    form.CRViewer1.onExportButtonClicked = [&](bool&) { ++handled; };
    dialogs.expectSaveFile(std::nullopt);
    exportButton->click();
    EXPECT_EQ(handled, 2);
    EXPECT_EQ(dialogs.pending(), 0U);
    form.hide();
}

// The viewer's own export that fails goes to the form, which logs it, and
// says why the file could not be written.
TEST(PreviewExport, AFailedExportOfTheViewerGoesToTheFormWithItsReason) {
    levora::testing::ScriptedDialogs dialogs("ZizaraZez");
    FormHost host(dialogs);
    ViewerForm form(host);
    QtFrontEnd frontEnd(host);
    form.show();
    auto* exportButton = frontEnd.window(form)
                             .widgetOf(form.CRViewer1)
                             ->findChild<QPushButton*>(QStringLiteral("exportPdf"));
    ASSERT_NE(exportButton, nullptr);
    levora::testing::TempFolder folder;
    // A folder where the document should go cannot be written over.
    std::filesystem::create_directory(folder / "taken.pdf");

    std::vector<std::string> failures;
    form.CRViewer1.onError = [&](const RuntimeError& e) { failures.push_back(e.description()); };
    dialogs.expectSaveFile(folder / "taken.pdf");
    exportButton->click();
    ASSERT_EQ(failures.size(), 1U);
    EXPECT_NE(failures[0].find((folder / "taken.pdf").string()), std::string::npos) << failures[0];
    EXPECT_NE(failures[0].find("(Is a directory)"), std::string::npos) << failures[0];
    EXPECT_TRUE(dialogs.shownBoxes().empty());
    form.hide();
}

}  // namespace
}  // namespace levora::ui::qt
