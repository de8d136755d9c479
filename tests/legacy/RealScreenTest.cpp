// The earlier edition's part on the real Form BA screen, as the earlier
// edition's program opens it from the start form's Return button.

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <string>
#include <vector>

#include "formba/screen/frmFormBA.h"
#include "legacy/FormBAReport.h"
#include "output/OutputForms.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/Printing.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "shell/frmITMDIParent.h"
#include "tests/legacy/LegacyFixture.h"
#include "tests/platform/ui/qt/PdfTools.h"

namespace levora::legacy::test {
namespace {

// The leading space lets this follow a table name directly, and further AND conditions can be
// added after it. Number and year are those on the command line in startProgram, so both must
// change together.
constexpr const char* Key = " WHERE AssesseeNo = 1234 AND AY = '2013-2014'";

// Adds to the plain fixture what printing and previewing need, the report layout and the output
// forms, and opens the screen through the start form as a person would. Database rows meant for
// the opening fill have to be written before openScreen is called.
class RealScreenTest : public LegacyTest {
  public:
    RealScreenTest() {
        // copy_file does not create missing folders, so the report folder has to be there first.
        // It throws if the layout cannot be copied, which fails the test before its body runs.
        std::filesystem::create_directories(install.programFolder() / FormBAReportFolder);
        std::filesystem::copy_file(
            std::filesystem::path(LEVORA_SOURCE_DIR) / "reports" / FormBALayoutFile,
            FormBALayoutPath(install.programFolder()));
    }

    // The earlier edition started for assessee 1234 and the year 2013-2014.
    void startProgram() {
        makeApp(shell::Edition::Legacy, "2013-2014 1234 Individual X 0");
        // Screens are looked up by name, so the Form BA and output forms are registered before any
        // button that opens them is clicked.
        formba::registerFormBAForms(*app, {earlierEditionFormBA(*app)});
        output::registerOutputForms(*app);
        app->form(shell::WealthMainFormName);
    }

    // The start form's Return button.
    formba::frmFormBA& openScreen() {
        // The screen is opened by the button, not loaded directly, so the start form's own handler
        // runs as well. Once the screen has been closed, call this again for a fresh reference.
        app->form<shell::frmWealthMain>(shell::WealthMainFormName).cmdformBA.click();
        return app->form<formba::frmFormBA>(FormBAFormName);
    }

