#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

namespace levora::ui {

// Dialogs for tests that expect no box: any message but those a test names
// in expected, in order, fails the test; modal forms are only recorded.
class NoDialogs : public Dialogs {
  public:
    NoDialogs() : Dialogs("ZizaraZez") {}
    MsgResult showMessage(const MessageBoxRequest& r) override {
        if (!expected.empty() && expected.front() == r.text) {
            expected.pop_front();
            return MsgResult::OK;
        }
        ADD_FAILURE() << "unexpected box: " << r.text;
        return MsgResult::OK;
    }
    std::optional<std::filesystem::path> openFile(const FileDialogRequest&) override { return {}; }
    std::optional<std::filesystem::path> saveFile(const FileDialogRequest&) override { return {}; }
    std::optional<PrintSettings> printSetup(const PrintSettings&) override { return {}; }
    void showModal(Form& form) override { modalShown.push_back(form.name()); }

    std::vector<std::string> modalShown;
    std::deque<std::string> expected;
};

}  // namespace levora::ui
