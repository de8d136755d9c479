// The start form over the schedules stored behind it: the schedules' OK
// stores them at once, the computation is stored only by Exit, so a No at the
// close question leaves the two apart; the next start says so. It reads the
// schedules' totals from what they store, loading no form, and says nothing of
// a schedule it cannot read.

#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "assets/AssetDesigns.h"
#include "assets/AssetForms.h"
#include "assets/StoredTotals.h"
#include "assets/frmAssetExempt.h"
#include "assets/frmDeemedAsset.h"
#include "assets/frmImmovable.h"
#include "dbupdate/steps/StepEngine.h"
#include "tests/shell/StartFormFixture.h"

namespace levora::assets {
namespace {

using shell::Edition;

constexpr const char* CurrentYear = "2014-2015 1234 Individual X 0";
constexpr const char* EarlierYear = "2013-2014 1234 Individual X 0";

// A start with the asset forms, over an installation whose update may not
// have run.
class SchedulesAtStart : public shell::test::StartFormTest {
  public:
    shell::frmWealthMain& startWithSchedules(Edition edition, std::string_view commandLine) {
        app.reset();
        makeApp(edition, commandLine);
        registerAssetForms(*app);
        return app->form<shell::frmWealthMain>(shell::WealthMainFormName);
    }

    void expectDisagreement(const std::vector<std::string>& lines) {
        std::string text(shell::ScheduleDisagreementText);
        for (const std::string& line : lines) text += "\n" + line;
        dialogs.expectBox(text + "\n" + std::string(shell::ScheduleDisagreementRemedy),
                          ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez",
                          ui::MsgResult::OK);
    }
};

class ScheduleAgreementTest : public SchedulesAtStart {
  public:
    ScheduleAgreementTest() {
        db::Connection wtax = install.open("LVWTax.mdb");
        for (const auto& step : dbupdate::wealthTaxSteps()) dbupdate::runStep(step, &wtax);
    }

    // Stores one row of the assessee's year.
    void insert(const std::string& table, const std::vector<std::string>& columns,
                db::Params values, std::string_view year) {
        std::string names = "AssesseeNo, FY";
        std::string marks = "?, ?";
        for (const std::string& c : columns) {
            names += ", " + c;
            marks += ", ?";
        }
        values.insert(values.begin(), {1234, std::string(year)});
        execute("LVWTax.mdb", "INSERT INTO [" + table + "] (" + names + ") VALUES (" + marks + ")",
                values);
    }

