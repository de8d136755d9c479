/*
 * Runs the asset form in a real Qt window and looks at the widgets the user would see. A test
 * builds the fixture, attaches a QtFrontEnd to its forms, loads and shows the form, and finds the
 * widget of a control through FormWindow::widgetOf. Input goes in through the form's own controls
 * or as real mouse and key events, and events are processed before the widgets are looked at
 * again. Each test ends by clicking OK and running the pending events, so the form leaves while
 * its front end still exists.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QApplication>
#include <QImage>
#include <QTableView>
#include <QTest>
#include <QWidget>

#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "tests/assets/AssetFormFixture.h"

namespace levora::assets::test {
namespace {

TEST(AssetFormWindow, OpensAsARealWindowWithItsGridsAndTabs) {
    for (const auto edition : {shell::Edition::Current, shell::Edition::Legacy}) {
        AssetFormFixture f(edition);
        // The front end is given the app's forms, so it is declared after the fixture: locals are
        // destroyed in reverse order, and it goes before the app does. It also has to exist before
        // the form is loaded and shown.
        ui::qt::QtFrontEnd frontEnd(f.app.forms());
        frmImmovable& form = f.form();
        // Typed before the window exists, so the check further down proves that a view shows what
        // its grid already held and not just later edits.
        type(form.sprUrbanLand, 1, 1, "Plot A");
        form.show();
        QApplication::processEvents();
        ui::qt::FormWindow& window = frontEnd.window(form);
        EXPECT_EQ(window.topWidget()->windowTitle(), "Details of Wealth Tax");
        EXPECT_TRUE(window.topWidget()->isVisible());
        auto* house = qobject_cast<QTableView*>(window.widgetOf(form.sprImmovable));
        ASSERT_NE(house, nullptr);
        EXPECT_TRUE(house->isVisible());
        EXPECT_EQ(house->model()->rowCount(), form.layout().house.count);
        EXPECT_EQ(house->model()->headerData(0, Qt::Horizontal).toString(), "Property Details");
        // The urban-land tab's frame shows once its tab is chosen.
        auto* urban = qobject_cast<QTableView*>(window.widgetOf(form.sprUrbanLand));
        ASSERT_NE(urban, nullptr);
        EXPECT_FALSE(window.widgetOf(form.Frame3)->isVisible());
        form.SSTabAsset.setTab(1);
        QApplication::processEvents();
        EXPECT_TRUE(window.widgetOf(form.Frame3)->isVisible());
        // Grid cells count from 1 and model indexes from 0, so grid cell (1, 1) is index (0, 0)
        // here.
        EXPECT_EQ(urban->model()->data(urban->model()->index(0, 0)).toString(), "Plot A");
        // The workings' boxes stay hidden until a button cell opens them.
        EXPECT_FALSE(window.widgetOf(form.frAnnualRent)->isVisible());
        form.cmdOK.click();
        f.app.forms().doEvents();
        EXPECT_FALSE(f.formLoaded());
    }
}

// Dark pixels of a widget's picture: what its text draws.
int darkPixels(QWidget& w) {
    // grab() paints the widget into a picture of its own, so the count doesn't depend on what lies
    // over the window on the screen. Pixels with a grey value below 80 of 255 count as text;
    // lighter greys such as borders and background are left out.
    const QImage image = w.grab().toImage();
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 80) ++dark;
    return dark;
}

TEST(AssetFormWindow, RowNumbersHaveTheirTitleAndTheRepairsTickItsCaption) {
    for (const auto edition : {shell::Edition::Current, shell::Edition::Legacy}) {
        AssetFormFixture f(edition);
        ui::qt::QtFrontEnd frontEnd(f.app.forms());
        frmImmovable& form = f.form();
        form.show();
        form.SSTabAsset.setTab(1);
        QApplication::processEvents();
        ui::qt::FormWindow& window = frontEnd.window(form);
        auto* urban = qobject_cast<QTableView*>(window.widgetOf(form.sprUrbanLand));
        ASSERT_NE(urban, nullptr);
        // The button in the corner between the two headers is a direct child of the table view.
        // Searching direct children alone keeps buttons deeper in the view from being taken for
        // it.
        auto* corner = urban->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(corner, nullptr);
        EXPECT_GT(darkPixels(*corner), 20) << "no \"Sr. No.\" over the row numbers";
        // The button must be at least as wide as the title in the grid's font, or the title would
        // be cut off even though it draws enough dark pixels.
        EXPECT_GE(corner->width(), urban->fontMetrics().horizontalAdvance("Sr. No."));

        auto* rent = qobject_cast<QTableView*>(window.widgetOf(form.sprAnnualRent));
        ASSERT_NE(rent, nullptr);
        EXPECT_EQ(rent->model()->data(rent->model()->index(2, 0)).toString(),
                  "Repairs borne by the tenant");
        form.cmdOK.click();
        f.app.forms().doEvents();
    }
}

// OK or Cancel in a working's box gives the focus back to the grid's button
// cell that opened it, so a stray key changes no total.
TEST(AssetFormWindow, AWorkingsBoxGivesTheFocusBackToTheCellThatOpenedIt) {
    enum class Box { Rent, Unbuilt, Stones };
    struct Case {
        const char* name;
        Box box;
        // A pointer to member lets one table name the buttons before any form exists;
        // form.*c.button picks the button of the form that the case creates.
        ui::Button frmImmovable::*button;
    };
    const Case cases[] = {
        {"annual rent, OK", Box::Rent, &frmImmovable::cmdOKAnnualRent},
        {"annual rent, Cancel", Box::Rent, &frmImmovable::cmdCancelAnnualRent},
        {"unbuilt area, OK", Box::Unbuilt, &frmImmovable::cmdUnbuiltAreaOk},
        {"unbuilt area, Cancel", Box::Unbuilt, &frmImmovable::cmdUnbuiltAreaCancel},
        {"precious stones, OK", Box::Stones, &frmImmovable::btnOK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetFormFixture f(shell::Edition::Current);
        ui::qt::QtFrontEnd frontEnd(f.app.forms());
        frmImmovable& form = f.form();
        form.show();
        const bool stones = c.box == Box::Stones;
        if (stones) form.SSTabAsset.setTab(4);
        ui::qt::FormWindow& window = frontEnd.window(form);
        QWidget* top = window.topWidget();
        top->activateWindow();
        // Qt reports a focus widget only while a window of the application is active, so without
        // this wait the focus checks below could fail for reasons outside the form.
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        ui::Grid& opener = stones ? form.sprJewellary : form.sprImmovable;
        auto* grid = qobject_cast<QTableView*>(window.widgetOf(opener));
        ASSERT_NE(grid, nullptr);
        const int row = c.box == Box::Rent      ? form.layout().house.annualRent
                        : c.box == Box::Unbuilt ? form.layout().house.premiumRate
                                                : 5;
        // Index column 1 is grid column 2, the first item's column. The row comes down by one
        // because grid rows count from 1.
        const QModelIndex cell = grid->model()->index(row - 1, 1);
        // The cell must be scrolled into the viewport first, or the centre of its rectangle may
        // lie outside and the click would miss it.
        grid->scrollTo(cell);
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(cell).center());
        QApplication::processEvents();
        ui::Frame& box = c.box == Box::Rent      ? form.frAnnualRent
                         : c.box == Box::Unbuilt ? form.frUnbuiltArea
                                                 : form.frPreciousStone;
        ASSERT_TRUE(window.widgetOf(box)->isVisible());
        QTest::mouseClick(window.widgetOf(form.*c.button), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(window.widgetOf(box)->isVisible());
        // The focus is checked on both sides: Qt's focus widget and current index, and the form's
        // own idea of its active control. They have to agree, since keys go to the first and menus
        // and handlers work with the second.
        EXPECT_EQ(QApplication::focusWidget(), grid);
        EXPECT_EQ(grid->currentIndex(), cell);
        EXPECT_EQ(form.activeControl(), &opener);

        // Left to itself the focus falls to the first editable total.
        const std::string total = form.txtNetImmovableProperty.text();
        // The key goes to whatever widget has the focus. If that were the total's box, the 5 would
        // change its text.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        QApplication::processEvents();
        EXPECT_EQ(form.txtNetImmovableProperty.text(), total);
        form.cmdOK.click();
        f.app.forms().doEvents();
    }
}

// Delete on an amount, pressed in the real grid, takes the amount out of the
// line's net, the grid's totals, the totals strip and what OK hands to the
// start form: no total keeps a figure the grid no longer shows.
TEST(AssetFormWindow, DeleteOnAnAmountTakesItOutOfEveryTotal) {
    for (const auto edition : {shell::Edition::Current, shell::Edition::Legacy}) {
        SCOPED_TRACE(edition == shell::Edition::Current ? "current" : "legacy");
        AssetFormFixture f(edition);
        ui::qt::QtFrontEnd frontEnd(f.app.forms());
        frmImmovable& form = f.form();
        const AssetLayout& layout = form.layout();
        type(form.sprUrbanLand, layout.urbanValuation, 1, "400000");
        type(form.sprUrbanLand, layout.urbanValuation, 2, "100000");
        type(form.sprMovableProp, 2, 1, "75000");
        type(form.sprMovableProp, 3, 1, "5000");
        type(form.sprMovableProp, 2, 2, "30000");
        // 400000 + 100000 of land, (75000 - 5000) + 30000 movable.
        ASSERT_EQ(form.txtTotalNetAmount.text(), "600000");
        form.show();
        QApplication::processEvents();
        ui::qt::FormWindow& window = frontEnd.window(form);
        QWidget* top = window.topWidget();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        // Deletes one cell as a user does: chooses the tab, clicks the cell and presses Delete.
        // The events after the tab change let the grid appear before it is clicked. A failing
        // ASSERT in here leaves just the lambda, and the test goes on after the call.
        const auto pressDelete = [&](int tab, ui::Grid& grid, int col, int row) {
            form.SSTabAsset.setTab(tab);
            QApplication::processEvents();
            auto* view = qobject_cast<QTableView*>(window.widgetOf(grid));
            ASSERT_NE(view, nullptr);
            const QModelIndex cell = view->model()->index(row - 1, col - 1);
            view->scrollTo(cell);
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                              view->visualRect(cell).center());
            QApplication::processEvents();
            // The click in the view must have moved the grid's own active cell as well, because
            // Delete is expected to act on that cell.
            ASSERT_EQ(grid.activeCol(), col);
            ASSERT_EQ(grid.activeRow(), row);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
            QApplication::processEvents();
            EXPECT_EQ(grid.value(col, row), "");
        };

        pressDelete(1, form.sprUrbanLand, layout.urbanValuation, 2);
        EXPECT_EQ(form.txtNetValuation.text(), "400000");
        EXPECT_EQ(form.txtNetAmount.text(), "400000");

        pressDelete(2, form.sprMovableProp, 2, 2);
        const int total = layout.movableTotal();
        EXPECT_EQ(form.sprMovableProp.value(2, total), "75000");
        EXPECT_EQ(form.sprMovableProp.value(4, total), "70000");
        EXPECT_EQ(form.txtNetMovableProperty.text(), "70000");
        // A re-typed amount counts again at once.
        pressDelete(2, form.sprMovableProp, 3, 1);
        EXPECT_EQ(form.sprMovableProp.value(4, 1), "75000");
        EXPECT_EQ(form.txtNetMovableProperty.text(), "75000");
        EXPECT_EQ(form.txtTotalNetAmount.text(), "475000");

        form.cmdOK.click();
        f.app.forms().doEvents();
        EXPECT_EQ(f.startForm().txtAssetsSec2ea.text(), "475000");
    }
}

}  // namespace
}  // namespace levora::assets::test
