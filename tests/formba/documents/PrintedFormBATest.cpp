// The printed Form BA filled from the window: the values each object gets,
// the pages they render to, and the PDF a person gets from them.
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <cstdlib>

#include "formba/documents/PrintedFormBA.h"
#include "output/OutputForms.h"
#include "platform/report/LayoutFile.h"
#include "platform/ui/qt/PagePainter.h"
#include "platform/ui/qt/Printing.h"
#include "tests/formba/documents/DocumentFixture.h"

namespace levora::formba::test {
namespace {

// Fills the printed form from the open window and checks it as the text of single report objects,
// as rendered pages and as a PDF turned back into text. make() stages the grids first and hands
// the result, with the window, to MakeFormBAReport, so a test fills the window before calling it
// and calls it again after a change. A second fixture further down takes the way of the Preview
// and Print buttons. It needs the report file in the program folder and the output forms
// registered before a button is clicked.
class PrintedFormBATest : public DocumentTest {
  protected:
    std::unique_ptr<report::Report> make() {
        const auto work = SaveBusinessAsset(*app, window());
        EXPECT_TRUE(work);
        return MakeFormBAReport(std::filesystem::path(LEVORA_BINARY_DIR) / "bin", window(), *work);
    }
    static std::string allText(const std::vector<report::Page>& pages) {
        std::string out;
        // Puts each text on a line of its own, so a search cannot match across the end of one and
        // the start of the next. Other primitives are passed over.
        for (const auto& p : pages)
            for (const auto& prim : p.primitives)
                if (const auto* t = std::get_if<report::TextPrimitive>(&prim))
                    out += t->text + "\n";
        return out;
    }
    static std::string objectText(report::Report& r, std::string_view section,
                                  std::string_view object) {
        return r.section(section).object(object).text();
    }
};

TEST_F(PrintedFormBATest, HeaderObjectsAndTicks) {
    frmFormBA& f = openReturn();
    fillSampleReturn(f, 2);
    // An empty middle name leaves both of its blanks standing, hence the two spaces in "RAM & CO
    // KUMAR" below.
    f.txtMiddleName.setText("");
    // The blanks around the code must be trimmed off, leaving one between it and the number: "011
    // 23456789".
    f.mskSTDCode.setText(" 011 ");
    auto r = make();
    EXPECT_EQ(objectText(*r, "Section1", "mskAY"), "2014-2015");
    EXPECT_EQ(objectText(*r, "Section3", "txtName"), "RAM & CO  KUMAR");
    EXPECT_EQ(objectText(*r, "Section5", "txtFooter"), "RAM & CO  KUMAR / A.Y-2014-2015");
    EXPECT_EQ(objectText(*r, "Section3", "mskPhone"), "011 23456789");
    EXPECT_EQ(objectText(*r, "Section3", "txtAdress2"), "Rose Villa");
    EXPECT_EQ(objectText(*r, "Section3", "txtCity"), "New Delhi");
    EXPECT_EQ(objectText(*r, "DetailSection1", "mskVerificationAY"), "2014-2015");
    EXPECT_EQ(objectText(*r, "DetailSection1", "mskVerificationValuationDate"), "31/03/2014");
    // The two UTF-8 bytes of the character U+00FC, which a ticked object holds as its text; an
    // unticked one holds an empty text.
    const std::string tick = "\xC3\xBC";
    for (std::string_view on :
         {"chkIndividual", "chkMale", "chkCitizenYes", "cboReturnCode2", "chkResident",
          "chkFirstReturnYes", "ChkCapacityReprYes", "chkAssessedToITYes"})
        EXPECT_EQ(objectText(*r, "Section3", on), tick) << on;
    // The counterparts of the boxes above, so that filling both sides of a choice would show.
    for (std::string_view off :
         {"chkHUF", "chkFemale", "chkCitizenNo", "cboReturnCode1", "chkNonResident",
          "chkFirstReturnNo", "ChkCapacityReprNo", "chkAssessedToITNo"})
        EXPECT_EQ(objectText(*r, "Section3", off), "") << off;
    EXPECT_EQ(objectText(*r, "DetailSection5", "chkSavings"), tick);
    EXPECT_EQ(objectText(*r, "DetailSection5", "chkCurrent"), "");
    EXPECT_EQ(r->pageSetup().paperSize, report::PaperSize::A4);
    EXPECT_EQ(r->pageSetup().orientation, report::Orientation::Portrait);
}

// Every amount the printed return takes from a box of the window holds a
// figure of its own, so an object filled from another box shows.
TEST_F(PrintedFormBATest, EachAmountPrintsItsOwnBoxsFigure) {
    // Names a report object and the window control that feeds it; in the rows below the two have
    // the same name.
    struct Amount {
        std::string_view section;
        std::string_view object;
        std::string_view control;
    };
    const Amount amounts[] = {
        {"DetailSection4", "txtMovTotalDeposit", "txtMovTotalDeposit"},
        {"DetailSection4", "txtMovAmtBondInvestment", "txtMovAmtBondInvestment"},
        {"DetailSection4", "txtMovAmtPostal", "txtMovAmtPostal"},
        {"DetailSection4", "txtMovAmtFirm", "txtMovAmtFirm"},
        {"DetailSection4", "txtMovAmtOther", "txtMovAmtOther"},
        {"DetailSection4", "txtTotalValOtherProperty", "txtTotalValOtherProperty"},
        {"DetailSection4", "txtTotalLiabilityOtherProp", "txtTotalLiabilityOtherProp"},
        {"DetailSection4", "txtNetAmtOthProperty", "txtNetAmtOthProperty"},
        {"Section3", "txtAggImmovableProperty", "txtAggImmovableProperty"},
        {"Section3", "txtAggMovableProperty", "txtAggMovableProperty"},
        {"Section3", "txtAggrValOfJewellery", "txtAggrValOfJewellery"},
        {"Section3", "txtInducibleNetWealth", "txtInducibleNetWealth"},
        {"Section3", "txtAggValueOfInterest", "txtAggValueOfInterest"},
        {"Section3", "txtNETWEALTHInFigure", "txtNETWEALTHInFigure"},
        {"DetailSection5", "txtNetZizaraZez", "txtNetZizaraZez"},
        {"DetailSection5", "txtLateFilingInterest", "txtLateFilingInterest"},
        {"DetailSection5", "txtTotalTaxAndInterest", "txtTotalTaxAndInterest"},
        {"DetailSection5", "txtTaxInterestPaid", "txtTaxInterestPaid"},
        {"DetailSection5", "txtAmtPayable", "txtAmtPayable"},
        {"DetailSection5", "txtRefundAmount", "txtRefundAmount"},
    };
    frmFormBA& f = openReturn();
    // Gives 1001 for the first row, 2002 for the second and so on up to 20020 for the twentieth,
    // so no two boxes hold the same figure.
    const auto figure = [](std::size_t i) { return std::to_string(1001 * (i + 1)); };
    // The boxes are all filled before the report is made, as one report is checked for the whole
    // list.
    for (std::size_t i = 0; i < std::size(amounts); ++i)
        f.control<ui::TextBox>(amounts[i].control).setText(figure(i));
    auto r = make();
    for (std::size_t i = 0; i < std::size(amounts); ++i) {
        const Amount& a = amounts[i];
        SCOPED_TRACE(a.object);
        // Confirms that the box still shows its figure and that filling a later one has not
        // recalculated it; otherwise the comparison below would be against the wrong value.
        ASSERT_EQ(f.control<ui::TextBox>(a.control).text(), figure(i));
        EXPECT_EQ(objectText(*r, a.section, a.object), figure(i));
    }
}

TEST_F(PrintedFormBATest, TheAnnexurePrintsOnlyWithStones) {
    frmFormBA& f = openReturn();
    f.sprJewellery.setText(1, 1, "Ring");
    // An item of jewellery without stones leaves the tenth section, which holds the annexure,
    // suppressed.
    EXPECT_TRUE(make()->sections()[9].Suppress);
    // Ties the stone to item 1, the ring.
    f.sprPreciousStone.setText(1, 1, "1");
    f.sprPreciousStone.setText(2, 1, "Ruby");
    auto r = make();
    EXPECT_FALSE(r->sections()[9].Suppress);
    // Looks at the rendered pages as well, since a section can be shown and still lack the stone's
    // row.
    EXPECT_NE(allText(r->render()).find("Ruby"), std::string::npos);
}

TEST_F(PrintedFormBATest, OtherPropertiesShowTheLastRowOfEachKind) {
    frmFormBA& f = openReturn();
    auto& g = f.sprScheduleOPR;
    g.setText(1, 1, "ResidentialBuilding");
    g.setText(3, 1, "First house");
    g.setText(1, 2, "ResidentialBuilding");
    g.setText(2, 2, "250000");
    g.setText(3, 2, "Second house");
    g.setText(5, 2, "Tower");
    g.setText(8, 2, "Noida");
    g.setText(12, 2, "45/2");
    g.setText(1, 3, "residentialbuilding");
    g.setText(3, 3, "Not printed");
    auto r = make();
    EXPECT_EQ(objectText(*r, "DetailSection4", "txtOPR101"), "Second house");
    EXPECT_EQ(objectText(*r, "DetailSection4", "txtOPR102"), "250000");
    // Each filled address part is put after a dash, the first one included, and the empty cells
    // between add nothing.
    EXPECT_EQ(objectText(*r, "DetailSection4", "txtOPR111"), "-Tower-Noida");
    EXPECT_EQ(objectText(*r, "DetailSection4", "txtOPR121"), "45/2");
    // An object that none of these lines feeds stays empty.
    EXPECT_EQ(objectText(*r, "DetailSection4", "txtOPR11"), "");
}

TEST_F(PrintedFormBATest, RendersToAPdfThatReadsBack) {
    frmFormBA& f = openReturn();
    fillSampleReturn(f, 3);
    auto r = make();
    const auto pages = r->render();
    // Ends the test if the return comes out shorter, before the texts and the PDF are looked at.
    ASSERT_GE(pages.size(), 3u);
    const std::string texts = allText(pages);
    // Entries from different schedules, and later ones such as "House 3" and "Diamond 6", show
    // that the subreports print more than their first rows.
    for (std::string_view want :
         {"FORM NO. BB", "RAM & CO PRASAD KUMAR", "Rose Villa", "SCHEDULE IP", "House 3",
          "Necklace 2", "Diamond 6", "Person 3", "Firm 1", "Exempt asset 2", "Plot 3", "Page 1 of"})
        EXPECT_NE(texts.find(want), std::string::npos) << want;

    const auto pdf = install.root() / "FormBA.pdf";
    // Writes the pages already rendered, so the PDF and the texts checked above come from the same
    // rendering.
    ui::qt::exportPdf(pdf, pages, "Form BA");
    const auto txt = install.root() / "FormBA.txt";
    // Needs the pdftotext tool on the machine. The quotes keep a path with blanks in one piece,
    // and -layout keeps words of one line together in the text file.
    const std::string command = "pdftotext -layout '" + pdf.string() + "' '" + txt.string() + "'";
    // A missing tool or an unreadable PDF gives a status other than 0 and ends the test before the
    // text file is read.
    ASSERT_EQ(std::system(command.c_str()), 0);
    const std::string read = readFile(txt);
    for (std::string_view want : {"RETURN OF NET WEALTH", "RAM & CO PRASAD KUMAR", "AAAPA1234A",
                                  "SCHEDULE JE", "Diamond 1", "VERIFICATION"})
        EXPECT_NE(read.find(want), std::string::npos) << want;

    // Pictures of the pages, to look at, when a folder is named.
    if (const char* dir = std::getenv("LEVORA_SCREENSHOT_DIR")) {
        for (std::size_t i = 0; i < pages.size(); ++i) {
            // A4 at 150 dots per inch: 8.27 x 150 is about 1240 and 11.69 x 150 about 1754.
            QImage image(1240, 1754, QImage::Format_RGB32);
            // A new QImage holds undefined pixels, so the paper has to be painted white before the
            // page goes on it.
            image.fill(Qt::white);
            QPainter painter(&image);
            ui::qt::paintPage(painter, pages[i], QRectF(0, 0, 1240, 1754));
            // The painter must let go of the image before the file is saved from it.
            painter.end();
            image.save(QString::fromStdString(std::string(dir) + "/FormBB-page" +
                                              std::to_string(i + 1) + ".png"));
        }
    }
}

}  // namespace
}  // namespace levora::formba::test

