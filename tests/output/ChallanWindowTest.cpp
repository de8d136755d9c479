// The challan, preview, print and progress windows as a person sees them:
// real Qt widgets on an offscreen screen, the reports as PDF files.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <cmath>
#include <cstdlib>

#include "output/Challan282.h"
#include "output/RepZizaraZez.h"
#include "output/ReportOutput.h"
#include "output/frmChallan282.h"
#include "output/frmPrint.h"
#include "output/frmRepPreview.h"
#include "output/frmReportAvi.h"
#include "platform/basic/Grouping.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/PreviewWindow.h"
#include "platform/ui/qt/Printing.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "tests/output/OutputFixture.h"
#include "tests/platform/ui/qt/PdfTools.h"

namespace levora::output {
namespace {

using testing::OutputFixture;

// Every text of the pages drawn whole inside its box: as wide as the box at
// most, and no more than one line (wrapping would push it past the box).
void expectTextsFitTheirBoxes(const std::vector<report::Page>& pages) {
    // Checks each page by itself: every non-empty text is measured in its own font, then compared
    // with its box and with the page. Pages holding no text pass without any check, so callers
    // assert the page count or look for known texts separately.
    for (const auto& page : pages)
        for (const auto& p : page.primitives) {
            // get_if gives null for a primitive of another type, so anything that is not a text is
            // passed over; empty texts have nothing to measure.
            const auto* t = std::get_if<report::TextPrimitive>(&p);
            if (t == nullptr || t->text.empty()) continue;
            QFont font(QString::fromStdString(t->font.name));
            // The pixel size is the font size times 20, which puts the metrics in the same unit as
            // the boxes: a size of 10 becomes 200 pixels, and the advance can be compared with
            // box.width directly. Changing the factor would make every comparison below
            // meaningless.
            font.setPixelSize(static_cast<int>(std::lround(t->font.size * 20.0)));
            font.setBold(t->font.bold);
            // Hinting would round glyph widths to whole pixels; without it the advance follows the
            // outlines of the font.
            font.setHintingPreference(QFont::PreferNoHinting);
            const QFontMetricsF metrics(font);
            const double width = metrics.horizontalAdvance(QString::fromStdString(t->text));
            EXPECT_LE(width, t->box.width) << "\"" << t->text << "\" is wider than its box";
            // The height of one line includes ascent and descent, so 40 units of slack are allowed
            // over the box. Together with the width check this means one line is enough and no
            // wrapping is needed.
            EXPECT_LE(metrics.height(), t->box.height + 40)
                << "\"" << t->text << "\" is taller than its box";
            // A text may fit its box while the box itself runs off the paper, so the right and
            // bottom edges of the box are held against the page too.
            EXPECT_LE(t->box.left + t->box.width, page.width) << t->text;
            EXPECT_LE(t->box.top + t->box.height, page.height) << t->text;
        }
}

// Saves a window's picture where LEVORA_SHOTS names a folder, for looking at.
void keepPicture(QWidget* widget, const std::string& name) {
    // Pending layout and paint events are run first, so the picture shows the window's present
    // state.
    QCoreApplication::processEvents();
    // The widget is grabbed whether or not a folder is named, so an ordinary run still checks that
    // the window can be drawn; only the saving depends on LEVORA_SHOTS.
    const QImage image = widget->grab().toImage();
    EXPECT_FALSE(image.isNull()) << name;
    if (const char* folder = std::getenv("LEVORA_SHOTS"))
        image.save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

// Joins the output fixture with a Qt front end, so a test can drive the same form from both sides:
// through its control objects and through the real widgets drawn for them. Tests open a form with
// app.form, show it, fetch its widgets and then compare the form's fields with what was typed or
// clicked.
class ChallanWindowTest : public ::testing::Test, public OutputFixture {
  protected:
    // The front end attaches to the app's forms here, before any test body opens one. The assessee
    // row is also written first, since the windows and reports under test show its name, PAN and
    // address.
    ChallanWindowTest() : frontEnd(app.forms()) {
        addAssessee({{"PAN", "AAAPA0000A"},
                     {"Assessee_Name", "A B SHAH"},
                     {"Address1", "Flat 4, Sea View"},
                     {"Address2", "12 Marine Drive"},
                     {"Address3", "Churchgate"},
                     {"City", "Mumbai"},
                     {"Pin", "400020"},
                     {"State", "Maharashtra"}});
        // Gives the app a real PDF writer, so an export from the preview ends in a file whose text
        // can be read back.
        app.hooks.exportReportPdf =
            [](const std::filesystem::path& file, const std::vector<report::Page>& pages,
               const std::string& title) { ui::qt::exportPdf(file, pages, title); };
    }
    // Finds the Qt widget behind a form's control. W may be the widget's class or one of its
    // bases, for example QAbstractButton for an option as well as for a push button. A control
    // whose widget is of another class records a failure with the control's name and gives null.
    template <class W>
    W* widget(ui::Form& form, const ui::Control& control) {
        auto* w = dynamic_cast<W*>(frontEnd.window(form).widgetOf(control));
        EXPECT_NE(w, nullptr) << control.name();
        return w;
    }
    std::filesystem::path file(const std::string& name) const { return installation.root() / name; }
    // A member of the derived class is built after the OutputFixture base and destroyed before it,
    // so the app whose forms it refers to outlives the front end.
    ui::qt::QtFrontEnd frontEnd;
};

// Follows one challan from the empty window to a PDF: type, save, preview, export. Each stage uses
// the result of the one before, so the order of the blocks matters, and the ASSERT lines stop the
// test where later steps would have nothing to work on.
TEST_F(ChallanWindowTest, APersonSavesPreviewsAndExportsAChallan) {
    auto& form = app.form<frmChallan282>(ChallanFormName);
    form.show();
    QWidget* top = frontEnd.window(form).topWidget();
    ASSERT_TRUE(top->isVisible());
    EXPECT_EQ(top->windowTitle(), "Challan 282");
    keepPicture(top, "frmChallan282-new");

    widget<QAbstractButton>(form, form.optZizaraZez)->click();
    QTest::keyClicks(widget<QLineEdit>(form, form.txtIncomeTax), "150000");
    // The letter is typed on purpose: the amount box drops it and keeps the digits, so "1x25"
    // counts as 125.
    QTest::keyClicks(widget<QLineEdit>(form, form.txtInterest), "1x25");
    EXPECT_EQ(form.lnChallanIT, 150000);
    EXPECT_EQ(form.lnChallanInterest, 125);
    // The total follows the keys without a save: 150000 + 125 = 150125.
    EXPECT_EQ(form.lnChallanTotal, 150125);
    // The leading zeros matter: the cheque number is text, and the PDF is later searched for
    // "004512", not 4512.
    QTest::keyClicks(widget<QLineEdit>(form, form.txtChequeNo), "004512");
    keepPicture(top, "frmChallan282-edited");

    widget<QAbstractButton>(form, form.cmdSave)->click();
    // Reads the stored row back from the database rather than from the form, so it proves that the
    // save reached the table with both the tax and the computed total.
    ASSERT_EQ(challans({"IncomeTax", "Total", "TaxApplicable"}),
              (std::vector<std::vector<std::string>>{{"150000", "150125", "8"}}));
    auto* list = widget<QComboBox>(form, form.cboChallanList);
    EXPECT_EQ(list->count(), 1);
    // Saving clears the changed flag that the typing had set.
    EXPECT_FALSE(form.blnChallanChanged);
    keepPicture(top, "frmChallan282-saved");

    widget<QAbstractButton>(form, form.cmdPreview)->click();
    auto& preview = app.form<frmRepPreview>("frmRepPreview");
    QWidget* previewTop = frontEnd.window(preview).topWidget();
    ASSERT_TRUE(previewTop->isVisible());
    EXPECT_EQ(previewTop->windowTitle(), "Challan 282 Preview - A.Y. 2014-2015 - A B SHAH");
    // The control's widget is itself the PreviewWindow, which gives access to the page count and
    // to the very pages that are on show.
    auto* viewer = widget<ui::qt::PreviewWindow>(preview, preview.CRViewer1);
    ASSERT_EQ(viewer->pageCount(), 1);
    keepPicture(previewTop, "frmRepPreview-challan");
    expectTextsFitTheirBoxes(viewer->pages());

    // The viewer's own Export button writes the PDF, no printer needed.
    const auto pdf = file("challan.pdf");
    // The answer has to be queued before the click, because the save dialog is asked for and
    // answered while click() is still running.
    dialogs.expectSaveFile(pdf);
    QPushButton* exportButton = nullptr;
    // The button belongs to the viewer and not to the form, so no control object leads to it; it
    // is found among the viewer's children by its label.
    for (auto* b : viewer->findChildren<QPushButton*>())
        if (b->text().contains("Export")) exportButton = b;
    ASSERT_NE(exportButton, nullptr);
    exportButton->click();
    const auto pages = ui::qt::test::pdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    for (const char* expected :
         {"CHALLAN NO./", "ITNS 282", "AAAPA0000A", "A B SHAH", "FLAT 4, SEA VIEW, 12 MARINE DRIVE",
          "One Lakh Fifty Thousand One Hundred Twenty Five only", "WEALTH TAX", "004512",
          "2014-2015", "2013-2014"})
        EXPECT_NE(pages[0].find(expected), std::string::npos) << expected << " in " << pages[0];
    // The expected amount is built with groupDigits instead of being written out, so the test does
    // not fix one style of digit grouping.
    EXPECT_NE(pages[0].find(basic::groupDigits(150125)), std::string::npos);
    if (const char* folder = std::getenv("LEVORA_SHOTS"))
        std::filesystem::copy_file(pdf, std::string(folder) + "/Challan282.pdf",
                                   std::filesystem::copy_options::overwrite_existing);

    // The preview is unloaded before the challan form it was opened from.
    preview.unload();
    form.unload();
    app.forms().doEvents();
}

// The digits are typed one by one. 1234567890 is still below 2147483647, but the eleventh digit
// would make 12345678901, so that key alone is refused and the first ten digits stay in the box.
TEST_F(ChallanWindowTest, ATaxPastTheChallansLimitIsRefusedByNameAndLaterKeysStillCount) {
    auto& form = app.form<frmChallan282>(ChallanFormName);
    form.show();
    widget<QAbstractButton>(form, form.optZizaraZez)->click();
    auto* tax = widget<QLineEdit>(form, form.txtIncomeTax);
    tax->setFocus();
    // The eleventh digit would pass the largest amount a challan holds.
    dialogs.expectBox(
        "The amount 12345678901 is past the limit of this field: it may be at most 2147483647.",
        ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
    // The box expected above appears in the middle of this call, on the last key, so it must
    // already be queued.
    QTest::keyClicks(tax, "12345678901");
    EXPECT_EQ(tax->text().toStdString(), "1234567890");
    EXPECT_EQ(form.lnChallanIT, 1234567890);
    // What is typed next still counts; no overflow is reported.
    QTest::keyClick(tax, Qt::Key_Backspace);
    QTest::keyClicks(widget<QLineEdit>(form, form.txtInterest), "25");
    // Backspace turns 1234567890 into 123456789; with 25 of interest the total is 123456814. This
    // shows that the form's numbers still follow the text after a refusal.
    EXPECT_EQ(form.lnChallanIT, 123456789);
    EXPECT_EQ(form.lnChallanInterest, 25);
    EXPECT_EQ(form.lnChallanTotal, 123456814);
    // Makes sure the refusal was really shown; the amounts alone would not tell a refused key from
    // one that was silently dropped.
    dialogs.verifyAllConsumed();
}

// Six amounts each within the limit may add up past it: the key that would
// take the total past is refused naming the limit, and nothing typed is lost.
TEST_F(ChallanWindowTest, AnAmountThatWouldTakeTheTotalPastTheLimitIsRefusedByName) {
    // Here each field is within its own limit and only the sum is not. The tax of 2000000000 is
    // accepted whole, which leaves 147483647 for the other amounts.
    auto& form = app.form<frmChallan282>(ChallanFormName);
    form.show();
    widget<QAbstractButton>(form, form.optZizaraZez)->click();
    auto* tax = widget<QLineEdit>(form, form.txtIncomeTax);
    tax->setFocus();
    QTest::keyClicks(tax, "2000000000");
    auto* interest = widget<QLineEdit>(form, form.txtInterest);
    interest->setFocus();
    dialogs.expectBox(
        "The challan's total would be 3000000000, past the limit of its total: it may be at "
        "most 2147483647.",
        ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
    // After nine digits the interest is 100000000 and the total 2100000000, which still fits. The
    // tenth digit would make the interest 1000000000 and the total 3000000000, so it is refused
    // and the nine digits remain.
    QTest::keyClicks(interest, "1000000000");
    EXPECT_EQ(interest->text().toStdString(), "100000000");
    EXPECT_EQ(form.lnChallanInterest, 100000000);
    EXPECT_EQ(form.lnChallanTotal, 2100000000);
    // The total shown in its box must agree with the number held in the form after the refusal.
    EXPECT_EQ(form.txtTotal.text(), "2100000000");
    // What is typed next still counts; no overflow is reported.
    QTest::keyClick(interest, Qt::Key_Backspace);
    QTest::keyClicks(widget<QLineEdit>(form, form.txtPenalty), "7");
    EXPECT_EQ(form.lnChallanInterest, 10000000);
    EXPECT_EQ(form.lnChallanPenalty, 7);
    // Backspace leaves 10000000 of interest, so the sum is 2000000000 + 10000000 + 7 = 2010000007.
    EXPECT_EQ(form.lnChallanTotal, 2010000007);
    dialogs.verifyAllConsumed();
}

// Saves two challans of the same year and checks that the list tells them apart by date and
// amount, then opens it and picks one by keyboard. The rows are expected in the order in which
// they were saved.
TEST_F(ChallanWindowTest, TwoChallansOfOneYearAreToldApartInTheDropDown) {
    auto& form = app.form<frmChallan282>(ChallanFormName);
    form.show();
    QWidget* top = frontEnd.window(form).topWidget();
    // Key presses, focus and the drop-down depend on an active window, so the test waits for that
    // instead of going on at once.
    ASSERT_TRUE(QTest::qWaitForWindowActive(top));
    struct Saved {
        const char* date;
        const char* tax;
    };
    for (const Saved& c : {Saved{"15/06/2014", "1500"}, Saved{"10/12/2014", "2750000"}}) {
        // A new challan is started in each round, so the second save adds a row instead of
        // changing the first.
        form.cmdNew_Click();
        form.mskChallanDate.setText(c.date);
        form.txtIncomeTax.setText(c.tax);
        ASSERT_TRUE(form.cmdSave_Click());
    }
    auto* list = widget<QComboBox>(form, form.cboChallanList);
    // The view has to be a QTreeView for the list to have columns with headings; a plain list view
    // fails the check below.
    auto* table = qobject_cast<QTreeView*>(list->view());
    ASSERT_NE(table, nullptr) << "the list drops down as one column";
    const QAbstractItemModel& rows = *list->model();
    ASSERT_EQ(rows.rowCount(), 2);
    QStringList headings;
    // Hidden columns are skipped, so the headings compared are the ones a person can see. The
    // cells in shownRow are chosen by the same test, which keeps the two lists in step.
    for (int c = 0; c < rows.columnCount(); ++c)
        if (!table->isColumnHidden(c)) headings << rows.headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headings, (QStringList{"A.Y.", "Date", "Type", "TaxPaid"}));
    auto shownRow = [&](int row) {
        QStringList cells;
        for (int c = 0; c < rows.columnCount(); ++c)
            if (!table->isColumnHidden(c)) cells << rows.index(row, c).data().toString();
        return cells;
    };
    EXPECT_EQ(shownRow(0), (QStringList{"2014-2015", "15/06/2014", "SA Tax",
                                        QString::fromStdString(basic::groupDigits(1500))}));
    EXPECT_EQ(shownRow(1), (QStringList{"2014-2015", "10/12/2014", "SA Tax",
                                        QString::fromStdString(basic::groupDigits(2750000))}));

    // Enter opens the list, where every shown text is whole; Enter in it
    // takes the highlighted challan and closes it.
    form.cmdNew_Click();
    // The key goes to the closed combo box, not to its list, since opening by Enter is the
    // behaviour under test.
    QTest::keyClick(list, Qt::Key_Return);
    ASSERT_TRUE(table->isVisible()) << "Enter did not open the list";
    EXPECT_TRUE(form.cboChallanList.droppedDown());
    // The list has only just opened; its column widths and positions are read after its layout
    // events have run.
    QCoreApplication::processEvents();
    for (int c = 0; c < rows.columnCount(); ++c) {
        if (table->isColumnHidden(c)) continue;
        // The widest cell decides whether a column is wide enough, so every row is measured in the
        // font of the list itself.
        for (int r = 0; r < rows.rowCount(); ++r)
            EXPECT_LE(table->fontMetrics().horizontalAdvance(rows.index(r, c).data().toString()),
                      table->columnWidth(c))
                << rows.index(r, c).data().toString().toStdString();
        // The right edge of a visible column must lie inside the viewport, or a person would have
        // to scroll sideways to read it.
        EXPECT_LE(table->columnViewportPosition(c) + table->columnWidth(c),
                  table->viewport()->width());
    }
    keepPicture(table->window(), "frmChallan282-list");
    // Moves the highlight to the second row without choosing it; the Enter that follows makes the
    // choice.
    table->setCurrentIndex(rows.index(1, 0));
    QTest::keyClick(table, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(table->isVisible());
    EXPECT_FALSE(form.cboChallanList.droppedDown());
    EXPECT_EQ(form.cboChallanList.listIndex(), 1);
    // The form was set to a new challan before the list was opened, so this amount comes from the
    // row just taken and is not left over from the last save.
    EXPECT_EQ(form.txtIncomeTax.text(), "2750000");

    // A click into the drawn-on box selects its whole text, ready to be typed over.
    form.cboDrawnOn.setText("State Bank of India");
    auto* drawnOn = widget<QComboBox>(form, form.cboDrawnOn);
    // The click is sent to the line edit inside the combo box, a few pixels in from its corner,
    // because that inner widget is what a person hits.
    QTest::mouseClick(drawnOn->lineEdit(), Qt::LeftButton, {}, QPoint(5, 5));
    QCoreApplication::processEvents();
    EXPECT_TRUE(drawnOn->hasFocus());
    EXPECT_EQ(drawnOn->lineEdit()->selectedText(), "State Bank of India");
    // The form's own selection length must match what Qt shows: "State Bank of India" has 19
    // characters.
    EXPECT_EQ(form.cboDrawnOn.selLength(), 19);
    // The drawn-on text was changed after the challan was taken and is not saved, so the flag is
    // cleared by hand before unloading.
    form.blnChallanChanged = false;
    form.unload();
    app.forms().doEvents();
}

// Prints to a file with no margins given and measures where the ink begins, so the 5 mm edge is
// checked on the finished page rather than on the settings.
TEST_F(ChallanWindowTest, APrintWithEmptyMarginBoxesKeepsOffThePapersEdge) {
    // A new installation stores no margins: the print dialog's boxes open empty.
    app.hooks.printReportPages = [](const std::vector<report::Page>& pages,
                                    const ui::PrintSettings& settings, const std::string& name) {
        // Replaces the fixture's hook, which only records the job, with one that really prints the
        // pages.
        ui::qt::printPages(settings, pages, name);
    };
    auto& form = app.form<frmChallan282>(ChallanFormName);
    form.show();
    // The kind of report is handed over before the dialog is created, as the window that opens it
    // would do.
    app.handOver.PrintKind = shell::reportkind::Challan;
    auto& dialog = app.form<frmPrint>("frmPrint");
    dialog.show();
    // An empty margin box counts as 0, so the distance measured below cannot come from a typed
    // margin.
    EXPECT_EQ(marginTwips(dialog.txtTopMargin.text()), 0);
    EXPECT_EQ(marginTwips(dialog.txtLeftMargin.text()), 0);
    ui::PrintSettings toFile;
    // An output file in the settings sends the print to a PDF, so no printer is needed. The print
    // setup is answered with these settings during the click.
    toFile.outputFile = file("printed.pdf");
    dialogs.expectPrintSetup(toFile);
    widget<QAbstractButton>(dialog, dialog.cmdPrint)->click();
    app.forms().doEvents();
    dialogs.verifyAllConsumed();
    const ui::qt::test::InkEdge ink = ui::qt::test::pdfInkEdge(file("printed.pdf"));
    // PDF positions are in points, 72 to the inch: 5 mm is 5 * 72 / 25.4, about 14.17. Rounding
    // down asks for at least 14 points and leaves room for an edge found at a whole point.
    const double fiveMillimetres = 5 * 72 / 25.4;
    EXPECT_GE(ink.left, std::floor(fiveMillimetres));
    EXPECT_GE(ink.top, std::floor(fiveMillimetres));
    form.unload();
    app.forms().doEvents();
}

// Goes through the print dialog and then the progress window, checking how they are drawn as well
// as how they react.
TEST_F(ChallanWindowTest, ThePrintDialogAndTheProgressWindowAsShown) {
    auto& form = app.form<frmChallan282>(ChallanFormName);
    form.show();
    app.handOver.PrintKind = shell::reportkind::Challan;
    auto& dialog = app.form<frmPrint>("frmPrint");
    dialog.show();
    QWidget* top = frontEnd.window(dialog).topWidget();
    EXPECT_EQ(top->windowTitle(), "Levora IT - Print");
    keepPicture(top, "frmPrint");
    // The pictures are borderless frames of bordered pages; the status line
    // has its border. A border shows down a widget's left edge in another
    // colour than its background.
    auto leftEdgeDrawn = [](QWidget* w) {
        const QImage image = w->grab().toImage();
        const int background = qGray(w->palette().color(w->backgroundRole()).rgb());
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < 2 && x < image.width(); ++x)
                if (std::abs(qGray(image.pixel(x, y)) - background) > 24) return true;
        return false;
    };
    EXPECT_TRUE(leftEdgeDrawn(widget<QWidget>(dialog, dialog.labStatus)));
    for (ui::Frame* picture : {&dialog.frCollated, &dialog.frNonCollated}) {
        // Made visible first, whichever of the two the dialog shows at the moment, because both
        // are examined as drawn.
        picture->setVisible(true);
        QWidget* frame = widget<QWidget>(dialog, *picture);
        EXPECT_FALSE(leftEdgeDrawn(frame)) << picture->name();
        int pages = 0;
        int bordered = 0;
        for (QLabel* page : frame->findChildren<QLabel*>()) {
            ++pages;
            bordered += leftEdgeDrawn(page) ? 1 : 0;
        }
        // Without this a frame holding no pages would pass the next check with 0 equal to 0.
        EXPECT_GT(pages, 0);
        EXPECT_EQ(bordered, pages) << picture->name();
    }
    dialog.chkCollate_Click();
    // The loop above left both pictures visible, so the handler and the click have to hide one
    // again. After the click only the collated picture may show.
    widget<QAbstractButton>(dialog, dialog.chkCollate)->click();
    EXPECT_TRUE(dialog.frCollated.visible());
    EXPECT_FALSE(dialog.frNonCollated.visible());
    keepPicture(top, "frmPrint-collated");
    widget<QAbstractButton>(dialog, dialog.cmdCancel)->click();
    // Whether the dialog is gone is asked after the pending events have run.
    app.forms().doEvents();
    EXPECT_FALSE(app.forms().isLoaded("frmPrint"));

    // The error comes while the progress window is being created, so its box is queued before
    // app.form. Verifying right after that call ties the box to the creation and not to a later
    // step.
    expectErrorBox("53 File not found");
    auto& wait = app.form<frmReportAvi>("frmReportAvi");
    dialogs.verifyAllConsumed();
    wait.show();
    keepPicture(frontEnd.window(wait).topWidget(), "frmReportAvi");
    // Activation starts the timer and deactivation stops it. The ticks are given by hand, so the
    // blinking is tested without waiting: the first tick hides the label, the second shows it
    // again.
    wait.Form_Activate();
    EXPECT_TRUE(wait.Timer1.enabled());
    wait.Timer1.tick();
    EXPECT_FALSE(wait.labWait.visible());
    wait.Timer1.tick();
    EXPECT_TRUE(wait.labWait.visible());
    wait.Form_Deactivate();
    EXPECT_FALSE(wait.Timer1.enabled());
    wait.unload();
    form.unload();
    app.forms().doEvents();
}

// Fills the start form with known numbers, previews the statement and reads the same pages back
// from a PDF.
TEST_F(ChallanWindowTest, TheStatementPrintsToAPdfWithEveryTextInItsBox) {
    auto& start = app.form<testing::StatementStartForm>("frmWealthMain");
    for (std::size_t i = 0; i < start.boxes.size(); ++i)
        start.boxes[i]->setText(std::to_string(12345678 + i));
    PreviewWealthStatement(app);
    auto& preview = app.form<frmRepPreview>("frmRepPreview");
    auto* viewer = widget<ui::qt::PreviewWindow>(preview, preview.CRViewer1);
    ASSERT_EQ(viewer->pageCount(), 1);
    keepPicture(frontEnd.window(preview).topWidget(), "frmRepPreview-statement");
    expectTextsFitTheirBoxes(viewer->pages());
    const auto pdf = file("statement.pdf");
    // The viewer's pages are exported directly, so no save dialog takes part and none has to be
    // scripted.
    ui::qt::exportPdf(pdf, viewer->pages(), "RepZizaraZez");
    const auto pages = ui::qt::test::pdfPageTexts(pdf);
    ASSERT_EQ(pages.size(), 1u);
    for (const char* expected :
         {"STATEMENT OF WEALTH TAX", "F.Y. 2014-2015", "A B SHAH",
          "Flat 4, Sea View, 12 Marine Drive", "Churchgate",
          "Wealth Tax @ 1% on Net Wealth in excess of Rs 30,00,000", "12345678", "12345692"})
        EXPECT_NE(pages[0].find(expected), std::string::npos) << expected << " in " << pages[0];
    if (const char* folder = std::getenv("LEVORA_SHOTS"))
        std::filesystem::copy_file(pdf, std::string(folder) + "/RepZizaraZez.pdf",
                                   std::filesystem::copy_options::overwrite_existing);
}

// Fills the challan with long names, addresses and the largest amount a field takes, 2147483647,
// to see whether the layout still holds them. A text that is too wide is named in the failure.
TEST_F(ChallanWindowTest, ALongChallanStillFitsItsBoxes) {
    auto& form = app.form<frmChallan282>(ChallanFormName);
    form.txtName.setText("SHRI VENKATARAMANA SUBRAHMANYAM NARAYANASWAMY IYER");
    form.txtAddress1.setText("Flat 1204, Building 7, Sunshine Heights Co-operative Housing Soc");
    form.txtAddress2.setText("Off Linking Road, Santacruz West, Mumbai - 400054, Maharashtra");
    form.txtIncomeTax.setText("2147483647");
    form.txtChequeNo.setText("1234567890");
    form.mskChqDate.setText("31/12/2014");
    form.cboDrawnOn.setText("Punjab and Maharashtra Co-op Bank, Andheri (E)");
    form.optExpenditureTax.setValue(true);
    form.optRegularAssmtTax.setValue(true);
    // The report is made after the fields and options are set, so it carries the long values; it
    // is rendered directly, with no preview window.
    auto report = makeChallan282(app);
    expectTextsFitTheirBoxes(report->render());
    form.blnChallanChanged = false;
}

}  // namespace
}  // namespace levora::output
