#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Form.h"
#include "platform/ui/FormHost.h"
#include "testing/ScriptedDialogs.h"

namespace levora::testing {
namespace {

using ui::MsgButtons;
using ui::MsgIcon;
using ui::MsgResult;

TEST(ScriptedDialogsTest, AnswersMatchingBoxesInOrder) {
    ScriptedDialogs dialogs("ZizaraZez");
    dialogs.expectBox("Save changes?", MsgButtons::YesNoCancel, MsgIcon::Question, "ZizaraZez",
                      MsgResult::No);
    dialogs.expectBox("Done", MsgButtons::OK, MsgIcon::Information, "Report", MsgResult::OK);
    // No title is passed here, so the box must carry the one given to the constructor; the second
    // box brings its own.
    EXPECT_EQ(dialogs.msgBox("Save changes?", MsgButtons::YesNoCancel, MsgIcon::Question),
              MsgResult::No);
    EXPECT_EQ(dialogs.msgBox("Done", MsgButtons::OK, MsgIcon::Information, "Report"),
              MsgResult::OK);
    EXPECT_EQ(dialogs.pending(), 0u);
    EXPECT_EQ(dialogs.shownBoxes().size(), 2u);
}

TEST(ScriptedDialogsTest, FailsOnABoxNobodyExpected) {
    ScriptedDialogs dialogs("ZizaraZez");
    // Starts as a value the call should not return, so that Yes below can only have come from
    // msgBox.
    MsgResult answer = MsgResult::Cancel;
    EXPECT_NONFATAL_FAILURE(
        answer = dialogs.msgBox("Surprise", MsgButtons::YesNo, MsgIcon::Question),
        "unexpected a message box \"Surprise\"");
    // The code under test carries on as if the first button were pressed.
    EXPECT_EQ(answer, MsgResult::Yes);
}

TEST(ScriptedDialogsTest, FailsWithTheDifferenceWhenABoxDiffers) {
    struct Case {
        const char* name;
        ui::MessageBoxRequest shown;
        const char* diff;
    };
    // Each row differs from the box expected in the loop in one field only, so the message must
    // name that field.
    const std::vector<Case> cases = {
        {"text",
         {"That path does not exist.", MsgButtons::OKCancel, MsgIcon::Exclamation, "T"},
         "text:    expected \"That path doesn't exist.\"\n           actual   \"That path does "
         "not exist.\""},
        {"buttons",
         {"That path doesn't exist.", MsgButtons::OK, MsgIcon::Exclamation, "T"},
         "buttons: expected OK, Cancel, actual OK"},
        {"icon",
         {"That path doesn't exist.", MsgButtons::OKCancel, MsgIcon::Critical, "T"},
         "icon:    expected exclamation, actual critical"},
        {"title",
         {"That path doesn't exist.", MsgButtons::OKCancel, MsgIcon::Exclamation, "U"},
         "title:   expected \"T\", actual \"U\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedDialogs dialogs;
        dialogs.expectBox("That path doesn't exist.", MsgButtons::OKCancel, MsgIcon::Exclamation,
                          "T", MsgResult::Cancel);
        MsgResult answer = MsgResult::OK;
        EXPECT_NONFATAL_FAILURE(answer = dialogs.showMessage(c.shown), c.diff);
        // A box that differs still gets the scripted answer and uses up its expectation; otherwise
        // the destructor would report it as never shown and fail the test.
        EXPECT_EQ(answer, MsgResult::Cancel);
    }
}

TEST(ScriptedDialogsTest, FailsOnExpectationsLeftOverAtDestruction) {
    // The inner block makes the destructor run within the macro's statement, where its failure can
    // be caught.
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            dialogs.expectBox("Never shown", MsgButtons::OK, MsgIcon::None, "", MsgResult::OK);
        },
        "expected a message box \"Never shown\", but it was never shown");
    EXPECT_NONFATAL_FAILURE(
        {
            ScriptedDialogs dialogs;
            dialogs.expectModal("frmPrint", {});
        },
        "expected a modal form frmPrint, but it was never shown");
}

TEST(ScriptedDialogsTest, FailsOnAnAnswerThatIsNotAButtonOfTheBox) {
    ScriptedDialogs dialogs;
    EXPECT_NONFATAL_FAILURE(
        dialogs.expectBox("Disk full", MsgButtons::OK, MsgIcon::None, "", MsgResult::Retry),
        "scripted answer Retry is not a button of the expected box (OK)");
    // The expectation was queued despite its wrong answer. This call uses it up, so that neither
    // an unexpected box nor a leftover is reported.
    dialogs.msgBox("Disk full", MsgButtons::OK, MsgIcon::None);
}

TEST(ScriptedDialogsTest, FailsWhenADifferentKindOfDialogComesNext) {
    ScriptedDialogs dialogs;
    dialogs.expectOpenFile(std::filesystem::path("/tmp/a.xml"));
    // A dialog of another kind leaves the expectation in the queue, unlike a differing box of the
    // same kind; the openFile call below still receives its path.
    EXPECT_NONFATAL_FAILURE(dialogs.msgBox("Import?", MsgButtons::YesNo),
                            "expected an open-file dialog next");
    EXPECT_EQ(dialogs.openFile({"Open", "XML Files (*.xml)|*.xml", {}, {}, "xml"}),
              std::filesystem::path("/tmp/a.xml"));
}

TEST(ScriptedDialogsTest, AnswersFileAndPrintDialogsAndCancels) {
    ScriptedDialogs dialogs;
    // std::nullopt scripts a cancelled dialog, and the caller gets it back unchanged.
    dialogs.expectSaveFile(std::filesystem::path("/tmp/return.xml"))
        .expectOpenFile(std::nullopt)
        .expectPrintSetup(ui::PrintSettings{3, "Office"})
        .expectPrintSetup(std::nullopt);
    EXPECT_EQ(dialogs.saveFile({"Save As", "", "/data", "WT 1", "xml"}),
              std::filesystem::path("/tmp/return.xml"));
    EXPECT_EQ(dialogs.openFile({"Open", "", {}, {}, {}}), std::nullopt);
    EXPECT_EQ(dialogs.printSetup({})->copies, 3);
    EXPECT_EQ(dialogs.printSetup({}), std::nullopt);
    // Four dialogs were shown, but only the save and open requests are kept here; print setups are
    // not among them.
    ASSERT_EQ(dialogs.fileRequests().size(), 2u);
    EXPECT_EQ(dialogs.fileRequests()[0].initialDir, "/data");
}

TEST(ScriptedDialogsTest, RunsTheScriptInsideTheModalForm) {
    ScriptedDialogs dialogs;
    ui::FormHost host(dialogs);
    ui::Form print(host, "frmPrint");
    std::string seen;
    // The script runs during showModal, in place of a user, and is handed the form being shown.
    dialogs.expectModal("frmPrint", [&](ui::Form& form) { seen = form.name(); });
    dialogs.showModal(print);
    EXPECT_EQ(seen, "frmPrint");

    dialogs.expectModal("frmOther", {});
    // The wrong form also uses up its expectation, or the destructor would add a failure at the
    // end of the test.
    EXPECT_NONFATAL_FAILURE(dialogs.showModal(print),
                            "modal form: expected frmOther, actual frmPrint");
}

}  // namespace
}  // namespace levora::testing
