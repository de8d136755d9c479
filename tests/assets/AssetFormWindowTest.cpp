#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>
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

}  // namespace
}  // namespace levora::assets::test