    // The same figure goes in as value and as net amount with no debt, so the row agrees with
    // itself and the schedule's net wealth is exactly the figure passed.
    void addUrbanLand(double net) {
        execute("LVWTax.mdb",
                "INSERT INTO [Urban Land] (AssesseeNo, FY, AssetType, UrbanLandDescription, "
                "Address, ValueOfUrbanLand, DebtOwed, NetAmount) VALUES (1234, '2013-2014', 0, "
                "'Plot 7', 'Porvorim', ?, 0, ?)",
                {net, net});
    }
};

TEST_F(RealScreenTest, TheScreenOpensWithNoChangeOfAddressAndItsFirstFramesBorderless) {
    // The fourth letter of this PAN is G, which the earlier edition's check refuses, so the name
    // can be filled while the PAN stays blank.
    execute("Assessee.mdb",
            "INSERT INTO AssesseeInfo (AssesseeNo, Assessee_Name, PAN) VALUES (1234, 'Asha Rao', "
            "'AAAGA0000A')");
    startProgram();
    formba::frmFormBA& screen = openScreen();
    // With No ticked from the start there is no change of address to describe, so both detail
    // boxes begin disabled.
    EXPECT_EQ(screen.chkChangeAddressNo.value(), ui::CheckBox::Checked);
    EXPECT_EQ(screen.chkAddrOffice.value(), ui::CheckBox::Checked);
    EXPECT_FALSE(screen.chkAddrChangeRes.enabled());
    EXPECT_FALSE(screen.chkAddrChangeOffice.enabled());
    EXPECT_EQ(screen.Frame_0.borderStyle(), 0);
    EXPECT_EQ(screen.Frame_1.borderStyle(), 0);
    EXPECT_EQ(screen.Frame_2.borderStyle(), 0);
    // The fourth frame keeps its border, which shows that the first three are singled out and not
    // every frame is changed.
    EXPECT_EQ(screen.Frame_3.borderStyle(), 1);
    // A PAN of the wrong shape stays out of the header; the name comes in.
    EXPECT_EQ(screen.mskPAN.clipText(), "");
    EXPECT_EQ(screen.txtName.text(), "Asha Rao");
    EXPECT_TRUE(screen.cmdSave.enabled());

    screen.chkChangeAddressYes.click();
    EXPECT_TRUE(screen.chkAddrChangeRes.enabled());
    EXPECT_EQ(screen.chkChangeAddressNo.value(), ui::CheckBox::Unchecked);
}

TEST_F(RealScreenTest, TheFramesHiddenMenuHoldsItsFiveItems) {
    startProgram();
    formba::frmFormBA& screen = openScreen();
    // The menu is hidden, but its items can still be read. The comparison below covers their order
    // as well as their captions.
    EXPECT_FALSE(screen.mnuFrameContextMenu.visible());
    std::vector<std::string> captions;
    for (const ui::Menu* item : screen.mnuFrameContextMenu.items())
        captions.push_back(item->caption());
    EXPECT_EQ(captions, (std::vector<std::string>{"Expand", "Expand All", "Collapse",
                                                  "Collapse All", "Find Index"}));
}

TEST_F(RealScreenTest, TheHeaderFillChecksThePanShape) {
    startProgram();
    const formba::FormBAExtension extension = earlierEditionFormBA(*app);
    // The check is an optional part of the extension, so the test stops here if it is not set
    // instead of calling it.
    ASSERT_TRUE(extension.IsValidPanFormat);
    // The two numbers differ in the fourth letter alone: P is accepted and G refused. The check
    // therefore looks at which letter stands there, not just at letters and digits being in the
    // right places.
    EXPECT_TRUE(extension.IsValidPanFormat("AAAPA0000A"));
    EXPECT_FALSE(extension.IsValidPanFormat("AAAGA0000A"));
}

TEST_F(RealScreenTest, APanOfTheRightShapeIsShownInCapitals) {
    // The number is stored in small letters, so it must pass the shape check and be turned into
    // capitals on its way to the header.
    execute("Assessee.mdb",
            "INSERT INTO AssesseeInfo (AssesseeNo, Assessee_Name, PAN) VALUES (1234, 'Asha Rao', "
            "'aaapa0000a')");
    startProgram();
    EXPECT_EQ(openScreen().mskPAN.text(), "AAAPA0000A");
}

TEST_F(RealScreenTest, NetWealthFromTheScheduleGivesTheTaxAndTheBalance) {
    // The row is written before the program starts, so the screen finds it in the schedule when it
    // opens.
    addUrbanLand(3500000);
    startProgram();
    formba::frmFormBA& screen = openScreen();
    // The limit of 3000000 leaves 500000, and one per cent of that is 5000. No interest is added,
    // so the total is the same figure.
    EXPECT_EQ(screen.txtNETWEALTHInFigure.text(), "3500000");
    EXPECT_EQ(screen.txtNetZizaraZez.text(), "5000");
    EXPECT_EQ(screen.txtTotalTaxAndInterest.text(), "5000");

    // Paid through a challan of the assessment year 2014-2015.
    execute("LVForms.mdb",
            "INSERT INTO Challan (AssesseeNo, AY, ChallanNo, ChallanDate, BankBranchName, "
            "BSRCode, Total) VALUES (1234, '2014-2015', 'ITNS282', '2014-03-15', 'State Bank', "
            "'0510308', 6000)");
    // The challan was added after the screen had opened, so its line can come only from this
    // button. The table is still empty, so no question about clearing it is expected.
    screen.cmdPopulateFromChallan.click();
    EXPECT_EQ(screen.sprPrepaidTaxAndInterest.text(2, 1), "State Bank");
    EXPECT_EQ(screen.txtTotalPrepaidTax.text(), "6000");
    // Tax of 5000 less 6000 paid would be minus 1000. The balance stops at 0 and the excess
    // appears as the refund instead.
    EXPECT_EQ(screen.txtBalanceTaxAndInterest.text(), "0");
    EXPECT_EQ(screen.txtRefundAmount.text(), "1000");

    screen.cmdSave.click();
    EXPECT_FALSE(screen.cmdSave.enabled());
    // The return is stored under 2013-2014, the year on the command line, although the challan
    // that paid for it carries 2014-2015. ChangeInAdd is 2 with the address boxes left as the
    // screen opened.
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM [Form BA]") + Key +
                                      " AND NetWealth = 3500000 AND NetZizaraZez = 5000 AND "
                                      "RefundAmount = 1000 AND ChangeInAdd = 2"),
              1);
    // The challan's 2014-03-15 is stored with the return as day, month and year.
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM [Form BA PrepaidTax]") + Key +
                                      " AND Amount = 6000 AND [Date] = '15/03/2014'"),
              1);
}

