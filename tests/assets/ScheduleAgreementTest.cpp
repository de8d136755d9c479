// The start form over the schedules stored behind it: the schedules' OK
// stores them at once, the computation is stored only by Exit, so a No at the
// close question leaves the two apart; the next start says so.

#include "assets/AssetForms.h"
#include "assets/frmAssetExempt.h"
#include "assets/frmImmovable.h"
#include "dbupdate/steps/StepEngine.h"
#include "tests/shell/StartFormFixture.h"

namespace levora::assets {
namespace {

using shell::Edition;

class ScheduleAgreementTest : public shell::test::StartFormTest {
  public:
    ScheduleAgreementTest() {
        db::Connection wtax = install.open("LVWTax.mdb");
        for (const auto& step : dbupdate::wealthTaxSteps()) dbupdate::runStep(step, &wtax);
    }

    shell::frmWealthMain& startWithSchedules(Edition edition, std::string_view commandLine) {
        app.reset();
        makeApp(edition, commandLine);
        registerAssetForms(*app);
        return app->form<shell::frmWealthMain>(shell::WealthMainFormName);
    }
};

// One schedule typed and left through its OK, as a person does.
struct Case {
    const char* name;
    Edition edition;
    const char* commandLine;
    void (*typeSchedule)(shell::App& app, shell::frmWealthMain& main);
    const char* box;
    const char* line;  // the line the start names
};

void typeUrbanLand(shell::App& app, shell::frmWealthMain& main) {
    main.cmdAssets.click();
    auto& form = app.form<frmImmovable>(frmImmovable::FormName);
    ASSERT_TRUE(form.sprUrbanLand.userEdit(1, 1, "Plot 7, Porvorim"));
    ASSERT_TRUE(form.sprUrbanLand.userEdit(11, 1, "4500000"));
    form.cmdOK.click();
}

void typeExemptAsset(shell::App& app, shell::frmWealthMain& main) {
    main.cmdExemptedAsset.click();
    auto& form = app.form<frmAssetExempt>("frmAssetExempt");
    ASSERT_TRUE(form.sprAssetExempt.userEdit(exempt_col::Amount, 1, "250000"));
    form.cmdOk.click();
}

TEST_F(ScheduleAgreementTest, ANoAtTheCloseQuestionIsToldAtTheNextStart) {
    const Case cases[] = {
        {"urban land", Edition::Current, "2014-2015 1234 Individual X 0", typeUrbanLand,
         "txtAssetsSec2ea", "Assets [Sec.2(ea)]: 0 in the computation, 4500000 in the schedule"},
        {"exempt asset", Edition::Legacy, "2013-2014 1234 Individual X 0", typeExemptAsset,
         "txtExemptedAssets",
         "Exempted Assets (Sec. 5): 0 in the computation, 250000 in the schedule"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        shell::frmWealthMain* main = &startWithSchedules(c.edition, c.commandLine);
        c.typeSchedule(*app, *main);
        ASSERT_NE(basic::val(main->control<ui::TextBox>(c.box).text()), 0);
        dialogs.expectBox(std::string(shell::UnsavedCloseQuestion), ui::MsgButtons::YesNoCancel,
                          ui::MsgIcon::Question, "ZizaraZez", ui::MsgResult::No);
        ASSERT_TRUE(app->forms().unload(*main, ui::unload_mode::FormControlMenu));

        // The stored computation is shown as stored, and the start says
        // which box its schedule disagrees with.
        dialogs.expectBox(std::string(shell::ScheduleDisagreementText) + "\n" + c.line + "\n" +
                              std::string(shell::ScheduleDisagreementRemedy),
                          ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez",
                          ui::MsgResult::OK);
        main = &startWithSchedules(c.edition, c.commandLine);
        dialogs.verifyAllConsumed();
        EXPECT_EQ(basic::val(main->control<ui::TextBox>(c.box).text()), 0);

        // The schedule's OK brings the computation in line; Exit stores it,
        // and the next start has nothing to say.
        c.typeSchedule(*app, *main);
        main->cmdMainExit.click();
        ASSERT_TRUE(app->programEnded());
        main = &startWithSchedules(c.edition, c.commandLine);
        EXPECT_NE(basic::val(main->control<ui::TextBox>(c.box).text()), 0);
        dialogs.verifyAllConsumed();
        EXPECT_EQ(errorLog(), "");
    }
}

}  // namespace
}  // namespace levora::assets
