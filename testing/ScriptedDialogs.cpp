/*
 * Stands in for the person at the screen: the expect methods fill queue_, and each dialog the code
 * under test raises is answered from its front. Requests go through next(), except boxes recorded
 * while the queue is empty. A matching entry is taken out, then showMessage compares the box field
 * by field, the file and print dialogs return the scripted answer, and showModal runs the script.
 * Failures are added without stopping the test, so expectations must be queued before the requests
 * they answer, and leftovers surface in verifyAllConsumed, at the latest from the destructor.
 */
#include "testing/ScriptedDialogs.h"

#include <gtest/gtest.h>

#include "platform/ui/Form.h"

#include <sstream>
#include <utility>

namespace levora::testing {

namespace {

// The order matters: showMessage answers an unexpected box with the first entry, so a YesNo box
// gets Yes and an AbortRetryIgnore box gets Abort.
std::vector<ui::MsgResult> buttonsOf(ui::MsgButtons buttons) {
    using R = ui::MsgResult;
    switch (buttons) {
        case ui::MsgButtons::OK:
            return {R::OK};
        case ui::MsgButtons::OKCancel:
            return {R::OK, R::Cancel};
        case ui::MsgButtons::AbortRetryIgnore:
            return {R::Abort, R::Retry, R::Ignore};
        case ui::MsgButtons::YesNoCancel:
            return {R::Yes, R::No, R::Cancel};
        case ui::MsgButtons::YesNo:
            return {R::Yes, R::No};
        case ui::MsgButtons::RetryCancel:
            return {R::Retry, R::Cancel};
    }
    // Reached when the value matches no case; a non-empty list keeps the front() calls in
    // showMessage valid.
    return {R::OK};
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

}  // namespace

std::string describe(ui::MsgButtons buttons) {
    switch (buttons) {
        case ui::MsgButtons::OK:
            return "OK";
        case ui::MsgButtons::OKCancel:
            return "OK, Cancel";
        case ui::MsgButtons::AbortRetryIgnore:
            return "Abort, Retry, Ignore";
        case ui::MsgButtons::YesNoCancel:
            return "Yes, No, Cancel";
        case ui::MsgButtons::YesNo:
            return "Yes, No";
        case ui::MsgButtons::RetryCancel:
            return "Retry, Cancel";
    }
    return "?";
}

std::string describe(ui::MsgIcon icon) {
    switch (icon) {
        case ui::MsgIcon::None:
            return "no icon";
        case ui::MsgIcon::Critical:
            return "critical";
        case ui::MsgIcon::Question:
            return "question";
        case ui::MsgIcon::Exclamation:
            return "exclamation";
        case ui::MsgIcon::Information:
            return "information";
    }
    return "?";
}

std::string describe(ui::MsgResult result) {
    switch (result) {
        case ui::MsgResult::OK:
            return "OK";
        case ui::MsgResult::Cancel:
            return "Cancel";
        case ui::MsgResult::Abort:
            return "Abort";
        case ui::MsgResult::Retry:
            return "Retry";
        case ui::MsgResult::Ignore:
            return "Ignore";
        case ui::MsgResult::Yes:
            return "Yes";
        case ui::MsgResult::No:
            return "No";
    }
    return "?";
}

bool isButtonOf(ui::MsgResult result, ui::MsgButtons buttons) {
    for (ui::MsgResult button : buttonsOf(buttons)) {
        if (button == result) return true;
    }
    return false;
}

ScriptedDialogs::ScriptedDialogs(std::string programTitle) : Dialogs(std::move(programTitle)) {}

ScriptedDialogs::~ScriptedDialogs() { verifyAllConsumed(); }

ScriptedDialogs& ScriptedDialogs::expectBox(ExpectedBox box) {
    // Catches a bad script while it is being written, for example Cancel on a YesNo box. The box
    // is queued all the same, so the later request still finds its expectation and gets that
    // answer.
    if (!isButtonOf(box.answer, box.buttons)) {
        ADD_FAILURE() << "scripted answer " << describe(box.answer)
                      << " is not a button of the expected box (" << describe(box.buttons)
                      << ") for " << quoted(box.text);
    }
    // The braces follow the field order of Expectation: kind, box, file, print, formName, modal.
    // Fields that do not belong to the kind stay empty.
    queue_.push_back(Expectation{Kind::Box, std::move(box), {}, {}, {}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectBox(std::string text, ui::MsgButtons buttons,
                                            ui::MsgIcon icon, std::string title,
                                            ui::MsgResult answer) {
    return expectBox(ExpectedBox{std::move(text), buttons, icon, std::move(title), answer, {}});
}

ScriptedDialogs& ScriptedDialogs::expectOpenFile(std::optional<std::filesystem::path> answer) {
    queue_.push_back(Expectation{Kind::OpenFile, {}, std::move(answer), {}, {}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectSaveFile(std::optional<std::filesystem::path> answer) {
    queue_.push_back(Expectation{Kind::SaveFile, {}, std::move(answer), {}, {}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectPrintSetup(std::optional<ui::PrintSettings> answer) {
    queue_.push_back(Expectation{Kind::PrintSetup, {}, {}, std::move(answer), {}, {}});
    return *this;
}

ScriptedDialogs& ScriptedDialogs::expectModal(std::string formName, ModalScript script) {
    queue_.push_back(Expectation{Kind::Modal, {}, {}, {}, std::move(formName), std::move(script)});
    return *this;
}

std::string ScriptedDialogs::describeKind(Kind kind) {
    switch (kind) {
        case Kind::Box:
            return "a message box";
        case Kind::OpenFile:
            return "an open-file dialog";
        case Kind::SaveFile:
            return "a save-file dialog";
        case Kind::PrintSetup:
            return "the print-setup dialog";
        case Kind::Modal:
            return "a modal form";
    }
    return "?";
}

void ScriptedDialogs::verifyAllConsumed() {
    for (const Expectation& left : queue_) {
        std::string detail = left.kind == Kind::Box     ? " " + quoted(left.box.text)
                             : left.kind == Kind::Modal ? " " + left.formName
                                                        : "";
        ADD_FAILURE() << "expected " << describeKind(left.kind) << detail
                      << ", but it was never shown";
    }
    // Emptying the queue keeps the destructor from reporting the same leftovers again after an
    // explicit call.
    queue_.clear();
}

std::optional<ScriptedDialogs::Expectation> ScriptedDialogs::next(Kind kind,
                                                                  const std::string& what) {
    if (queue_.empty()) {
        ADD_FAILURE() << "unexpected " << describeKind(kind) << what
                      << ": nothing more was expected";
        return std::nullopt;
    }
    // The entry in front stays, so one stray request does not shift the later ones. With OpenFile
    // then Box queued, an early message box fails here, the file dialog still matches, and the Box
    // entry waits for another box or for verifyAllConsumed.
    if (queue_.front().kind != kind) {
        ADD_FAILURE() << "unexpected " << describeKind(kind) << what << ": expected "
                      << describeKind(queue_.front().kind) << " next";
        return std::nullopt;
    }
    // The entry leaves the queue before its callback runs, so a dialog raised from whileShown or
    // from a modal script is matched against the expectation after it.
    Expectation expectation = std::move(queue_.front());
    queue_.pop_front();
    return expectation;
}

ui::MsgResult ScriptedDialogs::showMessage(const ui::MessageBoxRequest& request) {
    // Recorded before matching, so shownBoxes also holds unexpected boxes, and shown_.size() in
    // the failure below is this box's position counted from 1.
    shown_.push_back(request);
    // Recording helps only while the queue is empty. With anything queued, even a file dialog, the
    // box goes through next() and can fail.
    if (recordingBoxes_ && queue_.empty()) return buttonsOf(request.buttons).front();
    std::optional<Expectation> expected = next(Kind::Box, " " + quoted(request.text));
    if (!expected) return buttonsOf(request.buttons).front();

    const ExpectedBox& box = expected->box;
    // Differences are collected first, so a single failure lists every field that is off.
    std::ostringstream diff;
    if (request.text != box.text) {
        diff << "\n  text:    expected " << quoted(box.text) << "\n           actual   "
             << quoted(request.text);
    }
    if (request.buttons != box.buttons) {
        diff << "\n  buttons: expected " << describe(box.buttons) << ", actual "
             << describe(request.buttons);
    }
    if (request.icon != box.icon) {
        diff << "\n  icon:    expected " << describe(box.icon) << ", actual "
             << describe(request.icon);
    }
    if (request.title != box.title) {
        diff << "\n  title:   expected " << quoted(box.title) << ", actual "
             << quoted(request.title);
    }
    if (!diff.str().empty()) {
        ADD_FAILURE() << "message box " << shown_.size()
                      << " differs from its expectation:" << diff.str();
    }
    // The expectation is a local object already out of the queue, so box stays valid even if the
    // callback shows more dialogs or queues more expectations.
    if (box.whileShown) box.whileShown();
    return box.answer;
}

std::optional<std::filesystem::path> ScriptedDialogs::fileDialog(
    Kind kind, const ui::FileDialogRequest& request) {
    // The request is kept even if next() rejects it. The title only words the failure message and
    // is not compared; a test that cares about it looks in fileRequests.
    fileRequests_.push_back(request);
    std::optional<Expectation> expected = next(kind, " titled " + quoted(request.title));
    // Empty for a scripted cancel and for a rejected request alike, so the caller sees a cancelled
    // dialog both times.
    return expected ? expected->file : std::nullopt;
}

std::optional<std::filesystem::path> ScriptedDialogs::openFile(
    const ui::FileDialogRequest& request) {
    return fileDialog(Kind::OpenFile, request);
}

std::optional<std::filesystem::path> ScriptedDialogs::saveFile(
    const ui::FileDialogRequest& request) {
    return fileDialog(Kind::SaveFile, request);
}

std::optional<ui::PrintSettings> ScriptedDialogs::printSetup(const ui::PrintSettings&) {
    std::optional<Expectation> expected = next(Kind::PrintSetup, "");
    return expected ? expected->print : std::nullopt;
}

void ScriptedDialogs::showModal(ui::Form& form) {
    std::optional<Expectation> expected = next(Kind::Modal, " " + form.name());
    if (!expected) return;
    // A wrong name does not stop the script: it still runs, on the form that was actually passed.
    if (expected->formName != form.name()) {
        ADD_FAILURE() << "modal form: expected " << expected->formName << ", actual "
                      << form.name();
    }
    if (expected->modal) expected->modal(form);
}

}  // namespace levora::testing
