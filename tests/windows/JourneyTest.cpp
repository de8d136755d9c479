// A filer's first hour with each program, in a real X server with a window
// manager (scripts/in-x-server.sh starts both, at the screen size the ctest
// entry names): the start form, every asset window with its workings, the
// start form's three panels, the return on every tab with a save, two
// challans picked from the list, the statement and return previews, printing
// to a PDF, Exit and a restart that brings everything back.
//
// Every click lands at the centre of what Qt finds under the mouse there
// (QApplication::widgetAt), after scrolling the control into view as a person
// would, so a control that is covered or off the screen fails. After each
// step every control of every shown window must be reachable on the screen
// and no text cut. With LEVORA_SCREENSHOT_DIR set each step also saves the
// whole X screen as journey-<edition>-<screen>-<nn>-<step>.png.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QPixmap>
#include <QScreen>
#include <QSignalSpy>
#include <QTest>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "assets/frmImmovable.h"
#include "formba/screen/frmFormBA.h"
#include "output/frmChallan282.h"
#include "output/frmPrint.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Grid.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/Printing.h"
#include "shell/frmITMDIParent.h"
#include "shell/frmWealthMain.h"
#include "tests/windows/WindowChecks.h"
#include "tests/windows/WindowSession.h"

namespace levora::windows {
namespace {

using shell::Edition;

class Journey : public OnScreenTest {
  protected:
    void SetUp() override {
        OnScreenTest::SetUp();
        wire();
    }

    // What the program's main gives the App besides the session's windows.
    void wire() {
        session.app().hooks.printReportPages =
            [](const std::vector<report::Page>& pages, const ui::PrintSettings& settings,
               const std::string& name) { ui::qt::printPages(settings, pages, name); };
        session.app().hooks.exportReportPdf =
            [](const std::filesystem::path& file, const std::vector<report::Page>& pages,
               const std::string& title) { ui::qt::exportPdf(file, pages, title); };
    }

    shell::frmWealthMain& start() {
        return session.form<shell::frmWealthMain>(std::string(shell::WealthMainFormName));
    }

    // The focus is on the grid, in the cell that opened a working box.
    void expectFocusInCell(ui::Form& form, ui::Grid& grid, int col, int row) {
        EXPECT_EQ(nameOf(form.activeControl()), grid.name());
        QWidget* focus = QApplication::focusWidget();
        QWidget* w = session.window(form).widgetOf(grid);
        EXPECT_TRUE(focus != nullptr && (focus == w || w->isAncestorOf(focus)))
            << "the keys go to "
            << (focus ? focus->metaObject()->className() : std::string("nothing"));
        EXPECT_EQ(grid.activeCol(), col);
        EXPECT_EQ(grid.activeRow(), row);
    }
    // Closes a window by its frame's close box.
    void closeWindow(ui::Form& form) {
        session.window(form).topWidget()->window()->close();
        session.settle();
    }
    void typeInto(ui::Form& form, ui::Control& box, const QString& text) {
        click(form, box);
        key(Qt::Key_Home);
        keys(text);
    }
    // A challan of the year: its date and tax, saved.
    void enterChallan(output::frmChallan282& challan, const QString& date, const QString& tax) {
        typeInto(challan, challan.mskChallanDate, date);
        typeInto(challan, challan.txtIncomeTax, tax);
        key(Qt::Key_Tab);
        click(challan, challan.cmdSave);
    }
    // Picks an item of a list box from its drop-down, as a person does: the
    // arrow, a pause, the item.
    void pick(ui::Form& form, ui::ComboBox& box, int index, const std::string& openStep = {}) {
        auto* combo = qobject_cast<QComboBox*>(session.window(form).widgetOf(box));
        ASSERT_NE(combo, nullptr) << box.name();
        clickAt(*combo, QPoint(combo->width() - 8, combo->height() / 2), box.name() + "'s arrow");
        QAbstractItemView* items = combo->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(items->window(), 3000));
        if (!openStep.empty()) step(openStep);
        // A release within a double click of the opening click is not a pick.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        const QModelIndex item = items->model()->index(index, 0);
        items->scrollTo(item);
        clickAt(*items->viewport(), items->visualRect(item).center(),
                box.name() + " item " + std::to_string(index));
        EXPECT_EQ(box.listIndex(), index) << box.name();
    }
    struct Cell {
        ui::Grid& grid;
        int col;
        int row;
    };
    // A working box opened from its button cell, one figure typed, closed
    // with OK: the focus is back in the cell that opened it.
    void useWorking(ui::Form& form, Cell opener, ui::Frame& box, const std::string& stepName,
                    Cell figure, const QString& text, ui::Button& ok) {
        clickCell(form, opener.grid, opener.col, opener.row);
        ASSERT_TRUE(box.visible()) << box.name();
        step(stepName);
        typeInCell(form, figure.grid, figure.col, figure.row, text);
        click(form, ok);
        EXPECT_FALSE(box.visible()) << box.name();
        expectFocusInCell(form, opener.grid, opener.col, opener.row);
    }
    // A slide is given longer to run out here than in the offscreen tests.
    static constexpr int SlideTimeoutMs = 5000;

