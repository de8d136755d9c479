// Where the keys go, held on the model alone: the window only moves Qt's
// focus after the rule.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHost.h"
#include "platform/ui/Grid.h"
#include "tests/platform/ui/NoDialogs.h"

namespace levora::ui {
namespace {

// Two pages as the asset form has them: a count list above the page's grid,
// whose first column holds captions; a page of boxes; a working box opened
// over the second page's grid; a strip of totals below the pages.
class PagedForm : public Form {
  public:
    explicit PagedForm(FormHost& host) : Form(host, "frmPaged") {
        tabs.setTabs(3);
        tabs.move(0, 0, 9000, 6000);
        const auto on = [](Control& c, Control& in, double l, double t, double w, double h,
                           int page = -1) {
            c.setContainer(&in, page);
            c.move(l, t, w, h);
        };
        on(pageCount, tabs, 60, 400, 8800, 5500, 0);
        on(pageItems, tabs, 60, 400, 8800, 5500, 1);
        on(pageBoxes, tabs, 60, 400, 8800, 5500, 2);
        on(cboCount, pageCount, 100, 100, 900, 300);
        on(sprCount, pageCount, 100, 500, 8000, 4000);
        on(cboItems, pageItems, 100, 100, 900, 300);
        on(sprItems, pageItems, 100, 500, 8000, 4000);
        on(frWorking, pageItems, 2000, 1000, 4000, 3000);
        on(sprWorking, frWorking, 100, 300, 3500, 2000);
        on(cmdWorkingOk, frWorking, 100, 2500, 1200, 375);
        on(cboFixed, pageBoxes, 100, 100, 900, 300);
        on(txtLocked, pageBoxes, 100, 500, 900, 300);
        on(txtFirst, pageBoxes, 100, 900, 900, 300);
        on(txtSecond, pageBoxes, 100, 1300, 900, 300);
        txtStrip.move(100, 6200, 1500, 300);
        frButtons.move(3000, 6100, 3000, 800);
        on(cmdPanel, frButtons, 100, 100, 1200, 375);
        for (Grid* g : {&sprCount, &sprItems})
            for (int r = 1; r <= 3; ++r) g->setCellType(1, r, CellType::label("Item"));
        sprWorking.setLocked(1, 1, true);
        txtLocked.setLocked(true);
        frWorking.setVisible(false);
        frButtons.setVisible(false);
    }

    TabControl tabs{*this, "tabs"};
    Frame pageCount{*this, "pageCount"};
    Frame pageItems{*this, "pageItems"};
    Frame pageBoxes{*this, "pageBoxes"};
    ComboBox cboCount{*this, "cboCount"};
    Grid sprCount{*this, "sprCount", 2, 3};
    ComboBox cboItems{*this, "cboItems"};
    Grid sprItems{*this, "sprItems", 2, 3};
    Frame frWorking{*this, "frWorking"};
    Grid sprWorking{*this, "sprWorking", 2, 3};
    Button cmdWorkingOk{*this, "cmdWorkingOk"};
    ComboBox cboFixed{*this, "cboFixed", ComboStyle::DropDownList};
    TextBox txtLocked{*this, "txtLocked"};
    TextBox txtFirst{*this, "txtFirst"};
    TextBox txtSecond{*this, "txtSecond"};
    TextBox txtStrip{*this, "txtStrip"};
    Frame frButtons{*this, "frButtons"};
    Button cmdPanel{*this, "cmdPanel"};
};

class FocusRuleTest : public ::testing::Test {
  protected:
    FocusRuleTest() : host(dialogs) {
        host.registerForm("frmPaged", [](FormHost& h) { return std::make_unique<PagedForm>(h); });
    }
    PagedForm& form() { return host.form<PagedForm>("frmPaged"); }
    static std::string name(const Control* c) { return c != nullptr ? c->name() : "nothing"; }
    static std::string cell(const Grid& g) {
        return std::to_string(g.activeCol()) + "," + std::to_string(g.activeRow());
    }

