// The panels and workings that open over other controls take the mouse and
// the keys where they lie: each click goes to whatever Qt finds under the
// mouse (QApplication::widgetAt), as a person's click would.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <QWindow>

#include "assets/frmBusinessAssets.h"
#include "assets/frmImmovable.h"
#include "output/frmChallan282.h"
#include "output/frmPrint.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/qt/WindowMetrics.h"
#include "shell/frmWealthMain.h"
#include "tests/windows/WindowSession.h"

namespace levora::windows {
namespace {

using shell::Edition;

// Shared fixture for the click tests. It holds no state of its own: start() and assetForm() hand
// back references to forms the session keeps, and each test is run once for each edition it is
// instantiated with.
class ClickTest : public WindowTest {
  protected:
    // Shows the start form and lets the session settle before handing it back, so that the first
    // click finds the form already on the screen.
    shell::frmWealthMain& start() {
        auto& f = session.form<shell::frmWealthMain>(std::string(shell::WealthMainFormName));
        f.show();
        session.settle();
        return f;
    }
    // Reaches the asset form as a person does, through the start form's button, and then looks it
    // up by name. The tests check for themselves what is visible on it.
    assets::frmImmovable& assetForm() {
        auto& main = start();
        click(main, main.cmdAssets);
        return session.form<assets::frmImmovable>(assets::frmImmovable::FormName);
    }
};

TEST_P(ClickTest, TheInterestPanelTakesClicksAndTyping) {
    auto& f = start();
    click(f, f.cmdInterest);
    // The panel slides in on a timer. A click aimed before the slide ends could land where the
    // control no longer is.
    waitForSlide(f.timInterest);
    ASSERT_TRUE(f.frInterest.visible());
    // Start-up ticks the box; the click takes the tick off and dates the
    // return as unaudited.
    ASSERT_EQ(f.chkAudited.value(), ui::CheckBox::Checked);
    click(f, f.chkAudited);
    EXPECT_EQ(f.chkAudited.value(), ui::CheckBox::Unchecked);
    // Only the day and month are compared, the first six characters, so the check does not depend
    // on the assessment year the form was opened with.
    EXPECT_EQ(f.mskDueDate.text().substr(0, 6), "31/07/");
    click(f, f.mskRetDate);
    EXPECT_EQ(f.activeControl(), &f.mskRetDate);
    // Home puts the caret at the first place of the date, since the click may have left it further
    // along. The eight digits then fill the places around the slashes: 31102015 reads 31/10/2015.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
    QTest::keyClicks(QApplication::focusWidget(), "31102015");
    EXPECT_EQ(f.mskRetDate.text(), "31/10/2015");
}

TEST_P(ClickTest, ThePrepaidTaxPanelsGridTakesClicksAndTyping) {
    auto& f = start();
    click(f, f.cmdSATaxPayable);
    waitForSlide(f.timSATax);
    ASSERT_TRUE(f.frSATax.visible());
    // Cells are given as column, then row, here and in value(): this is column 6 of the first row.
    clickCell(f, f.sprSATax, 6, 1);
    EXPECT_EQ(f.sprSATax.activeCol(), 6);
    keys("1500", Qt::Key_Return);
    EXPECT_EQ(f.sprSATax.value(6, 1), "1500");
    // The amount has to reach the start form's own box as well as the cell. With one line typed,
    // the total is that line, 1500.
    EXPECT_EQ(f.txtPrepaidTax.text(), "1500");
}

TEST_P(ClickTest, TheEnclosurePanelsGridTakesClicksAndTyping) {
    auto& f = start();
    click(f, f.cmdEnclosure);
    ASSERT_TRUE(f.frEnclosure.visible());
    clickCell(f, f.sprEnclosure, 2, 1);
    EXPECT_EQ(f.sprEnclosure.activeCol(), 2);
    keys("3", Qt::Key_Return);
    EXPECT_EQ(f.sprEnclosure.value(2, 1), "3");
}

TEST_P(ClickTest, TheAnnualRentAndUnbuiltAreaWorkingsOpenInFrontAndTakeTyping) {
    auto& f = assetForm();
    ASSERT_TRUE(f.visible());
    // The row comes from the form's layout and not from a fixed number, so the same test serves
    // both editions. Clicking this cell is what opens the working.
    clickCell(f, f.sprImmovable, 2, f.layout().house.annualRent);
    ASSERT_TRUE(f.frAnnualRent.visible());
    clickCell(f, f.sprAnnualRent, 2, 1);
    keys("120000", Qt::Key_Return);
    EXPECT_EQ(f.sprAnnualRent.value(2, 1), "120000");
    click(f, f.cmdOKAnnualRent);
    // The first working must be gone before the next cell is clicked: a click goes to whatever is
    // in front, so a box left open could take it.
    EXPECT_FALSE(f.frAnnualRent.visible());

    clickCell(f, f.sprImmovable, 2, f.layout().house.premiumRate);
    ASSERT_TRUE(f.frUnbuiltArea.visible());
    clickCell(f, f.sprUnbuiltArea, 2, 1);
    keys("900", Qt::Key_Return);
    EXPECT_EQ(f.sprUnbuiltArea.value(2, 1), "900");
}

// Only the current edition has the jewellery tab.
class CurrentEditionClickTest : public ClickTest {};

TEST_P(CurrentEditionClickTest, ThePreciousStonesBoxOpensInFrontAndTakesTyping) {
    auto& f = assetForm();
    auto* bar = session.window(f).widgetOf(f.SSTabAsset)->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    // Tabs count from 0, so index 4 is the fifth. The click is made on the tab bar itself, found
    // as a child of the tab control's widget, and the check after it makes sure the jewellery
    // grid's page is the one in front.
    clickAt(*bar, bar->tabRect(4).center(), "the jewellery tab");
    ASSERT_EQ(f.SSTabAsset.tab(), 4);
    clickCell(f, f.sprJewellary, 2, 5);
    ASSERT_TRUE(f.frPreciousStone.visible());
    clickCell(f, f.sprPreciousStone, 3, 1);
    keys("25000", Qt::Key_Return);
    EXPECT_EQ(f.sprPreciousStone.value(3, 1), "25000");
}

// The workings and stones of a new property and item, stored by their boxes'
// OK, come back after Business Asset and the schedule's Cancel (which store
// nothing else), and the asset form's next OK keeps them with their property
// and item.
TEST_P(ClickTest, WorkingsStoredByTheirBoxesSurviveTheBusinessAssetRoundTrip) {
    const bool jewellery = GetParam() == Edition::Current;
    // Clicks the cell that opens a box, first bringing the jewellery tab forward when the grid,
    // compared by address, is the jewellery one. It never turns back to another tab, so the
    // property grid's steps have to come before the jewellery steps. A failed ASSERT in here
    // leaves only the lambda, which is why the first pass also asserts that each box is visible.
    const auto openBox = [&](assets::frmImmovable& f, ui::Grid& grid, int col, int row) {
        if (&grid == &f.sprJewellary) {
            auto* bar = session.window(f).widgetOf(f.SSTabAsset)->findChild<QTabBar*>();
            ASSERT_NE(bar, nullptr);
            clickAt(*bar, bar->tabRect(4).center(), "the jewellery tab");
        }
        clickCell(f, grid, col, row);
    };
    // Return after the text ends the edit, so the value is in the grid before the next click.
    const auto typeInto = [&](assets::frmImmovable& f, ui::Grid& grid, int col, int row,
                              const QString& text) {
        clickCell(f, grid, col, row);
        keys(text, Qt::Key_Return);
    };
    auto& first = assetForm();
    const auto& house = first.layout().house;
    openBox(first, first.sprImmovable, 2, house.annualRent);
    ASSERT_TRUE(first.frAnnualRent.visible());
    typeInto(first, first.sprAnnualRent, 2, 1, "120000");
    click(first, first.cmdOKAnnualRent);
    openBox(first, first.sprImmovable, 2, house.premiumRate);
    ASSERT_TRUE(first.frUnbuiltArea.visible());
    typeInto(first, first.sprUnbuiltArea, 2, 1, "900");
    click(first, first.cmdUnbuiltAreaOk);
    if (jewellery) {
        openBox(first, first.sprJewellary, 2, 5);
        ASSERT_TRUE(first.frPreciousStone.visible());
        typeInto(first, first.sprPreciousStone, 1, 1, "Ruby");
        typeInto(first, first.sprPreciousStone, 3, 1, "25000");
        click(first, first.btnOK);
    }
    click(first, first.cmdBusinessAsset);
    auto& schedule = session.form<assets::frmBusinessAssets>("frmBusinessAssets");
    ASSERT_TRUE(schedule.visible());
    click(schedule, schedule.cmdCancel);

    // The form is looked up afresh after the round trip and not reached through the earlier
    // reference.
    auto& again = session.form<assets::frmImmovable>(assets::frmImmovable::FormName);
    ASSERT_TRUE(again.visible());
    openBox(again, again.sprImmovable, 2, house.annualRent);
    EXPECT_EQ(again.sprAnnualRent.value(2, 1), "120000");
    // Left by Cancel, as is the unbuilt area below, so the rows read at the end come from what the
    // boxes' OK stored before the round trip.
    click(again, again.cmdCancelAnnualRent);
    openBox(again, again.sprImmovable, 2, house.premiumRate);
    EXPECT_EQ(again.sprUnbuiltArea.value(2, 1), "900");
    click(again, again.cmdUnbuiltAreaCancel);
    // The property and the item, typed again, are stored with them.
    typeInto(again, again.sprImmovable, 2, 2, "12B");
    if (jewellery) {
        openBox(again, again.sprJewellary, 2, 5);
        EXPECT_EQ(again.sprPreciousStone.value(3, 1), "25000");
        click(again, again.btnOK);
        typeInto(again, again.sprJewellary, 2, 1, "Ring");
    }
    click(again, again.cmdOK);
    // The asset form's OK has to have closed the form before the tables are read; if it is still
    // loaded the queries would prove nothing, so the test stops here.
    ASSERT_FALSE(session.app().forms().isLoaded(assets::frmImmovable::FormName));

    // Gives one string for each row, its columns joined by a bar. Comparing the whole list also
    // fails on a missing or a duplicate row.
    const auto rows = [&](const std::string& sql) {
        return testing::rowTexts(session.app().db.WTaxConn, sql);
    };
    using Rows = std::vector<std::string>;
    // The second row holds the flat in the current edition, the address in the earlier one.
    EXPECT_EQ(rows(std::string("SELECT PropertyNo, ") + (jewellery ? "Flat" : "Address") +
                   " FROM [Immovable Property Details]"),
              Rows{"1|12B"});
    // The amount was typed in the grid's second column, and the property there is stored as number
    // 1: 120000 becomes 1|120000. The unbuilt area must carry the same number to stay with its
    // property.
    EXPECT_EQ(rows("SELECT PropertyNo, RecievableRent FROM [Annual Rent]"), Rows{"1|120000"});
    EXPECT_EQ(rows("SELECT PropertyNo, AggregateAreaOfPlot FROM [Unbuilt Area]"), Rows{"1|900"});
    if (jewellery) {
        EXPECT_EQ(rows("SELECT JwelleryDetailNo, Description, ValueOfStones FROM PreciousStones"),
                  Rows{"1|Ruby|25000"});
    }
}

TEST_P(ClickTest, ResizingTheSheetPreviewRelaysItOut) {
    ui::Form& exempt = session.show("frmAssetExempt");
    auto& grid = exempt.control<ui::Grid>("sprAssetExempt");
    exempt.focus(grid);
    exempt.control<ui::Menu>("mnuPreviewSheet").click();
    session.settle();
    ui::Form& preview = session.form("frmSprPreview");
    QWidget* top = session.window(preview).topWidget();
    // Brought to its normal state first, so that the size asked for next is the one that applies.
    top->showNormal();
    top->resize(900, 700);
    session.settle();
    const QWidget* canvas = session.window(preview).canvas();
    // The form keeps its size in its own units and the canvas in pixels, so px() converts before
    // the two are compared. The 600 below is in the form's units.
    EXPECT_EQ(ui::qt::px(preview.width()), canvas->width());
    EXPECT_EQ(ui::qt::px(preview.height()), canvas->height());
    // Form_Resize: the preview fills the window above the Close button's strip.
    const auto& pages = preview.control<ui::Control>("SpreadPreview");
    EXPECT_EQ(pages.width(), preview.width());
    EXPECT_EQ(pages.height(), preview.height() - 600);
}

TEST_P(ClickTest, ThePrintDialogOpensOverTheChallanAndTakesItsKeys) {
    auto& main = start();
    click(main, main.cmdChallan);
    auto& challan = session.form<output::frmChallan282>(std::string(output::ChallanFormName));
    // The checks on the dialog run inside the handler. Without this flag a dialog that never
    // opened would leave them unrun and unnoticed.
    bool shown = false;
    // Registered before the click on Print, since the handler works on the dialog while it is up.
    // It captures locals by reference, which holds because the click comes later in this same
    // test.
    session.dialogs.expectModal("frmPrint", [&](ui::Form& form) {
        shown = true;
        auto& print = static_cast<output::frmPrint&>(form);
        session.settle();
        QWidget* top = session.window(print).topWidget();
        EXPECT_EQ(top->windowType(), Qt::Dialog);
        EXPECT_FALSE(top->windowFlags() & Qt::WindowMaximizeButtonHint);
        EXPECT_FALSE(top->windowFlags() & Qt::WindowMinimizeButtonHint);
        ASSERT_NE(top->windowHandle(), nullptr);
        // The challan's window as transient parent is what tells the window manager to keep the
        // dialog over it.
        EXPECT_EQ(top->windowHandle()->transientParent(),
                  session.window(challan).topWidget()->windowHandle());
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        // From a margin box, "&Number of copies:" takes the person to the copies box.
        print.focus(print.txtTopMargin);
        session.settle();
        ASSERT_EQ(print.activeControl(), &print.txtTopMargin);
        // Alt+N is sent to the window and not to the box with the focus, so that it is handled as
        // a shortcut from the label.
        QTest::keyClick(top, Qt::Key_N, Qt::AltModifier);
        EXPECT_EQ(print.activeControl(), &print.txtNoCopies);
        // Escape dismisses the dialog from the copies box; the last check of the test sees that it
        // was unloaded.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        session.settle();
    });
    click(challan, challan.cmdPrint);
    EXPECT_TRUE(shown);
    EXPECT_FALSE(session.app().forms().isLoaded("frmPrint"));
}

INSTANTIATE_TEST_SUITE_P(BothEditions, ClickTest,
                         ::testing::Values(Edition::Current, Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });
INSTANTIATE_TEST_SUITE_P(CurrentEdition, CurrentEditionClickTest,
                         ::testing::Values(Edition::Current),
                         [](const auto& info) { return editionTestName(info.param); });

}  // namespace
}  // namespace levora::windows