TEST_F(RealScreenTest, ThePrintedFormReadsTheOpenScreen) {
    addUrbanLand(3500000);
    execute("Assessee.mdb",
            "INSERT INTO AssesseeInfo (AssesseeNo, Assessee_Name, Status) VALUES (1234, "
            "'Asha Rao', 0)");
    startProgram();
    formba::frmFormBA& screen = openScreen();
    // The report is built while the screen is open, because the values checked below are read from
    // it.
    report::Report formBA = FormBA(*app);
    const auto pages = formBA.render();
    ASSERT_EQ(pages.size(), 3U);
    auto& general = formBA.section("General");
    // The name is printed in capitals although it is stored in mixed case.
    EXPECT_EQ(general.object("txtName").text(), "ASHA RAO");
    EXPECT_EQ(general.object("txtNetWealth").text(), "3500000");
    // The figure is worded in lakhs: 3500000 is 35 times 100000. The words end in a space, which
    // the comparison has to include.
    EXPECT_EQ(general.object("txtNetWealthWords").text(), "Thirty Five Lakh ");
    EXPECT_EQ(general.object("txtAY").text(), screen.mskAY.text());
    EXPECT_EQ(general.object("tckChangeAddressNo").text(), "\xC3\xBC");
    auto& part1 = formBA.section("NetWealthandTaxStatementPart1");
    EXPECT_EQ(part1.object("txtUrbanLandAddress").text(), "Porvorim");
    EXPECT_EQ(part1.object("txtImmovableTotal").text(), "3500000");
}

TEST_F(RealScreenTest, PreviewShowsANewPrintedFormOfTheScreen) {
    addUrbanLand(3500000);
    startProgram();
    formba::frmFormBA& screen = openScreen();
    screen.cmdPreview.click();
    // The screen passes the report to the preview through the shared hand-over, so both the report
    // and its kind must be set. The test stops here if there is no report to look into.
    ASSERT_NE(app->handOver.FormBAReport, nullptr);
    EXPECT_EQ(app->handOver.ReportKind, shell::reportkind::FormBA);
    EXPECT_EQ(app->handOver.FormBAReport->name(), "FormBA");
    // Asks for a form that is already loaded, so a null result means that the click did not open
    // the preview.
    ui::Form* preview = app->forms().loaded("frmRepPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->control<ui::PagePreview>("CRViewer1").pages().size(), 3U);
    // The print dialog makes its own printed Form BA of the same layout.
    ASSERT_TRUE(app->hooks.makeFormBAReport.isSet());
    EXPECT_EQ(app->hooks.makeFormBAReport()->name(), "FormBA");
}

// A return left open while the start form's year list moves is previewed
// under the year it opened with, whose return it is.
TEST_F(RealScreenTest, ThePreviewNamesTheYearOfTheReturnItShows) {
    startProgram();
    formba::frmFormBA& screen = openScreen();
    app->form<shell::frmWealthMain>(shell::WealthMainFormName).cboFY.setText("2011-2012");
    // Makes sure the program's current year really moved. Without that, the caption below would
    // read the same whichever year it was taken from.
    ASSERT_EQ(app->run.CurrentAY.text(), "2011-2012");
    screen.cmdPreview.click();
    ui::Form* preview = app->forms().loaded("frmRepPreview");
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->caption(), "Wealth Tax Return Preview - F.Y. 2013-2014");
    dialogs.verifyAllConsumed();
}

