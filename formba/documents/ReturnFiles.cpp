/*
 * Turns the window's boxes into an XML document on disk and fills them again from one. Generate
 * and Save both build the text with FormBADocumentText and pass it to WriteDocumentFile; import
 * and the load of a saved return both end in OpenFormBAXml. The return type box ties saving to
 * loading: it picks which of two file names Save uses, and LoadSavedReturn later chooses between
 * those two. The path chosen in either file dialog is kept in ReturnFileState and becomes the
 * import dialog's starting name.
 */
#include "formba/documents/ReturnFiles.h"

#include <system_error>

#include "formba/documents/FormBAXml.h"
#include "formba/documents/FormControls.h"
#include "formba/screen/FormBADesigns.h"
#include "formba/screen/frmFormBA.h"
#include "platform/basic/Error.h"
#include "platform/basic/FileReplacement.h"
#include "platform/process/Launcher.h"
#include "platform/ui/Controls.h"
#include "platform/xml/Document.h"
#include "shell/modules/Errors.h"
#include "shell/modules/RegKeys.h"

namespace levora::formba {
namespace {

bool revisedReturn(const ui::Form& form) {
    // Any text but exactly "Original" counts as revised, an empty box too.
    return controlText(form, "cboReturnType") != "Original";
}

ui::Label& fillLabel(ui::Form& form) { return form.control<ui::Label>("lblFillFrom"); }

// A data file is found only as an ordinary file; hidden ones do not count.
bool dataFileExists(const std::filesystem::path& path) {
    // The error_code overload does not throw: a path whose status cannot be read counts as no
    // file.
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec) &&
           path.filename().string().rfind('.', 0) != 0;
}

// A new installation has no data files' folder: Save makes it. False, after
// a box naming the folder, when it cannot.
bool makeDataFileFolder(const shell::App& app, const std::filesystem::path& folder) {
    std::error_code ec;
    if (std::filesystem::is_directory(folder, ec)) return true;
    // Makes only the last level: the database folder above it must already exist, or this fails
    // and the box is shown.
    std::filesystem::create_directory(folder, ec);
    if (!ec && std::filesystem::is_directory(folder, ec)) return true;
    const std::string reason = ec ? ec.message() : "a file of that name is in the way";
    // Logged here rather than thrown, so that cmdSave_Click shows no second box through its own
    // handler.
    app.errors().LogError(
        "frmFormBA - cmdSave_Click",
        RuntimeError(err::PathNotFound, "Cannot create " + folder.string() + ": " + reason));
    app.dialogs().msgBox(
        std::string(FolderNotMadeMessage) + "\n" + folder.string() + "\n(" + reason + ")",
        ui::MsgButtons::OK, ui::MsgIcon::Exclamation, std::string(shell::ErrorBoxTitle));
    return false;
}

}  // namespace

std::filesystem::path DataFilePath(const shell::App& app, bool revised) {
    // Assessee 12 gives "WT 12 " and the year's text, with "R" straight after it for a revised
    // return. Save and load both take their names from here, so a change of the pattern leaves
    // files already saved unfound.
    std::string name =
        "WT " + std::to_string(app.run.CurrentAssesseeNo) + " " + app.run.CurrentAY.text();
    if (revised) name += "R";
    return app.db.DBPath / DataFileFolder / name;
}

std::string FormBADocumentText(const shell::App& app, const ui::Form& frmFormBA,
                               bool blnSavingData) {
    DocumentContext ctx;
    // True for the data file and false for the e-return; the flag is what sets the two documents
    // apart.
    ctx.blnSavingData = blnSavingData;
    ctx.AYStartYear = app.run.CurrentAY.AYStartYear();
    // Drops the time of day, as a calendar date is made only from whole days.
    ctx.today =
        std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(app.clock().now()));
    ctx.settings = readXmlSettings(app.registry());
    return FormBADocument(frmFormBA, ctx);
}

