// The commands that write, save, load and validate the return.
#include "formba/documents/ReturnFiles.h"

#include <sys/stat.h>

#include <fstream>
#include <functional>

#include "tests/formba/documents/DocumentFixture.h"
#include "tests/platform/basic/TestSupport.h"

namespace levora::formba::test {
namespace {

// Drives the generate, import, save and validate buttons of the return window and checks the
// files, dialogs, error boxes and log lines that follow. A test opens the window through the
// fixture, queues the answers the scripted dialogs will give, clicks a button and then reads the
// disk and the window back. The order matters: a dialog answer has to be queued before the click
// or the opening that consumes it. Data files lie in the folder itr(), named like "WT 1234
// 2014-2015", with an R added for a revised return, and several tests reopen the window to see
// which of them it loads.
class FileCommandsTest : public DocumentTest {};

TEST_F(FileCommandsTest, EReturnProposesThePanNameAddsXmlAndSaysWhereItWent) {
    frmFormBA& f = openReturn();
    fillSampleReturn(f, 1);
    f.cboReturnType.setText("Revised");
    // The name is given without an extension, so both the success message and the file read back
    // below must show ".xml" added to it.
    const auto chosen = install.root() / "return";
    dialogs.expectSaveFile(chosen);
    dialogs.expectBox("XML File Genarated Successfully in  " + chosen.string() + ".xml",
                      ui::MsgButtons::OK, ui::MsgIcon::None, "Levora Wealth Tax",
                      ui::MsgResult::OK);
    f.btnGenerate.click();
    dialogs.verifyAllConsumed();
    const ui::FileDialogRequest& asked = dialogs.fileRequests().back();
    EXPECT_EQ(asked.fileName, f.mskPAN.text() + "WTR");
    EXPECT_EQ(asked.defaultExt, ".xml");
    EXPECT_EQ(asked.filter, "e-Return File (*.xml)|*.xml");
    const std::string written = readFile(install.root() / "return.xml");
    EXPECT_NE(written.find("<FBAMain:SurName>Kumar</FBAMain:SurName>"), std::string::npos);
    // The return type was set to "Revised" above, so its absence here is a property of the
    // e-return and not the effect of an empty box.
    EXPECT_EQ(written.find("FBAMain:ReturnType"), std::string::npos);
}

TEST_F(FileCommandsTest, FileDialogsStartWhereAPersonCanWriteAndImportWhereTheReturnWent) {
    frmFormBA& f = openReturn();
    // No value stands for a cancelled dialog; its request is still recorded, which is how the
    // starting folder can be read afterwards.
    dialogs.expectOpenFile(std::nullopt);
    f.btnImport.click();
    // An empty DBPath would equal an empty fallbackDir, and the comparison below would then prove
    // nothing.
    ASSERT_FALSE(app->db.DBPath.empty());
    EXPECT_EQ(dialogs.fileRequests().back().fallbackDir, app->db.DBPath);
    // This name already ends in .xml, so the message expected below carries the path as it is,
    // with no second extension.
    const auto chosen = install.root() / "returns" / "AAAPA0000AWT.xml";
    std::filesystem::create_directories(chosen.parent_path());
    dialogs.expectSaveFile(chosen);
    dialogs.expectBox("XML File Genarated Successfully in  " + chosen.string(), ui::MsgButtons::OK,
                      ui::MsgIcon::None, "Levora Wealth Tax", ui::MsgResult::OK);
    f.btnGenerate.click();
    EXPECT_EQ(dialogs.fileRequests().back().fallbackDir, app->db.DBPath);
    // The import's dialog holds the e-return just written, with its folder.
    dialogs.expectOpenFile(std::nullopt);
    f.btnImport.click();
    dialogs.verifyAllConsumed();
    EXPECT_EQ(dialogs.fileRequests().back().fileName, chosen.string());
}

TEST_F(FileCommandsTest, EReturnCancelledWritesAndShowsNothing) {
    frmFormBA& f = openReturn();
    dialogs.expectSaveFile(std::nullopt);
    f.btnGenerate.click();
    EXPECT_TRUE(dialogs.shownBoxes().empty());
    // Cancelling is an ordinary answer: it must leave no entry in the error log either.
    EXPECT_EQ(errorLog(), "");
}

TEST_F(FileCommandsTest, SaveWithoutTheItrFolderMakesItAndSaves) {
    frmFormBA& f = openReturn();
    std::filesystem::remove_all(itr());
    f.cmdSave.click();
    // Comparing with an empty list, rather than checking the size, prints the text of an
    // unexpected box when the test fails.
    EXPECT_EQ(dialogs.errorBoxes, std::vector<std::string>{});
    EXPECT_TRUE(std::filesystem::is_regular_file(itr() / "WT 1234 2014-2015"));
    EXPECT_EQ(f.lblFillFrom.caption(), "Data Saved");
}

TEST_F(FileCommandsTest, SaveNamesTheItrFolderItCannotMake) {
    // Each case breaks the ITR folder in its own way and returns the path that the error message
    // has to name.
    struct Case {
        const char* name;
        std::function<std::filesystem::path(FileCommandsTest&)> spoil;
    };
    const Case cases[] = {
        {"a file in the folder's place",
         [](FileCommandsTest& t) {
             // A regular file takes the folder's name, so a folder of that name cannot be created
             // until the file is gone.
             std::filesystem::remove_all(t.itr());
             std::ofstream(t.itr()) << "not a folder";
             return t.itr();
         }},
        {"no database folder",
         [](FileCommandsTest& t) {
             // The parent "gone" does not exist, and the save is expected to report the ITR path
             // below it instead of creating both levels. The empty last part gives DBPath a
             // trailing separator.
             t.app->db.DBPath = t.install.root() / "gone" / "";
             return t.install.root() / "gone" / "ITR";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        frmFormBA& f = openReturn();
        const std::filesystem::path folder = c.spoil(*this);
        // Drops boxes shown while opening, so the count of one below belongs to this save alone.
        dialogs.errorBoxes.clear();
        // Whatever the label says at this point must survive the failed save; in particular it may
        // not turn to "Data Saved".
        const std::string label = f.lblFillFrom.caption();
        f.cmdSave.click();
        ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
        EXPECT_NE(dialogs.errorBoxes[0].find(std::string(FolderNotMadeMessage)), std::string::npos);
        EXPECT_NE(dialogs.errorBoxes[0].find(folder.string()), std::string::npos);
        EXPECT_NE(
            errorLog().find("\"frmFormBA - cmdSave_Click\",76,\"Cannot create " + folder.string()),
            std::string::npos);
        EXPECT_EQ(f.lblFillFrom.caption(), label);
        // Asks for a directory rather than for existence, because in the first case a plain file
        // does stand at this path.
        EXPECT_FALSE(std::filesystem::is_directory(folder));
        // Puts an empty folder back for the next case. The plain remove takes away a file or an
        // empty folder and throws on a folder with something in it.
        std::filesystem::remove(itr());
        std::filesystem::create_directory(itr());
    }
}

// An ITR folder several users save into: a data file this user may not
// write (another user's, or one made read-only) is refused with the error
// box and kept whole, and what a save cut short left there blocks no save.
TEST_F(FileCommandsTest, ASharedFolderKeepsWhatThisUserMayNotWrite) {
    frmFormBA& f = openReturn();
    fillSampleReturn(f, 1);
    f.cmdSave.click();
    const auto file = itr() / "WT 1234 2014-2015";
    // Kept to compare with after the refused save, since that save tries to store another first
    // name.
    const std::string saved = readFile(file);
    // With the folder open to everyone, only the file's own mode can refuse the save. On a POSIX
    // system a writable folder also lets a user rename another file over a read-only one, so the
    // content has to be checked as well as the error box.
    std::filesystem::permissions(itr(), std::filesystem::perms::all);
    std::filesystem::permissions(install.programFolder(), std::filesystem::perms::all);
    const testsupport::AnotherUser other(itr());
    // The other user's save: 0 when it did as the case wants, else what it showed.
    const auto saveAsOther = [&](bool refused) {
        return other.run([&] {
            f.txtFirstName.setText("Changed");
            f.cmdSave.click();
            if (!refused) return dialogs.errorBoxes.empty() ? 0 : 1;
            return dialogs.errorBoxes.size() == 1 &&
                           dialogs.errorBoxes[0].find("Permission denied") != std::string::npos
                       ? 0
                       : 1;
        });
    };

    ::chmod(file.c_str(), 0444);
    const int refused = saveAsOther(true);
    // Tested before the expectation, so that a machine where the process cannot change user skips
    // the test instead of failing it.
    if (refused == testsupport::AnotherUser::CannotBecomeIt)
        GTEST_SKIP() << "root may not become nobody";
    EXPECT_EQ(refused, 0);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files in full.
    EXPECT_TRUE(readFile(file) == saved) << "the data file was replaced";
    EXPECT_NE(errorLog().find("\"frmFormBA - cmdSave_Click\",70,\"Permission denied\""),
              std::string::npos);

    ::chmod(file.c_str(), 0666);
    // A read-only remnant beside the data file: the other user can neither write to it nor has any
    // need to, and the save must go through all the same.
    const auto leftover = itr() / "WT 1234 2014-2015.saving";
    writeFile(leftover, "cut short");
    ::chmod(leftover.c_str(), 0444);
    EXPECT_EQ(saveAsOther(false), 0);
    EXPECT_NE(readFile(file).find("Changed"), std::string::npos);
    // The data file has the new name while the remnant is unchanged, so the save got its text
    // there by another route than this file.
    EXPECT_EQ(readFile(leftover), "cut short");
}

TEST_F(FileCommandsTest, ARevisedReturnSavedAloneIsFoundAgain) {
    frmFormBA& f = openReturn();
    f.cboReturnType.setText("Revised");
    f.txtWard.setText("Ward 7");
    f.cmdSave.click();
    EXPECT_TRUE(std::filesystem::exists(itr() / "WT 1234 2014-2015R"));
    // Only the R file exists, so what the reopened window shows, the return type included, can
    // have come from nowhere else.
    EXPECT_FALSE(std::filesystem::exists(itr() / "WT 1234 2014-2015"));
    frmFormBA& again = reopen();
    EXPECT_EQ(again.txtWard.text(), "Ward 7");
    EXPECT_EQ(again.cboReturnType.text(), "Revised");
    EXPECT_EQ(again.lblFillFrom.caption(), "Filled from Saved Data");
}

TEST_F(FileCommandsTest, WithoutADataFileTheWindowIsFilledFromTheComputation) {
    frmFormBA& f = openReturn();
    EXPECT_EQ(f.lblFillFrom.caption(), "Filled from Computation");
    EXPECT_EQ(f.lblFillFrom.foreColor(), 0xFF0000);
}

TEST_F(FileCommandsTest, AnUnreadableDataFileIsToldAndClaimsNothing) {
    // Gives the computation a first name to offer. Without this row the empty name box at the end
    // would hold even if the window had been refilled.
    insert("Assessee.mdb", "AssesseeInfo", {{"AssesseeNo", Assessee}, {"FirstName", "Asha"}});
    writeFile(itr() / "WT 1234 2014-2015", "<FORMP2:Form><broken");
    // Queued before the window opens, because the data file is read during the opening.
    dialogs.expectBox("Blank or Invalid XML file, could not load the file", ui::MsgButtons::OK,
                      ui::MsgIcon::Information, "ZizaraZez", ui::MsgResult::OK);
    frmFormBA& f = openReturn();
    dialogs.verifyAllConsumed();
    // The label may claim neither source: the file was not loaded, and the computation was not
    // used in its place.
    EXPECT_NE(f.lblFillFrom.caption(), "Filled from Saved Data");
    EXPECT_NE(f.lblFillFrom.caption(), "Filled from Computation");
    // Not silently refilled from the computation over the file.
    EXPECT_EQ(f.txtFirstName.text(), "");
}

// What Save stores is what the next opening shows: after a damaged data
// file, and when the return type changed between two saves.
TEST_F(FileCommandsTest, TheNextOpeningShowsWhatSaveStored) {
    struct Case {
        const char* name;
        const char* damaged;               // a data file there before, or none
        std::vector<const char*> savedAs;  // the return type of each save
        const char* shown;                 // the return type the next opening shows
    };
    // A null return type leaves the box as the opening set it. The damaged text holds no return
    // type, so in the second case "Revised" can only come from the file's name.
    const Case cases[] = {
        {"damaged original, saved as it came", "WT 1234 2014-2015", {nullptr}, "Original"},
        {"damaged revised, saved as it came", "WT 1234 2014-2015R", {nullptr}, "Revised"},
        {"damaged original, saved as revised", "WT 1234 2014-2015", {"Revised"}, "Revised"},
        {"original, then revised", nullptr, {"Original", "Revised"}, "Revised"},
        {"revised, then original", nullptr, {"Revised", "Original"}, "Original"},
    };
    openReturn();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears out the files of the previous case, which could otherwise be the ones the window
        // picks.
        std::filesystem::remove_all(itr());
        std::filesystem::create_directory(itr());
        if (c.damaged != nullptr) {
            writeFile(itr() / c.damaged, "<FORMP2:Form><broken");
            dialogs.expectBox("Blank or Invalid XML file, could not load the file",
                              ui::MsgButtons::OK, ui::MsgIcon::Information, "ZizaraZez",
                              ui::MsgResult::OK);
        }
        // A pointer, because a second save works on a freshly opened window. In the damaged cases
        // this opening uses up the queued box.
        frmFormBA* f = &reopen();
        // In a case with two saves the first pass finds an empty folder, and the second makes the
        // first file an hour older before saving. The files then differ clearly in age even if
        // both saves fall within one tick of the file system's clock.
        for (std::size_t i = 0; i < c.savedAs.size(); ++i) {
            // What is there is older than this save, as before a person's save.
            for (const auto& file : std::filesystem::directory_iterator(itr()))
                std::filesystem::last_write_time(
                    file.path(),
                    std::filesystem::last_write_time(file.path()) - std::chrono::hours(1));
            // The second save starts from what the first one stored, as it does when a person
            // comes back to the return later.
            if (i > 0) f = &reopen();
            if (c.savedAs[i] != nullptr) f->cboReturnType.setText(c.savedAs[i]);
            // Marks the text with the number of the save, so the final check can tell the last
            // save from an earlier one: after two saves it must read "Ward of save 2".
            f->txtWard.setText(std::string("Ward of save ") + std::to_string(i + 1));
            f->cmdSave.click();
        }
        dialogs.verifyAllConsumed();
        // No box is queued for this opening: a file stored by Save must load without the complaint
        // about damage, even where a damaged one lay there first.
        frmFormBA& again = reopen();
        dialogs.verifyAllConsumed();
        EXPECT_EQ(again.lblFillFrom.caption(), "Filled from Saved Data");
        EXPECT_EQ(again.cboReturnType.text(), c.shown);
        EXPECT_EQ(again.txtWard.text(), "Ward of save " + std::to_string(c.savedAs.size()));
    }
}

TEST_F(FileCommandsTest, ValidatorStartsWithTheSchemaAndTheYear) {
    frmFormBA& f = openReturn();
    f.cmdValidatitor.click();
    // Stops the test here if nothing was launched, since the next line takes the first request.
    ASSERT_EQ(launcher.requests().size(), 1u);
    const process::LaunchRequest& r = launcher.requests()[0];
    EXPECT_EQ(r.program, install.programFolder() / "Levora XML Validator.exe");
    EXPECT_EQ(r.arguments, (std::vector<std::string>{"Form.xsd", "2014-2015"}));
    EXPECT_EQ(r.windowState, process::WindowState::Maximized);
    // The validator runs beside the window; the click does not wait for it to close.
    EXPECT_FALSE(r.wait);
}

TEST_F(FileCommandsTest, AMissingValidatorIsNamedWithWhereItWasLookedFor) {
    frmFormBA& f = openReturn();
    launcher.failWithFileNotFound();
    f.cmdValidatitor.click();
    ASSERT_EQ(dialogs.errorBoxes.size(), 1u);
    const std::string& said = dialogs.errorBoxes[0];
    // The bare number and text are not enough here. The box must also give the program's name, the
    // folder and PATH as places searched, and the fact that it is not shipped.
    EXPECT_NE(said, "53 File not found");
    for (const std::string& part :
         {std::string("\"Levora XML Validator\""), install.programFolder().string(),
          std::string("PATH"), std::string("not shipped")})
        EXPECT_NE(said.find(part), std::string::npos) << part << " in " << said;
    EXPECT_NE(errorLog().find("\"frmFormBA - cmdValidatitor_Click\",53,"), std::string::npos);
    EXPECT_TRUE(f.visible());
}

TEST_F(FileCommandsTest, AValidatorThatCannotStartForAnotherReasonSaysSo) {
    frmFormBA& f = openReturn();
    process::LaunchResult refused;
    refused.errorNumber = err::PermissionDenied;
    refused.errorDescription = "Permission denied";
    launcher.answerWith(refused);
    f.cmdValidatitor.click();
    // Other failures keep the plain form of number, blank and description; the longer help belongs
    // to the missing file only.
    EXPECT_EQ(dialogs.errorBoxes, std::vector<std::string>{"70 Permission denied"});
}

// Two properties valued 1e308 each (a usable number apiece) overflow their
// total: Save and e-Return refuse the figure with a message that names it and
// write nothing, rather than an amount the return does not hold.
TEST_F(FileCommandsTest, AnAmountThatIsNotFiniteIsRefusedAndNothingIsWritten) {
    frmFormBA& f = openReturn();
    fillSampleReturn(f, 1);
    // A double reaches about 1.8E+308, so each row is a valid number while their sum, 2E+308,
    // becomes infinity.
    for (int row = 1; row <= 2; ++row) f.sprImmovableProperty.setText(14, row, "1E+308");
    // Called directly once both rows are filled, so that the total box takes in the two amounts.
    f.sprImmovableProperty_Change(14, 1);
    // Without the overflow in the box the refusals below would have nothing to refuse, so the test
    // ends here if it is missing.
    ASSERT_EQ(f.txtAggregateImmovableProperty.text(), "Infinity");
    // One text serves both commands: it names the XML element and quotes the box's content.
    const std::string refused =
        "The amount of FBAMain:TotalValImmovableProp (Infinity) is not a finite number: "
        "nothing was written.";

    f.cmdSave.click();
    ASSERT_EQ(dialogs.errorBoxes.size(), 1U);
    EXPECT_NE(dialogs.errorBoxes[0].find(refused), std::string::npos) << dialogs.errorBoxes[0];
    EXPECT_FALSE(std::filesystem::exists(DataFilePath(*app, false)));
    EXPECT_NE(f.lblFillFrom.caption(), "Data Saved");

    const auto chosen = install.root() / "return.xml";
    dialogs.expectSaveFile(chosen);
    f.btnGenerate.click();
    // The save dialog has been used up, so e-Return asks for the file name first and refuses the
    // amount afterwards. No success box was queued.
    dialogs.verifyAllConsumed();
    // The list was not cleared after Save, so the e-Return's box is the second one.
    ASSERT_EQ(dialogs.errorBoxes.size(), 2U);
    EXPECT_NE(dialogs.errorBoxes[1].find(refused), std::string::npos) << dialogs.errorBoxes[1];
    EXPECT_FALSE(std::filesystem::exists(chosen));
}

}  // namespace
}  // namespace levora::formba::test
