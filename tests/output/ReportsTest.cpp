// The challan and statement reports as pages, the preview window and the
// print dialog, without a screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <variant>

#include "output/Challan282.h"
#include "output/RepZizaraZez.h"
#include "output/ReportOutput.h"
#include "output/frmChallan282.h"
#include "output/frmPrint.h"
#include "output/frmRepPreview.h"
#include "platform/basic/Grouping.h"
#include "platform/report/Errors.h"
#include "platform/report/LayoutFile.h"
#include "shell/modules/LevoraMod.h"
#include "shell/modules/RegKeys.h"
#include "tests/output/OutputFixture.h"

namespace levora::output {
namespace {

using testing::OutputFixture;

// The match is on a whole text, not on a part of one, so a caption counts as printed when some
// text equals it exactly. A false result for "PIN: " therefore rules out the bare label and says
// nothing about a text such as "PIN: 411001".
bool contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// Pins the digit grouping of the running test to the Indian one.
class IndianGrouping {
  public:
    // The old value is copied into saved_ before setenv runs, because setenv may invalidate the
    // pointer that getenv returned. getenv gives null for an unset variable, and a std::string
    // must not be built from null. The environment belongs to the whole process, so the object has
    // to stay alive while the grouped texts are made and compared.
    IndianGrouping() {
        const char* old = std::getenv("LC_ALL");
        saved_ = old ? old : "";
        setenv("LC_ALL", "en_IN.UTF-8", 1);
    }
    ~IndianGrouping() { setenv("LC_ALL", saved_.c_str(), 1); }

