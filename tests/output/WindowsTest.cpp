// The schedules and the sheet preview as real windows on an offscreen screen.
#include <gtest/gtest.h>

#include <QGroupBox>
#include <QImage>
#include <QLayout>
#include <QPushButton>
#include <QTableView>
#include <string>

#include "assets/AssetForms.h"
#include "output/OutputForms.h"
#include "output/frmSprPreview.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/PreviewWindow.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "tests/assets/ScheduleFixture.h"

namespace levora::output {
namespace {

// Opens schedule forms and the sheet preview through the Qt front end and checks the widgets that
// come out. A form is registered, opened by name through app and shown; frontEnd then gives the
// FormWindow that maps its controls to Qt widgets. The tests act on form controls and Qt buttons
// alike, and run doEvents after an unload or a close so that queued events are handled before
// going on. frontEnd is built from app.forms(), so the fixture base that supplies app has to be
// constructed first.
class ScheduleWindowsTest : public ::testing::Test, public testing::ScheduleFixture {
  protected:
    ScheduleWindowsTest() : ScheduleFixture(shell::Edition::Current), frontEnd(app.forms()) {
        assets::registerAssetForms(app);
        registerOutputForms(app);
        registerStubs();
    }
    ui::qt::QtFrontEnd frontEnd;
};

TEST_F(ScheduleWindowsTest, EachScheduleOpensAsAWindowWithItsGrid) {
    struct Case {
        const char* form;
        const char* grid;
        const char* caption;
        const char* firstHeader;
    };
    for (const Case& c :
         {Case{"frmBusinessAssets", "sprAssetOfBusiness", "Business Assets", "Assets"},
          Case{"frmDeemedAsset", "sprDeemedAsset", "Deemed Asset", "Deemed Asset Details"},
          Case{"frmAssetExempt", "sprAssetExempt", "Asset Exempt", "Asset Under Exemption"}}) {
        SCOPED_TRACE(c.form);
        ui::Form& form = app.form(c.form);
        form.show();
        ui::qt::FormWindow& window = frontEnd.window(form);
        QWidget* top = window.topWidget();
        ASSERT_TRUE(top->isVisible());
        EXPECT_EQ(top->windowTitle().toStdString(), c.caption);
        // The cast gives null if the grid is drawn by some other widget, and the ASSERT below then
        // stops the test before table is used.
        auto* table = dynamic_cast<QTableView*>(window.widgetOf(form.control<ui::Grid>(c.grid)));
        ASSERT_NE(table, nullptr);
        EXPECT_EQ(table->model()->headerData(0, Qt::Horizontal).toString().toStdString(),
                  c.firstHeader);
        EXPECT_FALSE(top->grab().toImage().isNull());
        form.unload();
        app.forms().doEvents();
    }
}

TEST_F(ScheduleWindowsTest, TheSheetPreviewShowsTheGridsPages) {
    ui::Form& exempt = app.form("frmAssetExempt");
    exempt.show();
    auto& grid = exempt.control<ui::Grid>("sprAssetExempt");
    ASSERT_TRUE(grid.userEdit(2, 1, "1500"));
    // The menu click names no grid, so the focus is put on this one first.
    exempt.focus(grid);
    exempt.control<ui::Menu>("mnuPreviewSheet").click();

    auto& preview = app.form<frmSprPreview>("frmSprPreview");
    ui::qt::FormWindow& window = frontEnd.window(preview);
    ASSERT_TRUE(window.topWidget()->isVisible());
    auto* close = dynamic_cast<QPushButton*>(window.widgetOf(preview.cmdClose));
    ASSERT_NE(close, nullptr);
    EXPECT_EQ(close->text(), "&Close");

    // The preview control is drawn as the page viewer, holding the sheet's pages.
    auto* pages = dynamic_cast<ui::qt::PreviewWindow*>(window.widgetOf(preview.SpreadPreview));
    ASSERT_NE(pages, nullptr);
    EXPECT_GE(pages->pageCount(), 1);
    EXPECT_EQ(pages->pageCount(), static_cast<int>(preview.SpreadPreview.pages().size()));
    EXPECT_FALSE(window.topWidget()->grab().toImage().isNull());

    // click() runs the button's handlers at once; doEvents then handles what they left queued.
    close->click();
    app.forms().doEvents();
    EXPECT_FALSE(window.topWidget()->isVisible());
    EXPECT_TRUE(exempt.visible());

    // The next preview shows the same window again, with that grid's pages.
    QWidget* const top = window.topWidget();
    // 400 rows are too many for one page, so the page count below tells the new content from a
    // single page.
    grid.setMaxRows(400);
    for (int r = 1; r <= 400; ++r) grid.setText(1, r, "Line " + std::to_string(r));
    exempt.control<ui::Menu>("mnuPreviewSheet").click();
    app.forms().doEvents();
    EXPECT_EQ(frontEnd.window(preview).topWidget(), top);
    EXPECT_TRUE(top->isVisible());
    // pages and close are still the pointers taken before the first close, so these steps rely on
    // the widgets being kept along with the window.
    EXPECT_GT(pages->pageCount(), 1);
    EXPECT_EQ(pages->pageLabel().toStdString(), "Page 1 of " + std::to_string(pages->pageCount()));
    close->click();
    app.forms().doEvents();
}

}  // namespace
}  // namespace levora::output