    // The picture of each step, and the checks after it.
    void step(const std::string& name) {
        session.settle();
        if (const char* dir = std::getenv("LEVORA_SCREENSHOT_DIR")) {
            const QSize size = QGuiApplication::primaryScreen()->size();
            ++steps_;
            const std::string number = (steps_ < 10 ? "0" : "") + std::to_string(steps_);
            const std::string file =
                std::string(dir) + "/journey-" + (legacy() ? "legacy-" : "current-") +
                std::to_string(size.width()) + "x" + std::to_string(size.height()) + "-" + number +
                "-" + name + ".png";
            EXPECT_TRUE(
                QGuiApplication::primaryScreen()->grabWindow(0).save(QString::fromStdString(file)));
        }
        SCOPED_TRACE("step " + name);
        for (ui::Form* f : session.app().forms().loadedForms()) {
            if (!f->visible()) continue;
            ui::qt::FormWindow& w = session.window(*f);
            if (w.topWidget() == nullptr || !w.topWidget()->isVisible()) continue;
            EXPECT_EQ(windowFaults(*f, w), "");
        }
    }

    // ---- the keyboard alone -------------------------------------------------

    // Tab (Shift+Tab backwards) until the keys reach a control. A grid keeps
    // Tab for its cells: it is left by moving past its last cell (before its
    // first) where the window has pages, which Ctrl+Tab turns, and by
    // Ctrl+Tab elsewhere and in a box opened over a page.
    void tabTo(ui::Form& form, const ui::Control& control, bool backwards = false) {
        for (int i = 0; i < 600 && form.activeControl() != &control; ++i) {
            const ui::Control* at = form.activeControl();
            const bool grid = at != nullptr && at->kind() == ui::ControlKind::Grid;
            const bool paged =
                grid && ui::pagesFor(form, at) != nullptr && ui::boxAround(*at) == nullptr;
            Qt::KeyboardModifiers mods = grid && !paged ? Qt::ControlModifier : Qt::NoModifier;
            if (backwards) mods |= Qt::ShiftModifier;
            key(Qt::Key_Tab, mods);
        }
        ASSERT_EQ(nameOf(form.activeControl()), control.name()) << "Tab never reaches it";
        expectKeysIn(form, control);
    }
    // The model's focus and Qt's agree.
    void expectKeysIn(ui::Form& form, const ui::Control& control) {
        EXPECT_EQ(nameOf(form.activeControl()), control.name());
        QWidget* focus = QApplication::focusWidget();
        QWidget* w = session.window(form).widgetOf(control);
        EXPECT_TRUE(focus != nullptr && w != nullptr && (focus == w || w->isAncestorOf(focus)))
            << control.name() << " has not got the keys";
    }
    // A button's access key: it presses the button, or where shown buttons
    // share the letter each press moves the focus on to the next of them,
    // and Enter presses the one reached.
    void accessKey(ui::Form& form, Qt::Key letter, const ui::Control& button) {
        auto* w = qobject_cast<QAbstractButton*>(session.window(form).widgetOf(button));
        ASSERT_NE(w, nullptr) << button.name();
        QSignalSpy clicked(w, &QAbstractButton::clicked);
        for (int i = 0; i < 6; ++i) {
            if (form.activeControl() == &button) {
                key(Qt::Key_Return);
                return;
            }
            key(letter, Qt::AltModifier);
            if (clicked.count() > 0 || clicked.wait(400)) {
                session.settle();
                return;
            }
        }
        FAIL() << "the access key never reaches " << button.name();
    }
    // Ctrl+Tab turns the pages forwards, Ctrl+Shift+Tab backwards: whichever
    // reaches the page sooner. The page's grid, where it holds one, has the keys.
    void turnTo(ui::Form& form, ui::TabControl& tabs, int page) {
        const int n = tabs.tabs();
        const bool back = (tabs.tab() - page + n) % n < (page - tabs.tab() + n) % n;
        for (int i = 0; i < n && tabs.tab() != page; ++i)
            key(Qt::Key_Tab, back ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier);
        ASSERT_EQ(tabs.tab(), page)
            << (back ? "Ctrl+Shift+Tab" : "Ctrl+Tab") << " never turns to it";
        ASSERT_NE(form.activeControl(), nullptr);
        EXPECT_TRUE(form.activeControl()->shownOnForm()) << nameOf(form.activeControl());
        expectKeysIn(form, *form.activeControl());
    }
    // The arrows to a cell of the grid that has the keys.
    void arrowsTo(ui::Grid& grid, int col, int row) {
        for (int i = 0; i < 80 && grid.activeRow() != row; ++i)
            key(grid.activeRow() < row ? Qt::Key_Down : Qt::Key_Up);
        for (int i = 0; i < 40 && grid.activeCol() != col; ++i)
            key(grid.activeCol() < col ? Qt::Key_Right : Qt::Key_Left);
        ASSERT_EQ(grid.activeCol(), col) << grid.name();
        ASSERT_EQ(grid.activeRow(), row) << grid.name();
    }
    void typeCell(ui::Grid& grid, int col, int row, const QString& text) {
        arrowsTo(grid, col, row);
        keys(text);
        key(Qt::Key_Return);
    }
    // A form that opens is the active window with the keys in a control.
    void opened(ui::Form& form) {
        ASSERT_TRUE(form.visible()) << form.name();
        EXPECT_TRUE(QTest::qWaitForWindowActive(session.window(form).topWidget()->window(), 3000))
            << form.name() << " opened behind";
        session.settle();
        ASSERT_NE(form.activeControl(), nullptr) << form.name() << " opened without a focus";
        expectKeysIn(form, *form.activeControl());
    }

