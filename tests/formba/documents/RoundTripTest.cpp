// Save, close, open again: the window reads back what it wrote, and the
// only changes are those the document's reading makes by design.
#include "tests/formba/documents/DocumentFixture.h"

#include <cstdlib>

#include "formba/documents/ReturnFiles.h"

namespace levora::formba::test {
namespace {

class RoundTripTest : public DocumentTest {};

TEST_F(RoundTripTest, SavedReturnReadsBackWithOnlyTheReadersOwnChanges) {
    frmFormBA& form = openReturn();
    fillSampleReturn(form, 4);
    const Snapshot before = snapshot(form);
    form.cmdSave.click();
    EXPECT_EQ(form.lblFillFrom.caption(), "Data Saved");
    ASSERT_TRUE(std::filesystem::exists(itr() / "WT 1234 2014-2015"));

    frmFormBA& again = reopen();
    EXPECT_EQ(again.lblFillFrom.caption(), "Filled from Saved Data");
    EXPECT_EQ(again.lblFillFrom.foreColor(), 0x0000FF);
    const std::map<std::string, std::string> expected = {
        // "&" is written as "And".
        {"txtFirstName", "Ram & Co -> Ram And Co"},
        // An empty amount box is written, and so read, as 0.
        {"txtTotalLiabilityOtherProp", " -> 0"},
        // Grid states come back as the state table names them.
        {"sprImmovableProperty(8,1)", "Maharashtra -> MAHARASHTRA"},
        {"sprImmovableProperty(8,2)", "Maharashtra -> MAHARASHTRA"},
        {"sprImmovableProperty(8,3)", "Maharashtra -> MAHARASHTRA"},
        {"sprImmovableProperty(8,4)", "Maharashtra -> MAHARASHTRA"},
        {"sprScheduleOPR(9,1)", "Uttar Pradesh -> UTTAR PRADESH"},
        {"sprScheduleOPR(9,2)", "Uttar Pradesh -> UTTAR PRADESH"},
        {"sprScheduleOPR(9,3)", "Uttar Pradesh -> UTTAR PRADESH"},
        {"sprScheduleOPR(9,4)", "Uttar Pradesh -> UTTAR PRADESH"},
    };
    EXPECT_EQ(differences(before, snapshot(again)), expected);
}

// The changes the reading makes by design: the country list shows India, an
// empty sex reads "Female", unticked pairs come back with No ticked, other
// properties come grouped by kind, other persons without gaps, and the
// settlement and net wealth are recomputed.
TEST_F(RoundTripTest, TheReadersOwnChangesAreTheListedOnes) {
    frmFormBA& form = openReturn();
    fillSampleReturn(form, 2);
    form.cboCountry.setText("NEPAL");
    form.cboSex.setText("");
    form.chkFirstReturnYes.setValue(ui::CheckBox::Unchecked);
    form.chkFirstReturnNo.setValue(ui::CheckBox::Unchecked);
    auto& opr = form.sprScheduleOPR;
    opr.clearRange(1, 1, opr.maxCols(), opr.maxRows());
    opr.setText(1, 1, "ResidentialBuilding");
    opr.setText(3, 1, "Flat");
    opr.setText(1, 2, "AgriculturalLand");
    opr.setText(3, 2, "Farm");
    auto& inw = form.sprInducibleNetWealth;
    inw.clearRange(1, 1, 5, 12);
    inw.setText(1, 2, "Asha");
    inw.setNumber(4, 2, 5000);
    inw.onChange(4, 2);
    form.txtNETWEALTHInFigure.setText("1");
    form.txtAmtPayable.setText("7");
    const Snapshot before = snapshot(form);
    form.cmdSave.click();
    frmFormBA& again = reopen();
    const auto changed = differences(before, snapshot(again));
    auto expect = [&](const std::string& key, const std::string& change) {
        const auto it = changed.find(key);
        ASSERT_NE(it, changed.end()) << key;
        EXPECT_EQ(it->second, change) << key;
    };
    expect("cboCountry", "NEPAL -> INDIA");
    expect("cboSex", " -> Female");
    expect("chkFirstReturnNo", "0 -> 1");
    expect("sprScheduleOPR(1,1)", "ResidentialBuilding -> AgriculturalLand");
    expect("sprScheduleOPR(3,1)", "Flat -> Farm");
    expect("sprScheduleOPR(3,2)", "Farm -> Flat");
    expect("sprInducibleNetWealth(1,1)", " -> Asha");
    expect("sprInducibleNetWealth(1,2)", "Asha -> ");
    EXPECT_NE(again.txtNETWEALTHInFigure.text(), "1");
    EXPECT_NE(again.txtAmtPayable.text(), "7");
}

// Writes documents of the sample return into the fuzz corpus when
// LEVORA_WRITE_FUZZ_SEEDS names its folder; otherwise there is nothing to do.
TEST_F(RoundTripTest, WritesFuzzSeeds) {
    const char* folder = std::getenv("LEVORA_WRITE_FUZZ_SEEDS");
    if (folder == nullptr) GTEST_SKIP() << "LEVORA_WRITE_FUZZ_SEEDS is not set";
    frmFormBA& form = openReturn();
    writeFile(std::filesystem::path(folder) / "empty-return.xml",
              FormBADocumentText(*app, form, true));
    fillSampleReturn(form, 2);
    writeFile(std::filesystem::path(folder) / "data-file.xml",
              FormBADocumentText(*app, form, true));
    form.cboReturnType.setText("Revised");
    writeFile(std::filesystem::path(folder) / "e-return-revised.xml",
              FormBADocumentText(*app, form, false));
}

}  // namespace
}  // namespace levora::formba::test
