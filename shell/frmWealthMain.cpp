#include "shell/frmWealthMain.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <limits>

#include "platform/basic/Conversions.h"
#include "platform/basic/Strings.h"
#include "platform/db/Recordset.h"
#include "shell/modules/LevoraMod.h"
#include "shell/modules/RegKeys.h"

namespace levora::shell {

namespace {

constexpr std::string_view JetProvider = "Provider=Microsoft.Jet.OLEDB.4.0;Data Source=";
constexpr std::string_view JetPassword = ";Jet OLEDB:Database Password=";

// Thrown by start-up for a command line it cannot work with.
struct ImproperCall {};
struct YearAlreadyOpen {};

bool allDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(),
                                        [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Word 2: a string of digits whose value is above 0 and fits the 32-bit
// assessee number; anything else is an improper call.
std::int32_t assesseeNumber(std::string_view word) {
    if (!allDigits(word)) throw ImproperCall{};
    const auto start = word.find_first_not_of('0');
    if (start == std::string_view::npos) throw ImproperCall{};
    const std::string_view digits = word.substr(start);
    if (digits.size() > 10) throw ImproperCall{};
    const long long number = std::stoll(std::string(digits));
    if (number > std::numeric_limits<std::int32_t>::max()) throw ImproperCall{};
    return static_cast<std::int32_t>(number);
}

// Word 5 is a flag: any word that does not read as the number 1 leaves it
// off, a number too large to read included.
bool readsAsOne(std::string_view word) {
    try {
        return basic::val(word) == 1;
    } catch (const RuntimeError& error) {
        if (error.number() != err::Overflow) throw;
        return false;
    }
}

std::string connectionString(const std::string& folder, std::string_view file,
                             const std::string& password) {
    // A folder or password holding ";" or quotes is quoted, so it is not cut there.
    std::string text(JetProvider);
    text += db::connectionValue(folder + std::string(file));
    text += JetPassword;
    text += db::connectionValue(password);
    return text;
}

}  // namespace

std::vector<std::string> splitCommandLine(std::string_view text) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        const auto blank = text.find(' ', start);
        words.emplace_back(text.substr(start, blank - start));
        if (blank == std::string_view::npos) break;
        start = blank + 1;
    }
    return words;
}

frmWealthMain::frmWealthMain(App& app)
    : ui::Form(app.forms(), std::string(WealthMainFormName)),
      app_(app),
      interestPanel_{frInterest, timInterest, cmdInterest, 373.5, 372},
      prepaidPanel_{frSATax, timSATax, cmdSATaxPayable, 805.5, 816} {
    layOut();
    layOutGrids();
    wireEvents();
}

bool frmWealthMain::IsValidAYText(std::string_view text) {
    if (text.size() != 9 || text[4] != '-') return false;
    const std::string_view first = text.substr(0, 4);
    const std::string_view last = text.substr(5, 4);
    if (!allDigits(first) || !allDigits(last)) return false;
    return basic::val(last) == basic::val(first) + 1;
}

std::string frmWealthMain::exemptionAmount() const {
    if (legacy() && cboFY.text() < "2009-2010") return "1500000";
    return "3000000";
}

std::string frmWealthMain::yearDigits(std::string_view yearText) const {
    return TaxYear(std::string(yearText), app_.edition()).AYStartYear();
}