void WriteDocumentFile(const std::filesystem::path& path, const std::string& text) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A bare file name such as "a.xml" has an empty parent path, which is no directory; "." stands
    // for the current folder instead.
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    if (!fs::is_directory(folder, ec)) throw RuntimeError(err::PathNotFound, "Path not found");
    basic::FileReplacement replacement(path);
    replacement.write(text);
    // The failure comes back as a value and is turned into a RuntimeError, the type that the
    // handlers of Generate and Save catch and report.
    if (const auto failure = replacement.commit()) {
        // What cannot be opened or renamed is refused; what cannot be written
        // whole, or brought to the disk, is a full disk.
        using Step = basic::FileReplacement::Step;
        if (failure->step == Step::Open || failure->step == Step::Rename)
            throw RuntimeError(err::PermissionDenied, "Permission denied");
        throw RuntimeError(err::DiskFull, "Disk full");
    }
}

void btnGenerate_Click(shell::App& app, ui::Form& frmFormBA, ReturnFileState& state) {
    try {
        ui::FileDialogRequest request;
        request.defaultExt = ".xml";
        request.filter = std::string(EReturnFilter);
        request.initialDir = "C:\\fakepath";
        request.fallbackDir = app.db.DBPath;
        // The suggested name is the PAN box's text and "WT", or "WTR" for a revised return.
        request.fileName =
            controlText(frmFormBA, "mskPAN") + "WT" + (revisedReturn(frmFormBA) ? "R" : "");
        std::optional<std::filesystem::path> chosen = app.dialogs().saveFile(request);
        // A cancelled dialog ends the command without a message and keeps the remembered path.
        if (!chosen) return;
        // Added only when the name has no extension at all: "a" becomes "a.xml", while "a.txt"
        // stays as typed.
        if (!chosen->has_extension()) *chosen += ".xml";
        // Remembered before the writing, so the next import dialog starts from this path even if
        // the write fails.
        state.dialogFileName = chosen->string();
        // The text is complete before WriteDocumentFile starts, so an error while building it
        // leaves a file already at that path untouched.
        WriteDocumentFile(*chosen, FormBADocumentText(app, frmFormBA, false));
        app.dialogs().msgBox(std::string(SavedMessage) + chosen->string(), ui::MsgButtons::OK,
                             ui::MsgIcon::None, std::string(SavedTitle));
    } catch (const RuntimeError& e) {
        app.reportError("frmFormBA - btnGenerate_Click", e);
    }
}

bool cmdSave_Click(shell::App& app, ui::Form& frmFormBA) {
    try {
        const std::filesystem::path path = DataFilePath(app, revisedReturn(frmFormBA));
        // The helper has already told the user why, so this only passes the failure on.
        if (!makeDataFileFolder(app, path.parent_path())) return false;
        WriteDocumentFile(path, FormBADocumentText(app, frmFormBA, true));
        fillLabel(frmFormBA).setCaption(std::string(DataSaved));
        return true;
    } catch (const RuntimeError& e) {
        app.reportError("frmFormBA - cmdSave_Click", e);
        return false;
    }
}

void cmdValidatitor_Click(shell::App& app, ui::Form& frmFormBA) {
    try {
        process::LaunchRequest request;
        request.program = app.programFolder() / ValidatorProgram;
        request.arguments = {std::string(ValidatorSchema), controlText(frmFormBA, "mskAY")};
        request.windowState = process::WindowState::Maximized;
        request.takeFocus = true;
        const process::LaunchResult started = app.launcher().start(request);
        // Only the missing program gets a message of its own; other failed starts go through
        // raiseIfFailed below, and the same handler reports both.
        if (!started.started && started.errorNumber == err::FileNotFoundVb) {
            // The validator comes from elsewhere: say what was looked for, and where.
            throw RuntimeError(err::FileNotFoundVb,
                               "The XML validator \"" + request.program.stem().string() +
                                   "\" was found neither in " +
                                   request.program.parent_path().string() +
                                   " nor on the PATH; it is not shipped with this program.");
        }
        started.raiseIfFailed();
    } catch (const RuntimeError& e) {
        app.reportError("frmFormBA - cmdValidatitor_Click", e);
    }
}