// The real window: the buttons are clicked through their Qt widgets, and the
// screen's states are drawn to pictures (kept when LEVORA_SCREENSHOT_DIR names
// a folder).
TEST_F(RealScreenTest, TheButtonsWorkThroughTheWindow) {
    addUrbanLand(3500000);
    execute("LVForms.mdb",
            "INSERT INTO Challan (AssesseeNo, AY, ChallanNo, ChallanDate, BankBranchName, "
            "BSRCode, Total) VALUES (1234, '2014-2015', 'ITNS282', '2014-03-15', 'State Bank', "
            "'0510308', 6000)");
    startProgram();
    ui::qt::QtFrontEnd frontEnd(app->forms());
    app->form(shell::WealthMainFormName).show();
    formba::frmFormBA& screen = openScreen();
    ui::qt::FormWindow& window = frontEnd.window(screen);
    QWidget* top = frontEnd.window(app->form(shell::MdiParentFormName)).topWidget();
    // The window is made large so that the controls have room to be shown, clicked and drawn.
    top->resize(1400, 1100);

    // Clicks the Qt widget behind a control and lets the program deal with the event. A failed
    // ASSERT in here ends just this helper, not the test, so the calls below check the outcome for
    // themselves.
    const auto click = [&](ui::Control& control) {
        auto* button = qobject_cast<QAbstractButton*>(window.widgetOf(control));
        ASSERT_NE(button, nullptr) << control.name();
        ASSERT_TRUE(button->isVisible()) << control.name();
        QTest::mouseClick(button, Qt::LeftButton);
        app->forms().doEvents();
    };
    const char* keep = std::getenv("LEVORA_SCREENSHOT_DIR");
    // Without the variable the pictures go into the test's own installation folder.
    const std::filesystem::path folder = keep ? std::filesystem::path(keep) : install.root();
    const auto picture = [&](const std::string& name) {
        const QImage image = top->grab().toImage();
        ASSERT_FALSE(image.isNull());
        EXPECT_TRUE(image.save(QString::fromStdString((folder / (name + ".png")).string())));
    };

    // Tries the tabs in turn until the button is visible, because a widget on another page cannot
    // be clicked. The test therefore does not depend on which page holds it.
    for (int tab = 0; tab < screen.SSTab1.tabs(); ++tab) {
        screen.SSTab1.setTab(tab);
        if (!window.widgetOf(screen.cmdPopulateFromChallan)->isVisible()) continue;
        click(screen.cmdPopulateFromChallan);
        EXPECT_EQ(screen.txtTotalPrepaidTax.text(), "6000");
        picture("formba-legacy-challans");
        break;
    }
    // If no tab had shown the button, the loop would have ended without checking anything, so the
    // total is checked once more here.
    ASSERT_EQ(screen.txtTotalPrepaidTax.text(), "6000") << "no tab shows the challan button";

    for (int tab = 0; tab < screen.SSTab1.tabs(); ++tab) {
        screen.SSTab1.setTab(tab);
        if (!window.widgetOf(screen.chkChangeAddressYes)->isVisible()) continue;
        click(screen.chkChangeAddressYes);
        EXPECT_TRUE(screen.chkAddrChangeRes.enabled());
        picture("formba-legacy-address-change");
        break;
    }

    // Save must be within reach from the address page too, without changing tabs again.
    ASSERT_TRUE(window.widgetOf(screen.cmdSave)->isVisible());
    click(screen.cmdSave);
    EXPECT_FALSE(screen.cmdSave.enabled());
    // The disabled state has to reach the Qt button as well as the program's own control, or the
    // person would still see a button to press.
    EXPECT_FALSE(window.widgetOf(screen.cmdSave)->isEnabled());
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM [Form BA]") + Key), 1);
}

