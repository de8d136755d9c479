// The keys that turn pages and leave grids, and a figure typed into a grid,
// pressed through the X server (XTest) at windows that show the program's
// real message boxes: where the keys are after a page turned by the
// keyboard is where the next typing goes.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTabBar>
#include <QTableView>
#include <string>
#include <vector>

#include "assets/frmImmovable.h"
#include "formba/screen/frmFormBA.h"
#include "legacy/FormBAReport.h"
#include "platform/report/Report.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "shell/frmWealthMain.h"
#include "testing/TempInstallation.h"
#include "tests/windows/KeysAtScreen.h"
#include "tests/windows/WindowChecks.h"
#include "tests/windows/WindowSession.h"
#include "tests/windows/XInput.h"

namespace levora::windows {
namespace {

using shell::Edition;

class PageKeys : public KeysAtScreenTest {
  protected:
    assets::frmImmovable& assetForm() {
        auto& main = start();
        press(main, main.cmdAssets);
        auto& f = session.form<assets::frmImmovable>(assets::frmImmovable::FormName);
        EXPECT_TRUE(f.visible());
        EXPECT_TRUE(x.activate(*session.window(f).topWidget()));
        return f;
    }
    // The model's focus and Qt's agree.
    void expectKeysIn(ui::Form& form, const ui::Control& control) {
        EXPECT_EQ(nameOf(form.activeControl()), control.name());
        QWidget* focus = QApplication::focusWidget();
        QWidget* w = session.window(form).widgetOf(control);
        EXPECT_TRUE(focus != nullptr && w != nullptr && (focus == w || w->isAncestorOf(focus)))
            << control.name() << " has not got the keys; "
            << (focus ? focus->metaObject()->className() : "nothing") << " has";
    }
};

// The jewellery page is the current edition's; the documents grid that
// takes figures with decimals is the earlier edition's.
class CurrentEditionPageKeys : public PageKeys {};
class EarlierEditionPageKeys : public PageKeys {};

// Ctrl+PageDown to the jewellery page: the item typed goes into the grid's
// first typing cell, as on the other pages, never into the count of items.
TEST_P(CurrentEditionPageKeys, APageTurnedByKeysGivesTheKeysToItsGrid) {
    auto& f = assetForm();
    expectKeysIn(f, f.sprImmovable);
    for (int i = 0; i < 4; ++i) x.key("ctrl+Next");
    ASSERT_EQ(f.SSTabAsset.tab(), 4);
    expectKeysIn(f, f.sprJewellary);
    EXPECT_EQ(f.sprJewellary.activeCol(), 2);
    EXPECT_EQ(f.sprJewellary.activeRow(), 1);
    x.type("Gold necklace");
    x.key("Down");
    x.key("Down");
    x.type("100");
    x.key("Return");
    EXPECT_EQ(f.sprJewellary.value(2, 1), "Gold necklace");
    EXPECT_EQ(f.sprJewellary.value(2, 3), "100");
    EXPECT_EQ(f.cboNumberOfJewellery.text(), "1");
    EXPECT_EQ(f.sprJewellary.maxCols(), 2);
    // Back to the house page by Ctrl+PageUp: its grid again.
    for (int i = 0; i < 4; ++i) x.key("ctrl+Prior");
    ASSERT_EQ(f.SSTabAsset.tab(), 0);
    expectKeysIn(f, f.sprImmovable);
    EXPECT_TRUE(x.boxes().empty());
}

// Ctrl+Tab turns the asset form's pages as Ctrl+PageDown does: the figure
// typed next goes into the next page's grid, not into the totals strip.
TEST_P(PageKeys, CtrlTabTurnsTheAssetFormsPagesAndLeavesTheTotalsAlone) {
    auto& f = assetForm();
    expectKeysIn(f, f.sprImmovable);
    const std::string house = f.txtNetImmovableProperty.text();
    x.key("ctrl+Tab");
    ASSERT_EQ(f.SSTabAsset.tab(), 1);
    expectKeysIn(f, f.sprUrbanLand);
    const int col = f.sprUrbanLand.activeCol();
    const int row = f.sprUrbanLand.activeRow();
    x.type("9");
    x.key("Return");
    EXPECT_EQ(f.sprUrbanLand.value(col, row), "9");
    EXPECT_EQ(f.txtNetImmovableProperty.text(), house);
    x.key("ctrl+Tab");
    ASSERT_EQ(f.SSTabAsset.tab(), 2);
    expectKeysIn(f, f.sprMovableProp);
    x.key("ctrl+shift+Tab");
    x.key("ctrl+shift+Tab");
    ASSERT_EQ(f.SSTabAsset.tab(), 0);
    expectKeysIn(f, f.sprImmovable);
    EXPECT_TRUE(x.boxes().empty());
}

// Tab past the jewellery grid's last cell goes on to the page's total as Tab
// reaches any box: its figure is selected, and the figure typed replaces it
// rather than running on from the one that stood there.
TEST_P(CurrentEditionPageKeys, TabPastAGridsLastCellSelectsTheNextBoxsFigure) {
    auto& f = assetForm();
    for (int i = 0; i < 4; ++i) x.key("ctrl+Next");
    ASSERT_EQ(f.SSTabAsset.tab(), 4);
    clickOnCell(f, f.sprJewellary, f.sprJewellary.maxCols(), f.sprJewellary.maxRows());
    x.key("Tab");
    expectKeysIn(f, f.txtAggNetAmt);
    ASSERT_EQ(f.txtAggNetAmt.text(), "0");
    x.type("7");
    EXPECT_EQ(f.txtAggNetAmt.text(), "7");
    // Back into the grid by Shift+Tab and out again: the same.
    x.key("shift+Tab");
    expectKeysIn(f, f.sprJewellary);
    x.key("Tab");
    expectKeysIn(f, f.txtAggNetAmt);
    x.type("8");
    EXPECT_EQ(f.txtAggNetAmt.text(), "8");
    EXPECT_TRUE(x.boxes().empty());
}

// A box opened over a page keeps Ctrl+Tab for its own controls: the stones
// grid is left for the box's OK and the page stays under it.
TEST_P(CurrentEditionPageKeys, CtrlTabInABoxOverAPageStaysInTheBox) {
    auto& f = assetForm();
    for (int i = 0; i < 4; ++i) x.key("ctrl+Tab");
    ASSERT_EQ(f.SSTabAsset.tab(), 4);
    x.type("Ring");
    x.key("Return");
    clickOnCell(f, f.sprJewellary, 2, 5);
    ASSERT_TRUE(f.frPreciousStone.visible());
    expectKeysIn(f, f.sprPreciousStone);
    x.key("ctrl+Tab");
    EXPECT_EQ(f.SSTabAsset.tab(), 4);
    expectKeysIn(f, f.btnOK);
    x.key("ctrl+shift+Tab");
    EXPECT_EQ(f.SSTabAsset.tab(), 4);
    expectKeysIn(f, f.sprPreciousStone);
}

// The return turns its pages with Ctrl+Tab and Ctrl+Shift+Tab as well.
TEST_P(PageKeys, CtrlTabTurnsTheReturnsPages) {
    auto& main = start();
    press(main, main.cmdformBA);
    auto& ret = session.form<formba::frmFormBA>(std::string(formba::FormBAFormName));
    ASSERT_TRUE(ret.visible());
    ASSERT_TRUE(x.activate(*session.window(ret).topWidget()));
    const int first = ret.SSTab1.tab();
    x.key("ctrl+Tab");
    EXPECT_NE(ret.SSTab1.tab(), first);
    ASSERT_NE(ret.activeControl(), nullptr);
    EXPECT_TRUE(ret.activeControl()->shownOnForm()) << nameOf(ret.activeControl());
    expectKeysIn(ret, *ret.activeControl());
    x.key("ctrl+shift+Tab");
    EXPECT_EQ(ret.SSTab1.tab(), first);
    EXPECT_TRUE(x.boxes().empty());
}

// The earlier edition's documents grid takes a figure with decimals, stores
// it as typed and prints its words from the nearest whole number, a half
// going to the even one.
TEST_P(EarlierEditionPageKeys, AnEarlierReturnsDocumentFigureKeepsItsDecimals) {
    auto& main = start();
    press(main, main.cmdformBA);
    auto& ret = session.form<formba::frmFormBA>(std::string(formba::FormBAFormName));
    ASSERT_TRUE(ret.visible());
    ASSERT_TRUE(x.activate(*session.window(ret).topWidget()));
    auto& documents = ret.control<ui::Grid>("sprDocumentsAttached");
    int page = -1;
    for (const ui::Control* c = &documents; c != nullptr; c = c->container())
        if (c->container() == &ret.SSTab1) page = c->tabPage();
    ASSERT_GE(page, 0);
    auto* bar = session.window(ret).widgetOf(ret.SSTab1)->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    x.click(bar->mapToGlobal(bar->tabRect(page).center()));
    ASSERT_EQ(ret.SSTab1.tab(), page);
    clickOnCell(ret, documents, 1, 1);
    x.type("Valuation report");
    x.key("Tab");
    x.type("2.5");
    x.key("Return");
    EXPECT_EQ(x.textsSince(0), std::vector<std::string>{});
    EXPECT_EQ(documents.value(2, 1), "2.5");
    press(ret, ret.cmdSave);
    EXPECT_EQ(testing::rowTexts(session.app().db.WTaxConn,
                                "SELECT DocuDesc, InFigure FROM [Form BA Documents]"),
              std::vector<std::string>{"Valuation report|2.5"});
    report::Report printed = legacy::FormBA(session.app());
    (void)printed.render();
    report::Section& part2 = printed.section("NetWealthandTaxStatementPart2");
    EXPECT_EQ(part2.object("txtDocFigure1").text(), "2.5");
    EXPECT_EQ(part2.object("txtDocWords1").text(), "Two");
}

INSTANTIATE_TEST_SUITE_P(BothEditions, PageKeys,
                         ::testing::Values(Edition::Current, Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });
INSTANTIATE_TEST_SUITE_P(CurrentEdition, CurrentEditionPageKeys,
                         ::testing::Values(Edition::Current),
                         [](const auto& info) { return editionTestName(info.param); });
INSTANTIATE_TEST_SUITE_P(EarlierEdition, EarlierEditionPageKeys, ::testing::Values(Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });

}  // namespace
}  // namespace levora::windows
