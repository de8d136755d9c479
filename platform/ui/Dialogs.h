#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>

namespace levora::ui {

class Form;

enum class MsgButtons { OK, OKCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MsgIcon { None, Critical, Question, Exclamation, Information };
// Values are the ones the system's code compares against (vbOK = 1 ... vbNo = 7).
enum class MsgResult { OK = 1, Cancel = 2, Abort = 3, Retry = 4, Ignore = 5, Yes = 6, No = 7 };

struct MessageBoxRequest {
    std::string text;
    MsgButtons buttons = MsgButtons::OK;
    MsgIcon icon = MsgIcon::None;
    std::string title;      // always filled in by Dialogs::msgBox
    int defaultButton = 1;  // 1-based
};

struct FileDialogRequest {
    std::string title;
    std::string filter;  // "XML Files (*.xml)|*.xml"
    std::filesystem::path initialDir;
    std::string fileName;
    std::string defaultExt;
    // Where the dialog starts when initialDir is no folder a person can write
    // to (a Windows path, say); the home folder when this is none either.
    std::filesystem::path fallbackDir{};
};

struct PrintSettings {
    int copies = 1;
    std::string printerName{};  // the printer the person chose; empty for the default
    bool collate = true;
    // Set when the person chose to print into a PDF file instead of a printer.
    std::filesystem::path outputFile{};
};

// Everything that waits for a person. The Qt front end shows real dialogs;
// tests install a scripted implementation that checks each box and answers
// from a queue.
class Dialogs {
  public:
    explicit Dialogs(std::string programTitle = {}) : programTitle_(std::move(programTitle)) {}
    virtual ~Dialogs() = default;
    Dialogs(const Dialogs&) = delete;
    Dialogs& operator=(const Dialogs&) = delete;

    // A box whose caller names no title carries the program's title.
    MsgResult msgBox(std::string text, MsgButtons buttons = MsgButtons::OK,
                     MsgIcon icon = MsgIcon::None, std::string title = {}, int defaultButton = 1) {
        MessageBoxRequest request{std::move(text), buttons, icon, std::move(title), defaultButton};
        if (request.title.empty()) request.title = programTitle_;
        return showMessage(request);
    }

    const std::string& programTitle() const { return programTitle_; }
    void setProgramTitle(std::string title) { programTitle_ = std::move(title); }

    virtual MsgResult showMessage(const MessageBoxRequest& request) = 0;
    virtual std::optional<std::filesystem::path> openFile(const FileDialogRequest& request) = 0;
    virtual std::optional<std::filesystem::path> saveFile(const FileDialogRequest& request) = 0;
    // Returns nothing when the person cancels.
    virtual std::optional<PrintSettings> printSetup(const PrintSettings& current) = 0;
    // Shows a form modally and returns when it is hidden or unloaded.
    virtual void showModal(Form& form) = 0;

  private:
    std::string programTitle_;
};

}  // namespace levora::ui
