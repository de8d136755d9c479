#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Recordset.h"
#include "platform/db/Value.h"
#include "platform/process/FileLock.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "shell/App.h"
#include "shell/modules/LevoraMod.h"

namespace levora::shell {

inline constexpr std::string_view WealthMainFormName = "frmWealthMain";
inline constexpr std::string_view ImproperCallText = "Improper call to 'Wealth Tax'";
// Start-up without the database folder setting, in the words of the update utility.
inline constexpr std::string_view DatabasePathNotFoundText = "Database Path Not found";
// Asked when the title bar's close button would lose what was typed.
inline constexpr std::string_view UnsavedCloseQuestion =
    "The computation of this year has changes that are not stored. Store them before closing?";
// Said by a second start for an assessee's year that a running copy holds.
inline constexpr std::string_view YearAlreadyOpenText =
    "This assessee's year is already open in another window of Wealth Tax. Work on it there; "
    "this copy closes, so that neither stores over the other.";
// Said when the year list picks a year that a running copy holds; the window
// stays on the year it shows.
std::string yearHeldText(std::string_view year, std::string_view shownYear);
// Said, once a run, after what keeps the year's lock from being taken.
inline constexpr std::string_view YearLockFailedText =
    "\nThis window goes on without the lock that keeps an assessee's year open in one window of "
    "Wealth Tax only: if another window opens the same year, one will store over the other.";
// Said at start-up when the computations' database is write-protected.
inline constexpr std::string_view WriteProtectedText =
    " is write-protected: nothing typed can be stored in it. Make the file writable before you "
    "Exit; Exit then stores the year without a restart.";
// Exit's question when the year's stored figures could not be read.
inline constexpr std::string_view UnreadYearQuestion =
    "The stored computation could not be read when the year was opened. Store what is shown "
    "now in its place?";
// Said when the year opens with a stored computation that the schedules
// stored behind it disagree with (their OK stores them; only Exit stores the
// computation); a line per box follows, then the remedy.
inline constexpr std::string_view ScheduleDisagreementText =
    "The stored computation of this year does not agree with the schedules stored behind it:";
inline constexpr std::string_view ScheduleDisagreementRemedy =
    "Open each schedule named and press its OK to bring the computation in line; Exit then "
    "stores it.";
inline constexpr std::string_view DeleteRowsQuestion =
    "Do you want to delete the selected row(s) ?";

// The words of the command line, split at single blanks: two blanks in a row
// make an empty word.
std::vector<std::string> splitCommandLine(std::string_view text);

// A stored date as "dd/MM/yyyy": a date value, or a text that reads as a
// day-first or stored ISO date; "" for anything else, Null included.
std::string storedDateText(const db::Value& value);

// A stored prepaid-tax line with neither a text nor an amount in it, as a
// line that nothing was typed in would be stored.
bool blankPrepaidLine(const db::Recordset& rs);

// The start form: start-up, the net-wealth and tax computation, its storage,
// the sliding panels with the enclosure and prepaid-tax grids, and the hub
// buttons that open the other windows.
class frmWealthMain : public ui::Form {
  public:
    explicit frmWealthMain(App& app);

    App& app() const { return app_; }

    // Start-up and shutdown.
    void Form_Load() override;
    void Form_QueryUnload(int& cancel, int unloadMode) override;
    static bool IsValidAYText(std::string_view text);
    void InitializecontrolsAndVars();
    void cboFY_Click();
    // The lock of the year shown, for a window that goes on working on that
    // year: the year stays locked while it holds the copy, whatever the year
    // list shows meanwhile. Null when no lock could be taken.
    std::shared_ptr<const process::FileLock> holdShownYear() const { return yearLock_; }
    void cmdAssets_Click();
    void cmdDeemedAssets_Click();
    void cmdExemptedAsset_Click();
    void cmdChallan_Click();
    void cmdPreview_Click();
    void cmdformBA_Click();
    void cmdMainExit_Click();

    // The computation chain.
    void txtAssetsSec2ea_Change();
    void txtTotalAssets_Change();
    void txtAssetsChargeableToWTax_Change();
    void txtNetWealth_Change();
    void txtNetWealthRoundedOff_Change();
    void txtTaxableWealth_Change();
    void txtZizaraZezLiability_Change();
    void txtInterest_Change();
    void txtTaxIntPayable_Change();
    void mskDueDate_Change();
    void mskRetDate_Change();
    void chkAudited_Click();
    void ClearTaxComputation();
    // Months of interest u/s 17(B) from the two date boxes.
    int InterestMonths() const;

