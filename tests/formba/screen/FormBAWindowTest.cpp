/*
 * Runs the return window under the real Qt front end, once for each of two editions. The test
 * stores an assessee and one land row, builds its own App instead of calling open() so that the
 * front end can be attached before any window exists, and reaches the return through the start
 * form's button. It then checks the MDI placement, the computed figure and the fill label, saves a
 * picture of every tab, and closes the form, which must unload the MDI parent too.
 */
#include <QImage>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "shell/frmITMDIParent.h"
#include "tests/formba/screen/FormBAFixture.h"

namespace levora::formba::test {
namespace {

class FormBAWindowTest : public FormBATest, public ::testing::WithParamInterface<shell::Edition> {};

// The return window opens inside the MDI parent as a real window, filled from
// the computation; every tab is drawn to a picture (kept when
// LEVORA_SCREENSHOT_DIR names a folder).
TEST_P(FormBAWindowTest, OpensInsideTheParentFilledFromTheComputation) {
    const shell::Edition edition = GetParam();
    const bool legacy = edition == shell::Edition::Legacy;
    insert("Assessee.mdb", "AssesseeInfo",
           {{"AssesseeNo", Assessee},
            {"Assessee_Name", "Asha Rao"},
            {"FirstName", "Asha"},
            {"LastName", "Rao"},
            {"City", "Pune"},
            {"Status", 0}});
    // The row must carry the same year as the command line below, or the computation for the run
    // would not be looking at it.
    const std::string year = legacy ? "2013-2014" : "2014-2015";
    insert("LVWTax.mdb", "Urban Land",
           keyed({{"AssetType", 0},
                  {"UrbanLandDescription", "Plot 7"},
                  {"ValueOfUrbanLand", 900000},
                  {"DebtOwed", 100000},
                  {"NetAmount", 800000}},
                 year));
    app = nullptr;
    // The front end must exist before the window does.
    app = std::make_unique<shell::App>(
        edition,
        shell::AppServices{install.registry(), dialogs, clock, launcher, install.programFolder()});
    app->setCommandLine(legacy ? "2013-2014 1234 Individual X 0" : "2014-2015 1234 Individual X 0");
    app->computerNameSource = [] { return std::string("ACCTS-PC"); };
    shell::registerShellForms(*app);
    registerFormBAForms(*app);
    // Declared after app is set and local to the test, so it is destroyed before the App whose
    // forms it serves.
    ui::qt::QtFrontEnd frontEnd(app->forms());
    startForm().show();
    startForm().cmdformBA.click();
    auto& form = app->form<frmFormBA>(FormBAFormName);
    ui::qt::FormWindow& window = frontEnd.window(form);
    // The cast gives null when the top widget is not an MDI child; the assertion then stops the
    // test before sub is used.
    auto* sub = qobject_cast<QMdiSubWindow*>(window.topWidget());
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isVisible());
    EXPECT_EQ(sub->windowTitle().toStdString(), FormBACaption);
    auto& parent = app->form(shell::MdiParentFormName);
    EXPECT_EQ(sub->mdiArea(), frontEnd.window(parent).mdiArea());

    auto* net = dynamic_cast<QLineEdit*>(window.widgetOf(form.txtNETWEALTHInFigure));
    ASSERT_NE(net, nullptr);
    // The land row is the only asset stored, so net wealth equals its net amount: 900000 - 100000
    // = 800000.
    EXPECT_EQ(net->text().toStdString(), "800000");
    // The caption is the same in both editions; only the label's visibility differs.
    EXPECT_EQ(form.lblFillFrom.caption(), FilledFromComputation);
    // Only the current edition's window says where its data came from.
    EXPECT_EQ(window.widgetOf(form.lblFillFrom)->isVisible(), !legacy);

    const char* keep = std::getenv("LEVORA_SCREENSHOT_DIR");
    // Without the variable the pictures go into the temporary installation.
    const std::filesystem::path folder = keep ? std::filesystem::path(keep) : install.root();
    QWidget* top = frontEnd.window(parent).topWidget();
    top->resize(1400, 1100);
    for (int tab = 0; tab < form.SSTab1.tabs(); ++tab) {
        form.SSTab1.setTab(tab);
        // The button is clicked before the grab, so the current edition's picture of this tab
        // shows the form as it stands after the click.
        if (tab == 3 && !legacy) form.sprJewellery.userClickButton(5, 1);
        const QImage image = top->grab().toImage();
        ASSERT_FALSE(image.isNull());
        // The edition is part of the name, so the two runs can share one folder without
        // overwriting each other's pictures.
        const auto file = folder / ((legacy ? std::string("formba-legacy-tab") : "formba-tab") +
                                    std::to_string(tab) + ".png");
        EXPECT_TRUE(image.save(QString::fromStdString(file.string())));
    }
    form.cmdClose.click();
    // Pending events are processed before the check, so an unload that was queued by the close has
    // taken place.
    app->forms().doEvents();
    EXPECT_FALSE(app->forms().isLoaded(shell::MdiParentFormName));
}

INSTANTIATE_TEST_SUITE_P(BothEditions, FormBAWindowTest,
                         ::testing::Values(shell::Edition::Current, shell::Edition::Legacy));

}  // namespace
}  // namespace levora::formba::test
