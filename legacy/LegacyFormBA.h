#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formba/screen/frmFormBA.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "shell/App.h"
#include "shell/GridFill.h"

namespace levora::legacy {

using formba::FormBAFormName;
// The blank return form, beside the programs; the build renders it from the
// earlier edition's printed Form BA.
inline constexpr std::string_view BlankReturnFormFile = "Form BA.pdf";

// The earlier edition's part of the Form BA screen: its handlers attached to
// the screen's controls, the frames without borders, and the PAN shape check
// of the header fill.
formba::FormBAExtension earlierEditionFormBA(shell::App& app);

using ui::controlText;

// The stored columns of a grid the screen saves (sprPrepaidTaxAndInterest,
// sprDocumentsAttached, sprAssetsClaimedExempt); none for another grid.
std::span<const shell::CellFill> storedCells(std::string_view grid);

// What the earlier edition adds to the Form BA screen: the return saved into
// the [Form BA] tables, the prepaid tax filled from saved challans and the
// page handlers of its own controls. It works on the screen's controls by
// name and keeps nothing of its own, so a copy is as good as the original;
// attach() hands copies to the controls' events.
class LegacyFormBA {
  public:
    // blnFormBAChanged is the screen's public flag that edits of the header set.
    LegacyFormBA(shell::App& app, formba::frmFormBA& screen, bool& blnFormBAChanged);

    // Wires the handlers below to the screen's controls.
    void attach();

    // ---- Saving into the tables ----
    // Stores the header, the prepaid lines and the documents in one
    // transaction; refuses, with a message, an amount that is not a finite
    // number. False when nothing was stored (the reason has been shown).
    bool cmdSave_Click();
    // The first amount the save would refuse, named for the message.
    std::optional<std::string> UnusableAmount() const;
    // Each rewrite alone runs in a transaction and reports its own failure;
    // false when it failed (the table keeps the rows it had).
    bool SaveFormBAHeader();
    bool SavePrepaidTax();
    bool SaveDocuments();
    bool SaveAssets();
    // At the screen's load: when a return is saved for the assessee and the
    // year the screen opens with, fills from the computation, then puts back what
    // the person typed (the header's own entries, the prepaid lines and the
    // documents) and answers true; false when none is saved. The figures are
    // the computation's, never the saved ones.
    bool LoadSavedReturn(const std::function<void()>& fillFromComputation);

    // ---- Prepaid tax from saved challans ----
    void cmdPopulateFromChallan_Click();
    void PopulateBAFromChallan();

    // ---- The printed Form BA ----
    void cmdPreview_Click();
    void cmdPrint_Click();

    // ---- Page handlers ----
    void chkChangeAddressYes_Click();
    void chkChangeAddressNo_Click();
    void chkAddrChangeRes_Click();
    void chkAddrChangeOffice_Click();
    void cmdPDFReturn_Click();
    void sprPrepaidTaxAndInterest_Change(int col, int row);
    void sprPrepaidTaxAndInterest_Advance(bool forward);
    void sprDocumentsAttached_Advance(bool forward);
    void sprPrepaidTaxAndInterest_KeyDown(int& keyCode, int shift);
    void sprDocumentsAttached_KeyDown(int& keyCode, int shift);
    void sprPrepaidTaxAndInterest_KeyPress(int& keyAscii);
    void sprDocumentsAttached_KeyPress(int& keyAscii);
    void sprDocumentsAttached_RightClick(int clickType);
    void txtNETWEALTHInFigure_Change();
    void txtRefundAmount_KeyPress(int& keyAscii);
    void selectOnFocus(ui::Control& control);

  private:
    ui::Grid& grid(std::string_view name) const { return screen_.control<ui::Grid>(name); }
    ui::TextBox& box(std::string_view name) const { return screen_.control<ui::TextBox>(name); }
    ui::CheckBox& check(std::string_view name) const { return screen_.control<ui::CheckBox>(name); }
    // One box of an address-change pair ticked: the flag, then the pair rule.
    void addressChangeClicked(std::string_view ticked, void (LegacyFormBA::*rule)());
    void changeAddressNo();
    void changeAddressYes();
    void addrChangeRes();
    void addrChangeOffice();
    // The exempted assets of the return's year, which its tax is net of.
    double exemptedAssets() const;
    void growOnAdvance(ui::Grid& grid, bool forward);
    void deleteActiveCell(ui::Grid& grid, int keyCode);
    bool storeAlone(std::string_view context, void (LegacyFormBA::*store)());
    void storeHeader();
    void storePrepaidTax();
    void storeDocuments();
    void loadLines(const std::string& sql, ui::Grid& spr, std::span<const shell::CellFill> cells);
    // The assessee and the year the screen opened with, the key of what the
    // load reads and Save stores.
    db::Params yearKey() const;
    const std::string& yearText() const { return screen_.year().text(); }

    shell::App& app_;
    formba::frmFormBA& screen_;
    bool& blnFormBAChanged_;
};

}  // namespace levora::legacy
