/*
 * Builds and runs the window in which a net wealth return is entered. The constructor sets up the
 * controls, places them, wires their events and then lets the extensions attach. The load fills
 * the window from a saved return or, failing that, from the computation, and ends by keeping a
 * snapshot of everything the controls hold. Saving renews that snapshot, and closing asks a
 * question only when the controls differ from it. The storing itself is done by saveReturn, which
 * has to be set from outside this class.
 */
#include "formba/screen/frmFormBA.h"

#include <utility>

#include "formba/screen/FormBADesigns.h"
#include "platform/ui/Keys.h"
#include "shell/frmWealthMain.h"

namespace levora::formba {
namespace {

constexpr std::string_view PanMask = ">?????####?";
constexpr std::string_view DateMask = "##/##/####";
constexpr std::string_view YearMask = "####-####";

// Adds to what the box already holds and does not empty it first, so a second call for the same
// box would double its list.
void fillList(ui::ComboBox& box, const std::vector<std::string>& items) {
    for (const std::string& item : items) box.addItem(item);
}

}  // namespace

frmFormBA::frmFormBA(shell::App& app, std::vector<FormBAExtension> extensions)
    : ui::Form(app.forms(), std::string(FormBAFormName)),
      app_(app),
      extensions_(std::move(extensions)) {
    setMdiChild(true);
    // It fills its parent as a page does: no border, no title bar.
    setBorderStyle(ui::FormBorderStyle::None);
    setShowInTaskbar(false);
    setCaption(std::string(FormBACaption));
    setBackColor(WindowBack);
    move(45, 330, 16965, 14940);
    designControls();
    if (legacy())
        layOutLegacy();
    else
        layOut();
    wireEvents();
    // The extensions come last, in the order of the vector, when every control is placed and
    // wired. A handler that an extension assigns to an event wired above therefore takes the place
    // of the one set here. An extension may leave attach empty.
    for (const FormBAExtension& e : extensions_)
        if (e.attach) e.attach(*this);
}

// Runs without a branch for the edition, so the earlier edition's own controls get their masks,
// lists and captions in both. Only the grid designs at the end depend on the edition.
void frmFormBA::designControls() {
    mskAY.setMask(std::string(YearMask));
    for (ui::MaskedBox* pan : {&mskPAN, &mskReprPAN, &mskVerificationPAN}) {
        pan->setMask(std::string(PanMask));
        // mskPAN_Validate looks for this same character to tell a half-typed PAN from a complete
        // one. Changing it here alone would let incomplete PANs through.
        pan->setPromptChar('_');
    }
    for (ui::MaskedBox* date : {&mskDOB, &mskOriFillDate, &mskValuationDate, &mskVerificationDate,
                                &mskVerificationValuationDate})
        date->setMask(std::string(DateMask));
    mskPin.setMask("######");
    mskVerificationAY.setMask(std::string(YearMask));

    fillList(cboStatus, {"Individual", "Hindu Undivided Family", "Companies"});
    fillList(cboState, stateList());
    fillList(cboCountry, countryList());
    fillList(cboSex, {"Male", "Female"});
    fillList(cboCitizen, {"Yes", "No"});
    fillList(cboReturnCode, {"21- On or before due date u/s 14(1)", "22- After due date u/s 15",
                             "23- Revised Return u/s 15", "24- In response to notice u/s 16(4)(i)",
                             "25- In response to notice u/s 17(1)"});
    fillList(cboResStatus, {"Resident", "Non-Resident", "R-NOR"});
    // cboReturnType_Click compares the chosen text with the word "Original" exactly as spelled
    // here, so the two must change together.
    fillList(cboReturnType, {"Original", "Revised"});
    fillList(cboApplicableSec, {"19(1)", "19(2)", "21A", "21AA(1)", "22(1)"});
    fillList(cboAccountType, {"Saving", "Current"});
    fillList(cboAudited, {"31st July", "30th September", "30th November"});
    fillList(cboReturnTypeSection, {"14", "15", "17"});

    for (ui::TextBox* name : {&txtFirstName, &txtMiddleName, &txtName}) name->setMaxLength(44);
    txtAddress1.setMaxLength(40);
    for (ui::TextBox* box : {&txtAddress2, &txtEmail, &txtReprName, &txtReprAddress})
        box->setMaxLength(75);
    for (ui::TextBox* box : {&txtAddress3, &txtAddress4, &txtTown}) box->setMaxLength(50);
    for (ui::TextBox* box :
         {&txtAggImmovableProperty, &txtAggMovableProperty, &txtAggrValOfJewellery,
          &txtInducibleNetWealth, &txtAggValueOfInterest, &txtNETWEALTHInFigure})
        box->setBackColor(ThreeDLight);
    for (ui::TextBox* box : {&txtAggImmovableProperty,
                             &txtAggMovableProperty,
                             &txtAggrValOfJewellery,
                             &txtInducibleNetWealth,
                             &txtAggValueOfInterest,
                             &txtNETWEALTHInFigure,
                             &txtNetZizaraZez,
                             &txtLateFilingInterest,
                             &txtTotalTaxAndInterest,
                             &txtTaxInterestPaid,
                             &txtAmtPayable,
                             &txtRefundAmount,
                             &txtAmtBTPTotal,
                             &txtAggregateImmovableProperty,
                             &TotalValMovableProp,
                             &txtJewlNetAmtTotal,
                             &txtTotalInterestAmount,
                             &txtMovTotalDeposit,
                             &txtMovAmtBondInvestment,
                             &txtMovAmtPostal,
                             &txtMovAmtFirm,
                             &txtMovAmtOther,
                             &txtTotalValOtherProperty,
                             &txtTotalLiabilityOtherProp,
                             &txtNetAmtOthProperty,
                             &txtTotalPrepaidTax,
                             &txtBalanceTaxAndInterest}) {
        box->setAlignment(ui::Alignment::Right);
        // Every way a person puts text into a figure (keys, pastes) is held
        // to the 14 digits the return files and reads back: refused by
        // name, never cut to 14 characters into another figure.
        box->setAmountEntry(LargestAmount);
    }
    for (ui::TextBox* box : {&txtAmtBTPTotal, &txtAggregateImmovableProperty, &TotalValMovableProp,
                             &txtJewlNetAmtTotal, &txtTotalInterestAmount}) {
        box->setFontName(ui::face::MsSansSerif);
        box->setFontSize(8.25);
        box->setFontBold(true);
    }
    txtTotalInterestAmount.setBackColor(ThreeDLight);
    // Locked against typing, while code can still set the text. A change of that text runs
    // Settlement_Change, as wired in wireEvents.
    txtTotalTaxAndInterest.setLocked(true);
    txtTotalTaxAndInterest.setBackColor(ThreeDLight);
    txtVerificationName.setForeColor(DarkBlue);
    txtVerificationFather.setForeColor(DarkBlue);

    chkFirstReturnYes.setCaption("  Yes");
    chkFirstReturnNo.setCaption(" No");
    // The starting ticks are set before wireEvents has run, so no click handler answers them. Each
    // pair must therefore be consistent as written here: the first-return pair starts at No, the
    // assessed pair at Yes, and the representative pair gets no tick.
    chkFirstReturnNo.setValue(ui::CheckBox::Checked);
    ChkCapacityReprYes.setCaption("Yes");
    ChkCapacityReprNo.setCaption("No");
    chkAssessedToITYes.setCaption("  Yes");
    chkAssessedToITNo.setCaption(" No");
    chkAssessedToITYes.setValue(ui::CheckBox::Checked);
    chkChangeAddressYes.setCaption("Yes");
    chkChangeAddressNo.setCaption("No");
    chkAddrChangeRes.setCaption("A. Residence");
    chkAddrChangeOffice.setCaption("B. Office");
    chkAddrRes.setCaption("A. Residence");
    chkAddrOffice.setCaption("B. Office");

    Label1.setCaption("FORM NO. BB");
    Label31.setCaption("RETURN OF NET WEALTH");
    Label34.setCaption("INDIVIDUALS / HINDU UNDIVIDED FAMILIES / COMPANIES");
    for (ui::Label* title : {&Label1, &Label31}) {
        title->setAlignment(ui::Alignment::Center);
        title->setFontSize(12);
        title->setFontBold(true);
    }
    Label34.setAlignment(ui::Alignment::Center);
    Label3_10.setCaption("A.Y.");
    lblFillFrom.setAlignment(ui::Alignment::Center);
    lblFillFrom.setFontBold(true);

    cmdFillFromComputation.setCaption("Fill From Computation");
    btnGenerate.setCaption("e-Return");
    cmdSave.setCaption("&Save");
    cmdValidatitor.setCaption("&Check With Validator");
    cmdPreview.setCaption("Pre&view");
    btnImport.setCaption("Import XML");
    cmdPrint.setCaption("&Print");
    cmdClose.setCaption("&Close");
    cmdOK.setCaption("&OK");
    // A single & in a caption marks the access key of the letter after it; the doubled one shows
    // as a plain ampersand.
    cmdPDFReturn.setCaption("Return Form && Instruction (pdf File)");
    cmdPopulateFromChallan.setCaption("Fill From Challan Details");
    for (ui::Button* b :
         {&cmdFillFromComputation, &btnGenerate, &cmdSave, &cmdValidatitor, &cmdPreview, &btnImport,
          &cmdPrint, &cmdClose, &cmdPDFReturn, &cmdPopulateFromChallan, &cmdOK}) {
        b->setFontName(ui::face::TimesNewRoman);
        b->setFontSize(9);
        b->setFontBold(true);
    }

    mnuSpreadContext.setCaption("SpreadContextMenu");
    mnuPreviewSheet.setCaption("Preview Sheet");
    mnuPrintSheet.setCaption("Print Sheet");
    mnuDeleteRow.setCaption("Delete Row");
    mnuSpreadContext.setVisible(false);
    mnuFrameContextMenu.setCaption("FrameContextMenu");
    mnuFrameContextMenu.setVisible(false);
    mnuExpand.setCaption("Expand");
    mnuExpandAll.setCaption("Expand All");
    mnuCollapse.setCaption("Collapse");
    mnuCollapseAll.setCaption("Collapse All");
    mnuFindIndex.setCaption("Find Index");

    frPreciousStone.setCaption("Description of Precious and Semi-precious Stones");
    frPreciousStone.setFontBold(true);
    frPreciousStone.setForeColor(DarkRed);
    frPreciousStone.setBackColor(StonesBack);
    frPreciousStone.setVisible(false);

    // The design is looked up by the edition and the grid's name, so the name given in the header
    // has to match the one in the design data. A grid for which the edition has no design is
    // passed over and keeps the size it was constructed with.
    for (ui::Grid* grid :
         {&sprScheduleBTP, &sprImmovableProperty, &sprMovableProperty, &sprJewellery,
          &sprPreciousStone, &sprInducibleNetWealth, &sprAssetInterest, &sprAssetsClaimedExempt,
          &sprScheduleOPR, &sprPrepaidTaxAndInterest, &sprDocumentsAttached})
        if (const GridDesign* design = findGridDesign(app_.edition(), grid->name()))
            designGrid(*grid, *design);
}

// Has to follow designControls: the texts, ticks and lists set there then reach no handler. The
// lambdas hold this, which stays valid for them because the controls that keep them are members of
// the same window.
void frmFormBA::wireEvents() {
    cmdClose.onClick = [this] { cmdClose_Click(); };
    cmdSave.onClick = [this] { cmdSave_Click(); };
    cmdFillFromComputation.onClick = [this] { cmdFillFromComputation_Click(); };
    cmdOK.onClick = [this] { cmdOK_Click(); };
    cboReturnType.onClick = [this] { cboReturnType_Click(); };
    chkFirstReturnYes.onClick = [this] { chkFirstReturnYes_Click(); };
    chkFirstReturnNo.onClick = [this] { chkFirstReturnNo_Click(); };
    chkAssessedToITYes.onClick = [this] { chkAssessedToITYes_Click(); };
    chkAssessedToITNo.onClick = [this] { chkAssessedToITNo_Click(); };
    ChkCapacityReprYes.onClick = [this] { ChkCapacityReprYes_Click(); };
    ChkCapacityReprNo.onClick = [this] { ChkCapacityReprNo_Click(); };
    mskPAN.onValidate = [this](bool& cancel) { mskPAN_Validate(cancel); };
    mnuDeleteRow.onClick = [this] { mnuDeleteRow_Click(); };

    sprScheduleBTP.onChange = [this](int c, int r) { sprScheduleBTP_Change(c, r); };
    sprImmovableProperty.onChange = [this](int c, int r) { sprImmovableProperty_Change(c, r); };
    sprMovableProperty.onChange = [this](int c, int r) { sprMovableProperty_Change(c, r); };
    sprJewellery.onChange = [this](int c, int r) { sprJewellery_Change(c, r); };
    sprInducibleNetWealth.onChange = [this](int c, int r) { sprInducibleNetWealth_Change(c, r); };
    sprAssetInterest.onChange = [this](int c, int r) { sprAssetInterest_Change(c, r); };
    sprScheduleOPR.onChange = [this](int c, int r) { sprScheduleOPR_Change(c, r); };
    // The lambda copies the grid pointer. A capture by reference would leave all seven handlers
    // referring to a loop variable that no longer exists once the loop ends.
    for (ui::Grid* grid : {&sprScheduleBTP, &sprImmovableProperty, &sprJewellery, &sprPreciousStone,
                           &sprAssetInterest, &sprAssetsClaimedExempt, &sprScheduleOPR})
        grid->onAdvance = [this, grid](bool forward) { advancePastLast(*grid, forward); };
    // The key goes on by reference, so that what the handler writes into it reaches the grid. With
    // a copy in between, a handler could not change or drop a key.
    sprImmovableProperty.onKeyDown = [this](int& k, int s) { sprImmovableProperty_KeyDown(k, s); };
    sprMovableProperty.onKeyDown = [this](int& k, int s) { sprMovableProperty_KeyDown(k, s); };
    sprInducibleNetWealth.onKeyDown = [this](int& k, int s) {
        sprInducibleNetWealth_KeyDown(k, s);
    };
    sprAssetInterest.onKeyDown = [this](int& k, int s) { sprAssetInterest_KeyDown(k, s); };
    sprAssetsClaimedExempt.onKeyDown = [this](int& k, int s) {
        sprAssetsClaimedExempt_KeyDown(k, s);
    };
    sprImmovableProperty.onKeyPress = [this](int& k) { sprImmovableProperty_KeyPress(k); };
    sprAssetsClaimedExempt.onKeyPress = [this](int& k) { sprAssetsClaimedExempt_KeyPress(k); };
    sprJewellery.onButtonClicked = [this](int c, int r, int down) {
        sprJewellery_ButtonClicked(c, r, down);
    };
    // The tax-paid grid alone has no menu.
    for (ui::Grid* grid :
         {&sprImmovableProperty, &sprMovableProperty, &sprJewellery, &sprPreciousStone,
          &sprInducibleNetWealth, &sprAssetInterest, &sprAssetsClaimedExempt, &sprScheduleOPR})
        grid->onMouseUp = [this](int b, int, double, double) { gridMouseUp(b); };

    txtAmtBTPTotal.onChange = [this] { txtAmtBTPTotal_Change(); };
    txtAggregateImmovableProperty.onChange = [this] { txtAggregateImmovableProperty_Change(); };
    TotalValMovableProp.onChange = [this] { TotalValMovableProp_Change(); };
    txtJewlNetAmtTotal.onChange = [this] { txtJewlNetAmtTotal_Change(); };
    txtTotalInterestAmount.onChange = [this] { txtTotalInterestAmount_Change(); };
    // One handler serves the five boxes and is not told which of them changed, so it cannot depend
    // on the box that set it off. The shared handlers below work the same way.
    for (ui::TextBox* box :
         {&txtAggImmovableProperty, &txtAggMovableProperty, &txtAggrValOfJewellery,
          &txtInducibleNetWealth, &txtAggValueOfInterest})
        box->onChange = [this] { NetWealthTerm_Change(); };
    txtNetZizaraZez.onChange = [this] { TaxTerm_Change(); };
    txtLateFilingInterest.onChange = [this] { TaxTerm_Change(); };
    txtTotalTaxAndInterest.onChange = [this] { Settlement_Change(); };
    // The box is chosen once, at wiring: txtTotalPrepaidTax in the earlier edition,
    // txtTaxInterestPaid otherwise. The box of the other edition gets no settlement handler.
    taxesPaidBox().onChange = [this] { Settlement_Change(); };
    for (ui::TextBox* box : {&txtMovTotalDeposit, &txtMovAmtBondInvestment, &txtMovAmtPostal,
                             &txtMovAmtFirm, &txtMovAmtOther})
        box->onChange = [this] { OtherPropertyTerm_Change(); };
    txtTotalValOtherProperty.onChange = [this] { OtherPropertyNet_Change(); };
    txtTotalLiabilityOtherProp.onChange = [this] { OtherPropertyNet_Change(); };
    txtNetZizaraZez.onKeyPress = [this](int& k) { txtNetZizaraZez_KeyPress(k); };
    txtLateFilingInterest.onKeyPress = [this](int& k) { txtLateFilingInterest_KeyPress(k); };
}

ui::Form& frmFormBA::startForm() { return app_.form("frmWealthMain"); }

// ---- Load and close ---------------------------------------------------------

void frmFormBA::Form_Load() {
    year_ = app_.run.CurrentAY;
    // If the start form is not loaded, the cast gives null and yearHold_ stays empty; the return
    // then opens without a lock of the year. Otherwise the hold is taken before any saved return
    // is read.
    if (const auto* main =
            dynamic_cast<shell::frmWealthMain*>(app_.forms().loaded(shell::WealthMainFormName)))
        yearHold_ = main->holdShownYear();
    mskAY.setText(year_.text());
    bool fromSavedData = false;
    // The first extension that answers true ends the search. With three extensions, where the
    // first has no reader, the second answers false and the third true, the third supplies the
    // data; had the second answered true, the third would not be called. If none does, the window
    // is filled from the computation below.
    for (const FormBAExtension& e : extensions_)
        if (!fromSavedData && e.loadSavedReturn) fromSavedData = e.loadSavedReturn(*this);
    // A saved return's reader sets the label itself: only a file that was
    // read claims "Filled from Saved Data".
    if (!fromSavedData) {
        FillHeaderFromAssessee();
        FillSchedulesFromComputation();
        lblFillFrom.setCaption(std::string(FilledFromComputation));
        lblFillFrom.setForeColor(Blue);
    }
    // mayClose takes a disabled Save button to mean that no further save is possible, so the
    // button has to be on when a return opens, or closing would offer no save.
    cmdSave.setEnabled(true);
    // As wide as the screen: the parent's client area is the screen here.
    setWindowState(ui::WindowState::Maximized);
    shell::StyleButtons(*this);
    // Taken last, because the fills and the change handlers they set off write into the same boxes
    // that a person types in. A snapshot taken earlier would make an untouched return look
    // changed, and closing it would ask for no reason.
    storedState_ = typedState();
}

// Joins the contents of the controls into one string, in the order controls() gives them. The
// string serves only for comparison with an earlier one from the same window, so it is not parsed
// anywhere here and its form may change freely as long as different contents give different
// strings.
std::string frmFormBA::typedState() const {
    std::string state;
    const auto add = [&state](const std::string& text) {
        state += text;
        // The mark after each text keeps neighbouring boxes apart. Without it, "12" followed by
        // "3" would give the same state as "1" followed by "23", and such an edit would be lost
        // without a question.
        state += '\x1f';
    };
    // Labels, buttons, frames and menus match none of the casts and so do not count as typed. A
    // new kind of input control needs a branch of its own here, or changes made in it will not be
    // noticed at closing.
    for (const ui::Control* c : controls()) {
        if (const auto* box = dynamic_cast<const ui::TextBox*>(c)) {
            add(box->text());
        } else if (const auto* masked = dynamic_cast<const ui::MaskedBox*>(c)) {
            add(masked->text());
        } else if (const auto* combo = dynamic_cast<const ui::ComboBox*>(c)) {
            add(combo->text());
        } else if (const auto* tick = dynamic_cast<const ui::CheckBox*>(c)) {
            add(std::to_string(tick->value()));
        } else if (const auto* grid = dynamic_cast<const ui::Grid*>(c)) {
            // Rows and columns count from 1, and empty cells inside the range are added too, so
            // that a value moved to another cell changes the state. A grid of 4 columns with 2
            // data rows adds 8 texts and then the closing mark; a grid without data adds the mark
            // alone.
            for (int r = 1; r <= grid->dataRowCnt(); ++r)
                for (int col = 1; col <= grid->maxCols(); ++col) add(grid->value(col, r));
            state += '\x1e';
        }
    }
    return state;
}

bool frmFormBA::cmdSave_Click() {
    // An unset store counts as a failed save. In both cases the old snapshot stays, so the return
    // still counts as unsaved and closing asks again.
    if (!saveReturn || !saveReturn()) return false;
    // Taken after the store has run, so that anything the store itself writes into the controls
    // counts as saved.
    storedState_ = typedState();
    return true;
}

bool frmFormBA::mayClose() {
    // Contents are compared, not the fact of editing: a figure changed from 500 to 600 and back to
    // 500 closes without a question.
    if (typedState() == storedState_) return true;
    // The earlier edition saves once per opening: Yes cannot save again.
    if (!cmdSave.enabled())
        return app_.dialogs().msgBox(std::string(SaveUsedQuestion), ui::MsgButtons::YesNo,
                                     ui::MsgIcon::Question) == ui::MsgResult::Yes;
    // Yes means save here, whereas in the question above it means close without saving.
    const ui::MsgResult answer = app_.dialogs().msgBox(
        std::string(UnsavedReturnQuestion), ui::MsgButtons::YesNoCancel, ui::MsgIcon::Question);
    if (answer == ui::MsgResult::Cancel) return false;
    // No closes at once and never reaches the save. Yes closes only if the save succeeds; when it
    // fails, the false result keeps the window open with everything typed still in it.
    return answer == ui::MsgResult::No || cmdSave_Click();
}

void frmFormBA::cmdClose_Click() {
    if (!mayClose()) return;
    // Asked already: the window goes before its parent, which would ask again.
    unload();
    // Without a loaded parent there is nothing more to close.
    if (ui::Form* parent = app_.forms().loaded("frmITMDIParent")) parent->unload();
}

void frmFormBA::Form_QueryUnload(int& cancel, int unloadMode) {
    // The window has no title bar: its parent's close box, the program's end
    // and its own close box all ask; code that unloads it has asked already.
    if (unloadMode != ui::unload_mode::FormCode && !mayClose()) cancel = 1;
}

// ---- Header -----------------------------------------------------------------

void frmFormBA::cboReturnType_Click() {
    // The receipt number and date of the original return matter only for a
    // revised one; what was typed stays either way.
    const bool original = cboReturnType.text() == "Original";
    // Only the exact word "Original" closes the two fields. "Revised", and also a list in which
    // nothing is chosen yet, leaves them open for typing.
    const long back = original ? MenuColour : WindowColour;
    txtReceiptNo.setLocked(original);
    txtReceiptNo.setBackColor(back);
    mskOriFillDate.setEnabled(!original);
    mskOriFillDate.setBackColor(back);
}

void frmFormBA::pairTicked(ui::CheckBox& ticked, ui::CheckBox& other) {
    // Acts only for a box that has just become ticked. Ticking Yes clears No; should that clearing
    // raise a click of its own, the handler of No finds its box unticked and stops, so the two
    // cannot chase each other. Clearing a tick by hand leaves the other box alone, so both may end
    // up empty.
    if (ticked.value() == ui::CheckBox::Checked) other.setValue(ui::CheckBox::Unchecked);
}

void frmFormBA::chkFirstReturnYes_Click() { pairTicked(chkFirstReturnYes, chkFirstReturnNo); }
void frmFormBA::chkFirstReturnNo_Click() { pairTicked(chkFirstReturnNo, chkFirstReturnYes); }
void frmFormBA::chkAssessedToITYes_Click() { pairTicked(chkAssessedToITYes, chkAssessedToITNo); }
void frmFormBA::chkAssessedToITNo_Click() { pairTicked(chkAssessedToITNo, chkAssessedToITYes); }
void frmFormBA::ChkCapacityReprYes_Click() { pairTicked(ChkCapacityReprYes, ChkCapacityReprNo); }
void frmFormBA::ChkCapacityReprNo_Click() { pairTicked(ChkCapacityReprNo, ChkCapacityReprYes); }

// The frame is hidden, not cleared: the stones entered in sprPreciousStone stay there.
void frmFormBA::cmdOK_Click() { frPreciousStone.setVisible(false); }

void frmFormBA::mskPAN_Validate(bool& cancel) {
    // A PAN is left empty or complete, never half typed.
    if (!mskPAN.clipText().empty() && mskPAN.text().find('_') != std::string::npos) cancel = true;
}

void frmFormBA::mnuDeleteRow_Click() {}

void ShowFormBAPrintDialog(shell::App& app, ui::Form& frmFormBA, std::string_view errorContext) {
    // The dialog waits for a person; whatever happens in it, the window ends
    // with the default pointer.
    const ui::MousePointerScope pointer(app.forms(), ui::MousePointer::Default,
                                        ui::MousePointer::Default);
    try {
        // Set before the dialog is shown, because a modal show does not return until the dialog
        // has closed.
        app.handOver.PrintKind = shell::reportkind::FormBA;
        app.form(shell::PrintDialogFormName).show(ui::ShowMode::Modal, &frmFormBA);
    } catch (const RuntimeError& e) {
        // The common dialog's cancel ends the command without a word.
        if (e.number() == err::CommonDialogCancel) return;
        // The failure ends here: it is reported and the caller goes on as after a finished dialog.
        // Exceptions of other types still pass to the caller, with the pointer restored on the way
        // out.
        app.reportError(errorContext, e);
    }
}

void registerFormBAForms(shell::App& app, std::vector<FormBAExtension> extensions) {
    // Registered with the App, so that the hub button knows the window is part
    // of the program, then made with the extensions of this build.
    app.registerForm<frmFormBA>(std::string(FormBAFormName));
    // The maker keeps its own copy of the extensions and gives each window another, so the window
    // can be made again after it was closed. The App is held by reference and has to outlive this
    // registration.
    app.forms().registerForm(std::string(FormBAFormName),
                             [&app, extensions = std::move(extensions)](ui::FormHost&) {
                                 return std::make_unique<frmFormBA>(app, extensions);
                             });
}

}  // namespace levora::formba