  private:
    std::string saved_;
};

// Base of the other fixtures here as well. The app, the scripted dialogs and the error log come
// from OutputFixture; this class adds the way from the boxes of the challan window to the texts of
// a report.
class ChallanReportTest : public ::testing::Test, public OutputFixture {
  protected:
    // Clears the changed flag on each call, so it starts a step unset whatever the test did
    // before. The reference must not be used after unload(); a test that unloads the form calls
    // this again.
    frmChallan282& challan() {
        auto& form = app.form<frmChallan282>(ChallanFormName);
        form.blnChallanChanged = false;
        return form;
    }
    // The texts of the data section's objects after one formatting.
    std::map<std::string, std::string> formatted() {
        // Each call makes a new report, so a test can change the challan and call this again to
        // see the effect. render() has to come before the loop, because the texts wanted are those
        // left by the formatting. Its pages are dropped here.
        report = makeChallan282(app);
        report->render();
        std::map<std::string, std::string> out;
        for (const auto& o : report->section(Challan282DataSection).objects())
            out[o.name()] = o.text();
        return out;
    }
    // Outlives formatted(), so a test can render the same report again and look at its pages.
    std::unique_ptr<report::Report> report;
};

// The total is typed as income tax alone, so both boxes must show the same grouped number and the
// surcharge stays "0". In a total above zero, an empty place gives "--" in its first box. Crore,
// lakh and thousand have two boxes each; hundreds, tens and units have one, which takes the word
// of a single digit.
TEST_F(ChallanReportTest, WordsPlaceByPlace) {
    struct Case {
        std::int32_t total;
        std::map<std::string, std::string> words;  // "" = the layout's own text
    };
    // 1234567 is 0 crore, 12 lakh, 34 thousand, 5 hundred, 6 tens and 7 units. Twelve is one word,
    // so txtLakh2 keeps the layout's text, while 34 splits into Thirty and Four. Tens are named by
    // their digit, so 25 gives Two and Five. A total of 0 writes no "--" either. 2147483647, the
    // largest std::int32_t, is 214 crore, 74 lakh, 83 thousand and 647.
    const std::vector<Case> cases = {
        {1234567,
         {{"txtCrore1", "--"},
          {"txtLakh1", "Twelve"},
          {"txtLakh2", ""},
          {"txtThousand1", "Thirty"},
          {"txtThousand2", "Four"},
          {"txtHundreds", "Five"},
          {"txtTens", "Six"},
          {"txtUnits", "Seven"}}},
        {2000300,
         {{"txtLakh1", "Twenty"},
          {"txtLakh2", ""},
          {"txtThousand1", "--"},
          {"txtThousand2", ""},
          {"txtHundreds", "Three"},
          {"txtTens", "--"},
          {"txtUnits", "--"}}},
        {10000000,
         {{"txtCrore1", "One"},
          {"txtCrore2", ""},
          {"txtLakh1", "--"},
          {"txtThousand1", "--"},
          {"txtHundreds", "--"},
          {"txtTens", "--"},
          {"txtUnits", "--"}}},
        {25,
         {{"txtCrore1", "--"},
          {"txtLakh1", "--"},
          {"txtThousand1", "--"},
          {"txtHundreds", "--"},
          {"txtTens", "Two"},
          {"txtUnits", "Five"}}},
        {0,
         {{"txtCrore1", ""},
          {"txtLakh1", ""},
          {"txtThousand1", ""},
          {"txtHundreds", ""},
          {"txtTens", ""},
          {"txtUnits", ""}}},
        // 214 crore and more: the crores in full, split at the first blank.
        {2147483647,
         {{"txtCrore1", "Two"},
          {"txtCrore2", "Hundred Fourteen"},
          {"txtLakh1", "Seventy"},
          {"txtLakh2", "Four"},
          {"txtThousand1", "Eighty"},
          {"txtThousand2", "Three"},
          {"txtHundreds", "Six"},
          {"txtTens", "Four"},
          {"txtUnits", "Seven"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.total);
        auto& form = challan();
        form.txtIncomeTax.setText(std::to_string(c.total));
        const auto texts = formatted();
        // A case checks just the boxes it lists. at() throws when the report has no object of that
        // name, so a renamed object fails the test instead of being passed over.
        for (const auto& [object, words] : c.words) EXPECT_EQ(texts.at(object), words) << object;
        EXPECT_EQ(texts.at("txtTotal"), basic::groupDigits(c.total));
        EXPECT_EQ(texts.at("txtIncomeTax"), basic::groupDigits(c.total));
        EXPECT_EQ(texts.at("txtSurcharge"), "0");
        // Typing the amount may have set the flag again, so it is cleared before the form goes.
        // Unloading and running the pending events lets the next case start with a new challan,
        // free of the amounts of this one.
        form.blnChallanChanged = false;
        form.unload();
        app.forms().doEvents();
    }
    EXPECT_TRUE(dialogs.shownBoxes().empty());
}

// Under Indian grouping the total's text is "12,34,567", with commas inside the number. The words
// must still name all of 1234567, which a reading that stopped at the first comma would not do.
TEST_F(ChallanReportTest, CounterfoilWordsComeFromTheTotalNotItsGroupedText) {
    IndianGrouping grouping;
    auto& form = challan();
    form.txtIncomeTax.setText("1234567");
    // Fatal on failure, because the rest of the test means nothing unless the box really holds the
    // grouped text.
    ASSERT_EQ(form.txtTotal.text(), "12,34,567");
    const auto texts = formatted();
    EXPECT_EQ(texts.at("cfAmount"), "12,34,567");
    EXPECT_EQ(texts.at("cfAmountInWords"),
              "Twelve Lakh Thirty Four Thousand Five Hundred Sixty Seven only");
    // An emptied total writes no words.
    form.ClearChallan();
    EXPECT_EQ(formatted().at("cfAmountInWords"), "");
}

// The PAN is typed in small letters to show that the challan's main part prints it in capitals
// while the counterfoil keeps it as typed. The bar code carries the capitals between two
// asterisks, and the option empties both the bar code and the text under it.
TEST_F(ChallanReportTest, PanBarCodeAndItsHideOption) {
    for (int hide : {0, 1}) {
        SCOPED_TRACE(hide);
        auto& form = challan();
        form.txtPan.setText("aaapa0000a");
        form.chkPANBarCode.setValue(hide);
        const auto texts = formatted();
        EXPECT_EQ(texts.at("txtPAN"), "AAAPA0000A");
        EXPECT_EQ(texts.at("cfPAN"), "aaapa0000a");
        EXPECT_EQ(texts.at("bcPAN"), hide ? "" : "*AAAPA0000A*");
        EXPECT_EQ(texts.at("txtPANUnderBarCode"), hide ? "" : "AAAPA0000A");
        // Bars are drawn only for the shown bar code.
        const auto pages = report->render();
        const auto bars = std::count_if(pages[0].primitives.begin(), pages[0].primitives.end(),
                                        [](const report::Primitive& p) {
                                            return std::holds_alternative<report::BarPrimitive>(p);
                                        });
        // The number of bars is left open; what matters is that there are some with the option off
        // and none with it on.
        EXPECT_EQ(bars > 0, hide == 0);
        form.blnChallanChanged = false;
        form.unload();
        app.forms().doEvents();
    }
}

TEST_F(ChallanReportTest, TicksCounterfoilAndTheSecuritiesTaxYear) {
    auto& form = challan();
    form.cboAssessmentYear.pick(form.cboAssessmentYear.findItem("2014-2015"));
    form.optZizaraZez.click();
    form.optAdvTax.click();
    form.txtChequeNo.setText("123456");
    auto texts = formatted();
    EXPECT_EQ(texts.at("tickZizaraZez"), "\u00fc");
    EXPECT_EQ(texts.at("tickHotelTax"), "");
    EXPECT_EQ(texts.at("tickAdvTax"), "\u00fc");
    EXPECT_EQ(texts.at("tickSATax"), "");
    EXPECT_EQ(texts.at("cfTaxName"), "WEALTH TAX");
    EXPECT_EQ(texts.at("cfTypeOfPayment"), "Advance Tax");
    EXPECT_EQ(texts.at("cfYear"), "2014-2015");
    // No date is entered in this test: the cheque date stays empty even though a cheque number is
    // given, while the challan date is printed all the same.
    EXPECT_EQ(texts.at("txtChqDate"), "");
    EXPECT_EQ(texts.at("txtChallanDate"), "02/03/2015");
    EXPECT_EQ(texts.at("cfChequeNo"), "123456");

    form.optSecTranTax.click();
    texts = formatted();
    EXPECT_EQ(texts.at("tickSecTranTax"), "\u00fc");
    EXPECT_EQ(texts.at("cfTaxName"), "");
    // For this tax the counterfoil shows the year before the picked one: the assessment year is
    // still 2014-2015, and 2013-2014 is printed. The tax name is left empty.
    EXPECT_EQ(texts.at("cfYear"), "2013-2014");
    form.blnChallanChanged = false;
}

// The app's handOver carries both the reports and the ReportKind that tells PreviewForm which of
// them to show. The test walks through the kinds one after another on the same app, so each step
// starts with the window the step before left open.
TEST_F(ChallanReportTest, PreviewCaptionsAndThePreviewNotAvailablePath) {
    // The master row has to exist before the preview is opened, because the caption ends with the
    // assessee's name.
    addAssessee({{"Assessee_Name", "A B SHAH"}});
    struct Case {
        int kind;
        const char* caption;
    };
    auto& form = challan();
    form.cmdPreview.click();
    // The cast gives null both when no such form is loaded and when it has another type, so the
    // one check below covers both.
    auto* preview = dynamic_cast<frmRepPreview*>(app.forms().loaded("frmRepPreview"));
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->caption(), "Challan 282 Preview - A.Y. 2014-2015 - A B SHAH");
    EXPECT_EQ(preview->CRViewer1.pages().size(), 1u);
    ASSERT_NE(app.handOver.ChallanReport, nullptr);
    // The stored margins (absent: one blank, read as 0).
    EXPECT_EQ(app.handOver.ChallanReport->pageSetup().margins.top, 0);

    // A second preview replaces the first window and report.
    form.txtTopMargin.userEdit("10");
    const report::Report* first = app.handOver.ChallanReport.get();
    form.cmdPreview.click();
    app.forms().doEvents();
    EXPECT_NE(app.handOver.ChallanReport.get(), first);
    EXPECT_EQ(app.handOver.ChallanReport->pageSetup().margins.top, 567);

    // The statement is made and handed over directly, without its own preview function. Its
    // caption names the financial year and no assessee, unlike the challan's.
    app.handOver.WealthStatementReport = makeRepZizaraZez(app);
    app.handOver.ReportKind = shell::reportkind::WealthStatement;
    shell::PreviewForm(app.forms(), app.errors());
    EXPECT_EQ(app.form("frmRepPreview").caption(),
              "Statement of Wealth Tax Preview - F.Y. 2014-2015");

    // No Form BA report was made: the viewer cannot show it.
    app.handOver.ReportKind = shell::reportkind::FormBA;
    // The expected box is set up before the call, since its answer has to be ready when the box
    // opens. The empty log checked afterwards shows that a report not made is treated as a message
    // to the user, not as an error.
    dialogs.expectBox("Preview not available", ui::MsgButtons::OK, ui::MsgIcon::Information,
                      "ZizaraZez", ui::MsgResult::OK);
    shell::PreviewForm(app.forms(), app.errors());
    EXPECT_TRUE(app.forms().isLoaded("frmRepPreview"));
    EXPECT_EQ(errorLog(), "");

    // A layout the engine cannot read gives the same box.
    app.handOver.FormBAReport = std::make_unique<report::Report>("FormBB");
    // The section's format handler throws EngineFailure, so the report can be handed over normally
    // and fails when it is formatted. The window still gets the caption of the return, and the log
    // again stays empty.
    app.handOver.FormBAReport->addSection(report::SectionKind::Details, "Details", 100).onFormat =
        [](report::Section&) {
            throw RuntimeError(report::errnum::EngineFailure, "cannot be loaded");
        };
    dialogs.expectBox("Preview not available", ui::MsgButtons::OK, ui::MsgIcon::Information,
                      "ZizaraZez", ui::MsgResult::OK);
    shell::PreviewForm(app.forms(), app.errors());
    EXPECT_EQ(app.form("frmRepPreview").caption(), "Wealth Tax Return Preview - F.Y. 2014-2015");
    EXPECT_EQ(errorLog(), "");
}

// Unlike the unreadable report of the preview test, a missing layout file stops the challan report
// from being made. The button's own error handling must then show the box, write the log entry and
// leave no preview window behind.
TEST_F(ChallanReportTest, AMissingLayoutIsReportedByThePreviewButton) {
    const auto layout = installation.programFolder() / "Report" / Challan282Layout;
    std::filesystem::remove(layout);
    // The layout is first loaded directly to catch the error it raises. The expected box is built
    // from that number and description, so the test does not depend on a fixed wording.
    try {
        report::loadReport(layout);
        FAIL() << "a missing layout loads";
    } catch (const RuntimeError& e) {
        expectErrorBox(std::to_string(e.number()) + " " + e.description());
    }
    challan().cmdPreview.click();
    dialogs.verifyAllConsumed();
    // The log entry names the form and the event procedure, which tells that the click handler
    // caught the error.
    EXPECT_NE(errorLog().find("\"frmChallan282 - cmdPreview_Click\""), std::string::npos);
    EXPECT_FALSE(app.forms().isLoaded("frmRepPreview"));
    // The failure took the preview's hourglass away.
    EXPECT_EQ(app.forms().mousePointer(), ui::MousePointer::Default);
}

// Adds access to the stored print settings and two ways to open the modal dialog. In both, the
// script given by the test plays the user while the dialog is open.
class PrintDialogTest : public ChallanReportTest {
  protected:
    // Writes to the same key that setting() reads. Values meant for the dialog have to be stored
    // before it is opened.
    void setSetting(std::string_view value, const std::string& text) {
        shell::WriteRegString(app.registry(), registry::Hive::CurrentUser, shell::LevoraFormsKey,
                              value, text);
    }
    std::string setting(std::string_view value) {
        return shell::ReadRegValue(app.registry(), registry::Hive::CurrentUser,
                                   shell::LevoraFormsKey, value);
    }
    // Opens the print dialog from the challan and lets the script act on it.
    void print(const std::function<void(frmPrint&)>& script) {
        auto& form = challan();
        // The script is registered before the click, because the modal dialog runs inside that
        // click. It is captured by reference, which holds because the dialog has come and gone
        // before this function returns. The cast to a reference throws if another form opens under
        // this name.
        dialogs.expectModal("frmPrint", [&](ui::Form& f) { script(dynamic_cast<frmPrint&>(f)); });
        form.cmdPrint.click();
        dialogs.verifyAllConsumed();
    }
    // The same for the challan's settings without the challan window, which
    // stores its own margin boxes when it opens.
    void printSettingsOnly(const std::function<void(frmPrint&)>& script) {
        // With no challan window to do it, the kind is set here so that the dialog works on the
        // challan's settings.
        app.handOver.PrintKind = shell::reportkind::Challan;
        dialogs.expectModal("frmPrint", [&](ui::Form& f) { script(dynamic_cast<frmPrint&>(f)); });
        app.form("frmPrint").show(ui::ShowMode::Modal);
        dialogs.verifyAllConsumed();
    }
};

// Follows one print from the stored settings through the dialog to the pages handed to the
// printer. The top margin is edited and the left one is not, so both the typed and the stored
// value must reach the report.
TEST_F(PrintDialogTest, PrintsTheChallanWithTheMarginsAndCopiesOfTheDialog) {
    setSetting(ChallanTopMarginValue, "10");
    setSetting(ChallanLeftMarginValue, "2.5");
    print([&](frmPrint& dialog) {
        EXPECT_EQ(dialog.txtTopMargin.text(), "10");
        EXPECT_EQ(dialog.txtLeftMargin.text(), "2.5");
        EXPECT_FALSE(dialog.marginsChanged());
        dialog.txtTopMargin.userEdit("5");
        dialog.txtNoCopies.userEdit("0");
        // The printer dialog is answered with 0 copies too, so neither source offers a usable
        // number, and the job must still come out with one copy.
        dialogs.expectPrintSetup(ui::PrintSettings{0, "Office"});
        dialog.cmdPrint.click();
    });
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_EQ(printed[0].settings.copies, 1);  // below 1 prints one
    EXPECT_EQ(printed[0].settings.printerName, "Office");
    // The margins are the texts times 56.7, rounded: 5 gives 283.5 and so 284, and 2.5 gives
    // 141.75 and so 142.
    EXPECT_EQ(app.handOver.ChallanReport->pageSetup().margins.top, 284);
    EXPECT_EQ(app.handOver.ChallanReport->pageSetup().margins.left, 142);
    EXPECT_TRUE(contains(texts(printed[0].pages), "CHALLAN NO./"));
    // Print uses the changed margin once; only OK stores it.
    EXPECT_EQ(setting(ChallanTopMarginValue), "10");
    EXPECT_FALSE(app.forms().isLoaded("frmPrint"));
}

// The stored "1" must tick the box when the dialog opens. The heading "CHALLAN NO./" belongs to
// the form already on the paper and is left out, while the challan date is a value and must
// remain.
TEST_F(PrintDialogTest, PrePrintedStationeryPrintsTheValuesAlone) {
    setSetting(ChallanPrePrintedValue, "1");
    print([&](frmPrint& dialog) {
        EXPECT_EQ(dialog.chkPrePrinted.value(), 1);
        dialogs.expectPrintSetup(ui::PrintSettings{});
        dialog.cmdPrint.click();
    });
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_FALSE(contains(texts(printed[0].pages), "CHALLAN NO./"));
    EXPECT_TRUE(contains(texts(printed[0].pages), "02/03/2015"));
}

TEST_F(PrintDialogTest, OkStoresOnlyWhatChanged) {
    printSettingsOnly([&](frmPrint& dialog) {
        EXPECT_EQ(dialog.txtTopMargin.text(), "");  // absent: empty, not the design "5"
        dialog.cmdOK.click();
    });
    // The registry is asked directly, so that a value that is absent can be told from one stored
    // as empty or blank. Pressing OK without an edit must not create it.
    EXPECT_FALSE(app.registry().query(registry::Hive::CurrentUser, shell::LevoraFormsKey,
                                      ChallanTopMarginValue));
    printSettingsOnly([&](frmPrint& dialog) {
        dialog.chkPrePrinted.click();
        // Emptying the box counts as an edit, so OK stores it, and it is stored as one blank
        // rather than as an empty text.
        dialog.txtLeftMargin.userEdit("");
        dialog.cmdOK.click();
    });
    EXPECT_EQ(setting(ChallanPrePrintedValue), "1");
    EXPECT_EQ(setting(ChallanLeftMarginValue), " ");
    EXPECT_TRUE(printed.empty());
}

// Three ways out without printing are tried in turn: no answer from the printer dialog, Esc, and
// the Cancel button. None may print, show a box or store a setting.
TEST_F(PrintDialogTest, CancelEscAndACancelledPrinterDialogPrintNothingSilently) {
    printSettingsOnly([&](frmPrint& dialog) {
        dialogs.expectPrintSetup(std::nullopt);
        dialog.cmdPrint.click();
    });
    printSettingsOnly([&](frmPrint& dialog) {
        dialog.txtTopMargin.userEdit("9");
        // Esc is typed in the margin box itself, just after the edit, so the 9 is pending when the
        // dialog is left and must be lost.
        dialog.txtTopMargin.typeKey(ui::charKey(27));
    });
    printSettingsOnly([&](frmPrint& dialog) { dialog.cmdCancel.click(); });
    EXPECT_TRUE(printed.empty());
    EXPECT_TRUE(dialogs.shownBoxes().empty());
    EXPECT_EQ(setting(ChallanTopMarginValue), "");
}

// The error is raised where the pages are handed over, after the report has been made, to show
// that the dialog cleans up after a late failure.
TEST_F(PrintDialogTest, APrinterThatCannotStartIsReported) {
    ui::MousePointer whilePrinting = ui::MousePointer::Default;
    // Replaces the fixture's print hook. It notes the mouse pointer before throwing, since by the
    // end of the click the hourglass must be gone again.
    app.hooks.printReportPages = [&](const std::vector<report::Page>&, const ui::PrintSettings&,
                                     const std::string&) {
        whilePrinting = app.forms().mousePointer();
        throw RuntimeError(482, "Printer error: no printer is available");
    };
    print([&](frmPrint& dialog) {
        dialogs.expectPrintSetup(ui::PrintSettings{});
        expectErrorBox("482 Printer error: no printer is available");
        dialog.cmdPrint.click();
    });
    EXPECT_NE(errorLog().find("\"frmPrint - cmdPrint_Click\",482"), std::string::npos);
    // The dialog closes although nothing was printed, so the user goes back to the challan after
    // the error box.
    EXPECT_FALSE(app.forms().isLoaded("frmPrint"));
    EXPECT_EQ(whilePrinting, ui::MousePointer::Hourglass);
    EXPECT_EQ(app.forms().mousePointer(), ui::MousePointer::Default);
}

// Form BA's report comes from a hook, but paper and margins are still the print dialog's work. The
// dialog must read the margin stored for Form BA, not the challan's.
TEST_F(PrintDialogTest, FormBAPrintsTheReportItsOwnerMakes) {
    setSetting(FormBATopMarginValue, "10");
    app.hooks.makeFormBAReport = [] {
        auto r = std::make_unique<report::Report>("FormBB");
        // Letter is chosen on purpose: finding A4 after printing shows that the paper size was set
        // on the finished report.
        r->pageSetup().paperSize = report::PaperSize::Letter;
        r->addSection(report::SectionKind::Details, "Details", 300)
            .addObject(report::ObjectKind::Text, "txtTitle")
            .SetText("FORM BA");
        return r;
    };
    app.handOver.PrintKind = shell::reportkind::FormBA;
    dialogs.expectModal("frmPrint", [&](ui::Form& f) {
        auto& dialog = dynamic_cast<frmPrint&>(f);
        EXPECT_EQ(dialog.txtTopMargin.text(), "10");
        dialogs.expectPrintSetup(ui::PrintSettings{});
        dialog.cmdPrint.click();
    });
    app.form("frmPrint").show(ui::ShowMode::Modal);
    ASSERT_EQ(printed.size(), 1u);
    EXPECT_TRUE(contains(texts(printed[0].pages), "FORM BA"));
    EXPECT_EQ(app.handOver.FormBAReport->pageSetup().paperSize, report::PaperSize::A4);
    EXPECT_EQ(app.handOver.FormBAReport->pageSetup().margins.top, 567);
    // The test sets PrintKind alone, so this value can come just from the printing itself.
    EXPECT_EQ(app.handOver.ReportKind, shell::reportkind::FormBA);
}

// Gives the statement its source of figures: a stand-alone start form, loaded under the name
// "frmWealthMain", whose text boxes hold the computation.
class StatementTest : public ChallanReportTest {
  protected:
    testing::StatementStartForm& start() {
        return app.form<testing::StatementStartForm>("frmWealthMain");
    }
};

// Plain functions on texts, so no fixture or app is needed.
TEST(StatementRules, RateLineAndAddressJoins) {
    // The years on both sides of the change are tested: 2009 still has the limit of 15 lakh and
    // 2010 the one of 30 lakh.
    for (const auto& [year, limit] :
         std::vector<std::pair<const char*, const char*>>{{"2008", "15,00,000"},
                                                          {"2009", "15,00,000"},
                                                          {"2010", "30,00,000"},
                                                          {"2014", "30,00,000"}}) {
        SCOPED_TRACE(year);
        EXPECT_EQ(RateLine(year),
                  std::string("Wealth Tax  @ 1% on Net Wealth in excess of Rs ") + limit);
    }
    struct Join {
        const char* first;
        const char* second;
        const char* joined;
        const char* cityDistrict;
    };
    // An empty part drops out together with the comma, and two empty parts give an empty text.
    // CityDistAddr differs from the other two when both parts are the same apart from capitals:
    // "PUNE" and "Pune" give "Pune", the spelling of the second.
    for (const Join& j :
         {Join{"12 MG ROAD", "", "12 MG ROAD", "12 MG ROAD"}, Join{"", "FORT", "FORT", "FORT"},
          Join{"12 MG ROAD", "FORT", "12 MG ROAD, FORT", "12 MG ROAD, FORT"},
          Join{"PUNE", "Pune", "PUNE, Pune", "Pune"},
          Join{"PUNE", "HAVELI", "PUNE, HAVELI", "PUNE, HAVELI"}, Join{"", "", "", ""}}) {
        SCOPED_TRACE(std::string(j.first) + "|" + j.second);
        EXPECT_EQ(FlatPremiseAddr(j.first, j.second), j.joined);
        EXPECT_EQ(Address34(j.first, j.second), j.joined);
        EXPECT_EQ(CityDistAddr(j.first, j.second), j.cityDistrict);
    }
}

// The row is chosen so that each joining rule shows in the output: Address1 stands alone, Address3
// and Address4 are joined by a comma, and City and District fall together into "Mumbai". Status 0
// prints as Individual, Sex 1 as Female, and the birth date with the day first.
TEST_F(StatementTest, ShowsTheAssesseeAddressAndTheComputationOnScreen) {
    addAssessee({{"Assessee_Name", "MEERA RAO"},
                 {"Father_Name", "K RAO"},
                 {"Status", 0},
                 {"Sex", 1},
                 {"PAN", "AAAPA0000A"},
                 {"Date_of_Birth", "1960-05-04"},
                 {"Address1", "12 MG ROAD"},
                 {"Address3", "NEAR FORT"},
                 {"Address4", "COLABA"},
                 {"City", "MUMBAI"},
                 {"District", "Mumbai"}});
    auto& form = start();
    // Each box gets a number of its own, 1000 for the first and 1014 for the fifteenth, and the
    // list below looks for these two.
    for (std::size_t i = 0; i < form.boxes.size(); ++i)
        form.boxes[i]->setText(std::to_string(1000 + i));
    PreviewWealthStatement(app);
    ASSERT_NE(app.handOver.WealthStatementReport, nullptr);
    const auto& pages = app.form<frmRepPreview>("frmRepPreview").CRViewer1.pages();
    ASSERT_EQ(pages.size(), 1u);
    const auto t = texts(pages);
    for (const char* expected :
         {"F.Y. 2014-2015", "MEERA RAO", "K RAO", "12 MG ROAD", "NEAR FORT, COLABA", "Mumbai",
          "Individual", "Female", "AAAPA0000A", "04/05/1960", "Date of Birth",
          "Wealth Tax  @ 1% on Net Wealth in excess of Rs 30,00,000", "1000", "1014",
          "Page 1 of 1"})
        EXPECT_TRUE(contains(t, expected)) << expected;
    // A Null PIN writes nothing, not "PIN: ".
    EXPECT_FALSE(contains(t, "PIN: "));
    EXPECT_TRUE(dialogs.shownBoxes().empty());
}

// Each figure of the computation prints on its own line, beside its own
// caption: a figure dropped, or one box printed on another's line, shows.
TEST_F(StatementTest, EachFigureOfTheComputationPrintsOnItsOwnLine) {
    // Pairs each caption with the box whose figure belongs beside it. The index links them:
    // txtLessDebt is at index 5, so 1005 must stand on the line of the debts.
    const std::pair<const char*, const char*> lines[] = {
        {"Assets under section 2(ea)", "txtAssetsSec2ea"},
        {"Deemed assets under section 4", "txtDeemedAssets"},
        {"Total", "txtTotalAssets"},
        {"Exempted assets (shown for reporting)", "txtExemptedAssets"},
        {"Assets chargeable to wealth tax", "txtAssetsChargeableToWTax"},
        {"Less: Debts incurred in relation to the assets", "txtLessDebt"},
        {"Net wealth", "txtNetWealth"},
        {"Net wealth rounded off to the nearest hundred rupees", "txtNetWealthRoundedOff"},
        {"Taxable wealth", "txtTaxableWealth"},
        {"Wealth Tax  @ 1% on Net Wealth in excess of Rs 30,00,000", "txtZizaraZezLiability"},
        {"Interest on late filing under section 17(B)", "txtInterest"},
        {"Tax and interest payable", "txtTaxIntPayable"},
        {"Less: Prepaid tax and interest", "txtPrepaidTax"},
        {"Balance tax and interest payable", "txtBalanceTaxIntPayable"},
        {"Tax refundable", "txtTaxRefund"},
    };
    auto& form = start();
    const auto figure = [](std::size_t i) { return std::to_string(1000 + i); };
    for (std::size_t i = 0; i < std::size(lines); ++i)
        form.control<ui::TextBox>(lines[i].second).setText(figure(i));
    PreviewWealthStatement(app);
    const auto& pages = app.form<frmRepPreview>("frmRepPreview").CRViewer1.pages();
    ASSERT_EQ(pages.size(), 1u);
    // The pointers lead into the viewer's pages and hold as long as the preview is not made again.
    std::vector<const report::TextPrimitive*> printed;
    for (const auto& p : pages[0].primitives)
        if (const auto* t = std::get_if<report::TextPrimitive>(&p)) printed.push_back(t);
    // Finds the first text equal to the one asked for, so "Total" does not match a longer caption.
    // Null means it is not on the page, and the fatal checks below stop the test before it is
    // used.
    const auto find = [&](const std::string& text) -> const report::TextPrimitive* {
        const auto it = std::find_if(printed.begin(), printed.end(),
                                     [&](const auto* t) { return t->text == text; });
        return it == printed.end() ? nullptr : *it;
    };
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        SCOPED_TRACE(lines[i].second);
        const report::TextPrimitive* caption = find(lines[i].first);
        const report::TextPrimitive* amount = find(figure(i));
        ASSERT_NE(caption, nullptr);
        ASSERT_NE(amount, nullptr) << figure(i) << " is not printed";
        // Being on the same line means having the same top, and the figure must start to the right
        // of its caption.
        EXPECT_EQ(amount->box.top, caption->box.top);
        EXPECT_GT(amount->box.left, caption->box.left);
    }
}

// Status 0 is the individual. The birth date caption must vanish for 1, for 13 and for a Null
// status, while the PIN line stays in all four cases.
TEST_F(StatementTest, IndividualOnlyObjectsFollowTheBoundRow) {
    for (const auto& [status, shown] :
         std::vector<std::pair<db::Value, bool>>{{db::Value(0), true},
                                                 {db::Value(1), false},
                                                 {db::Value(13), false},
                                                 {db::Value(), false}}) {
        SCOPED_TRACE(status.textOr("Null"));
        // The table is emptied first, so the row added next is the one the statement is bound to.
        app.db.AssesseeConn.execute("DELETE FROM AssesseeInfo");
        addAssessee({{"Assessee_Name", "X"}, {"Status", status}, {"ResPIN", "411001"}});
        // Makes the statement take the residential address, which is why the row fills ResPIN.
        app.run.UseResidentialAddress = true;
        PreviewWealthStatement(app);
        const auto t = texts(app.form<frmRepPreview>("frmRepPreview").CRViewer1.pages());
        EXPECT_EQ(contains(t, "Date of Birth"), shown);
        EXPECT_TRUE(contains(t, "PIN: 411001"));
    }
}

// No assessee is added here. The figures come from the start form and the year from the app, so
// both must print without a bound row, and without an error box.
TEST_F(StatementTest, NoMasterRowStillShowsTheComputation) {
    start().boxes[0]->setText("777");
    PreviewWealthStatement(app);
    const auto t = texts(app.form<frmRepPreview>("frmRepPreview").CRViewer1.pages());
    EXPECT_TRUE(contains(t, "777"));
    EXPECT_TRUE(contains(t, "F.Y. 2014-2015"));
    EXPECT_TRUE(dialogs.shownBoxes().empty());
}

TEST_F(StatementTest, NoPasswordInTheSqlTextOrTheLog) {
    addAssessee({{"Assessee_Name", "X"}});
    PreviewWealthStatement(app);
    EXPECT_EQ(app.SqlText.find(app.passwords.assessee), std::string::npos);
    EXPECT_EQ(app.SqlText.find("PWD"), std::string::npos);
    // Shows that the SQL text was really filled; on an empty text the two checks above would pass
    // without proving anything.
    EXPECT_NE(app.SqlText.find("Assessee.mdb"), std::string::npos);
}

}  // namespace
}  // namespace levora::output
