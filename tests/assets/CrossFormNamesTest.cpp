// The controls one form finds on another by name. The asset forms' own tests
// stand in for the start form and the schedules, so a box renamed on the real
// form would pass them and fail only in the program: here each name is looked
// up on the real form it names, in both editions.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/frmBusinessAssets.h"
#include "assets/frmDeemedAsset.h"
#include "assets/frmImmovable.h"
#include "output/frmChallan282.h"
#include "shell/frmWealthMain.h"
#include "shell/modules/LevoraMod.h"
#include "tests/assets/AssetFormFixture.h"

namespace levora::assets::test {
namespace {

// Accepts T or a class derived from it. The cast works on the address, so a control of another
// type gives null and false, where a cast to a reference would throw.
template <typename T>
bool isKind(const ui::Control& c) {
    return dynamic_cast<const T*>(&c) != nullptr;
}

// One lookup: the control must exist on the form and pass kind. With col above 0 it must also be a
// grid whose column col carries the given header, so a column inserted before it is noticed
// although the grid's name still matches.
struct NamedControl {
    const char* form;
    std::string control;
    bool (*kind)(const ui::Control&);
    const char* by;  // who looks it up
    int col = 0;     // a grid column the looker writes, 0 for none
    const char* header = "";
};

std::vector<NamedControl> crossFormLookups(shell::Edition edition) {
    const auto box = isKind<ui::TextBox>;
    const auto list = isKind<ui::ComboBox>;
    const auto grid = isKind<ui::Grid>;
    // For names where being present is enough. The plus turns the lambda into the plain function
    // pointer that kind takes.
    const auto any = +[](const ui::Control&) { return true; };
    // One entry depends on the edition: the amount of the deemed assets is in column 5 in the
    // earlier edition and in column 6 in the current one.
    std::vector<NamedControl> all = {
        {"frmWealthMain", "txtAssetsSec2ea", box, "the asset form's OK"},
        {"frmWealthMain", "txtDeemedAssets", box, "the deemed assets' OK"},
        {"frmWealthMain", "txtExemptedAssets", box, "the exempt assets' OK, the earlier Form BA"},
        {"frmWealthMain", "txtAssesseeName", box, "the schedules' sheet heading"},
        {"frmWealthMain", "cboFY", list, "the schedules' sheet heading, the statement"},
        {"frmImmovable", "frWTDetails", any, "the business assets' OK, a schedule's asset form"},
        {"frmImmovable", "txtNetBusinessAssets", box, "the business assets' OK"},
        {"frmImmovable", "cmdBusinessAsset", any, "a schedule's asset form"},
        {"frmImmovable", "SSTabAsset", isKind<ui::TabControl>, "a schedule's asset form"},
        {"frmImmovable", "FrameImmovable", any, "a schedule's asset form"},
        {"frmImmovable", std::string(shell::UrbanLandGrid), grid, "the sheet preview"},
        {"frmBusinessAssets", "sprAssetOfBusiness", grid, "the asset form's OK", 5,
         "Individual Asset Value as per Schedule III"},
        {"frmDeemedAsset", "sprDeemedAsset", grid, "the asset form's OK",
         edition == shell::Edition::Legacy ? 5 : 6, "Amount"},
        {"frmChallan282", "cboAssessmentYear", list, "the challan preview's caption"},
        {"frmChallan282", "txtName", box, "the challan preview's caption"},
    };
    // Some of these names stand above for another looker too. They are checked twice, and the
    // trace tells which looker a failure belongs to.
    for (const char* statement :
         {"txtAssetsSec2ea", "txtDeemedAssets", "txtTotalAssets", "txtExemptedAssets",
          "txtAssetsChargeableToWTax", "txtLessDebt", "txtNetWealth", "txtNetWealthRoundedOff",
          "txtTaxableWealth", "txtZizaraZezLiability", "txtInterest", "txtTaxIntPayable",
          "txtPrepaidTax", "txtBalanceTaxIntPayable", "txtTaxRefund"})
        all.push_back({"frmWealthMain", statement, box, "the statement of wealth tax"});
    return all;
}

class CrossFormNamesTest : public ::testing::TestWithParam<shell::Edition> {};

TEST_P(CrossFormNamesTest, EveryNameLookedUpOnAnotherFormIsOnTheRealForm) {
    // Declared before the forms, which are built on its app, so that they are destroyed before it.
    AssetFormFixture fixture(GetParam());
    shell::App& app = fixture.app;
    std::map<std::string, std::unique_ptr<ui::Form>> forms;
    forms["frmWealthMain"] = std::make_unique<shell::frmWealthMain>(app);
    forms["frmImmovable"] = std::make_unique<frmImmovable>(app);
    forms["frmBusinessAssets"] = std::make_unique<frmBusinessAssets>(app);
    forms["frmDeemedAsset"] = std::make_unique<frmDeemedAsset>(app);
    forms["frmChallan282"] = std::make_unique<output::frmChallan282>(app);
    // Ties the map's keys, typed by hand above, to the names the forms give themselves.
    for (const auto& [name, form] : forms) EXPECT_EQ(form->name(), name);
    for (const NamedControl& l : crossFormLookups(GetParam())) {
        SCOPED_TRACE(std::string(l.form) + "." + l.control + " for " + l.by);
        // The call to at throws for a form that is not in the map, so a lookup on a further form
        // needs that form built above.
        const ui::Control* control = forms.at(l.form)->findControl(l.control);
        // A missing control ends the test, because the next lines dereference it; a wrong kind is
        // recorded without ending it.
        ASSERT_NE(control, nullptr);
        EXPECT_TRUE(l.kind(*control)) << "a control of another kind";
        if (l.col == 0) continue;
        // Throws if an entry with a column names something other than a grid.
        const auto& written = dynamic_cast<const ui::Grid&>(*control);
        ASSERT_LE(l.col, written.maxCols());
        EXPECT_EQ(written.columnHeader(l.col), l.header);
    }
}

INSTANTIATE_TEST_SUITE_P(Editions, CrossFormNamesTest,
                         ::testing::Values(shell::Edition::Current, shell::Edition::Legacy),
                         [](const auto& info) {
                             return info.param == shell::Edition::Legacy ? "Earlier" : "Current";
                         });

}  // namespace
}  // namespace levora::assets::test