    // Lines in every schedule, figures with decimals and below zero among
    // them, stored behind the computation's back; the three totals differ.
    void storeSchedules(Edition edition, bool assetDetails, std::string_view year) {
        const auto& tenures = tenureList();
        const std::vector<std::string> property{"AssetType",
                                                "PropertyNo",
                                                "TypeOfProperty",
                                                "AnnualRent",
                                                "AnnualValueByLocalAuthority",
                                                "TaxesPaid",
                                                "PropertyConstructedOn",
                                                "CostOfAcquition",
                                                "PremiumAddedRate",
                                                "UnearnIncreasePayable",
                                                "DebtOwed"};
        insert("Immovable Property Details", property,
               {0, 1, "Residential House", 240000.5, 180000, 12000.25, tenures[1], 900000, "5",
                10000.75, 50000},
               year);
        insert("Immovable Property Details", property,
               {0, 2, "Commercial House", 96000, 120000.4, 3000, tenures[0], 1500000.6, "0", 25000,
                20000.3},
               year);
        insert("Immovable Property Details", property,
               {0, 3, "Guest House", 0, 60000, 1000, tenures[2], 0, "Details", 0, 0}, year);
        // Another kind's property is a schedule line's, not the assessee's own.
        insert("Immovable Property Details", property,
               {2, 1, "Residential House", 99999, 99999, 0, tenures[1], 0, "0", 0, 0}, year);
        const std::vector<std::string> urban{"AssetType", "UrbanLandDescription",
                                             "ValueOfUrbanLand", "DebtOwed", "NetAmount"};
        insert("Urban Land", urban, {0, "Plot 7, Porvorim", 4500000.1, 100000, 4400000.1}, year);
        insert("Urban Land", urban, {0, "Plot 9, Mapusa", 300000, 0, 300000.45}, year);
        const std::vector<std::string> firm{"AssetType", "NameAddressofFirm", "ValueOfInterest",
                                            "DebtOwed", "NetAmount"};
        insert("InterestInFirmOrAOP", firm, {0, "Rao & Sons", 120000, 7000, 113000}, year);
        insert("InterestInFirmOrAOP", firm, {0, "Kamat Traders", 5000, 9000, -4000.5}, year);
        insert("Movable Property Details",
               {"AssetType", "SrNo", "MovableDesc", "MovableValue", "DebtOwed", "NetAmount"},
               {0, 1, "Motor Cars", 650000, 0, 650000}, year);
        if (assetDetails)
            insert("Asset Details",
                   {"AssetType", "NetUrbanLand", "NetMovableProperty", "NetInterestInFirm",
                    "NetBusinessAssets"},
                   {0, 4700000.55, 650000, 109000.5, 32000.25}, year);
        if (edition == Edition::Current) {
            const std::vector<std::string> item{"JwelleryNo",          "ItemDesc",  "GrossWeight",
                                                "TotalValOfJewellery", "DebtOwned", "NetAmt"};
            insert("jewellery", item, {1, "Necklace", 40.5, 210000, 10000, "200000"}, year);
            insert("jewellery", item, {2, "Bangles", 60, 95000.5, 0, "95000.5"}, year);
        }
        const std::vector<std::string> deemed{"DeemedAssetDetails", "TypeOfAsset",
                                              "DeemedAssetValue", "DebtOwed", "NetAmount"};
        // Fourteen lines: the grid takes the first twelve, the total counts those.
        for (int i = 1; i <= 14; ++i)
            insert("DeemedAssetDetails", deemed,
                   {"held by minor child", "Urban Land", 10000.5 * i + (i > 12 ? 900000 : 0),
                    i == 3 ? 40000.0 : 1000.0 * i, 0},
                   year);
        const std::vector<std::string> exempt{"ExemptedAssetDesc", "ExemptedAmount", "DebtOwed",
                                              "NetAmount", "ResonsForClaim"};
        insert("AssetUnderExemption", exempt,
               {"Property held under a trust", 250000.1, 0, 250000.1, "trust"}, year);
        insert("AssetUnderExemption", exempt,
               {"One house or a part of house", 13000.55, 20000, -6999.45, "house"}, year);
        insert("AssetUnderExemption", exempt,
               {"Other (Specify)", db::Value(), db::Value(), db::Value(), "none"}, year);
    }

    // Each schedule's total as its own form shows it when it opens.
    std::vector<double> formTotals() {
        std::vector<double> totals;
        auto& assets = app->form<frmImmovable>(frmImmovable::FormName);
        totals.push_back(basic::val(assets.txtTotalNetAmount.text()));
        app->forms().unload(assets);
        auto& deemed = app->form<frmDeemedAsset>("frmDeemedAsset");
        totals.push_back(basic::val(basic::numberToText(deemed.netTotal())));
        app->forms().unload(deemed);
        auto& exempt = app->form<frmAssetExempt>("frmAssetExempt");
        totals.push_back(basic::val(exempt.txtTotalAssetExempt.text()));
        app->forms().unload(exempt);
        return totals;
    }

