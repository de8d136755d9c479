#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"

namespace levora::ui {

// Dialogs for tests that expect no box: any message fails the test; modal
// forms are only recorded.
class NoDialogs : public Dialogs {
  public:
    NoDialogs() : Dialogs("ZizaraZez") {}
    MsgResult showMessage(const MessageBoxRequest& r) override {
        ADD_FAILURE() << "unexpected box: " << r.text;
        return MsgResult::OK;
    }
    std::optional<std::filesystem::path> openFile(const FileDialogRequest&) override { return {}; }
    std::optional<std::filesystem::path> saveFile(const FileDialogRequest&) override { return {}; }
    std::optional<PrintSettings> printSetup(const PrintSettings&) override { return {}; }
    void showModal(Form& form) override { modalShown.push_back(form.name()); }

    std::vector<std::string> modalShown;
};

}  // namespace levora::ui