  private:
    int steps_ = 0;
};

TEST_P(Journey, AFilerReachesEveryWindowAndFindsEverythingBackAfterARestart) {
    auto& main = start();
    main.show();
    raise(main);
    step("start");

    // The assets, tab by tab, with the workings their cells open.
    click(main, main.cmdAssets);
    auto& assets = session.form<assets::frmImmovable>(assets::frmImmovable::FormName);
    ASSERT_TRUE(assets.visible());
    raise(assets);
    step("assets-house");
    pick(assets, assets.cboNumberOfProperty, 0);
    for (int r = 1; r <= assets.sprImmovable.maxRows(); ++r)
        if (assets.sprImmovable.text(1, r) == "Name of Premises")
            typeInCell(assets, assets.sprImmovable, 2, r, "Sea View");
    const int rentRow = assets.layout().house.annualRent;
    useWorking(assets, {assets.sprImmovable, 2, rentRow}, assets.frAnnualRent, "annual-rent",
               {assets.sprAnnualRent, 2, 1}, "120000", assets.cmdOKAnnualRent);
    useWorking(assets, {assets.sprImmovable, 2, assets.layout().house.premiumRate},
               assets.frUnbuiltArea, "unbuilt-area", {assets.sprUnbuiltArea, 2, 1}, "900",
               assets.cmdUnbuiltAreaOk);
    const std::string houseTotal = assets.txtImmovableNetAmount.text();

    const char* tabNames[] = {"house", "urban", "movable", "firm", "jewellery"};
    const int tabs = legacy() ? 4 : 5;
    for (int t = 1; t < tabs; ++t) {
        clickTab(assets, assets.SSTabAsset, t);
        step(std::string("assets-") + tabNames[t]);
    }
    if (!legacy()) {
        useWorking(assets, {assets.sprJewellary, 2, 5}, assets.frPreciousStone, "precious-stones",
                   {assets.sprPreciousStone, 3, 1}, "25000", assets.btnOK);
    }
    click(assets, assets.cmdOK);
    EXPECT_FALSE(session.app().forms().isLoaded(assets::frmImmovable::FormName) &&
                 assets.visible());

    // The computation with the three panels opened and closed again.
    ASSERT_TRUE(main.visible());
    raise(main);
    const std::string assetsTotal = main.txtAssetsSec2ea.text();
    EXPECT_NE(assetsTotal, "");
    typeInto(main, main.txtLessDebt, "50000");
    key(Qt::Key_Tab);
    EXPECT_EQ(main.txtLessDebt.text(), "50000");
    step("computation");
    click(main, main.cmdInterest);
    waitForSlide(main.timInterest, SlideTimeoutMs);
    ASSERT_TRUE(main.frInterest.visible());
    step("interest-open");
    click(main, main.cmdInterest);
    waitForSlide(main.timInterest, SlideTimeoutMs);
    EXPECT_FALSE(main.frInterest.visible());

    click(main, main.cmdSATaxPayable);
    waitForSlide(main.timSATax, SlideTimeoutMs);
    ASSERT_TRUE(main.frSATax.visible());
    typeInCell(main, main.sprSATax, 6, 1, "1500");
    step("prepaid-open");
    click(main, main.cmdSATaxPayable);
    waitForSlide(main.timSATax, SlideTimeoutMs);
    EXPECT_FALSE(main.frSATax.visible());
    EXPECT_EQ(main.txtPrepaidTax.text(), "1500");

    click(main, main.cmdEnclosure);
    ASSERT_TRUE(main.frEnclosure.visible());
    typeInCell(main, main.sprEnclosure, 2, 1, "3");
    step("enclosure-open");
    click(main, main.cmdEnclosure);
    EXPECT_FALSE(main.frEnclosure.visible());
    step("panels-closed");

    // The return on every tab, saved, previewed and printed into a PDF.
    click(main, main.cmdformBA);
    auto& ret = session.form<formba::frmFormBA>(std::string(formba::FormBAFormName));
    ASSERT_TRUE(ret.visible());
    raise(ret);
    const int returnTabs = legacy() ? 4 : 6;
    for (int t = 0; t < returnTabs; ++t) {
        clickTab(ret, ret.SSTab1, t);
        step("return-tab-" + std::to_string(t));
    }
    click(ret, ret.cmdSave);
    step("return-saved");
    click(ret, ret.cmdPreview);
    ui::Form& returnPreview = session.form("frmRepPreview");
    ASSERT_TRUE(returnPreview.visible());
    raise(returnPreview);
    step("return-preview");
    closeWindow(returnPreview);
    const std::filesystem::path pdf = session.installation.root() / "return.pdf";
    bool printed = false;
    session.dialogs.expectModal("frmPrint", [&](ui::Form& form) {
        auto& print = static_cast<output::frmPrint&>(form);
        raise(print);
        step("print-dialog");
        ui::PrintSettings intoFile;
        intoFile.outputFile = pdf;
        session.dialogs.expectPrintSetup(intoFile);
        click(print, print.cmdPrint);
        printed = true;
    });
    raise(ret);
    click(ret, ret.cmdPrint);
    EXPECT_TRUE(printed);
    ASSERT_TRUE(std::filesystem::exists(pdf));
    EXPECT_GT(std::filesystem::file_size(pdf), 1000U);
    click(ret, ret.cmdClose);
    EXPECT_FALSE(session.app().forms().isLoaded(std::string(formba::FormBAFormName)));

    // Two challans, told apart in the list, and the first picked again.
    ASSERT_TRUE(main.visible());
    raise(main);
    click(main, main.cmdChallan);
    auto& challan = session.form<output::frmChallan282>(std::string(output::ChallanFormName));
    ASSERT_TRUE(challan.visible());
    raise(challan);
    step("challan-new");
    enterChallan(challan, "15032014", "5000");
    step("challan-saved");
    click(challan, challan.cmdNew);
    enterChallan(challan, "16122014", "7000");
    ASSERT_EQ(challan.cboChallanList.listCount(), 2);
    pick(challan, challan.cboChallanList, 0, "challan-list");
    EXPECT_EQ(challan.txtIncomeTax.text(), "5000");
    step("challan-picked");
    closeWindow(challan);
    EXPECT_FALSE(session.app().forms().isLoaded(std::string(output::ChallanFormName)));

    // The statement.
    raise(main);
    click(main, main.cmdPreview);
    ui::Form& statement = session.form("frmRepPreview");
    ASSERT_TRUE(statement.visible());
    raise(statement);
    step("statement-preview");
    closeWindow(statement);

    // Exit, and everything is back when the program starts again.
    raise(main);
    click(main, main.cmdMainExit);
    EXPECT_TRUE(session.app().programEnded());
    session.restart();
    wire();
    auto& again = start();
    again.show();
    raise(again);
    step("restarted");
    EXPECT_EQ(again.txtAssetsSec2ea.text(), assetsTotal);
    EXPECT_EQ(again.txtPrepaidTax.text(), "1500");
    EXPECT_EQ(again.txtLessDebt.text(), "50000");
    click(again, again.cmdAssets);
    auto& assetsAgain = session.form<assets::frmImmovable>(assets::frmImmovable::FormName);
    raise(assetsAgain);
    EXPECT_EQ(assetsAgain.txtImmovableNetAmount.text(), houseTotal);
    clickCell(assetsAgain, assetsAgain.sprImmovable, 2, rentRow);
    ASSERT_TRUE(assetsAgain.frAnnualRent.visible());
    EXPECT_EQ(assetsAgain.sprAnnualRent.value(2, 1), "120000");
    click(assetsAgain, assetsAgain.cmdCancelAnnualRent);
    click(assetsAgain, assetsAgain.cmdOK);
    raise(again);
    click(again, again.cmdChallan);
    auto& challanAgain = session.form<output::frmChallan282>(std::string(output::ChallanFormName));
    EXPECT_EQ(challanAgain.cboChallanList.listCount(), 2);
    closeWindow(challanAgain);
}

// The same filer, fast, at the keyboard alone: after the first click that
// brings the start form up, every window and panel is reached and filled by
// keys (Tab, Ctrl+Tab and Ctrl+Shift+Tab that turn pages or leave a grid,
// arrows, Space on button cells, Enter, access keys), and the stored rows are
// what was typed.
TEST_P(Journey, AFastTypistFilesWithTheKeyboardAlone) {
    auto& main = start();
    main.show();
    raise(main);
    opened(main);

    // The house with its two workings, and (current edition) a jewel's stones.
    tabTo(main, main.cmdAssets);
    key(Qt::Key_Return);
    auto& assets = session.form<assets::frmImmovable>(assets::frmImmovable::FormName);
    opened(assets);
    expectKeysIn(assets, assets.sprImmovable);
    // Row 2 holds the flat in the current edition, the address in the earlier
    // one; the count of properties follows the item typed.
    typeCell(assets.sprImmovable, 2, 2, "12B Sea View");
    EXPECT_EQ(assets.cboNumberOfProperty.listIndex(), 0);
    const auto& house = assets.layout().house;
    // A town not in the list: refused with a word at each key that begins
    // no town, and "Other" typed for it.
    for (const char* typed : {"Vi", "Vs"})
        session.dialogs.expectBox("No entry of this list begins with \"" + std::string(typed) +
                                      "\". Pick \"Other\" for one that is not listed.",
                                  ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez",
                                  ui::MsgResult::OK);
    arrowsTo(assets.sprImmovable, 2, house.city);
    keys("Vis");
    EXPECT_EQ(session.dialogs.pending(), 0U);
    key(Qt::Key_Escape);
    typeCell(assets.sprImmovable, 2, house.city, "Oth");
    EXPECT_EQ(assets.sprImmovable.text(2, house.city), "Other");
    arrowsTo(assets.sprImmovable, 2, house.annualRent);
    key(Qt::Key_Space);
    ASSERT_TRUE(assets.frAnnualRent.visible());
    expectKeysIn(assets, assets.sprAnnualRent);
    typeCell(assets.sprAnnualRent, 2, 1, "120000");
    accessKey(assets, Qt::Key_O, assets.cmdOKAnnualRent);
    EXPECT_FALSE(assets.frAnnualRent.visible());
    expectKeysIn(assets, assets.sprImmovable);
    arrowsTo(assets.sprImmovable, 2, house.premiumRate);
    key(Qt::Key_Space);
    ASSERT_TRUE(assets.frUnbuiltArea.visible());
    expectKeysIn(assets, assets.sprUnbuiltArea);
    typeCell(assets.sprUnbuiltArea, 2, 1, "900");
    accessKey(assets, Qt::Key_O, assets.cmdUnbuiltAreaOk);
    expectKeysIn(assets, assets.sprImmovable);
    step("keys-house");
    // Ctrl+Tab to the movable things: the keys go to that page's grid.
    const std::string houseTotal = assets.txtNetImmovableProperty.text();
    turnTo(assets, assets.SSTabAsset, 2);
    expectKeysIn(assets, assets.sprMovableProp);
    typeCell(assets.sprMovableProp, 2, 1, "75000");
    EXPECT_EQ(assets.txtNetImmovableProperty.text(), houseTotal);
    step("keys-movable");
    if (!legacy()) {
        turnTo(assets, assets.SSTabAsset, 4);
        expectKeysIn(assets, assets.sprJewellary);
        typeCell(assets.sprJewellary, 2, 1, "Ring");
        EXPECT_EQ(assets.cboNumberOfJewellery.text(), "1");
        arrowsTo(assets.sprJewellary, 2, 5);
        key(Qt::Key_Space);
        ASSERT_TRUE(assets.frPreciousStone.visible());
        expectKeysIn(assets, assets.sprPreciousStone);
        typeCell(assets.sprPreciousStone, 1, 1, "Ruby");
        typeCell(assets.sprPreciousStone, 3, 1, "25000");
        // The box keeps Ctrl+Tab for its own controls: the page stays.
        tabTo(assets, assets.btnOK);
        EXPECT_EQ(assets.SSTabAsset.tab(), 4);
        key(Qt::Key_Return);
        EXPECT_FALSE(assets.frPreciousStone.visible());
        step("keys-jewellery");
    }
    accessKey(assets, Qt::Key_O, assets.cmdOK);
    ASSERT_FALSE(session.app().forms().isLoaded(assets::frmImmovable::FormName) &&
                 assets.visible());

    // The prepaid panel: its grid has the keys as it opens.
    opened(main);
    tabTo(main, main.cmdSATaxPayable);
    key(Qt::Key_Return);
    waitForSlide(main.timSATax, SlideTimeoutMs);
    expectKeysIn(main, main.sprSATax);
    typeCell(main.sprSATax, 6, 1, "1500");
    EXPECT_EQ(main.txtPrepaidTax.text(), "1500");
    step("keys-prepaid");
    tabTo(main, main.cmdSATaxPayable);
    key(Qt::Key_Return);
    waitForSlide(main.timSATax, SlideTimeoutMs);

    // Two challans.
    tabTo(main, main.cmdChallan);
    key(Qt::Key_Return);
    auto& challan = session.form<output::frmChallan282>(std::string(output::ChallanFormName));
    opened(challan);
    const auto keyChallan = [&](const QString& date, const QString& tax) {
        tabTo(challan, challan.mskChallanDate);
        key(Qt::Key_Home);
        keys(date);
        tabTo(challan, challan.txtIncomeTax);
        keys(tax);
        key(Qt::Key_Tab);
        accessKey(challan, Qt::Key_S, challan.cmdSave);
    };
    keyChallan("15032014", "5000");
    accessKey(challan, Qt::Key_N, challan.cmdNew);
    keyChallan("16122014", "7000");
    step("keys-challans");
    EXPECT_EQ(challan.cboChallanList.listCount(), 2);
    key(Qt::Key_F4, Qt::AltModifier);
    if (challan.visible()) closeWindow(challan);

    // The return: a schedule's figure, saved, and back when it opens again.
    opened(main);
    tabTo(main, main.cmdformBA);
    key(Qt::Key_Return);
    auto& ret = session.form<formba::frmFormBA>(std::string(formba::FormBAFormName));
    opened(ret);
    int movablePage = -1;
    for (const ui::Control* c = &ret.sprMovableProperty; c != nullptr; c = c->container())
        if (c->container() == &ret.SSTab1) movablePage = c->tabPage();
    turnTo(ret, ret.SSTab1, movablePage);
    // The return's grids grow a line past their last cell: Shift+Tab before
    // the first cell leaves one, back round the page to the grid sought.
    tabTo(ret, ret.sprMovableProperty, true);
    typeCell(ret.sprMovableProperty, 2, 1, "250000");
    step("keys-return");
    accessKey(ret, Qt::Key_S, ret.cmdSave);
    accessKey(ret, Qt::Key_C, ret.cmdClose);
    EXPECT_FALSE(session.app().forms().isLoaded(std::string(formba::FormBAFormName)));

    // Exit stores what is still open; the stored rows are what was typed.
    opened(main);
    tabTo(main, main.cmdMainExit);
    key(Qt::Key_Return);
    EXPECT_TRUE(session.app().programEnded());
    session.restart();
    const auto rows = [&](db::Connection& db, const std::string& sql) {
        return testing::rowTexts(db, sql);
    };
    using Rows = std::vector<std::string>;
    auto& wtax = session.app().db.WTaxConn;
    EXPECT_EQ(rows(wtax, std::string("SELECT PropertyNo, ") + (legacy() ? "Address" : "Flat") +
                             " FROM [Immovable Property Details]"),
              Rows{"1|12B Sea View"});
    EXPECT_EQ(rows(wtax, "SELECT PropertyNo, City FROM [Immovable Property Details]"),
              Rows{"1|Other"});
    EXPECT_EQ(rows(wtax, "SELECT SrNo, MovableValue FROM [Movable Property Details]"),
              Rows{"1|75000"});
    EXPECT_EQ(rows(wtax, "SELECT PropertyNo, RecievableRent FROM [Annual Rent]"), Rows{"1|120000"});
    EXPECT_EQ(rows(wtax, "SELECT PropertyNo, AggregateAreaOfPlot FROM [Unbuilt Area]"),
              Rows{"1|900"});
    if (!legacy()) {
        EXPECT_EQ(rows(wtax,
                       "SELECT JwelleryDetailNo, Description, ValueOfStones FROM "
                       "PreciousStones"),
                  Rows{"1|Ruby|25000"});
    }
    EXPECT_EQ(rows(wtax, "SELECT Amount FROM PrePaidTaxes"), Rows{"1500"});
    EXPECT_EQ(rows(session.app().db.FormsConn, "SELECT IncomeTax FROM Challan ORDER BY ChallanID"),
              (Rows{"5000", "7000"}));
    if (legacy()) {
        // The earlier edition stores the return's totals and reads nothing back.
        EXPECT_EQ(rows(wtax, "SELECT AggMovableProperty FROM [Form BA]"), Rows{"250000"});
    } else {
        auto& again = start();
        again.show();
        again.cmdformBA.click();
        session.settle();
        EXPECT_EQ(session.form<formba::frmFormBA>(std::string(formba::FormBAFormName))
                      .sprMovableProperty.value(2, 1),
                  "250000");
    }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, Journey,
                         ::testing::Values(Edition::Current, Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });

}  // namespace
}  // namespace levora::windows
