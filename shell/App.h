#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/Clock.h"
#include "platform/basic/Error.h"
#include "platform/db/Connection.h"
#include "platform/process/FileLock.h"
#include "platform/process/Launcher.h"
#include "platform/registry/Registry.h"
#include "platform/report/Report.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/FormHost.h"
#include "platform/ui/Grid.h"
#include "shell/Edition.h"
#include "shell/Hook.h"
#include "shell/TaxYear.h"
#include "shell/modules/Errors.h"

namespace levora::shell {

// Message boxes that name no title carry this, in both editions.
inline constexpr std::string_view ProgramTitle = "ZizaraZez";

// What ReportKind and PrintKind hold: the report that the preview window
// shows and the form that the print dialog prints.
namespace reportkind {
inline constexpr int Challan = 1;
inline constexpr int FormBA = 2;
inline constexpr int WealthStatement = 4;
}  // namespace reportkind

// The print dialog that the Print buttons show modally after setting PrintKind.
inline constexpr std::string_view PrintDialogFormName = "frmPrint";

// The program's version as the start form's caption shows it.
struct ProgramVersion {
    int major = 0;
    int minor = 0;
    int revision = 0;
};

// The database password settings. SQLite files carry no password, so the
// values only travel inside connection strings, which the database layer
// never logs or shows; they are given to the program, never kept in source.
struct DatabasePasswords {
    std::string shared;    // wealth-tax, income-tax and forms databases
    std::string assessee;  // the assessee master
};

// The services a program hands to its App. main() owns them (real ones);
// a test owns fakes over a temporary installation. They must outlive the App.
struct AppServices {
    registry::Registry& registry;
    ui::Dialogs& dialogs;
    const basic::Clock& clock;
    process::Launcher& launcher;
    // The folder of the running program: error log, reports, shipped files.
    std::filesystem::path programFolder;
};

// The run's assessee and year. Start-up sets them from the command line; the
// year list's selection sets CurrentAY again, as one value.
struct RunState {
    std::int32_t CurrentAssesseeNo = 0;
    // The selected year: its text is the key of the year's rows, and
    // AYStartYear and the other forms are read from it.
    TaxYear CurrentAY;
    // The command line's year, set once at start-up: the earlier edition's
    // Form BA storage keys its rows by it, whatever year is selected later.
    TaxYear CommandLineYear;
    bool UseResidentialAddress = false;
    bool IsCompany = false;
};

// Where the databases are and the run's connections to them, set at start-up.
struct Connections {
    // The database folder, always ending in a separator: the system builds
    // file paths by appending names to it ("LVDBPath" is stored without one,
    // start-up appends it; an absent value leaves "/").
    std::filesystem::path DBPath;
    db::Connection WTaxConn;      // LVWTax.mdb
    db::Connection AssesseeConn;  // Assessee.mdb
    db::Connection ITConn;        // LVIT.mdb
    db::Connection FormsConn;     // LVForms.mdb
    std::string WTaxConnString;
    std::string AssesseeConnString;
    std::string ITConnString;
    std::string FormsConnString;
    std::string ComputerName;  // set only in a network installation
    bool IsNetwork = false;
    bool IsServer = false;
    bool IsClient = false;
};

// What one form hands to the next: the asset form's mode, the report the
// preview window shows and the form the print dialog prints.
struct HandOver {
    bool FromBusinessAssets = false;  // mode of the asset computation form
    bool FromDeemedAssets = false;
    int ReportKind = 0;  // report of the preview window: 1 challan, 2 Form BA, 4 wealth statement
    int PrintKind = 0;   // what the print dialog prints: 1 challan, 2 Form BA
    // The report of each kind, from the preview or print that made it until
    // the next one of its kind replaces it; closing the preview releases none.
    std::shared_ptr<report::Report> ChallanReport;
    std::shared_ptr<report::Report> FormBAReport;
    std::shared_ptr<report::Report> WealthStatementReport;
    // The year of the return FormBAReport shows, which keeps the year it
    // opened with while the start form's year list moves; empty: the year
    // the start form shows.
    std::string FormBAYear;
    std::string PreviewGridName;  // the urban-land grid while its sheet is shown
};

// What the parts built above the shell, and main(), plug into the App. A
// hook that nobody set throws MissingHook naming it when it is called.
// A start-form box that a schedule's OK fills, and the amount the schedule
// as stored gives it.
struct ScheduleTotal {
    std::string_view box;
    std::string_view caption;
    double amount;
};

struct AppHooks {
    // main() quits its event loop here; a test sets it to see the end.
    Hook<void()> onEndProgram{"onEndProgram"};
    // Prints a grid as a sheet by its own print settings; the front end
    // provides it.
    Hook<void(ui::Grid&)> printGridSheet{"printGridSheet"};
    // Shows a grid's sheet in the sheet preview window; set when the output
    // windows are registered.
    Hook<void(ui::Grid&)> previewGridSheet{"previewGridSheet"};
    // Report output through the front end. printReportPages prints rendered
    // pages on what the person chose in the print setup (a printer, or a PDF
    // file); a printer that cannot start fails with a RuntimeError.
    // exportReportPdf writes the pages as a PDF file and needs no printer.
    Hook<void(const std::vector<report::Page>& pages, const ui::PrintSettings& settings,
              const std::string& documentName)>
        printReportPages{"printReportPages"};
    Hook<void(const std::filesystem::path& file, const std::vector<report::Page>& pages,
              const std::string& title)>
        exportReportPdf{"exportReportPdf"};
    // The start form's statement of wealth tax: makes the statement and
    // shows it in the preview window; set when the output windows are
    // registered.
    Hook<void()> previewWealthStatement{"previewWealthStatement"};
    // Makes the printed Form BA from the screen as it stands (staging and
    // filling included) for the print dialog; set by the part that owns the
    // printed return.
    Hook<std::unique_ptr<report::Report>()> makeFormBAReport{"makeFormBAReport"};
    // Shows the asset computation form in its normal mode, first unloading
    // an instance still loaded for a schedule; set when the asset forms are
    // registered.
    Hook<void(ui::Form* owner)> showAssetFormNormal{"showAssetFormNormal"};
    // The totals the year's stored schedules hand to the start form, read
    // from what they store and worked out as their forms show them, each
    // schedule that cannot be read left out; set when the asset forms are
    // registered.
    Hook<std::vector<ScheduleTotal>()> storedScheduleTotals{"storedScheduleTotals"};
};

// The shared state of a wealth-tax program and the services its forms use.
// One App per run; forms receive it by reference. The state members carry
// the names the system's code uses for them and are plain data: the program
// has one thread, so nothing is guarded.
class App {
  public:
    App(Edition edition, AppServices services);
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    Edition edition() const { return edition_; }
    registry::Registry& registry() const { return services_.registry; }
    ui::Dialogs& dialogs() const { return services_.dialogs; }
    const basic::Clock& clock() const { return services_.clock; }
    process::Launcher& launcher() const { return services_.launcher; }
    const std::filesystem::path& programFolder() const { return services_.programFolder; }
    const Errors& errors() const { return errors_; }