    static std::vector<std::string> disagreementLines(const std::vector<double>& totals) {
        const char* captions[] = {"Assets [Sec.2(ea)]", "Deemed Assets [Sec.4]",
                                  "Exempted Assets (Sec. 5)"};
        std::vector<std::string> lines;
        for (std::size_t i = 0; i < totals.size(); ++i)
            lines.push_back(std::string(captions[i]) + ": 0 in the computation, " +
                            basic::numberToText(totals[i]) + " in the schedule");
        return lines;
    }
};

// One schedule typed and left through its OK, as a person does.
struct Case {
    const char* name;
    Edition edition;
    const char* commandLine;
    void (*typeSchedule)(shell::App& app, shell::frmWealthMain& main);
    const char* box;
    std::vector<std::string> lines;  // the lines the start names
};

void typeUrbanLand(shell::App& app, shell::frmWealthMain& main) {
    main.cmdAssets.click();
    auto& form = app.form<frmImmovable>(frmImmovable::FormName);
    ASSERT_TRUE(form.sprUrbanLand.userEdit(1, 1, "Plot 7, Porvorim"));
    ASSERT_TRUE(form.sprUrbanLand.userEdit(form.layout().urbanValuation, 1, "4500000"));
    form.cmdOK.click();
}

void typeDeemedAsset(shell::App& app, shell::frmWealthMain& main) {
    main.cmdDeemedAssets.click();
    auto& form = app.form<frmDeemedAsset>("frmDeemedAsset");
    ASSERT_TRUE(form.sprDeemedAsset.userEdit(form.columns().amount, 1, "730000"));
    ASSERT_TRUE(form.sprDeemedAsset.userEdit(form.columns().debt, 1, "30000"));
    form.cmdDeemedAssetOk.click();
}

void typeExemptAsset(shell::App& app, shell::frmWealthMain& main) {
    main.cmdExemptedAsset.click();
    auto& form = app.form<frmAssetExempt>("frmAssetExempt");
    ASSERT_TRUE(form.sprAssetExempt.userEdit(exempt_col::Amount, 1, "250000"));
    form.cmdOk.click();
}

void typeEverySchedule(shell::App& app, shell::frmWealthMain& main) {
    typeUrbanLand(app, main);
    typeDeemedAsset(app, main);
    typeExemptAsset(app, main);
}

TEST_F(ScheduleAgreementTest, ANoAtTheCloseQuestionIsToldAtTheNextStart) {
    const std::vector<std::string> every{
        "Assets [Sec.2(ea)]: 0 in the computation, 4500000 in the schedule",
        "Deemed Assets [Sec.4]: 0 in the computation, 700000 in the schedule",
        "Exempted Assets (Sec. 5): 0 in the computation, 250000 in the schedule"};
    const Case cases[] = {
        {"urban land", Edition::Current, CurrentYear, typeUrbanLand, "txtAssetsSec2ea", {every[0]}},
        {"exempt asset",
         Edition::Legacy,
         EarlierYear,
         typeExemptAsset,
         "txtExemptedAssets",
         {every[2]}},
        {"every schedule", Edition::Current, CurrentYear, typeEverySchedule, "txtDeemedAssets",
         every},
        {"every schedule, earlier edition", Edition::Legacy, EarlierYear, typeEverySchedule,
         "txtAssetsSec2ea", every},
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
        // which box its schedule disagrees with, each with its own figure.
        expectDisagreement(c.lines);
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
        // The next case starts from no stored lines.
        for (const char* table : {"Urban Land", "Asset Details", "DeemedAssetDetails",
                                  "AssetUnderExemption", "NetWealthComputation"})
            execute("LVWTax.mdb", std::string("DELETE FROM [") + table + "]");
    }
}

// The figure the start compares is the one each schedule's form shows as it
// opens: the house valuation, the figures the asset form's OK stored over
// what its lines give, the deemed total row over its first twelve lines.
TEST_F(ScheduleAgreementTest, TheStartReadsEachScheduleAsItsFormShowsIt) {
    struct Variant {
        const char* name;
        Edition edition;
        const char* commandLine;
        const char* year;
        bool assetDetails;
        bool outOfOrder = false;  // the numbered lines stored against their numbers' order
    };
    const Variant variants[] = {
        {"lines only", Edition::Current, CurrentYear, "2014-2015", false},
        {"with the strip's stored figures", Edition::Current, CurrentYear, "2014-2015", true},
        {"earlier edition", Edition::Legacy, EarlierYear, "2013-2014", false},
        {"earlier edition, stored figures", Edition::Legacy, EarlierYear, "2013-2014", true},
        {"lines stored out of order", Edition::Current, CurrentYear, "2014-2015", false, true},
        {"earlier edition, out of order", Edition::Legacy, EarlierYear, "2013-2014", true, true},
    };
    for (const Variant& v : variants) {
        SCOPED_TRACE(v.name);
        startWithSchedules(v.edition, v.commandLine);
        storeSchedules(v.edition, v.assetDetails, v.year);
        if (v.outOfOrder) {
            execute("LVWTax.mdb",
                    "UPDATE [Immovable Property Details] SET PropertyNo = "
                    "4 - PropertyNo WHERE AssetType = 0");
            execute("LVWTax.mdb", "UPDATE jewellery SET JwelleryNo = 3 - JwelleryNo");
        }
        const std::vector<double> shown = formTotals();
        EXPECT_EQ(storedAssetFormTotal(*app), shown[0]);
        EXPECT_EQ(storedDeemedAssetsTotal(*app), shown[1]);
        EXPECT_EQ(storedExemptedAssetsTotal(*app), shown[2]);
        // Three figures apart, none of them 0: a total read from the wrong
        // schedule or not read at all cannot pass.
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_NE(shown[i], 0) << i;
            for (std::size_t j = i + 1; j < shown.size(); ++j) EXPECT_NE(shown[i], shown[j]);
        }

        expectDisagreement(disagreementLines(shown));
        startWithSchedules(v.edition, v.commandLine);
        dialogs.verifyAllConsumed();
        EXPECT_EQ(errorLog(), "");
        for (const char* table : {"Immovable Property Details", "Urban Land", "InterestInFirmOrAOP",
                                  "Movable Property Details", "Asset Details", "jewellery",
                                  "DeemedAssetDetails", "AssetUnderExemption"})
            execute("LVWTax.mdb", std::string("DELETE FROM [") + table + "]");
    }
}

// A schedule whose stored lines its form cannot read whole is left out of
// the start's word: its total was never read. Its form says what is wrong
// when it opens; the other schedules are compared as ever.
TEST_F(ScheduleAgreementTest, AScheduleThatCannotBeReadWholeIsLeftOut) {
    struct Spoilt {
        const char* name;
        const char* sql;  // makes one stored figure no number
        std::size_t schedule;
        const char* form;
        const char* button;
    };
    const Spoilt cases[] = {
        {"an exempted asset's net amount",
         "UPDATE AssetUnderExemption SET NetAmount = 'nil' WHERE ResonsForClaim = 'house'", 2,
         "frmAssetExempt", "cmdExemptedAsset"},
        {"a deemed asset's debt", "UPDATE DeemedAssetDetails SET DebtOwed = 'none' WHERE rowid = 2",
         1, "frmDeemedAsset", "cmdDeemedAssets"},
        {"a jewel's weight", "UPDATE jewellery SET GrossWeight = 'heavy' WHERE JwelleryNo = 2", 0,
         frmImmovable::FormName, "cmdAssets"},
        // Last: the table stays missing.
        {"a missing table", "DROP TABLE PreciousStones", 0, frmImmovable::FormName, "cmdAssets"},
    };
    for (const Spoilt& c : cases) {
        SCOPED_TRACE(c.name);
        startWithSchedules(Edition::Current, CurrentYear);
        storeSchedules(Edition::Current, false, "2014-2015");
        const std::vector<double> shown = formTotals();
        execute("LVWTax.mdb", c.sql);
        std::vector<std::string> lines = disagreementLines(shown);
        lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(c.schedule));

        expectDisagreement(lines);
        shell::frmWealthMain& main = startWithSchedules(Edition::Current, CurrentYear);
        dialogs.verifyAllConsumed();
        EXPECT_EQ(errorLog(), "");

        // The schedule's form, opened, says it could not read its lines.
        dialogs.setRecordingBoxes(true);
        const std::size_t before = dialogs.shownBoxes().size();
        main.control<shell::FpButton>(c.button).click();
        dialogs.setRecordingBoxes(false);
        ASSERT_EQ(dialogs.shownBoxes().size(), before + 1);
        EXPECT_EQ(dialogs.shownBoxes().back().title, std::string(shell::test::ErrorTitle));
        EXPECT_TRUE(app->forms().isLoaded(c.form));
        EXPECT_NE(errorLog(), "");

        app.reset();
        std::filesystem::remove(install.programFolder() / "ErrorLog.txt");
        for (const char* table :
             {"Immovable Property Details", "Urban Land", "InterestInFirmOrAOP",
              "Movable Property Details", "jewellery", "DeemedAssetDetails", "AssetUnderExemption"})
            execute("LVWTax.mdb", std::string("DELETE FROM [") + table + "]");
    }
}