void frmWealthMain::Form_Load() {
    try {
        app_.db.IsServer = false;
        app_.db.IsClient = false;
        app_.db.IsNetwork = false;
        const auto& registry = app_.registry();
        const std::string mode =
            ReadRegValue(registry, registry::Hive::CurrentUser, LevoraITKey, "IT Installation");
        if (mode == "Server") {
            app_.db.IsNetwork = true;
            app_.db.IsServer = true;
        } else if (mode == "Client") {
            app_.db.IsNetwork = true;
            app_.db.IsClient = true;
        }
        const std::string_view folderValue = app_.db.IsClient ? "LVDBPathServer" : "LVDBPath";
        const std::string folderSetting =
            ReadRegValue(registry, registry::Hive::CurrentUser, SharedKey, folderValue);
        const std::string folder = DatabaseFolder(folderSetting);
        app_.db.DBPath = folder;

        const auto& v = app_.version;
        setCaption("Wealth Tax - Ver " + std::to_string(v.major) + "." + std::to_string(v.minor) +
                   "." + std::to_string(v.revision) + " - " + caption());

        const std::vector<std::string> words = splitCommandLine(app_.commandLine());
        const auto word = [&](std::size_t i) -> const std::string& {
            if (i >= words.size()) throw ImproperCall{};
            return words[i];
        };
        if (!IsValidAYText(word(0))) throw ImproperCall{};
        // The earlier edition selects the command line's year in its list.
        if (legacy() && cboFY.findItem(word(0)) < 0) throw ImproperCall{};
        app_.run.CommandLineYear = TaxYear(word(0), app_.edition());
        app_.run.CurrentAY = app_.run.CommandLineYear;
        app_.run.CurrentAssesseeNo = assesseeNumber(word(1));
        const std::string& status = word(2);
        app_.run.IsCompany = status == "Public_Company" || status == "Private_Company" ||
                             status == "Foreign_Company";
        word(3);
        app_.run.UseResidentialAddress = readsAsOne(word(4));

        // Without the setting every file would be looked for in the root
        // folder, and the first one's absence would hide the real cause.
        if (folderSetting.empty())
            throw RuntimeError(db::dberr::FileNotFound,
                               std::string(DatabasePathNotFoundText) + ": the registry file " +
                                   registry.file(registry::Hive::CurrentUser).string() +
                                   " holds no value \"" + std::string(folderValue) + "\" under \"" +
                                   std::string(SharedKey) + "\".");
        app_.db.WTaxConnString = connectionString(folder, "LVWTax.mdb", app_.passwords.shared);
        app_.db.AssesseeConnString =
            connectionString(folder, "Assessee.mdb", app_.passwords.assessee);
        app_.db.ITConnString = connectionString(folder, "LVIT.mdb", app_.passwords.shared);
        app_.db.FormsConnString = connectionString(folder, "LVForms.mdb", app_.passwords.shared);
        if (!app_.db.AssesseeConn.isOpen()) app_.db.AssesseeConn.open(app_.db.AssesseeConnString);
        if (!app_.db.WTaxConn.isOpen()) app_.db.WTaxConn.open(app_.db.WTaxConnString);
        if (!app_.db.ITConn.isOpen()) app_.db.ITConn.open(app_.db.ITConnString);
        if (!app_.db.FormsConn.isOpen()) app_.db.FormsConn.open(app_.db.FormsConnString);
        // The engine reads a write-protected file without a word and refuses
        // only the store at Exit, when the typing would be lost.
        if (app_.db.WTaxConn.readOnly())
            app_.dialogs().msgBox(
                app_.db.WTaxConn.path().string() + std::string(WriteProtectedText),
                ui::MsgButtons::OK, ui::MsgIcon::Exclamation);

        // One copy per assessee and year, on this computer and on others that
        // share the folder: a second copy would store over the first's work.
        // The lock is of the year the window opens, whatever the command line
        // names; the system drops the lock of a copy that ended, however it ended.
        if (!lockYear(legacy() ? word(0) : cboFY.list(0))) throw YearAlreadyOpen{};

        if (app_.db.IsNetwork) {
            // The system's name buffer holds 15 characters and a NUL.
            std::string name = app_.computerNameSource ? app_.computerNameSource() : "";
            name = basic::trim(basic::left(name.substr(0, name.find('\0')), 15));
            app_.db.ComputerName = name;
            // The lock rows name the year of the command line.
            app_.SqlText =
                "Delete From WTaxAssesseeLocking Where ComputerName = ? And AssesseeNo = ? "
                "And FY = ?";
            app_.db.WTaxConn.execute(
                app_.SqlText, {name, app_.run.CurrentAssesseeNo, app_.run.CommandLineYear.text()});
        }

        InitializecontrolsAndVars();
        if (legacy()) {
            // Selecting the command line's year runs the year selection.
            cboFY.setText(app_.run.CommandLineYear.text());
            app_.run.CurrentAY = app_.run.CommandLineYear;
            mskValuationDate.setText("31/03/" + app_.run.CommandLineYear.AYStartYear());
        } else {
            cboFY.setListIndex(0);
            mskValuationDate.setText("31/03/" + app_.run.CurrentAY.AYStartYear());
        }
        StyleButtons(*this);
        mnuZizaraZez.setVisible(false);
        txtExemptedAmount.setText(exemptionAmount());
    } catch (const ImproperCall&) {
        app_.dialogs().msgBox(std::string(ImproperCallText), ui::MsgButtons::OK,
                              ui::MsgIcon::Critical);
        unload();
    } catch (const YearAlreadyOpen&) {
        app_.dialogs().msgBox(std::string(YearAlreadyOpenText), ui::MsgButtons::OK,
                              ui::MsgIcon::Critical);
        unload();
    } catch (const RuntimeError& error) {
        app_.reportError("frmWealthMain - Form_Load", error);
    }
}