namespace levora::formba::test {
namespace {

// Clicks the real Preview and Print buttons, where the report is found through the program folder
// rather than through a path the test hands over.
class PreviewPrintTest : public DocumentTest {
  protected:
    // The program folder holds the report file, as the build ships it.
    frmFormBA& openWithOutput() {
        // The copy is made before the window opens, so the file is in place by the time a button
        // asks for it.
        const auto report = install.programFolder() / "Report";
        std::filesystem::create_directories(report);
        std::filesystem::copy_file(
            std::filesystem::path(LEVORA_BINARY_DIR) / "bin" / "Report" / "FormBB.rpt",
            report / "FormBB.rpt");
        frmFormBA& f = openReturn();
        // Makes the output forms known to the application; Preview loads "frmRepPreview" from
        // among them.
        output::registerOutputForms(*app);
        return f;
    }
};

TEST_F(PreviewPrintTest, PreviewShowsThePrintedReturnInThePreviewWindow) {
    frmFormBA& f = openWithOutput();
    fillSampleReturn(f, 1);
    f.cmdPreview.click();
    ui::Form* preview = app->forms().loaded("frmRepPreview");
    // A null pointer means that the window never opened, and the lines below would go through it.
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->visible());
    EXPECT_EQ(preview->caption(), "Wealth Tax Return Preview - F.Y. 2014-2015");
    EXPECT_EQ(app->handOver.ReportKind, 2);
    ASSERT_TRUE(app->handOver.FormBAReport);
    // Reads the pages from the viewer control itself, which shows that the report was handed on
    // and rendered, not just made.
    const auto& pages = preview->control<ui::PagePreview>("CRViewer1").pages();
    ASSERT_FALSE(pages.empty());
    EXPECT_TRUE(dialogs.errorBoxes.empty());
}

TEST_F(PreviewPrintTest, PrintShowsThePrintDialogForFormBA) {
    frmFormBA& f = openWithOutput();
    bool shown = false;
    // The callback runs in place of a person while the dialog is open. It has to unload the dialog
    // so that the click can return.
    dialogs.expectModal("frmPrint", [&](ui::Form& dialog) {
        shown = true;
        dialog.unload();
    });
    f.cmdPrint.click();
    EXPECT_TRUE(shown);
    EXPECT_EQ(app->handOver.PrintKind, 2);
    // The dialog's Print fills the report from the open window.
    auto report = app->hooks.makeFormBAReport();
    ASSERT_TRUE(report);
    EXPECT_EQ(report->section("Section1").object("mskAY").text(), "2014-2015");
}

TEST_F(PreviewPrintTest, AFailedStagingStopsPreviewAndPrint) {
    frmFormBA& f = openWithOutput();
    db::Connection wtax = install.open("LVWTax.mdb");
    // Without its work table the staging cannot write, which fails both commands at their first
    // step.
    wtax.execute("Drop Table [TempPrint]");
    f.cmdPreview.click();
    EXPECT_EQ(app->forms().loaded("frmRepPreview"), nullptr);
    // No dialog is queued for this click, because Print has to stop before it shows one.
    f.cmdPrint.click();
    // One box for each button: both try the staging for themselves, and both report its failure.
    EXPECT_EQ(dialogs.errorBoxes.size(), 2u);
    EXPECT_NE(errorLog().find("frmFormBA - SaveBusinessAsset"), std::string::npos);
}

}  // namespace
}  // namespace levora::formba::test