// An installation the update has not brought to the current layout starts
// quietly in either edition, whatever its schedules hold: only the asset
// form, when opened, says which table it misses.
TEST_F(SchedulesAtStart, AnInstallationNotUpdatedStartsQuietly) {
    const std::pair<Edition, const char*> editions[] = {{Edition::Current, CurrentYear},
                                                        {Edition::Legacy, EarlierYear}};
    for (const auto& [edition, commandLine] : editions) {
        SCOPED_TRACE(edition == Edition::Current ? "current" : "earlier");
        shell::frmWealthMain& main = startWithSchedules(edition, commandLine);
        dialogs.verifyAllConsumed();
        EXPECT_EQ(errorLog(), "");
        // Every year change checks again.
        main.cboFY.setListIndex(main.cboFY.listCount() - 1);
        dialogs.verifyAllConsumed();
        EXPECT_EQ(errorLog(), "");
    }
    dialogs.setRecordingBoxes(true);
    startWithSchedules(Edition::Current, CurrentYear).cmdAssets.click();
    ASSERT_FALSE(dialogs.shownBoxes().empty());
    EXPECT_NE(dialogs.shownBoxes()[0].text.find("PreciousStones"), std::string::npos)
        << dialogs.shownBoxes()[0].text;
}

}  // namespace
}  // namespace levora::assets
