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
        ui::qt::QtFrontEnd frontEnd(f.app.forms());
        frmImmovable& form = f.form();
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
        auto* corner = urban->findChild<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly);
        ASSERT_NE(corner, nullptr);
        EXPECT_GT(darkPixels(*corner), 20) << "no \"Sr. No.\" over the row numbers";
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
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        ui::Grid& opener = stones ? form.sprJewellary : form.sprImmovable;
        auto* grid = qobject_cast<QTableView*>(window.widgetOf(opener));
        ASSERT_NE(grid, nullptr);
        const int row = c.box == Box::Rent      ? form.layout().house.annualRent
                        : c.box == Box::Unbuilt ? form.layout().house.premiumRate
                                                : 5;
        const QModelIndex cell = grid->model()->index(row - 1, 1);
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
        EXPECT_EQ(QApplication::focusWidget(), grid);
        EXPECT_EQ(grid->currentIndex(), cell);
        EXPECT_EQ(form.activeControl(), &opener);

        // Left to itself the focus falls to the first editable total.
        const std::string total = form.txtNetImmovableProperty.text();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_5);
        QApplication::processEvents();
        EXPECT_EQ(form.txtNetImmovableProperty.text(), total);
        form.cmdOK.click();
        f.app.forms().doEvents();
    }
}

}  // namespace
}  // namespace levora::assets::test
