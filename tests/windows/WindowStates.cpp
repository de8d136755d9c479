// The table of every window in every state. A new window joins the layout
// test and scripts/screenshots.sh by one row here (and, for a new folder, its
// registration in WindowSession's constructor and its library in
// CMakeLists.txt); see docs/windows.md.

#include <QApplication>
#include <QTest>
#include <filesystem>
#include <fstream>

#include "assets/AssetForms.h"
#include "assets/ScheduleSupport.h"
#include "assets/frmImmovable.h"
#include "dbupdate/steps/StepEngine.h"
#include "formba/documents/FormBADocuments.h"
#include "formba/screen/frmFormBA.h"
#include "legacy/LegacyFormBA.h"
#include "output/OutputForms.h"
#include "output/RepZizaraZez.h"
#include "output/frmChallan282.h"
#include "output/frmPrint.h"
#include "output/frmReportAvi.h"
#include "output/frmSprPreview.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "shell/frmITMDIParent.h"
#include "shell/frmWealthMain.h"
#include "tests/windows/WindowSession.h"

namespace levora::windows {

using shell::Edition;

// Everything the program finds on disk is laid out before start() builds it. restart() doesn't
// come back here, so what a state saved to the databases is still there after a restart, and the
// seeding below happens once per session.
WindowSession::WindowSession(Edition edition) : edition_(edition) {
    {
        // The braces end the lives of both connections before start() builds the program over the
        // same installation.
        db::Connection wealthTax = installation.open("LVWTax.mdb");
        // The update steps run in the order of their list, on the one connection.
        for (const auto& step : dbupdate::wealthTaxSteps()) dbupdate::runStep(step, &wealthTax);
        db::Connection assessee = installation.open("Assessee.mdb");
        // The number 1234 is also the one that start() puts on the command line and that the
        // "prepaid-from-challans" row stores its challan under. Change the three together, or the
        // program opens on an assessee with no record.
        assessee.execute("INSERT INTO AssesseeInfo (AssesseeNo, Assessee_Name) VALUES (?, ?)",
                         {1234, "Asha Rao"});
    }
    // The shipped report layouts and a stand-in for the progress animation.
    const auto layouts = installation.programFolder() / "Report";
    // Makes Report and whatever parents it lacks, and doesn't mind a folder that exists. copy_file
    // below is stricter: with no options given it throws when the target is already there, so the
    // layouts can be copied into a folder just once.
    std::filesystem::create_directories(layouts);
    for (const auto& entry : std::filesystem::directory_iterator(LEVORA_REPORT_LAYOUTS))
        if (entry.path().extension() == ".rpt")
            std::filesystem::copy_file(entry.path(), layouts / entry.path().filename());
    // The stream is a temporary, so it's flushed and closed at the end of this statement, and the
    // four bytes are on disk before start() runs.
    std::ofstream(installation.programFolder() / output::ReportAnimationFile) << "RIFF";
    start();
}

// Ends the program and starts it anew on the same installation, registry, clock and launcher. The
// front end goes first because it was built on app_->forms(), which dies with the app; start()
// then gives realDialogs the new front end.
void WindowSession::restart() {
    frontEnd_.reset();
    app_.reset();
    start();
}

// Builds the app, then the hooks and form registrations, then the front end, and asks for the
// start form last. Forms are fetched by name, so a folder's registration has to come before the
// first request for one of its windows.
void WindowSession::start() {
    const Edition edition = edition_;
    app_ = std::make_unique<shell::App>(
        edition, shell::AppServices{installation.registry(), given_, clock, launcher,
                                    installation.programFolder()});
    // The editions differ here in the year alone: 2013-2014 for Legacy, 2014-2015 for Current.
    app_->setCommandLine(edition == Edition::Legacy ? "2013-2014 1234 Individual X 0"
                                                    : "2014-2015 1234 Individual X 0");
    // A fixed name in place of the real one, so that nothing taken from it changes from one test
    // machine to the next.
    app_->computerNameSource = [] { return std::string("ACCTS-PC"); };
    // Does nothing, so the test process carries on when the program calls for its own end.
    app_->hooks.onEndProgram = [] {};
    shell::registerShellForms(*app_);
    assets::registerAssetForms(*app_);
    output::registerOutputForms(*app_);
    // The return window's parts, as the programs add them.
    std::vector<formba::FormBAExtension> formBAExtensions;
    // The order in this list is the order handed to registerFormBAForms: for Legacy its own
    // extension comes ahead of the documents extension, for Current the documents extension stands
    // alone.
    if (edition == Edition::Legacy) formBAExtensions.push_back(legacy::earlierEditionFormBA(*app_));
    formBAExtensions.push_back(formba::FormBADocumentsExtension());
    formba::registerFormBAForms(*app_, std::move(formBAExtensions));
    // Captures the session and reads app_ when called, so it works on the app of the moment. The
    // hook is stored in that same app and goes with it on restart().
    app_->hooks.previewGridSheet = [this](ui::Grid& grid) { output::previewSheet(*app_, grid); };
    // Needs a live app_, and must be destroyed before it; restart() and the destructor both keep
    // to that order.
    frontEnd_ = std::make_unique<ui::qt::QtFrontEnd>(app_->forms());
    realDialogs.setFrontEnd(frontEnd_.get());
    // Called for its effect, with the reference dropped: the start form is created once the
    // registrations, hooks and front end are all in place.
    app_->form(std::string(shell::WealthMainFormName));
}

// Moves the program from the given answers to real message boxes. given_ is the object the app
// received in start(), so it can be redirected while the program runs, with no restart. The title
// is passed on first, before a box can need it.
void WindowSession::showRealDialogs() {
    realDialogs.setProgramTitle(given_.programTitle());
    given_.sendTo(realDialogs);
}

// The explicit resets fix the order, front end before app, whatever order the members are declared
// in.
WindowSession::~WindowSession() {
    frontEnd_.reset();
    app_.reset();
}

// Returns once the window has had its events and a chance to be exposed, so a caller can go on to
// its controls at once.
ui::Form& WindowSession::show(const std::string& name) {
    ui::Form& f = app_->form(name);
    f.show();
    settle();
    return f;
}

// Qt's queue and the forms' own queue can each put work into the other, so they are emptied in
// turn, three rounds in all. The count is fixed: a chain of events longer than that is left for
// the next call.
void WindowSession::settle() {
    for (int i = 0; i < 3; ++i) {
        QApplication::processEvents();
        app_->forms().doEvents();
    }
    // A form without a top widget is skipped. The result of the wait is dropped, so a window that
    // never gets exposed costs up to a second here but fails nothing.
    for (ui::Form* f : app_->forms().loadedForms())
        if (f->visible())
            if (QWidget* top = frontEnd_->window(*f).topWidget())
                (void)QTest::qWaitForWindowExposed(top, 1000);
}

// Ticks the timer by hand instead of waiting for real time, until the form's handler switches it
// off. Fifty ticks are the limit; a timer still enabled then is left running without an error. One
// that is off to begin with gets no tick.
void WindowSession::runTimerOut(ui::Timer& timer) {
    for (int i = 0; i < 50 && timer.enabled(); ++i) timer.tick();
    settle();
}

namespace {

// Fetches the form without showing it. Callers that need it on screen call show() themselves.
shell::frmWealthMain& startForm(WindowSession& s) {
    return s.form<shell::frmWealthMain>(std::string(shell::WealthMainFormName));
}

// The asset form as the start form's Assets button opens it, on one tab.
assets::frmImmovable& assetForm(WindowSession& s, int tab) {
    startForm(s).show();
    startForm(s).cmdAssets.click();
    auto& form = s.form<assets::frmImmovable>(assets::frmImmovable::FormName);
    // Tabs count from zero, in the order of tabNames in addRows: 1 is urban land, 3 the firm
    // interest, and 4 jewellery, which the rows use for Current alone.
    form.SSTabAsset.setTab(tab);
    s.settle();
    return form;
}

// The return window as the start form's Return button opens it, on one tab.
formba::frmFormBA& returnForm(WindowSession& s, int tab) {
    startForm(s).show();
    // The click has to come before the form is fetched below, so that the window is opened by the
    // program's own path and not by the lookup.
    startForm(s).cmdformBA.click();
    auto& form = s.form<formba::frmFormBA>(std::string(formba::FormBAFormName));
    form.SSTab1.setTab(tab);
    s.settle();
    return form;
}

// A state name fit for a file name: "business-Urban-Land".
std::string slug(std::string text) {
    // Spaces are all it replaces, so a type name with a slash or colon would still be unfit for a
    // file name.
    for (char& ch : text)
        if (ch == ' ') ch = '-';
    return text;
}

// Types into each open cell of the row what a person with long names and
// large amounts would: the longest entry its column takes, the largest
// figure its range allows, a PAN, a date, the last choice of a list.
void fillRow(ui::Grid& grid, int row) {
    // The order matters, since the first entry a cell accepts wins. Free text comes first, then
    // figures and codes. A cell that takes numbers up to 100, say, refuses the two texts and all
    // the rest until "25". A new entry placed early takes over cells that now settle on a later
    // one.
    const std::vector<std::string> entries = {
        "Residential building and land of the family at Panaji",
        "Ramesh Kumar & Sons",
        "99999999999",
        "9999999",
        "12345678",
        "ABCDE1234F",
        "31/03/2014",
        "403001",
        "25"};
    // Columns count from 1 up to and including maxCols().
    for (int c = 1; c <= grid.maxCols(); ++c) {
        const ui::CellType& type = grid.cellType(c, row);
        // List cells are picked by an index that counts from zero, so a list of three items gets
        // 2. They skip the typed entries altogether.
        if (type.kind == ui::CellKind::List) {
            (void)grid.userPick(c, row, static_cast<int>(type.items.size()) - 1);
            continue;
        }
        for (const auto& entry : entries) {
            // Asked before typing, so no refused entry reaches the grid. A cell that accepts none
            // of them keeps what it had.
            if (grid.accepts(c, row, entry)) {
                (void)grid.userEdit(c, row, entry);
                break;
            }
        }
    }
}

// Adds one edition's rows: form name, edition, state name, the steps that bring the state about,
// and a list of frame names, empty for most. The steps run long after this function has returned,
// so the lambdas must capture by value; a reference to a local here would dangle.
void addRows(std::vector<WindowState>& rows, Edition e) {
    const auto start = [](WindowSession& s) { startForm(s).show(); };
    rows.push_back({"frmWealthMain", e, "closed", start, {}});
    rows.push_back({"frmWealthMain",
                    e,
                    "interest",
                    [](WindowSession& s) {
                        auto& f = startForm(s);
                        f.show();
                        f.cmdInterest.click();
                        // The click starts the timer, and the frame is in its final state once
                        // that has run out.
                        s.runTimerOut(f.timInterest);
                    },
                    {"frInterest"}});
    rows.push_back({"frmWealthMain",
                    e,
                    "prepaid",
                    [](WindowSession& s) {
                        auto& f = startForm(s);
                        f.show();
                        f.cmdSATaxPayable.click();
                        s.runTimerOut(f.timSATax);
                    },
                    {"frSATax"}});
    rows.push_back({"frmWealthMain",
                    e,
                    "enclosure",
                    [](WindowSession& s) {
                        auto& f = startForm(s);
                        f.show();
                        // No timer is run out here, unlike in the two rows above.
                        f.cmdEnclosure.click();
                    },
                    {"frEnclosure"}});
    rows.push_back({"frmITMDIParent",
                    e,
                    "open",
                    [](WindowSession& s) { s.show(std::string(shell::MdiParentFormName)); },
                    {}});

    // Legacy stops after "firm", so its loop never reaches "jewellery", the fifth name.
    const int tabs = e == Edition::Legacy ? 4 : 5;
    const char* tabNames[] = {"house", "urban", "movable", "firm", "jewellery"};
    for (int t = 0; t < tabs; ++t)
        rows.push_back({"frmImmovable",
                        e,
                        std::string("tab-") + tabNames[t],
                        [t](WindowSession& s) { assetForm(s, t); },
                        {}});
    rows.push_back({"frmImmovable",
                    e,
                    "annual-rent",
                    [](WindowSession& s) {
                        auto& f = assetForm(s, 0);
                        // The button's place is read from the form's layout() when the row runs,
                        // so it still fits if the house rows move or differ between editions.
                        f.sprImmovable.userClickButton(2, f.layout().house.annualRent);
                    },
                    {"frAnnualRent"}});
    rows.push_back({"frmImmovable",
                    e,
                    "unbuilt-area",
                    [](WindowSession& s) {
                        auto& f = assetForm(s, 0);
                        f.sprImmovable.userClickButton(2, f.layout().house.premiumRate);
                    },
                    {"frUnbuiltArea"}});
    // Tab 4 is the jewellery tab, which the Legacy rows don't have.
    if (e == Edition::Current)
        rows.push_back({"frmImmovable",
                        e,
                        "precious-stones",
                        [](WindowSession& s) {
                            auto& f = assetForm(s, 4);
                            f.sprJewellary.userClickButton(2, 5);
                        },
                        {"frPreciousStone"}});
    // Its two row grids as sheets: the urban-land grid with the Total row that
    // its preview adds, and the firm-interest grid.
    rows.push_back({"frmSprPreview",
                    e,
                    "urban-land-sheet",
                    [](WindowSession& s) {
                        auto& f = assetForm(s, 1);
                        fillRow(f.sprUrbanLand, 1);
                        fillRow(f.sprUrbanLand, 2);
                        // The menu click names no grid, so the focus is put on the wanted one
                        // first. The other sheet rows keep the same order.
                        f.focus(f.sprUrbanLand);
                        f.mnuPreview.click();
                    },
                    {}});
    rows.push_back({"frmSprPreview",
                    e,
                    "firm-interest-sheet",
                    [](WindowSession& s) {
                        auto& f = assetForm(s, 3);
                        fillRow(f.sprAssetInterest, 1);
                        f.focus(f.sprAssetInterest);
                        f.mnuPreview.click();
                    },
                    {}});
    // The modes in which the schedules open it: one tab, no totals strip.
    for (const char* type : {"Residential House", "Urban Land", "Car", "Interest in Firm or AOP"}) {
        rows.push_back({"frmImmovable",
                        e,
                        slug(std::string("business-") + type),
                        [type](WindowSession& s) {
                            // The flag is set before the form is opened, so that it's in place
                            // while the form loads. The mode is passed as an argument as well, and
                            // the two have to agree.
                            s.app().handOver.FromBusinessAssets = true;
                            assets::openAssetFormFor(s.app(), assets::ScheduleMode::Business, type,
                                                     1);
                        },
                        {}});
        rows.push_back({"frmImmovable",
                        e,
                        slug(std::string("deemed-") + type),
                        [type](WindowSession& s) {
                            s.app().handOver.FromDeemedAssets = true;
                            assets::openAssetFormFor(s.app(), assets::ScheduleMode::Deemed, type,
                                                     1);
                        },
                        {}});
    }
    if (e == Edition::Current)
        rows.push_back({"frmImmovable",
                        e,
                        "business-Jewellery",
                        [](WindowSession& s) {
                            s.app().handOver.FromBusinessAssets = true;
                            assets::openAssetFormFor(s.app(), assets::ScheduleMode::Business,
                                                     "Jewellery", 1);
                        },
                        {}});

    for (const char* schedule : {"frmBusinessAssets", "frmDeemedAsset", "frmAssetExempt"})
        rows.push_back(
            {schedule, e, "open", [schedule](WindowSession& s) { s.show(schedule); }, {}});
    rows.push_back({"frmSprPreview",
                    e,
                    "exempt-sheet",
                    [](WindowSession& s) {
                        ui::Form& exempt = s.show("frmAssetExempt");
                        // Row 1 is filled by hand: the third choice of the list in column 1 (index
                        // 2), two amounts, and a text in column 5. Column 4 is left alone. Row 2
                        // then gets the longest entries from fillRow.
                        auto& grid = exempt.control<ui::Grid>("sprAssetExempt");
                        (void)grid.userPick(1, 1, 2);
                        (void)grid.userEdit(2, 1, "500000.00");
                        (void)grid.userEdit(3, 1, "120000");
                        (void)grid.userEdit(5, 1, "Former ruler's official residence");
                        fillRow(grid, 2);
                        exempt.focus(grid);
                        exempt.control<ui::Menu>("mnuPreviewSheet").click();
                    },
                    {}});
    // Two of the return window's schedules as sheets: the widest one, and one
    // of long headers.
    struct ScheduleSheet {
        const char* grid;
        int tab;
    };
    // The firm-interest grid sits one tab further on in Current, where tab 3 holds the jewellery
    // grid that "precious-stones" clicks.
    const std::vector<ScheduleSheet> scheduleSheets = {
        {"sprImmovableProperty", 2}, {"sprAssetInterest", e == Edition::Legacy ? 3 : 4}};
    for (const auto& sheet : scheduleSheets)
        rows.push_back({"frmSprPreview",
                        e,
                        std::string(sheet.grid) + "-sheet",
                        [sheet](WindowSession& s) {
                            // sheet is a copy, since the vector it came from is gone when this
                            // runs.
                            auto& form = returnForm(s, sheet.tab);
                            auto& grid = form.control<ui::Grid>(sheet.grid);
                            fillRow(grid, 1);
                            fillRow(grid, 2);
                            form.focus(grid);
                            form.mnuPreviewSheet.click();
                        },
                        {}});

    // The screen again after a sheet preview gave the grid the sheet's widths.
    rows.push_back({"frmFormBA",
                    e,
                    "after-sheet-preview",
                    [](WindowSession& s) {
                        auto& form = returnForm(s, 2);
                        fillRow(form.sprImmovableProperty, 1);
                        fillRow(form.sprImmovableProperty, 2);
                        form.focus(form.sprImmovableProperty);
                        form.mnuPreviewSheet.click();
                        s.settle();
                        // The state wanted is the return window's, so the preview is unloaded
                        // again. The settle() before lets the preview come up in full, the one
                        // after lets the return window redraw.
                        s.app().forms().unload(s.form("frmSprPreview"));
                        s.settle();
                    },
                    {}});
    const int returnTabs = e == Edition::Legacy ? 4 : 6;
    for (int t = 0; t < returnTabs; ++t)
        rows.push_back({"frmFormBA",
                        e,
                        "tab-" + std::to_string(t),
                        [t](WindowSession& s) { returnForm(s, t); },
                        {}});
    if (e == Edition::Legacy) {
        rows.push_back({"frmFormBA",
                        e,
                        "address-changed",
                        [](WindowSession& s) {
                            auto& form = returnForm(s, 0);
                            form.chkChangeAddressYes.click();
                            form.chkAddrChangeRes.click();
                            s.settle();
                        },
                        {}});
        rows.push_back({"frmFormBA",
                        e,
                        "prepaid-from-challans",
                        [](WindowSession& s) {
                            // The challan must be stored before the button that reads it is
                            // clicked. Its AY is 2014-2015 while Legacy's command line says
                            // 2013-2014, the April-to-March year in which the challan date, 15
                            // March 2014, falls.
                            db::Connection forms = s.installation.open("LVForms.mdb");
                            forms.execute(
                                "INSERT INTO Challan (AssesseeNo, AY, ChallanNo, ChallanDate, "
                                "BankBranchName, BSRCode, Total) VALUES (1234, '2014-2015', "
                                "'ITNS282', '2014-03-15', 'State Bank of India, Panaji', "
                                "'0510308', 6000)");
                            returnForm(s, 1).cmdPopulateFromChallan.click();
                            s.settle();
                        },
                        {}});
        rows.push_back({"frmFormBA",
                        e,
                        "saved",
                        [](WindowSession& s) {
                            returnForm(s, 0).cmdSave.click();
                            s.settle();
                        },
                        {}});
        // The earlier edition's own printed Form BA in the preview window.
        rows.push_back({"frmRepPreview",
                        e,
                        "formba",
                        [](WindowSession& s) {
                            returnForm(s, 0).cmdPreview.click();
                            s.settle();
                        },
                        {}});
    }
    if (e == Edition::Current)
        rows.push_back({"frmFormBA",
                        e,
                        "precious-stones",
                        [](WindowSession& s) {
                            returnForm(s, 3).sprJewellery.userClickButton(5, 1);
                            s.settle();
                        },
                        {"frPreciousStone"}});

    // The challan window and the report windows of the output part.
    const auto challan = [](WindowSession& s) -> output::frmChallan282& {
        // The lambda's return type is spelled out because plain deduction would drop the reference
        // and try to copy the form. The rows below each hold their own copy of the lambda.
        startForm(s).show();
        startForm(s).cmdChallan.click();
        s.settle();
        return s.form<output::frmChallan282>(std::string(output::ChallanFormName));
    };
    rows.push_back({"frmChallan282", e, "new", [challan](WindowSession& s) { challan(s); }, {}});
    rows.push_back({"frmChallan282",
                    e,
                    "advance-tax",
                    [challan](WindowSession& s) {
                        auto& f = challan(s);
                        f.optZizaraZez.click();
                        f.mskChallanDate.userEdit("16/12/2014");
                        f.optAdvTax.click();
                        f.txtIncomeTax.userEdit("150000");
                        f.txtInterest.userEdit("1250");
                        f.txtChequeNo.userEdit("004512");
                        // Cleared after the last edit, so the window isn't left counted as
                        // changed. The "saved" row doesn't do this; it presses cmdSave instead.
                        f.blnChallanChanged = false;
                        s.settle();
                    },
                    {}});
    rows.push_back({"frmChallan282",
                    e,
                    "saved",
                    [challan](WindowSession& s) {
                        auto& f = challan(s);
                        // The mask with nothing filled in, so the save is pressed without a
                        // challan date.
                        f.mskChallanDate.userEdit("__/__/____");
                        f.txtIncomeTax.userEdit("5000");
                        f.cmdSave.click();
                        s.settle();
                    },
                    {}});
    rows.push_back({"frmRepPreview",
                    e,
                    "challan",
                    [challan](WindowSession& s) {
                        auto& f = challan(s);
                        f.txtIncomeTax.userEdit("150000");
                        f.blnChallanChanged = false;
                        f.cmdPreview.click();
                        s.settle();
                    },
                    {}});
    rows.push_back({"frmRepPreview",
                    e,
                    "statement",
                    [](WindowSession& s) {
                        startForm(s).show();
                        startForm(s).cmdPreview.click();
                        s.settle();
                    },
                    {}});
    for (bool collated : {false, true})
        rows.push_back({"frmPrint",
                        e,
                        collated ? "challan-collated" : "challan",
                        [challan, collated](WindowSession& s) {
                            challan(s);
                            // The dialog learns what it prints from the hand-over, so the kind is
                            // set before the form is first asked for. The collate box is then
                            // clicked before the dialog is shown.
                            s.app().handOver.PrintKind = shell::reportkind::Challan;
                            auto& print = s.form<output::frmPrint>("frmPrint");
                            if (collated) print.chkCollate.click();
                            s.show("frmPrint");
                        },
                        {}});
    // The Form BA Print button's dialog: the return's own margins.
    rows.push_back({"frmPrint",
                    e,
                    "formba",
                    [](WindowSession& s) {
                        // Called to have the return window open behind the dialog; the reference
                        // isn't needed.
                        returnForm(s, 0);
                        s.app().handOver.PrintKind = shell::reportkind::FormBA;
                        s.show(std::string(shell::PrintDialogFormName));
                    },
                    {}});
    rows.push_back(
        {"frmReportAvi", e, "open", [](WindowSession& s) { s.show("frmReportAvi"); }, {}});
}

}  // namespace

std::string editionTestName(Edition edition) {
    return edition == Edition::Legacy ? "Legacy" : "Current";
}

// GoogleTest finds this through the namespace of WindowState, so it must stay in levora::windows.
// A failing row then reads "frmPrint (legacy, challan-collated)" instead of a dump of bytes.
void PrintTo(const WindowState& state, std::ostream* out) {
    *out << state.form << " (" << (state.edition == Edition::Legacy ? "legacy" : "current") << ", "
         << state.state << ")";
}

const std::vector<WindowState>& windowStates() {
    // Built on the first call and kept to the end of the process, so references to rows stay
    // valid. Current's rows come first, then Legacy's. Building the table opens no window and
    // needs no QApplication; that happens when a row's steps are run on a session.
    static const std::vector<WindowState> rows = [] {
        std::vector<WindowState> out;
        addRows(out, Edition::Current);
        addRows(out, Edition::Legacy);
        return out;
    }();
    return rows;
}

}  // namespace levora::windows
