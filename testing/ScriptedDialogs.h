#pragma once

#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"

namespace levora::testing {

// What a test expects the next message box to look like, and the button the
// scripted person presses.
struct ExpectedBox {
    std::string text;
    ui::MsgButtons buttons = ui::MsgButtons::OK;
    ui::MsgIcon icon = ui::MsgIcon::None;
    std::string title;
    ui::MsgResult answer = ui::MsgResult::OK;
    // Runs while the box is up, before the person answers it.
    std::function<void()> whileShown = {};
};

// A Dialogs service for tests. Every person-facing request is matched against
// the next queued expectation, in order; an unexpected request, a box that
// differs from its expectation, or an expectation left over at destruction
// fails the running test non-fatally. The code under test then carries on:
// with the scripted answer after a mismatch, with the box's first button or a
// cancelled dialog after an unexpected request.
class ScriptedDialogs : public ui::Dialogs {
  public:
    using ModalScript = std::function<void(ui::Form&)>;

    explicit ScriptedDialogs(std::string programTitle = {});
    ~ScriptedDialogs() override;

    // Queues one message box. The answer must be one of the box's buttons.
    ScriptedDialogs& expectBox(ExpectedBox box);
    ScriptedDialogs& expectBox(std::string text, ui::MsgButtons buttons, ui::MsgIcon icon,
                               std::string title, ui::MsgResult answer);
    // Queues an open or save file dialog; no answer means the person cancels.
    ScriptedDialogs& expectOpenFile(std::optional<std::filesystem::path> answer);
    ScriptedDialogs& expectSaveFile(std::optional<std::filesystem::path> answer);
    // Queues the print-setup dialog; no answer means the person cancels.
    ScriptedDialogs& expectPrintSetup(std::optional<ui::PrintSettings> answer);
    // Queues a modal form of this name; the script runs while the form is
    // shown, as the person would act on it, and should hide or unload it.
    ScriptedDialogs& expectModal(std::string formName, ModalScript script);

    // Number of expectations not consumed yet.
    std::size_t pending() const { return queue_.size(); }
    // Fails the test for each unconsumed expectation and drops them.
    void verifyAllConsumed();

    // While on, a message box with nothing queued is not a failure: it is
    // answered with its first button and only kept in shownBoxes, for a test
    // that judges the boxes itself.
    void setRecordingBoxes(bool on) { recordingBoxes_ = on; }

    // Every message box shown so far, in order.
    const std::vector<ui::MessageBoxRequest>& shownBoxes() const { return shown_; }
    // Every open or save request received so far, in order.
    const std::vector<ui::FileDialogRequest>& fileRequests() const { return fileRequests_; }

    ui::MsgResult showMessage(const ui::MessageBoxRequest& request) override;
    std::optional<std::filesystem::path> openFile(const ui::FileDialogRequest& request) override;
    std::optional<std::filesystem::path> saveFile(const ui::FileDialogRequest& request) override;
    std::optional<ui::PrintSettings> printSetup(const ui::PrintSettings& current) override;
    void showModal(ui::Form& form) override;

  private:
    enum class Kind { Box, OpenFile, SaveFile, PrintSetup, Modal };
    struct Expectation {
        Kind kind;
        ExpectedBox box;
        std::optional<std::filesystem::path> file;
        std::optional<ui::PrintSettings> print;
        std::string formName;
        ModalScript modal;
    };

    // Takes the next expectation when it is of the wanted kind; otherwise
    // fails the test and leaves the queue alone.
    std::optional<Expectation> next(Kind kind, const std::string& what);
    static std::string describeKind(Kind kind);
    std::optional<std::filesystem::path> fileDialog(Kind kind,
                                                    const ui::FileDialogRequest& request);

    std::deque<Expectation> queue_;
    bool recordingBoxes_ = false;
    std::vector<ui::MessageBoxRequest> shown_;
    std::vector<ui::FileDialogRequest> fileRequests_;
};

// Readable names for failure messages.
std::string describe(ui::MsgButtons buttons);
std::string describe(ui::MsgIcon icon);
std::string describe(ui::MsgResult result);
// True when the result is one of the buttons of the set.
bool isButtonOf(ui::MsgResult result, ui::MsgButtons buttons);

}  // namespace levora::testing
