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