void frmWealthMain::InitializecontrolsAndVars() {
    try {
        app_.SqlText = "SELECT Assessee_Name FROM AssesseeInfo WHERE AssesseeNo = ?";
        db::Recordset rs;
        rs.open(app_.SqlText, app_.db.AssesseeConn, db::CursorType::ForwardOnly,
                db::LockType::ReadOnly, {app_.run.CurrentAssesseeNo});
        if (!rs.eof()) txtAssesseeName.setText(rs.field("Assessee_Name").textOr(""));
    } catch (const RuntimeError& error) {
        app_.reportError("frmWealthMain - InitializecontrolsAndVars", error);
    }
}

std::string yearHeldText(std::string_view year, std::string_view shownYear) {
    return "The year " + std::string(year) +
           " of this assessee is already open in another window of Wealth Tax. Work on it there; "
           "this window stays on " +
           std::string(shownYear) + ", so that neither stores over the other.";
}

bool frmWealthMain::lockYear(const std::string& year) {
    if (year == shownYear_) return true;
    const std::filesystem::path file =
        app_.db.DBPath /
        ("LVWTax-" + std::to_string(app_.run.CurrentAssesseeNo) + "-" + year + ".lock");
    std::shared_ptr<process::FileLock> lock = heldLocks_[year].lock();
    try {
        if (!lock) lock = process::FileLock::tryAcquire(file, app_.fileLockCall);
        if (!lock) return false;
        heldLocks_[year] = lock;
    } catch (const RuntimeError& error) {
        app_.errors().LogError("frmWealthMain - lockYear", error);
        if (!lockFailureSaid_) {
            lockFailureSaid_ = true;
            app_.dialogs().msgBox(error.description() + std::string(YearLockFailedText),
                                  ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
        }
    }
    // Only with the new year's lock taken is the year no longer shown let go,
    // once no window works on it any more.
    yearLock_ = std::move(lock);
    shownYear_ = year;
    return true;
}

void frmWealthMain::putYearListBack() {
    restoringYear_ = true;
    try {
        cboFY.setListIndex(cboFY.findItem(shownYear_));
    } catch (...) {
        restoringYear_ = false;
        throw;
    }
    restoringYear_ = false;
}

void frmWealthMain::cboFY_Click() {
    if (restoringYear_) return;
    const std::string year = cboFY.text();
    if (year != shownYear_) {
        const std::string shown = shownYear_;
        // The shown year stays locked while the person is asked below, so
        // that taking its lock back cannot be refused.
        const std::shared_ptr<process::FileLock> shownLock = yearLock_;
        if (!lockYear(year)) {
            app_.dialogs().msgBox(yearHeldText(year, shownYear_), ui::MsgButtons::OK,
                                  ui::MsgIcon::Exclamation);
            putYearListBack();
            return;
        }
        // The year's load below replaces what was typed for the year shown,
        // which a store still keys by (CurrentAY moves with the load).
        if (!typedWorkLetsGo()) {
            lockYear(shown);
            putYearListBack();
            return;
        }
    }
    app_.run.CurrentAY = TaxYear(year, app_.edition());
    mskValuationDate.setText("31/03/" + app_.run.CurrentAY.AYStartYear());
    ClearTaxComputation();
    txtExemptedAmount.setText(exemptionAmount());
    yearOpened_ = true;
    LoadZizaraZezComputation();
    LoadPrepaidTaxes();
    SayWhereSchedulesDisagree();
    storedState_ = typedState();
}

void frmWealthMain::SayWhereSchedulesDisagree() {
    // A computation that could not be read has been reported already.
    if (!computationLoaded_ || !app_.hooks.storedScheduleTotals.isSet()) return;
    std::string lines;
    for (const ScheduleTotal& total : app_.hooks.storedScheduleTotals()) {
        const std::string shown = control<ui::TextBox>(total.box).text();
        if (basic::val(shown) == total.amount) continue;
        lines += "\n" + std::string(total.caption) + ": " + basic::numberToText(basic::val(shown)) +
                 " in the computation, " + basic::numberToText(total.amount) + " in the schedule";
    }
    if (lines.empty()) return;
    app_.dialogs().msgBox(std::string(ScheduleDisagreementText) + lines + "\n" +
                              std::string(ScheduleDisagreementRemedy),
                          ui::MsgButtons::OK, ui::MsgIcon::Exclamation);
}

void frmWealthMain::showHubForm(std::string_view name, bool hideStartForm) {
    ui::Form& form = app_.form(name);
    form.setEnabled(true);
    form.show(ui::ShowMode::Modeless, hideStartForm ? this : nullptr);
    if (hideStartForm) hide();
}

// The asset, challan and return windows belong to other parts of the
// program; a button whose window is not part of this build does nothing.
void frmWealthMain::cmdAssets_Click() {
    if (!app_.hasForm("frmImmovable")) return;
    app_.handOver.FromBusinessAssets = false;
    app_.handOver.FromDeemedAssets = false;
    app_.hooks.showAssetFormNormal(this);
    hide();
}

void frmWealthMain::cmdDeemedAssets_Click() {
    if (!app_.hasForm("frmDeemedAsset")) return;
    app_.handOver.FromDeemedAssets = true;
    showHubForm("frmDeemedAsset", true);
}

void frmWealthMain::cmdExemptedAsset_Click() {
    if (!app_.hasForm("frmAssetExempt")) return;
    showHubForm("frmAssetExempt", true);
}

void frmWealthMain::cmdChallan_Click() {
    if (!app_.hasForm("frmChallan282")) return;
    app_.form("frmChallan282").show();
}

void frmWealthMain::cmdPreview_Click() {
    if (!app_.hasForm("frmRepPreview")) return;
    app_.hooks.previewWealthStatement();
}

void frmWealthMain::cmdformBA_Click() {
    if (!app_.hasForm("frmFormBA")) return;
    app_.form("frmITMDIParent").show();
    app_.form("frmFormBA").show();
}

bool frmWealthMain::storeAsExitDoes() {
    bool storeUnread = false;
    if (yearOpened_ && (!computationLoaded_ || !prepaidLoaded_)) {
        const ui::MsgResult answer = app_.dialogs().msgBox(
            std::string(UnreadYearQuestion), ui::MsgButtons::YesNoCancel, ui::MsgIcon::Question);
        if (answer == ui::MsgResult::Cancel) return false;
        storeUnread = answer == ui::MsgResult::Yes;
    }
    try {
        return SaveComputation(storeUnread);
    } catch (const RuntimeError& error) {
        app_.reportError("Wealth Tax Main - cmdMainExit_Click", error);
        return false;
    }
}

bool frmWealthMain::editingWindowsLetGo() {
    // Each window asks about its own unsaved edits as it closes, as its close
    // box does: the program's end would lose them without a word.
    for (const std::string_view name : {"frmFormBA", "frmChallan282"}) {
        ui::Form* form = app_.forms().loaded(name);
        if (form != nullptr && !app_.forms().unload(*form, ui::unload_mode::AppWindows))
            return false;
    }
    return true;
}

bool frmWealthMain::typedWorkLetsGo() {
    if (!yearOpened_ || typedState() == storedState_) return true;
    const ui::MsgResult answer = app_.dialogs().msgBox(
        std::string(UnsavedCloseQuestion), ui::MsgButtons::YesNoCancel, ui::MsgIcon::Question);
    if (answer == ui::MsgResult::Cancel) return false;
    return answer == ui::MsgResult::No || storeAsExitDoes();
}

void frmWealthMain::cmdMainExit_Click() {
    // After a failed save the error has been shown; the form stays open so
    // nothing typed is lost.
    if (editingWindowsLetGo() && storeAsExitDoes()) unload();
}

void frmWealthMain::Form_QueryUnload(int& cancel, int unloadMode) {
    // The close button ends the program without storing, as it always did;
    // but what was typed is not lost without a word.
    if (unloadMode == ui::unload_mode::FormControlMenu &&
        (!editingWindowsLetGo() || !typedWorkLetsGo())) {
        cancel = 1;
        return;
    }
    app_.db.AssesseeConn.close();
    app_.db.WTaxConn.close();
    app_.EndProgram();
}

}  // namespace levora::shell
