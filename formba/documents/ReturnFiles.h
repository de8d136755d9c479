#pragma once

#include <filesystem>
#include <string>
#include <string_view>

#include "platform/ui/Form.h"
#include "shell/App.h"

// The commands that move the return between the window and files: the
// electronic return, the data file, the validator and the import.
namespace levora::formba {

inline constexpr std::string_view DataFileFolder = "ITR";
inline constexpr std::string_view ValidatorProgram = "Levora XML Validator.exe";
inline constexpr std::string_view ValidatorSchema = "Form.xsd";
inline constexpr std::string_view EReturnFilter = "e-Return File (*.xml)|*.xml";
inline constexpr std::string_view EReturnFolderValue = "e-Return File Path";
inline constexpr std::string_view InvalidXmlMessage =
    "Blank or Invalid XML file, could not load the file";
inline constexpr std::string_view SavedMessage = "XML File Genarated Successfully in  ";
inline constexpr std::string_view SavedTitle = "Levora Wealth Tax";
inline constexpr std::string_view DataSaved = "Data Saved";
// Save's box when the data files' folder is missing and cannot be made; the
// folder and the reason follow.
inline constexpr std::string_view FolderNotMadeMessage =
    "The return was not saved: this folder for saved returns could not be created:";

// The one box of a reading that left amounts out; the file follows, then
// each element with its text.
inline constexpr std::string_view RefusedAmountsMessage =
    "These values are not usable amounts (an amount is a figure of at most 14 digits before the "
    "point); they were left out and the rest of the file was read:";

// The same box's part for texts longer than their boxes hold.
inline constexpr std::string_view CutTextsMessage =
    "These values are longer than their boxes hold; only as much as each box holds was read:";

// What the window remembers between its commands.
struct ReturnFileState {
    // The file the window's file dialog holds from its last use, with its
    // folder, so that the next dialog opens where that file is.
    std::string dialogFileName;
};

// "WT <assessee> <year>", with "R" for a revised return, in the ITR folder.
std::filesystem::path DataFilePath(const shell::App& app, bool revised);

// The whole document as the window shows it; the data file alone carries the
// return type.
std::string FormBADocumentText(const shell::App& app, const ui::Form& frmFormBA,
                               bool blnSavingData);

// Writes the text to a temporary file of its own in the same folder and, once
// it is on the disk, renames it over the old file, so that a failure or a
// power cut keeps the old file whole (`basic::FileReplacement`). A missing
// folder fails with the path-not-found error (76); a file this user may not
// write, or one that cannot be made or renamed, with permission denied (70); a
// write or sync that fails, with the disk-full error (61).
void WriteDocumentFile(const std::filesystem::path& path, const std::string& text);

void btnGenerate_Click(shell::App& app, ui::Form& frmFormBA, ReturnFileState& state);
// Writes the return's data file; false, once the failure is shown, when it
// could not.
bool cmdSave_Click(shell::App& app, ui::Form& frmFormBA);
void cmdValidatitor_Click(shell::App& app, ui::Form& frmFormBA);
void btnImport_Click(shell::App& app, ui::Form& frmFormBA, ReturnFileState& state);

// Parses the file and reads it into the window, or tells the user it cannot
// ("Blank or Invalid XML file, could not load the file"); true when read.
// Amounts the reading left out are named in one box.
bool OpenFormBAXml(shell::App& app, ui::Form& frmFormBA, const std::filesystem::path& path);

// The data-file branch of the window's load: looks for the return saved
// under "WT <no> <year>", then under the revised name, and reads it. True when
// a data file was there: the window is then not filled from the computation.
// The label reads "Filled from Saved Data" in red only when the file was read;
// a file that could not be read leaves it empty after the reader's message.
bool LoadSavedReturn(shell::App& app, ui::Form& frmFormBA);

}  // namespace levora::formba