    NoDialogs dialogs;
    FormHost host;
};

TEST_F(FocusRuleTest, APageTurnedToGivesTheKeysToItsGridsFirstTypingCell) {
    // From a control on the page left, hidden now, and from one beside the
    // pages: never to the count list before the grid.
    struct Case {
        const char* from;
        int page;
        const char* keys;
    };
    for (const Case& c : {Case{"sprCount", 1, "sprItems"}, Case{"txtStrip", 1, "sprItems"},
                          Case{"sprItems", 0, "sprCount"}, Case{"txtStrip", 0, "sprCount"}}) {
        SCOPED_TRACE(std::string(c.from) + " to page " + std::to_string(c.page));
        PagedForm& f = form();
        f.tabs.setTab(c.page == 0 ? 1 : 0);
        ASSERT_TRUE(f.focus(f.control<Control>(c.from)));
        f.tabs.setTab(c.page);
        Control* keys = settleKeys(f, &f.tabs, false);
        EXPECT_EQ(name(keys), c.keys);
        EXPECT_EQ(name(f.activeControl()), c.keys);
        EXPECT_EQ(cell(f.control<Grid>(c.keys)), "2,1");
    }
}

TEST_F(FocusRuleTest, APageWithoutAGridGivesTheKeysToItsFirstBoxOpenToTyping) {
    PagedForm& f = form();
    ASSERT_TRUE(f.focus(f.sprCount));
    f.tabs.setTab(2);
    EXPECT_EQ(name(settleKeys(f, &f.tabs, false)), "txtFirst");
    // A page whose control the tab's code focused keeps it.
    f.tabs.setTab(0);
    ASSERT_TRUE(f.focus(f.cboCount));
    EXPECT_EQ(name(settleKeys(f, &f.tabs, false)), "cboCount");
}

TEST_F(FocusRuleTest, ABoxOpenedOverAPageTakesTheKeysInItsFirstTypingCell) {
    PagedForm& f = form();
    f.tabs.setTab(1);
    ASSERT_TRUE(f.focus(f.sprItems));
    f.frWorking.setVisible(true);
    EXPECT_EQ(name(settleKeys(f, &f.frWorking, false)), "sprWorking");
    // Its first cell is locked: the keys go on to the next.
    EXPECT_EQ(cell(f.sprWorking), "2,1");
    // Closed, it hands the keys to what shows around it: the page.
    f.frWorking.setVisible(false);
    EXPECT_EQ(name(settleKeys(f, nullptr, false)), "cboItems");
}

TEST_F(FocusRuleTest, APanelOfButtonsAloneTakesTheKeysOnlyFromWhatItCovers) {
    PagedForm& f = form();
    ASSERT_TRUE(f.focus(f.txtStrip));
    f.frButtons.setVisible(true);
    EXPECT_EQ(name(settleKeys(f, &f.frButtons, false)), "txtStrip");
    f.frButtons.setVisible(false);
    f.frButtons.move(100, 6100, 3000, 800);
    f.frButtons.setVisible(true);
    EXPECT_EQ(name(settleKeys(f, &f.frButtons, false)), "cmdPanel");
}

TEST_F(FocusRuleTest, TheTabStripNeverTakesTheKeys) {
    PagedForm& f = form();
    EXPECT_FALSE(takesKeys(f.tabs));
    // Round from the last control, past the strip, to the page's first.
    EXPECT_EQ(name(nextTakingKeys(f, &f.txtStrip)), "cboCount");
}

// Ctrl+Tab turns the pages of the tab control a control lies on, or else
// of the form's shown one, except in a box opened over a page, which keeps
// it for its own controls.
TEST_F(FocusRuleTest, PagesAndBoxesThatCtrlTabActsOn) {
    PagedForm& f = form();
    f.tabs.setTab(1);
    f.frWorking.setVisible(true);
    EXPECT_EQ(name(pagesFor(f, &f.sprItems)), "tabs");
    EXPECT_EQ(name(pagesFor(f, &f.txtStrip)), "tabs");
    EXPECT_EQ(name(boxAround(f.sprWorking)), "frWorking");
    EXPECT_EQ(name(boxAround(f.sprItems)), "nothing");
    EXPECT_EQ(name(boxAround(f.txtStrip)), "nothing");
    EXPECT_EQ(name(nextTakingKeys(f, &f.sprWorking, boxAround(f.sprWorking))), "cmdWorkingOk");
    f.tabs.setVisible(false);
    EXPECT_EQ(name(pagesFor(f, &f.txtStrip)), "nothing");
}

TEST_F(FocusRuleTest, AFormThatOpensGivesItsFocusedGridTheFirstTypingCell) {
    PagedForm& f = form();
    ASSERT_TRUE(f.focus(f.sprCount));
    f.sprCount.setActiveCell(1, 1);
    EXPECT_EQ(name(settleKeys(f, nullptr, true)), "sprCount");
    EXPECT_EQ(cell(f.sprCount), "2,1");
    // Later, a grid a person moved onto a caption keeps its cell.
    f.sprCount.setActiveCell(1, 2);
    EXPECT_EQ(name(settleKeys(f, nullptr, false)), "sprCount");
    EXPECT_EQ(cell(f.sprCount), "1,2");
}

// A grid is left by keys as any control is by Tab, moving past its last
// cell (before its first, backwards), where its Advance leaves it as it was;
// the keys stay on its page. Enter there stays.
TEST_F(FocusRuleTest, TabPastAGridsLastCellGoesOnWithinItsPageUnlessAdvanceGrowsIt) {
    const KeyStroke tab{key::Tab, 9, 0};
    const KeyStroke backTab{key::Tab, 9, shift::Shift};
    PagedForm& f = form();
    ASSERT_TRUE(f.focus(f.sprCount));
    f.sprCount.setActiveCell(2, 3);
    f.sprCount.typeKey(KeyStroke{key::Return, 13, 0});
    EXPECT_EQ(name(f.activeControl()), "sprCount");
    f.sprCount.typeKey(tab);
    EXPECT_EQ(name(f.activeControl()), "cboCount");
    ASSERT_TRUE(f.focus(f.sprCount));
    f.sprCount.setActiveCell(1, 1);
    f.sprCount.typeKey(backTab);
    EXPECT_EQ(name(f.activeControl()), "cboCount");
    // A grid that grows a line keeps the keys on it.
    f.sprCount.onAdvance = [&f](bool forward) {
        if (forward) f.sprCount.setMaxRows(f.sprCount.maxRows() + 1);
    };
    ASSERT_TRUE(f.focus(f.sprCount));
    f.sprCount.setActiveCell(2, 3);
    f.sprCount.typeKey(tab);
    EXPECT_EQ(name(f.activeControl()), "sprCount");
    EXPECT_EQ(f.sprCount.maxRows(), 4);
    // A box over the page: on to its button, never out of it.
    f.tabs.setTab(1);
    f.frWorking.setVisible(true);
    ASSERT_TRUE(f.focus(f.sprWorking));
    f.sprWorking.setActiveCell(2, 3);
    f.sprWorking.typeKey(tab);
    EXPECT_EQ(name(f.activeControl()), "cmdWorkingOk");
}

}  // namespace
}  // namespace levora::ui