    // Storage. SaveComputation answers whether it succeeded, so Exit can stay.
    void LoadZizaraZezComputation();
    void LoadPrepaidTaxes();
    // Says which boxes of the loaded computation disagree with the totals of
    // the schedules stored behind them; shows nothing when all agree.
    void SayWhereSchedulesDisagree();
    // The two parts of the year's store, inside SaveComputation's transaction.
    void SaveZizaraZezComputation();
    void SavePrepaidTaxes();
    // Stores the year all or nothing. What the year load could not read is
    // stored only when storeUnread.
    bool SaveComputation(bool storeUnread = false);
    // Stores the year as Exit does (asking first about a year that never
    // loaded); false when the person cancelled or the store failed.
    bool storeAsExitDoes();
    // The open return and challan windows close first, each asking about
    // what was typed in it; false when one stays open.
    bool editingWindowsLetGo();
    // Asks whether what was typed for the year shown and not stored yet is
    // to be stored (Yes stores it as Exit does); false when the person
    // cancelled or the store failed, so the year's work stays on screen.
    bool typedWorkLetsGo();
    // The stored boxes and grids as they stand, to tell whether anything
    // typed since the load or the last store would be lost.
    std::string typedState() const;
    void SavePrepaidTaxPanel();
    void LoadPrepaidTaxPanel();
    // A prepaid line that nothing was typed in: it is neither stored nor
    // copied into the return.
    bool prepaidRowBlank(int row) const;
    // The open prepaid-tax panel stores its lines only when it closes; a
    // reader of PrePaidTaxes calls this first, so it sees what was typed.
    void StoreOpenPrepaidPanel();

    // Panels and grids.
    void cmdEnclosure_Click();
    void cmdInterest_Click();
    void cmdSATaxPayable_Click();
    void timInterest_Timer();
    void timSATax_Timer();
    void sprEnclosure_Advance(bool forward);
    void sprSATax_Change(int col, int row);
    void mnuPreviewSheet_Click();
    void mnuPrintSheet_Click();

    // Title strip and year.
    FpButton fpBtnLblNetWealth{*this, "fpBtnLblNetWealth"};
    ui::Label lblFY{*this, "lblFY"};
    ui::ComboBox cboFY{*this, "cboFY", ui::ComboStyle::DropDownList};
    ui::Label lblAssesseeName{*this, "lblAssesseeName"};
    ui::TextBox txtAssesseeName{*this, "txtAssesseeName"};
    ui::Label lblValuationDate{*this, "lblValuationDate"};
    ui::MaskedBox mskValuationDate{*this, "mskValuationDate"};

    // The computation, top to bottom.
    ui::Frame Frame1{*this, "Frame1"};
    ui::Label lblRs{*this, "lblRs"};
    ui::TextBox txtAssetsSec2ea{*this, "txtAssetsSec2ea"};
    ui::TextBox txtDeemedAssets{*this, "txtDeemedAssets"};
    ui::TextBox txtTotalAssets{*this, "txtTotalAssets"};
    ui::TextBox txtExemptedAssets{*this, "txtExemptedAssets"};
    ui::TextBox txtAssetsChargeableToWTax{*this, "txtAssetsChargeableToWTax"};
    ui::TextBox txtLessDebt{*this, "txtLessDebt"};
    ui::TextBox txtNetWealth{*this, "txtNetWealth"};
    ui::TextBox txtNetWealthRoundedOff{*this, "txtNetWealthRoundedOff"};
    ui::TextBox txtExemptedAmount{*this, "txtExemptedAmount"};
    ui::TextBox txtTaxableWealth{*this, "txtTaxableWealth"};
    ui::TextBox txtZizaraZezLiability{*this, "txtZizaraZezLiability"};
    ui::TextBox txtInterest{*this, "txtInterest"};
    ui::TextBox txtTaxIntPayable{*this, "txtTaxIntPayable"};
    ui::TextBox txtPrepaidTax{*this, "txtPrepaidTax"};
    ui::TextBox txtBalanceTaxIntPayable{*this, "txtBalanceTaxIntPayable"};
    ui::TextBox txtTaxRefund{*this, "txtTaxRefund"};
    std::vector<std::unique_ptr<ui::Label>> amountLabels;
    FpButton cmdAssets{*this, "cmdAssets"};
    FpButton cmdDeemedAssets{*this, "cmdDeemedAssets"};
    FpButton cmdExemptedAsset{*this, "cmdExemptedAsset"};
    FpButton cmdInterest{*this, "cmdInterest"};
    FpButton cmdSATaxPayable{*this, "cmdSATaxPayable"};
    ui::Label lblEnclosure{*this, "lblEnclosure"};
    FpButton cmdEnclosure{*this, "cmdEnclosure"};