// Print through the real window: the Qt button opens the print dialog for
// Form BA, whose Print writes the earlier edition's printed form to the PDF
// file chosen in the print setup.
TEST_F(RealScreenTest, PrintPrintsTheEarlierEditionsFormThroughThePrintDialog) {
    addUrbanLand(3500000);
    execute("Assessee.mdb",
            "INSERT INTO AssesseeInfo (AssesseeNo, Assessee_Name, PAN) VALUES (1234, 'Asha Rao', "
            "'AAAPA0000A')");
    startProgram();
    // The program prints through this hook. Here it is joined to the Qt printing code, so the test
    // covers the way from the button to the finished file.
    app->hooks.printReportPages = [](const std::vector<report::Page>& pages,
                                     const ui::PrintSettings& settings, const std::string& name) {
        ui::qt::printPages(settings, pages, name);
    };
    ui::qt::QtFrontEnd frontEnd(app->forms());
    app->form(shell::WealthMainFormName).show();
    formba::frmFormBA& screen = openScreen();
    ui::qt::FormWindow& window = frontEnd.window(screen);

    const std::filesystem::path pdf = install.root() / "printed.pdf";
    // The dialog is modal and holds up the click that opens it, so what the person does in it has
    // to be queued beforehand.
    dialogs.expectModal(std::string(shell::PrintDialogFormName), [&](ui::Form& frmPrint) {
        EXPECT_EQ(app->handOver.PrintKind, shell::reportkind::FormBA);
        // The dialog waits for a person under the normal pointer.
        EXPECT_EQ(app->forms().mousePointer(), ui::MousePointer::Default);
        frmPrint.control<ui::Button>("cmdPrint").click();
    });
    ui::PrintSettings toFile;
    // Naming an output file in the print setup sends the pages to a PDF, so no printer is needed
    // and the result can be read back.
    toFile.outputFile = pdf;
    dialogs.expectPrintSetup(toFile);
    // Left over from earlier long work: Print ends on the default pointer.
    app->forms().setMousePointer(ui::MousePointer::Hourglass);

    for (int tab = 0; tab < screen.SSTab1.tabs(); ++tab) {
        screen.SSTab1.setTab(tab);
        if (window.widgetOf(screen.cmdPrint)->isVisible()) break;
    }
    auto* button = qobject_cast<QAbstractButton*>(window.widgetOf(screen.cmdPrint));
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    app->forms().doEvents();

    dialogs.verifyAllConsumed();
    EXPECT_EQ(app->forms().mousePointer(), ui::MousePointer::Default);
    // The program's pointer being back to default is not enough: Qt must not keep an override
    // cursor of its own either.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_NE(app->handOver.FormBAReport, nullptr);
    EXPECT_EQ(app->handOver.FormBAReport->name(), "FormBA");
    EXPECT_FALSE(app->forms().isLoaded(shell::PrintDialogFormName));
    // The text is taken from the finished PDF, one entry for each page, so the checks below are on
    // what was printed and not on the report in memory.
    const auto texts = ui::qt::test::pdfPageTexts(pdf);
    ASSERT_EQ(texts.size(), 3U);
    // The name is looked for in capitals although the database has it in mixed case, as the
    // printed form changes it.
    for (const char* expected : {"FORM BA", "ASHA RAO", "AAAPA0000A", "Thirty Five Lakh"})
        EXPECT_NE(texts[0].find(expected), std::string::npos) << expected << "\n" << texts[0];
    EXPECT_NE(texts[1].find("Porvorim"), std::string::npos) << texts[1];
    EXPECT_NE(texts[2].find("VERIFICATION"), std::string::npos) << texts[2];
    EXPECT_EQ(errorLog(), "");
}

// What reaches the Print button from the dialog: a cancelled printer dialog
// ends it without a word; another failure is logged under the earlier
// edition's own name for it and shown. Either way the pointer is the default.
TEST_F(RealScreenTest, AFailureOfThePrintDialogIsLoggedUnderTheEarlierEditionsName) {
    struct Case {
        long number;
        const char* box;  // nullptr: nothing shown or logged
    };
    for (const Case& c : {Case{err::CommonDialogCancel, nullptr}, Case{482, "482 Printer error"}}) {
        SCOPED_TRACE(c.number);
        // The log from the case before would otherwise still be there and be read as this one's.
        std::filesystem::remove(install.programFolder() / "ErrorLog.txt");
        startProgram();
        formba::frmFormBA& screen = openScreen();
        // The error is thrown from inside the modal dialog, so it has to travel out through the
        // click and be dealt with by the Print button's handler.
        dialogs.expectModal(std::string(shell::PrintDialogFormName),
                            [&](ui::Form&) { throw RuntimeError(c.number, "Printer error"); });
        if (c.box != nullptr) expectErrorBox(c.box);
        app->forms().setMousePointer(ui::MousePointer::Hourglass);
        screen.cmdPrint.click();
        dialogs.verifyAllConsumed();
        EXPECT_EQ(app->forms().mousePointer(), ui::MousePointer::Default);
        if (c.box == nullptr) {
            EXPECT_EQ(errorLog(), "");
        } else {
            // The entry holds the source, the number and the text of the error. The source is the
            // earlier edition's name and not that of the screen's own class, so a change of class
            // name must not alter it.
            EXPECT_NE(errorLog().find("\"frmForm2D - cmdPrint_Click\",482,\"Printer error\""),
                      std::string::npos)
                << errorLog();
        }
        // The program is ended here so that the next case starts one of its own, with nothing
        // loaded or queued from this one.
        app.reset();
    }
}

