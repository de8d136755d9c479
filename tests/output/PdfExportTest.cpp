// The earlier edition's Export button of the preview window: a new report of
// the shown kind written to the PDF file the person names.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "output/Challan282.h"
#include "output/RepZizaraZez.h"
#include "output/ReportOutput.h"
#include "output/frmChallan282.h"
#include "output/frmPrint.h"
#include "output/frmRepPreview.h"
#include "platform/ui/qt/Printing.h"
#include "shell/modules/RegKeys.h"
#include "tests/output/OutputFixture.h"
#include "tests/platform/ui/qt/PdfTools.h"

namespace levora::output {
namespace {

using testing::OutputFixture;

// Works without a Qt front end: the tests press the viewer's export through its control object and
// read the resulting PDF. The return value of exportButtonClick is central: false means the window
// has dealt with the export itself, true that the viewer's own export goes ahead.
class PdfExportTest : public ::testing::Test, public OutputFixture {
  protected:
    // The edition is a parameter so that a derived fixture can run the same setup under the other
    // edition.
    explicit PdfExportTest(shell::Edition edition = shell::Edition::Legacy)
        : OutputFixture(edition) {
        addAssessee({{"PAN", "AAAPA0000A"}, {"Assessee_Name", "A B SHAH"}, {"City", "Mumbai"}});
        app.hooks.exportReportPdf =
            [](const std::filesystem::path& file, const std::vector<report::Page>& pages,
               const std::string& title) { ui::qt::exportPdf(file, pages, title); };
        // Supplies a small report with one recognisable text. The hook makes a new report at each
        // call, once for the preview and again for the export.
        app.hooks.makeFormBAReport = [] {
            auto r = std::make_unique<report::Report>("FormBA");
            auto& title = r->addSection(report::SectionKind::Details, "Details", 300)
                              .addObject(report::ObjectKind::Text, "txtTitle");
            title.bounds = {0, 0, 3000, 300};
            title.SetText("FORM BA NOW");
            return r;
        };
    }
    // Shows the preview of a kind as its owner would.
    void showPreview(int kind) {
        // The challan form is loaded before its report is made, because the report is taken from
        // that form. Any kind not named here falls to the wealth statement.
        switch (kind) {
            case shell::reportkind::Challan:
                app.form<frmChallan282>(ChallanFormName);
                previewReport(app, kind, makeChallan282(app));
                break;
            case shell::reportkind::FormBA:
                previewReport(app, kind, app.hooks.makeFormBAReport());
                break;
            default:
                PreviewWealthStatement(app);
        }
    }
    // Looks the window up at each call instead of keeping a reference, so it follows whichever
    // preview is loaded.
    ui::PagePreview& viewer() { return app.form<frmRepPreview>("frmRepPreview").CRViewer1; }
    std::filesystem::path file(const std::string& name) const { return installation.root() / name; }
};

TEST_F(PdfExportTest, EachKindExportsANewReportOfItsKind) {
    struct Case {
        int kind;
        std::vector<const char*> texts;
    };
    for (const Case& c : std::vector<Case>{
             {shell::reportkind::Challan, {"ITNS 282", "AAAPA0000A"}},
             {shell::reportkind::FormBA, {"FORM BA NOW"}},
             // The statement carries its data, never an empty report.
             {shell::reportkind::WealthStatement, {"STATEMENT OF WEALTH TAX", "A B SHAH"}}}) {
        SCOPED_TRACE(c.kind);
        showPreview(c.kind);
        // Each kind gets its own file name, so the check that the file exists cannot be met by an
        // earlier round.
        const auto pdf = file("export" + std::to_string(c.kind) + ".pdf");
        dialogs.expectSaveFile(pdf);
        EXPECT_FALSE(viewer().exportButtonClick());
        // The last request belongs to the export just made, as earlier rounds have left theirs in
        // the list.
        const ui::FileDialogRequest& asked = dialogs.fileRequests().back();
        EXPECT_EQ(asked.defaultExt, "*.pdf");
        EXPECT_EQ(asked.filter, "Exported File (*.pdf)|*.pdf");
        EXPECT_EQ(asked.fileName, "*.pdf");
        ASSERT_TRUE(std::filesystem::exists(pdf));
        const auto pages = ui::qt::test::pdfPageTexts(pdf);
        ASSERT_FALSE(pages.empty());
        for (const char* text : c.texts)
            EXPECT_NE(pages[0].find(text), std::string::npos) << text << " in " << pages[0];
    }
    EXPECT_TRUE(dialogs.shownBoxes().empty());
}

TEST_F(PdfExportTest, TheChallanPdfStandsOnItsPaperAsItsPrintWould) {
    // The print places the challan by the stored margins; none stored (a new
    // installation) prints at the edge, where a PDF still keeps 5 mm.
    const double pointsPerMillimetre = 72 / 25.4;
    struct Case {
        const char* stored;
        double millimetres;
    };
    // The case with nothing stored must come first: the registry keeps what a round writes, so
    // later rounds could no longer show a new installation.
    for (const Case& c : {Case{nullptr, 5}, Case{"15", 15}, Case{"25", 25}}) {
        SCOPED_TRACE(c.stored == nullptr ? "none stored" : c.stored);
        // Both margins are written before the preview is shown, with the same value, so one figure
        // serves for the left and the top edge.
        if (c.stored != nullptr)
            for (std::string_view value : {ChallanTopMarginValue, ChallanLeftMarginValue})
                shell::WriteRegString(app.registry(), registry::Hive::CurrentUser,
                                      shell::LevoraFormsKey, value, c.stored);
        showPreview(shell::reportkind::Challan);
        const auto pdf = file("challan.pdf");
        dialogs.expectSaveFile(pdf);
        EXPECT_FALSE(viewer().exportButtonClick());
        const ui::qt::test::InkEdge ink = ui::qt::test::pdfInkEdge(pdf);
        EXPECT_NEAR(ink.left, c.millimetres * pointsPerMillimetre, 2);
        EXPECT_NEAR(ink.top, c.millimetres * pointsPerMillimetre, 2);
    }
}

TEST_F(PdfExportTest, ACancelWritesNothingAndShowsNothing) {
    showPreview(shell::reportkind::FormBA);
    // An empty optional stands for a person who cancels the save dialog.
    dialogs.expectSaveFile(std::nullopt);
    EXPECT_FALSE(viewer().exportButtonClick());
    EXPECT_TRUE(dialogs.shownBoxes().empty());
    // The whole installation is searched, so a PDF written under another name or in another folder
    // would be found too.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(installation.root()))
        EXPECT_NE(entry.path().extension(), ".pdf") << entry.path();
}

TEST_F(PdfExportTest, AFailureIsReportedAndTheViewersOwnExportFollows) {
    showPreview(shell::reportkind::FormBA);
    app.hooks.exportReportPdf = [](const std::filesystem::path&, const std::vector<report::Page>&,
                                   const std::string&) {
        // Stands in for a writer that fails after the file name has been chosen, so the dialog has
        // already been answered.
        throw RuntimeError(482, "Printer error: no printer is available");
    };
    dialogs.expectSaveFile(file("export.pdf"));
    expectErrorBox("482 Printer error: no printer is available");
    // After the error box the result is true, so the viewer's own export still follows. The log
    // entry must name the handler and carry the error number 482.
    EXPECT_TRUE(viewer().exportButtonClick());
    EXPECT_NE(errorLog().find("\"RepPreview - CRViewer1_ExportButtonClicked\",482"),
              std::string::npos);
    EXPECT_FALSE(std::filesystem::exists(file("export.pdf")));
}

// The same setup under the current edition, where the window leaves exporting to the viewer.
class CurrentEditionExportTest : public PdfExportTest {
  protected:
    CurrentEditionExportTest() : PdfExportTest(shell::Edition::Current) {}
};

TEST_F(CurrentEditionExportTest, TheViewersOwnExportIsKept) {
    showPreview(shell::reportkind::FormBA);
    // True with no file request means the window did not step in: the viewer asks for the file
    // itself.
    EXPECT_TRUE(viewer().exportButtonClick());
    EXPECT_TRUE(dialogs.fileRequests().empty());
}

// The viewer's own export that fails is shown and logged as the window's failure.
TEST_F(CurrentEditionExportTest, AFailedExportOfTheViewerIsLogged) {
    showPreview(shell::reportkind::FormBA);
    // Calling an empty std::function throws, so the test stops here if the window has set no
    // handler.
    ASSERT_TRUE(viewer().onError);
    expectErrorBox("75 Path/File access error: cannot write \"x.pdf\" (Permission denied)");
    // The handler is called directly with a made-up error, so no export has to fail. The entry is
    // logged under the viewer's name, without the export handler's.
    viewer().onError(
        RuntimeError(75, "Path/File access error: cannot write \"x.pdf\" (Permission denied)"));
    EXPECT_NE(errorLog().find("\"RepPreview - CRViewer1\",75"), std::string::npos);
}

}  // namespace
}  // namespace levora::output