    // Interest u/s 17(B).
    ui::Frame frInterest{*this, "frInterest"};
    ui::CheckBox chkAudited{*this, "chkAudited"};
    ui::Label lblDueDate{*this, "lblDueDate"};
    ui::MaskedBox mskDueDate{*this, "mskDueDate"};
    ui::Label lblRetDate{*this, "lblRetDate"};
    ui::MaskedBox mskRetDate{*this, "mskRetDate"};
    ui::Timer timInterest{*this, "timInterest"};

    // Prepaid taxes and enclosures.
    ui::Frame frSATax{*this, "frSATax"};
    ui::Grid sprSATax{*this, "sprSATax", 6, 500};
    ui::Timer timSATax{*this, "timSATax"};
    ui::Frame frEnclosure{*this, "frEnclosure"};
    ui::Grid sprEnclosure{*this, "sprEnclosure", 2, 5};

    // Hub and storage buttons.
    FpButton cmdformBA{*this, "cmdformBA"};
    FpButton cmdChallan{*this, "cmdChallan"};
    FpButton cmdPreview{*this, "cmdPreview"};
    FpButton cmdMainExit{*this, "cmdMainExit"};
    FpButton cmdSave1{*this, "cmdSave1"};

    // The grids' pop-up menu.
    ui::Menu mnuZizaraZez{*this, "mnuZizaraZez"};
    ui::Menu mnuAddrows{*this, "mnuAddrows", &mnuZizaraZez};
    ui::Menu mnuDeleteRows{*this, "mnuDeleteRows", &mnuZizaraZez};
    ui::Menu mnuPreviewSheet{*this, "mnuPreviewSheet", &mnuZizaraZez};
    ui::Menu mnuPrintSheet{*this, "mnuPrintSheet", &mnuZizaraZez};

  private:
    // The lock of the year this window shows and stores, so that no other copy
    // opens it. A lock that could not be taken (said once) stands as null.
    std::shared_ptr<process::FileLock> yearLock_;
    // Every year's lock while anything still holds it (the return window keeps
    // the year it opened with), so that coming back to that year takes the same
    // lock rather than being refused by its own.
    std::map<std::string, std::weak_ptr<process::FileLock>> heldLocks_;
    // The year whose lock is held: the year the window shows.
    std::string shownYear_;
    bool lockFailureSaid_ = false;
    // The year list is being put back on the shown year after a refusal.
    bool restoringYear_ = false;
    std::string storedState_;

    // One sliding panel: its frame, timer, button and steps.
    struct SlidingPanel {
        ui::Frame& frame;
        ui::Timer& timer;
        FpButton& button;
        double widthStep;
        double leftStep;
        int direction = 0;  // 1 opening, 0 closing
        int counter = 1;
    };

    bool legacy() const { return app_.edition() == Edition::Legacy; }
    // Takes the locks that showing `year` needs and lets go of those it does
    // not; false, with nothing changed, when another copy holds one.
    bool lockYear(const std::string& year);
    // Puts the year list back on the year shown, without its handler.
    void putYearListBack();
    void layOut();
    void wireEvents();
    void layOutGrids();
    std::string exemptionAmount() const;
    // The year text's four digits that date the valuation and the due dates.
    std::string yearDigits(std::string_view yearText) const;
    void writeInterest(bool rounded);
    void showHubForm(std::string_view name, bool hideStartForm);
    void startSlide(SlidingPanel& panel);
    void slideStep(SlidingPanel& panel, std::string_view context);
    void gridKeyDown(ui::Grid& grid, int keyCode);
    void gridKeyPress(ui::Grid& grid, int keyAscii);
    void gridMouseUp(int button);
    ui::Grid* focusedGrid() const;
    void setSheetPrintSettings(ui::Grid& grid) const;
    // The prepaid-tax rows, for the year load and Exit or for the panel.
    void writePrepaidRows(bool panel);
    void fillPrepaidRows(bool panel);

    App& app_;
    SlidingPanel interestPanel_;
    SlidingPanel prepaidPanel_;
    // Whether the year's stored computation and prepaid taxes were read; a
    // failed read keeps them out of the save at Exit unless the person says so.
    bool computationLoaded_ = false;
    bool prepaidLoaded_ = false;
    // A year was selected, so its load ran (start-up may stop before that).
    bool yearOpened_ = false;
    // The prepaid panel's last store failed, so its grid is newer than the tables.
    bool prepaidPanelUnsaved_ = false;
};

}  // namespace levora::shell
