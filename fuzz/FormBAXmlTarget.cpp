/*
 * Drives a whole application through two XML paths and compares its reaction with a direct parse
 * of the same bytes. One harness is built on the first input and kept for the process, so
 * databases, forms and recorded dialog texts carry over from input to input. Each run imports the
 * bytes through the open return window, then closes it, stores the bytes as the data file and
 * opens the window again. The dialogs object supplies the chosen path and records the messages,
 * which is how both checks learn whether the input was refused.
 */
#include "fuzz/FormBAXmlTarget.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>

#include "dbupdate/steps/StepEngine.h"
#include "formba/documents/FormBADocuments.h"
#include "formba/documents/ReturnFiles.h"
#include "formba/screen/frmFormBA.h"
#include "platform/basic/Clock.h"
#include "platform/xml/Document.h"
#include "shell/App.h"
#include "shell/frmITMDIParent.h"
#include "shell/frmWealthMain.h"
#include "testing/FakeLauncher.h"
#include "testing/TempInstallation.h"

namespace levora::fuzz {
namespace {

// Answers every box with its first button and keeps the texts.
class Dialogs : public ui::Dialogs {
  public:
    ui::MsgResult showMessage(const ui::MessageBoxRequest& request) override {
        shown.push_back(request.text);
        return ui::MsgResult::OK;
    }
    std::optional<std::filesystem::path> openFile(const ui::FileDialogRequest&) override {
        return chosen;
    }
    std::optional<std::filesystem::path> saveFile(const ui::FileDialogRequest&) override {
        return std::nullopt;
    }
    std::optional<ui::PrintSettings> printSetup(const ui::PrintSettings&) override {
        return std::nullopt;
    }
    // Hiding the form at once lets a modal call return with nobody there to close it.
    void showModal(ui::Form& form) override { form.hide(); }

    // Grows for the life of the process, so a check notes the size beforehand and looks only at
    // later texts.
    std::vector<std::string> shown;
    std::optional<std::filesystem::path> chosen;
};

// Aborting turns a failed check into a crash, which libFuzzer reports with the input that caused
// it.
[[noreturn]] void broken(const char* promise) {
    std::fprintf(stderr, "broken promise: %s\n", promise);
    std::abort();
}

class Harness {
  public:
    Harness() {
        db::Connection wtax = install_.open("LVWTax.mdb");
        for (const auto& step : dbupdate::wealthTaxSteps()) dbupdate::runStep(step, &wtax);
        db::Connection assessee = install_.open("Assessee.mdb");
        for (const auto& step : dbupdate::assesseeDatabaseSteps())
            dbupdate::runStep(step, &assessee);
        std::filesystem::create_directories(install_.databaseFolder() / formba::DataFileFolder);
        app_ = std::make_unique<shell::App>(
            shell::Edition::Current, shell::AppServices{install_.registry(), dialogs_, clock_,
                                                        launcher_, install_.programFolder()});
        app_->setCommandLine("2014-2015 1234 Individual X 0");
        app_->computerNameSource = [] { return std::string("FUZZ"); };
        shell::registerShellForms(*app_);
        formba::registerFormBAForms(*app_, {formba::FormBADocumentsExtension()});
        // importFile clicks in an open return window, so one must exist before the first run;
        // later runs use the one openWithDataFile left open.
        start().cmdformBA_Click();
    }

    void run(const std::string& bytes) {
        importFile(bytes);
        openWithDataFile(bytes);
    }

  private:
    shell::frmWealthMain& start() {
        return app_->form<shell::frmWealthMain>(shell::WealthMainFormName);
    }
    formba::frmFormBA& window() { return app_->form<formba::frmFormBA>(formba::FormBAFormName); }

    static void write(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    }

    bool invalidMessageShown(std::size_t before) const {
        for (std::size_t i = before; i < dialogs_.shown.size(); ++i)
            if (dialogs_.shown[i] == formba::InvalidXmlMessage) return true;
        return false;
    }

    void importFile(const std::string& bytes) {
        const auto path = install_.root() / "import.xml";
        write(path, bytes);
        dialogs_.chosen = path;
        const std::size_t before = dialogs_.shown.size();
        window().btnImport.click();
        const bool readable = xml::Document::parse(bytes).hasDocumentElement();
        // The two flags must differ: unreadable input (false) without the message (false) compares
        // equal and aborts, and so does readable input with the message.
        if (readable == invalidMessageShown(before))
            broken("import tells an unreadable file apart");
    }

    void openWithDataFile(const std::string& bytes) {
        window().unload();
        // The old window has to be gone before the click below, so that a new one opens and reads
        // the bytes just written.
        app_->forms().doEvents();
        write(formba::DataFilePath(*app_, false), bytes);
        const std::size_t before = dialogs_.shown.size();
        start().cmdformBA_Click();
        const bool readable = xml::Document::parse(bytes).hasDocumentElement();
        if (readable == invalidMessageShown(before))
            broken("the load tells an unreadable file apart");
        const bool claims = window().lblFillFrom.caption() == formba::FilledFromSavedData;
        if (claims != readable) broken("the label claims saved data only when it was read");
    }

    // Members are destroyed in reverse order, so app_ stays last: it goes before the installation,
    // dialogs, clock and launcher it was built with.
    testing::TempInstallation install_;
    Dialogs dialogs_;
    basic::ManualClock clock_{std::chrono::local_days{std::chrono::year{2014} / 8 / 1}};
    testing::FakeLauncher launcher_;
    std::unique_ptr<shell::App> app_;
};

}  // namespace

int FormBAXmlInput(const std::uint8_t* data, std::size_t size) {
    static Harness harness;
    harness.run(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}

}  // namespace levora::fuzz