    // The standard error handling of a procedure that traps errors: LogError
    // under the context ("frmImmovable - SaveAssetComputation"), then
    // ShowError. Returns the button pressed, which callers do not act on.
    ui::MsgResult reportError(std::string_view context, const RuntimeError& error) const;

    // The command line as one text, its words separated by single blanks.
    const std::string& commandLine() const { return commandLine_; }
    void setCommandLine(std::string text) { commandLine_ = std::move(text); }
    ProgramVersion version;
    DatabasePasswords passwords;
    // This computer's name as the system reads it; a test may pin it.
    std::function<std::string()> computerNameSource;
    // The lock call of the one-copy-per-year lock (the system's when null); a
    // test may stand in a file system that keeps no locks.
    process::FileLock::LockCall fileLockCall = nullptr;

    // Ends the program at once (the start form's unload): programEnded()
    // turns true, then the onEndProgram hook runs.
    void EndProgram();
    bool programEnded() const { return programEnded_; }

    AppHooks hooks;

    // The SQL text a procedure builds before it runs it.
    std::string SqlText;
    RunState run;
    Connections db;

    HandOver handOver;

    // Forms load on first reference, as the original's default instances
    // did: asking for a form that is not loaded creates it and runs its Load.
    ui::FormHost& forms() { return forms_; }
    ui::Form& form(std::string_view name) { return forms_.form(name); }
    template <class T>
    T& form(std::string_view name) {
        return forms_.form<T>(name);
    }
    // Whether a form of this name is registered: the hub buttons open the
    // forms of other subsystems only once they are part of the program.
    bool hasForm(std::string_view name) const { return registered_.contains(name); }
    // Registers a form class whose constructor takes the App.
    template <class T>
    void registerForm(std::string_view name) {
        registered_.emplace(name);
        forms_.registerForm(std::string(name),
                            [this](ui::FormHost&) { return std::make_unique<T>(*this); });
    }

  private:
    Edition edition_;
    AppServices services_;
    Errors errors_;
    ui::FormHost forms_;
    std::set<std::string, std::less<>> registered_;
    std::string commandLine_;
    bool programEnded_ = false;
};

}  // namespace levora::shell