// A year's return through the real window: the prepaid lines of the start
// form come in totalled, so the balance agrees with the statement; two
// challans replace them; Delete on one challan's amount takes it out of the
// total, the balance and the refund before Save stores them; a typed
// capacity and the saved lines are there again when the return reopens.
TEST_F(RealScreenTest, TheReturnAddsUpAfterFillAndDeleteAndComesBackAsSaved) {
    addUrbanLand(3500000);
    // The two challans differ in date, bank and amount. Their amounts of 6000 and 1000 let every
    // total below show which lines were counted.
    for (const char* challan : {"'2014-03-15', 'State Bank', '0510308', 6000",
                                "'2014-03-20', 'Canara Bank', '0240011', 1000"})
        execute("LVForms.mdb",
                std::string("INSERT INTO Challan (AssesseeNo, AY, ChallanNo, ChallanDate, "
                            "BankBranchName, BSRCode, Total) VALUES (1234, '2014-2015', "
                            "'ITNS282', ") +
                    challan + ")");
    startProgram();
    ui::qt::QtFrontEnd frontEnd(app->forms());
    auto& main = app->form<shell::frmWealthMain>(shell::WealthMainFormName);
    main.show();
    // The payment is typed on the start form before the return opens, because the screen takes
    // over those lines as it fills.
    ASSERT_TRUE(main.sprSATax.userEdit(6, 1, "1500"));
    ASSERT_EQ(main.txtPrepaidTax.text(), "1500");

    formba::frmFormBA& screen = openScreen();
    ui::qt::FormWindow& window = frontEnd.window(screen);
    frontEnd.window(app->form(shell::MdiParentFormName)).topWidget()->resize(1400, 1100);
    QApplication::processEvents();
    // Brings up the page a control stands on, since a mouse click needs a visible widget. Events
    // are processed after each change of tab so that visibility is up to date. A failure here
    // leaves the helper and not the test.
    const auto showTabOf = [&](ui::Control& control) {
        for (int tab = 0; tab < screen.SSTab1.tabs(); ++tab) {
            screen.SSTab1.setTab(tab);
            QApplication::processEvents();
            if (window.widgetOf(control)->isVisible()) return;
        }
        FAIL() << "no tab shows " << control.name();
    };
    // Net wealth 35,00,000 over the limit of 30,00,000 at 1 %: tax 5,000;
    // the start form's 1,500 paid leaves 3,500.
    EXPECT_EQ(screen.txtNetZizaraZez.text(), "5000");
    EXPECT_EQ(screen.txtTotalPrepaidTax.text(), "1500");
    EXPECT_EQ(screen.txtBalanceTaxAndInterest.text(), "3500");

    showTabOf(screen.cmdPopulateFromChallan);
    // The table already holds the 1500 from the start form, so the button asks before replacing
    // it. The answer is queued before the click because the box is modal.
    dialogs.expectBox("This will clear existing data in Challan table below. Click yes to proceed.",
                      ui::MsgButtons::YesNo, ui::MsgIcon::Question, "ZizaraZez",
                      ui::MsgResult::Yes);
    QTest::mouseClick(
        qobject_cast<QAbstractButton*>(window.widgetOf(screen.cmdPopulateFromChallan)),
        Qt::LeftButton);
    app->forms().doEvents();
    // 6,000 + 1,000 paid against 5,000: 2,000 to refund.
    EXPECT_EQ(screen.txtTotalPrepaidTax.text(), "7000");
    EXPECT_EQ(screen.txtRefundAmount.text(), "2000");

    // The person brings up the page with the lines before clicking one.
    showTabOf(screen.sprPrepaidTaxAndInterest);
    auto* grid = qobject_cast<QTableView*>(window.widgetOf(screen.sprPrepaidTaxAndInterest));
    ASSERT_NE(grid, nullptr);
    const QModelIndex second = grid->model()->index(1, 3);
    // The cell has to be scrolled into view first, or its rectangle could lie outside the area
    // that takes the click.
    grid->scrollTo(second);
    // A Qt table takes mouse events in its viewport, and the cell's rectangle is given in the
    // viewport's coordinates, so the click goes there and not to the table widget.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(second).center());
    QApplication::processEvents();
    ASSERT_EQ(screen.sprPrepaidTaxAndInterest.activeRow(), 2);
    // The key goes to whichever widget has the focus, as it would from a keyboard, so this also
    // shows that the click gave the focus to the grid.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QApplication::processEvents();
    EXPECT_EQ(screen.sprPrepaidTaxAndInterest.value(4, 2), "");
    // 6,000 against 5,000: 1,000 to refund, nothing to pay.
    EXPECT_EQ(screen.txtTotalPrepaidTax.text(), "6000");
    EXPECT_EQ(screen.txtBalanceTaxAndInterest.text(), "0");
    EXPECT_EQ(screen.txtRefundAmount.text(), "1000");

    showTabOf(screen.txtVerificationCapacity);
    auto* capacity = window.widgetOf(screen.txtVerificationCapacity);
    // The click comes first so that the box has the focus before the word is typed.
    QTest::mouseClick(capacity, Qt::LeftButton);
    QTest::keyClicks(capacity, "Self");
    QApplication::processEvents();
    ASSERT_EQ(screen.txtVerificationCapacity.text(), "Self");
    showTabOf(screen.cmdSave);
    QTest::mouseClick(qobject_cast<QAbstractButton*>(window.widgetOf(screen.cmdSave)),
                      Qt::LeftButton);
    app->forms().doEvents();
    EXPECT_FALSE(screen.cmdSave.enabled());
    EXPECT_EQ(count("LVWTax.mdb", std::string("SELECT COUNT(*) FROM [Form BA]") + Key +
                                      " AND RefundAmount = 1000 AND BalanceTaxAndInterest = 0 "
                                      "AND VerificationCapacity = 'Self'"),
              1);
    db::Connection wtax = install.open("LVWTax.mdb");
    // The line that lost its amount is not stored at all, even though its bank name was still on
    // the screen when Save was clicked.
    EXPECT_EQ(
        levora::testing::rowTexts(
            wtax, std::string("SELECT BankBranchName, Amount FROM [Form BA PrepaidTax]") + Key),
        std::vector<std::string>{"State Bank|6000"});

    screen.cmdClose.click();
    app->forms().doEvents();
    // The screen must really be gone, so that the next opening fills a new one from the database
    // and does not show the old one again.
    ASSERT_FALSE(app->forms().isLoaded(std::string(FormBAFormName)));
    formba::frmFormBA& again = openScreen();
    QApplication::processEvents();
    // The caption names the saved data as the source, so the opening did not fall back on the
    // schedule and the start form's 1500.
    EXPECT_EQ(again.lblFillFrom.caption(), formba::FilledFromSavedData);
    EXPECT_EQ(again.txtVerificationCapacity.text(), "Self");
    EXPECT_EQ(again.sprPrepaidTaxAndInterest.text(2, 1), "State Bank");
    EXPECT_EQ(again.sprPrepaidTaxAndInterest.value(4, 2), "");
    // The totals agree with the one line that was saved: 6000 paid against tax of 5000 gives the
    // refund of 1000 once more.
    EXPECT_EQ(again.txtTotalPrepaidTax.text(), "6000");
    EXPECT_EQ(again.txtRefundAmount.text(), "1000");
    EXPECT_EQ(again.txtNetZizaraZez.text(), "5000");
    EXPECT_EQ(errorLog(), "");
}

}  // namespace
}  // namespace levora::legacy::test
