#include <QImage>
#include <QLineEdit>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "tests/shell/StartFormFixture.h"

namespace levora::shell::test {
namespace {

TEST_F(StartFormTest, StartFormOpensAsARealWindowShowingTheComputedAmounts) {
    addAssessee(1234, "Asha Rao");
    makeApp();
    ui::qt::QtFrontEnd frontEnd(app->forms());
    auto& form = app->form<frmWealthMain>(WealthMainFormName);
    form.show();
    // As the asset form's OK and the user would.
    form.txtAssetsSec2ea.setText("4523456.78");
    form.txtLessDebt.userEdit("1000000");
    ui::qt::FormWindow& window = frontEnd.window(form);
    QWidget* top = window.topWidget();
    ASSERT_TRUE(top->isVisible());
    EXPECT_EQ(top->windowTitle().toStdString(),
              "Wealth Tax - Ver " + std::to_string(app->version.major) + "." +
                  std::to_string(app->version.minor) + "." + std::to_string(app->version.revision) +
                  " - Wealth Tax Computation");
    const auto shown = [&](const ui::Control& c) {
        auto* edit = dynamic_cast<QLineEdit*>(window.widgetOf(c));
        return edit ? edit->text().toStdString() : std::string("<no line edit>");
    };
    EXPECT_EQ(shown(form.txtAssesseeName), "Asha Rao");
    EXPECT_EQ(shown(form.txtNetWealth), "3523456.78");
    EXPECT_EQ(shown(form.txtNetWealthRoundedOff), "3523500");
    EXPECT_EQ(shown(form.txtZizaraZezLiability), "5235");

    const QImage image = top->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 400);
    // LEVORA_SCREENSHOT_DIR keeps the picture for a person to look at.
    const char* keep = std::getenv("LEVORA_SCREENSHOT_DIR");
    const auto file = (keep ? std::filesystem::path(keep) : install.root()) / "start-form.png";
    EXPECT_TRUE(image.save(QString::fromStdString(file.string())));

    // The MDI parent opens as a window of its own.
    auto& parent = app->form(MdiParentFormName);
    parent.show();
    EXPECT_TRUE(frontEnd.window(parent).topWidget()->isVisible());
    EXPECT_EQ(frontEnd.window(parent).topWidget()->windowTitle().toStdString(),
              "Asha Rao - A.Y. - 2014-2015");
    parent.unload();
    form.unload();
    app->forms().doEvents();
    EXPECT_TRUE(app->programEnded());
}

}  // namespace
}  // namespace levora::shell::test
