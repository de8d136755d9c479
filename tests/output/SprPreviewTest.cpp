/*
 * Tests the window that previews a grid and cleans up after it when it closes. previewSheet shows
 * a grid in the window, and PreviewGridName in the app's handOver tells the closing code whether
 * that grid got a Total line for the preview. The name has to be set before the window closes, and
 * closing clears it. The tests check that the line is taken from the right grid of the right form,
 * and then cover the window's layout and its calculator keys.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/OutputForms.h"
#include "output/frmSprPreview.h"
#include "platform/ui/Keys.h"
#include "tests/assets/ScheduleFixture.h"

namespace levora::output {
namespace {

using testing::AssetFormStub;

class SprPreviewTest : public ::testing::Test, public testing::ScheduleFixture {
  protected:
    SprPreviewTest() : ScheduleFixture(shell::Edition::Current) {
        registerStubs();
        registerOutputForms(app);
    }
    frmSprPreview& preview() { return app.form<frmSprPreview>("frmSprPreview"); }
    // Two urban-land lines and, as the asset form adds it for a preview, a
    // Total line after them, its first two cells joined.
    ui::Grid& urbanLandWithTotal(AssetFormStub& assetForm) {
        auto& g = assetForm.sprUrbanLand;
        g.setText(1, 1, "Plot 4");
        g.setText(13, 1, "1000");
        g.setText(1, 2, "Plot 9");
        g.setText(13, 2, "500");
        g.addSpan(1, 3, 2, 1);
        g.setText(1, 3, "Total");
        g.setText(13, 3, "1500");
        // This name marks the preview as one with a Total line to take away again. A test that
        // clears it afterwards gets a preview whose close must leave the grid alone.
        app.handOver.PreviewGridName = "sprUrbanLand";
        return g;
    }
    // Takes one of the two ways to close: unloading for the reason the window's own close box
    // gives, or a click on the Close button. Pending events are run so that the checks see the
    // finished state.
    void close(bool closeBox) {
        if (closeBox)
            app.forms().unload(preview(), ui::unload_mode::FormControlMenu);
        else
            preview().cmdClose.click();
        app.forms().doEvents();
    }
};

// The first pass uses the Close button, which hides the window, so the second pass shows its sheet
// in a window that is already loaded.
TEST_F(SprPreviewTest, ClosingRemovesTheUrbanLandTotalRowOnce) {
    for (bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Close button");
        auto& assetForm = app.form<AssetFormStub>("frmImmovable");
        auto& g = urbanLandWithTotal(assetForm);
        g.printMarginBottom = 10000;
        previewSheet(app, g);
        EXPECT_TRUE(preview().visible());
        EXPECT_FALSE(preview().SpreadPreview.pages().empty());

        close(closeBox);
        // Close keeps the window for the next preview; the close box unloads it.
        EXPECT_EQ(app.forms().isLoaded("frmSprPreview"), !closeBox);
        if (!closeBox) {
            EXPECT_FALSE(preview().visible());
            EXPECT_EQ(preview().SpreadPreview.hWndSpread(), nullptr);
        }
        // The three lines are back to two, and "Plot 9" is still the second, so it was the Total
        // line that went.
        EXPECT_EQ(g.dataRowCnt(), 2);
        EXPECT_EQ(g.text(1, 2), "Plot 9");
        EXPECT_EQ(app.handOver.PreviewGridName, "");
        // The preview's bottom margin does not reach a later sheet print.
        EXPECT_EQ(g.printMarginBottom, 0);
        assetForm.unload();
        app.forms().doEvents();
    }
}

// The line is removed when the name and the grid on show agree. Here one of them is wrong each
// time, and the count of 3 shows that the Total line stays.
TEST_F(SprPreviewTest, ClosingThePreviewOfAnotherGridRemovesNothing) {
    auto& assetForm = app.form<AssetFormStub>("frmImmovable");
    auto& urban = urbanLandWithTotal(assetForm);
    app.handOver.PreviewGridName.clear();
    previewSheet(app, urban);
    close(false);
    EXPECT_EQ(urban.dataRowCnt(), 3);

    // Named as the urban-land grid but another grid is shown: left alone too.
    ui::Grid other(assetForm, "sprAssetInterest", 6, 5);
    other.setText(1, 1, "Total");
    app.handOver.PreviewGridName = "sprUrbanLand";
    previewSheet(app, other);
    close(false);
    EXPECT_EQ(urban.dataRowCnt(), 3);
    EXPECT_EQ(other.dataRowCnt(), 1);
    EXPECT_EQ(app.handOver.PreviewGridName, "");
}

// The form loaded later has the same name and a grid of the same name, but it is not the one
// previewed. Its second line would be lost if closing went by names alone.
TEST_F(SprPreviewTest, ClosingNeverTouchesAnAssetFormLoadedLater) {
    auto& first = app.form<AssetFormStub>("frmImmovable");
    previewSheet(app, urbanLandWithTotal(first));
    first.unload();
    app.forms().doEvents();

    auto& later = app.form<AssetFormStub>("frmImmovable");
    later.sprUrbanLand.setText(1, 1, "Plot 1");
    later.sprUrbanLand.setText(1, 2, "Plot 2");
    close(false);
    EXPECT_EQ(later.sprUrbanLand.dataRowCnt(), 2);
    EXPECT_EQ(app.handOver.PreviewGridName, "");

    // Nor does it load the asset form when none is loaded.
    app.form<AssetFormStub>("frmImmovable").unload();
    app.forms().doEvents();
    app.handOver.PreviewGridName = "sprUrbanLand";
    preview().cmdClose.click();
    EXPECT_FALSE(app.forms().isLoaded("frmImmovable"));
}

TEST_F(SprPreviewTest, TheLayoutFollowsTheWindowSize) {
    struct Case {
        double width;
        double height;
        double previewHeight;
        double buttonTop;
        double buttonLeft;
    };
    // The sheet is 600 lower than the window but not below 0, so a height of 400 gives 0. The
    // button's top is the height less 500, and its left is half the width, with halves rounded to
    // the even number: 4500.5 gives 4500 and 4501.5 gives 4502.
    for (const Case& c : {Case{9000, 6000, 5400, 5500, 4500}, Case{9001, 6000, 5400, 5500, 4500},
                          Case{9003, 6000, 5400, 5500, 4502}, Case{4000, 400, 0, -100, 2000}}) {
        SCOPED_TRACE(c.width);
        preview().move(0, 0, c.width, c.height);
        preview().Form_Resize();
        EXPECT_EQ(preview().SpreadPreview.left(), 0);
        EXPECT_EQ(preview().SpreadPreview.top(), 0);
        EXPECT_EQ(preview().SpreadPreview.width(), c.width);
        EXPECT_EQ(preview().SpreadPreview.height(), c.previewHeight);
        EXPECT_EQ(preview().cmdClose.top(), c.buttonTop);
        EXPECT_EQ(preview().cmdClose.left(), c.buttonLeft);
    }
}

TEST_F(SprPreviewTest, CalculatorKeys) {
    preview().show();
    preview().focus(preview().cmdClose);
    const int ctrlAlt = ui::shift::Ctrl | ui::shift::Alt;

    // Shift added to Ctrl and Alt makes it another key, so nothing may be started.
    preview().cmdClose.typeKey({'C', 0, ctrlAlt | ui::shift::Shift});
    EXPECT_TRUE(launcher.requests().empty());

    preview().cmdClose.typeKey({'C', 0, ctrlAlt});
    ASSERT_EQ(launcher.requests().size(), 1u);
    EXPECT_EQ(launcher.requests()[0].windowState, process::WindowState::Normal);

    // Without "LVCalc Path" the program is looked for at the root, and the
    // failure is reported.
    launcher.failWithFileNotFound();
    dialogs.expectBox({.text = "53 File not found",
                       .buttons = ui::MsgButtons::OK,
                       .icon = ui::MsgIcon::Exclamation,
                       .title = "Levora Wealth Tax - Error",
                       .answer = ui::MsgResult::OK});
    preview().cmdClose.typeKey({'T', 0, ctrlAlt});
    ASSERT_EQ(launcher.requests().size(), 2u);
    EXPECT_EQ(launcher.requests()[1].program, "/Levora Calc.exe");
    EXPECT_NE(errorLog().find("\"frmSprPreview - Form_KeyDown\",53"), std::string::npos);
    EXPECT_TRUE(preview().visible());

    // Set while the window stays open: the next key press must already use the new path.
    installation.registry().setString(registry::Hive::CurrentUser, shell::SharedKey, "LVCalc Path",
                                      "/opt/levora");
    process::LaunchResult started;
    started.started = true;
    launcher.answerWith(started);
    preview().cmdClose.typeKey({'T', 0, ctrlAlt});
    // The failed start is among the requests too, so this one is the third.
    ASSERT_EQ(launcher.requests().size(), 3u);
    EXPECT_EQ(launcher.requests()[2].program, "/opt/levora/Levora Calc.exe");
}

}  // namespace
}  // namespace levora::output
