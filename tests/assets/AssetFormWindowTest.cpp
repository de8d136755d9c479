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

// OK or Cancel in a working's box gives the focus back to the house grid's
// button cell that opened it, so a stray key changes no total.
TEST(AssetFormWindow, AWorkingsBoxGivesTheFocusBackToTheCellThatOpenedIt) {
    struct Case {
        const char* name;
        bool rent;  // the annual-rent box, else the unbuilt-area box
        ui::Button frmImmovable::*button;
    };
    const Case cases[] = {
        {"annual rent, OK", true, &frmImmovable::cmdOKAnnualRent},
        {"annual rent, Cancel", true, &frmImmovable::cmdCancelAnnualRent},
        {"unbuilt area, OK", false, &frmImmovable::cmdUnbuiltAreaOk},
        {"unbuilt area, Cancel", false, &frmImmovable::cmdUnbuiltAreaCancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AssetFormFixture f(shell::Edition::Current);
        ui::qt::QtFrontEnd frontEnd(f.app.forms());
        frmImmovable& form = f.form();
        form.show();
        ui::qt::FormWindow& window = frontEnd.window(form);
        QWidget* top = window.topWidget();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        auto* house = qobject_cast<QTableView*>(window.widgetOf(form.sprImmovable));
        ASSERT_NE(house, nullptr);
        const int row = c.rent ? form.layout().house.annualRent : form.layout().house.premiumRate;
        const QModelIndex cell = house->model()->index(row - 1, 1);
        house->scrollTo(cell);
        QTest::mouseClick(house->viewport(), Qt::LeftButton, {}, house->visualRect(cell).center());
        QApplication::processEvents();
        ui::Frame& box = c.rent ? form.frAnnualRent : form.frUnbuiltArea;
        ASSERT_TRUE(window.widgetOf(box)->isVisible());
        QTest::mouseClick(window.widgetOf(form.*c.button), Qt::LeftButton);
        QApplication::processEvents();
        EXPECT_FALSE(window.widgetOf(box)->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), house);
        EXPECT_EQ(house->currentIndex(), cell);
        EXPECT_EQ(form.activeControl(), &form.sprImmovable);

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