bool OpenFormBAXml(shell::App& app, ui::Form& frmFormBA, const std::filesystem::path& path) {
    const xml::Document document = xml::Document::loadFile(path);
    // A document without a root element is turned down before any box is written, so this function
    // leaves the window as it found it.
    if (!document.hasDocumentElement()) {
        app.dialogs().msgBox(std::string(InvalidXmlMessage), ui::MsgButtons::OK,
                             ui::MsgIcon::Information);
        return false;
    }
    const RefusedAmounts refused = ReadFormBAXml(frmFormBA, document, "FBAMain:");
    // One box: the amounts left out, then the texts cut, each value by the
    // start of its text (the element's name is what finds it).
    std::string text;
    // Left-out amounts come first and cut texts second. With one of each the box has two parts,
    // and the file's path stands only under the first part's message; with cut texts alone, that
    // part carries the path.
    for (const bool cut : {false, true}) {
        std::string values;
        for (const RefusedAmount& r : refused)
            if (r.cut == cut) values += "\n" + r.element + ": " + ui::shownTyped(r.text);
        // A kind without entries adds no message, so a reading that refused nothing shows no box.
        if (values.empty()) continue;
        const std::string message(cut ? CutTextsMessage : RefusedAmountsMessage);
        text += text.empty() ? message + "\n" + path.string() + "\n" : "\n\n" + message + "\n";
        text += values;
    }
    if (!text.empty()) app.dialogs().msgBox(text, ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
    return true;
}

// Has no handler of its own: an exception from the dialog or the reading goes on to the caller.
void btnImport_Click(shell::App& app, ui::Form& frmFormBA, ReturnFileState& state) {
    ui::FileDialogRequest request;
    request.title = "Select XML file.";
    request.defaultExt = ".xml";
    request.filter = std::string(EReturnFilter);
    request.initialDir = shell::ReadRegValue(app.registry(), registry::Hive::CurrentUser,
                                             shell::LevoraFilerKey, EReturnFolderValue);
    request.fallbackDir = app.db.DBPath;
    request.fileName = state.dialogFileName;
    const std::optional<std::filesystem::path> chosen = app.dialogs().openFile(request);
    // Cancelling must return before the boxes are emptied, or the person would lose what is in the
    // window.
    if (!chosen) return;
    state.dialogFileName = chosen->string();
    // The reader leaves some controls as they were when the file has no usable value for them, so
    // without this the earlier return's entries could mix with the imported ones.
    ClearFormBA(frmFormBA);
    // The boxes no longer hold what was saved, whether the file is read or not.
    fillLabel(frmFormBA).setCaption("");
    // The result is not needed: a file that cannot be read has had its message, and the boxes stay
    // empty.
    OpenFormBAXml(app, frmFormBA, *chosen);
}

bool LoadSavedReturn(shell::App& app, ui::Form& frmFormBA) {
    // Save writes the original and the revised return under names of their
    // own; the one saved last is the return as the person left it.
    const std::filesystem::path original = DataFilePath(app, false);
    const std::filesystem::path revised = DataFilePath(app, true);
    // With no original the revised name is taken, whether or not that file exists; the check on
    // the chosen path below settles it.
    bool readRevised = !dataFileExists(original);
    if (!readRevised && dataFileExists(revised)) {
        std::error_code ec;
        const auto originalTime = std::filesystem::last_write_time(original, ec);
        const auto revisedTime = std::filesystem::last_write_time(revised, ec);
        // Needs a strictly later time: original at 10:00 and revised at 10:05 reads the revised
        // one, while equal times read the original.
        readRevised = !ec && revisedTime > originalTime;
    }
    const std::filesystem::path& path = readRevised ? revised : original;
    // Reached with a missing file only when neither name exists; the caller then fills the window
    // from the computation.
    if (!dataFileExists(path)) return false;
    ui::Label& label = fillLabel(frmFormBA);
    const bool read = OpenFormBAXml(app, frmFormBA, path);
    // A file that names no return type (or could not be read) keeps the type
    // its name says, so that Save writes the file this load reads.
    if (controlText(frmFormBA, "cboReturnType").empty())
        ui::setControlText(frmFormBA, "cboReturnType", readRevised ? "Revised" : "Original");
    // Only the label depends on the reading. The result is true either way, because a data file
    // was there.
    if (read) {
        label.setCaption(std::string(FilledFromSavedData));
        label.setForeColor(Red);
    } else {
        label.setCaption("");
    }
    return true;
}

}  // namespace levora::formba
