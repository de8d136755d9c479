/*
 * Drives the return window through its controls and checks how figures, locks, ticks, focus and
 * closing react. An edit in a grid cell runs down a chain: row net, schedule total, aggregate box,
 * net wealth; taxes paid run on to the payable and refund boxes. Grid calls take the column first
 * and the row second. A message box that a test provokes is announced to the dialogs object before
 * the action that raises it. Net wealth and the tax are separate chains, so a change in one leaves
 * the other alone.
 */
#include "formba/screen/FormBADesigns.h"
#include "platform/ui/Keys.h"
#include "shell/frmITMDIParent.h"
#include "tests/formba/screen/FormBAFixture.h"

namespace levora::formba::test {
namespace {

TEST_F(FormBATest, SettlementLeavesAtMostOneOfPayableAndRefund) {
    struct Case {
        const char* tax;
        const char* interest;
        const char* paid;
        const char* total;
        const char* payable;
        const char* refund;
    };
    // Tax and interest are added and the paid sum is set against them: 1000 + 250 - 1000 leaves
    // 250 payable, while 2000 paid leaves 750 to refund. The blank row comes right after the
    // refund row, so the old 750 has to be replaced by "0".
    const Case cases[] = {
        {"1000", "250", "1000", "1250", "250", "0"}, {"1000", "250", "1250", "1250", "0", "0"},
        {"1000", "250", "2000", "1250", "0", "750"}, {"", "", "", "0", "0", "0"},
        {"12,500", "0", "0", "12500", "12500", "0"},  // a grouped figure reads whole
    };
    // One window serves all the cases, so each case starts from the boxes of the one before.
    frmFormBA& f = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tax) + " + " + c.interest + " paid " + c.paid);
        f.txtNetZizaraZez.userEdit(c.tax);
        f.txtLateFilingInterest.userEdit(c.interest);
        f.txtTaxInterestPaid.userEdit(c.paid);
        EXPECT_EQ(f.txtTotalTaxAndInterest.text(), c.total);
        EXPECT_EQ(f.txtAmtPayable.text(), c.payable);
        EXPECT_EQ(f.txtRefundAmount.text(), c.refund);
    }
}

TEST_F(FormBATest, ScheduleTotalsRunDownToNetWealthAndTaxesPaid) {
    frmFormBA& f = open();
    // Column 12 is the value, 13 the debt and 14 the net: 500000 - 200000 = 300000 in row 1. Row 3
    // has no debt and adds 100000, which makes the 400000 below.
    f.sprImmovableProperty.userEdit(12, 1, "500000");
    f.sprImmovableProperty.userEdit(13, 1, "200000");
    f.sprImmovableProperty.userEdit(12, 3, "100000");
    EXPECT_EQ(f.sprImmovableProperty.value(14, 1), "300000");
    EXPECT_EQ(f.txtAggregateImmovableProperty.text(), "400000");
    EXPECT_EQ(f.txtAggImmovableProperty.text(), "400000");
    f.sprMovableProperty.userEdit(2, 3, "5000");
    f.sprJewellery.userEdit(7, 2, "70000");
    f.sprJewellery.userEdit(8, 2, "20000");
    EXPECT_EQ(f.txtAggrValOfJewellery.text(), "50000");
    f.sprInducibleNetWealth.userEdit(4, 1, "1000");
    EXPECT_EQ(f.txtInducibleNetWealth.text(), "1000");
    f.sprAssetInterest.userEdit(6, 1, "300");
    EXPECT_EQ(f.txtAggValueOfInterest.text(), "300");
    // 400000 immovable + 5000 movable + 50000 jewellery + 1000 + 300 = 456300.
    EXPECT_EQ(f.txtNETWEALTHInFigure.text(), "456300");

    // A figure typed into the firms' total counts in net wealth; text that is
    // no figure is refused by name and counts nothing.
    dialogs.expectBox(
        "\"7,000 approx\" is not an amount. Type the figure in digits, with or "
        "without grouping commas (1,50,000 or 150,000 or 150000).",
        ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
    f.txtTotalInterestAmount.userEdit("7,000 approx");
    EXPECT_EQ(f.txtAggValueOfInterest.text(), "300");
    f.txtTotalInterestAmount.userEdit("7,000");
    // The aggregate box copies the text as typed, comma included; net wealth reads it as 7000 in
    // place of the former 300: 456300 - 300 + 7000 = 463000.
    EXPECT_EQ(f.txtAggValueOfInterest.text(), "7,000");
    EXPECT_EQ(f.txtNETWEALTHInFigure.text(), "463000");
    // Net wealth does not make the tax on this window.
    f.txtNetZizaraZez.userEdit("10");
    f.txtTotalInterestAmount.userEdit("0");
    EXPECT_EQ(f.txtNetZizaraZez.text(), "10");

    // The two rows add up to 1000, which flows into the taxes paid. Against a tax of 10, with no
    // interest typed, 990 is left to refund.
    f.sprScheduleBTP.userEdit(4, 1, "600");
    f.sprScheduleBTP.userEdit(4, 3, "400");
    EXPECT_EQ(f.txtAmtBTPTotal.text(), "1000");
    EXPECT_EQ(f.txtTaxInterestPaid.text(), "1000");
    EXPECT_EQ(f.txtRefundAmount.text(), "990");
}

// A schedule's total box takes "0", then the total: two writes whatever the
// rows, so what follows the box runs twice, not once per row.
TEST_F(FormBATest, AScheduleTotalIsWrittenOnceWhateverItsRows) {
    frmFormBA& f = open();
    constexpr int Rows = 40;
    // The grid needs all 40 rows before the loop below can type into them.
    f.sprJewellery.setMaxRows(Rows);
    for (int r = 1; r <= Rows; ++r) f.sprJewellery.userEdit(7, r, "1000");
    std::vector<std::string> seen;
    // The window's own handler is kept and called from the wrapper. Without it the aggregate box
    // checked at the end would not follow the total.
    const auto chained = f.txtJewlNetAmtTotal.onChange;
    f.txtJewlNetAmtTotal.onChange = [&] {
        seen.push_back(f.txtJewlNetAmtTotal.text());
        if (chained) chained();
    };
    // The recorder was hooked in after the 40 rows were typed, so it sees this one edit: 39 rows
    // of 1000 and one of 2000 make 41000.
    f.sprJewellery.userEdit(7, Rows, "2000");
    EXPECT_EQ(seen, (std::vector<std::string>{"0", "41000"}));
    EXPECT_EQ(f.txtAggrValOfJewellery.text(), "41000");
}

TEST_F(FormBATest, OtherPropertiesNetFollowsBoxesGridAndLiability) {
    frmFormBA& f = open();
    f.txtMovTotalDeposit.userEdit("100");
    f.txtMovAmtOther.userEdit("50");
    f.sprScheduleOPR.userEdit(2, 1, "1000");
    f.sprScheduleOPR.userEdit(2, 4, "500");
    // The field holds the grid's sum alone, 1000 + 500; the two boxes add their 150 in the total
    // below.
    EXPECT_DOUBLE_EQ(f.dblOPR, 1500);
    EXPECT_EQ(f.txtTotalValOtherProperty.text(), "1650");
    f.txtTotalLiabilityOtherProp.userEdit("600");
    EXPECT_EQ(f.txtNetAmtOthProperty.text(), "1050");
    // A box changed after the liability was typed must still reach the net: 1675 - 600 = 1075.
    f.txtMovAmtPostal.userEdit("25");
    EXPECT_EQ(f.txtNetAmtOthProperty.text(), "1075");
}

TEST_F(FormBATest, TaxBoxesTakeOnlyDigitsSignPointAndBackspace) {
    frmFormBA& f = open();
    for (ui::TextBox* box : {&f.txtNetZizaraZez, &f.txtLateFilingInterest}) {
        box->setText("");
        f.focus(*box);
        // The filter drops what is no digit, sign or point; a sign or point
        // where no figure can take it is refused by name.
        dialogs.expectBox(
            "\"1-\" is not an amount. Type the figure in digits, with or "
            "without grouping commas (1,50,000 or 150,000 or 150000).",
            ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
        // The letters, the blank, the plus and the comma fall at the filter. The minus passes it
        // and makes "1-", which raises the one announced box and is taken back, so 2, the point
        // and 5 go on from "1" to "12.5".
        for (const char c : std::string("1a -2.b5+,"))
            press(*box, 0, 0, static_cast<unsigned char>(c));
        dialogs.verifyAllConsumed();
        EXPECT_EQ(box->text(), "12.5");
        // A point with no digit behind it is allowed to stand, so "12." raises no box.
        press(*box, ui::key::Back, 0, ui::key::Back);
        EXPECT_EQ(box->text(), "12.");
    }
}

TEST_F(FormBATest, ReturnTypeLocksTheOriginalReturnFieldsKeepingTheirText) {
    frmFormBA& f = open();
    // Entry 1 opens the original return's fields and entry 0 shuts them. The receipt box is locked
    // while the date box is disabled, so each has its own check.
    f.cboReturnType.pick(1);
    EXPECT_FALSE(f.txtReceiptNo.locked());
    EXPECT_TRUE(f.mskOriFillDate.enabled());
    EXPECT_EQ(f.txtReceiptNo.backColor(), WindowColour);
    f.txtReceiptNo.userEdit("ACK-1");
    f.cboReturnType.pick(0);
    EXPECT_TRUE(f.txtReceiptNo.locked());
    EXPECT_FALSE(f.mskOriFillDate.enabled());
    EXPECT_EQ(f.mskOriFillDate.backColor(), MenuColour);
    EXPECT_EQ(f.txtReceiptNo.text(), "ACK-1");
}

TEST_F(FormBATest, YesNoPairsNeverHoldTwoTicks) {
    frmFormBA& f = open();
    const std::pair<ui::CheckBox*, ui::CheckBox*> pairs[] = {
        {&f.chkFirstReturnYes, &f.chkFirstReturnNo},
        {&f.chkAssessedToITYes, &f.chkAssessedToITNo},
        {&f.ChkCapacityReprYes, &f.ChkCapacityReprNo}};
    for (auto [yes, no] : pairs) {
        SCOPED_TRACE(yes->name());
        yes->click();
        // A pair may already have Yes ticked when the window opens; the first click then clears it
        // and this second one ticks it again.
        if (yes->value() != ui::CheckBox::Checked) yes->click();
        EXPECT_EQ(no->value(), ui::CheckBox::Unchecked);
        no->click();
        EXPECT_EQ(yes->value(), ui::CheckBox::Unchecked);
        no->click();  // unticking leaves both clear
        EXPECT_EQ(yes->value(), ui::CheckBox::Unchecked);
        EXPECT_EQ(no->value(), ui::CheckBox::Unchecked);
    }
}

TEST_F(FormBATest, HalfTypedPanKeepsTheFocus) {
    frmFormBA& f = open();
    const std::string empty = f.mskPAN.text();
    // The box's own text with the first n positions typed.
    auto typed = [&](std::size_t n) {
        std::string t = empty;
        const std::string pan = "ABCDE1234F";
        for (std::size_t i = 0, k = 0; i < t.size() && k < n; ++i)
            if (t[i] == '_') t[i] = pan[k++];
        return t;
    };
    struct Case {
        std::size_t positions;
        bool leaves;
    };
    // An untouched box and a full one let the focus go; 3 or 9 of the 10 positions hold it.
    for (const Case c : {Case{0, true}, Case{10, true}, Case{3, false}, Case{9, false}}) {
        SCOPED_TRACE(c.positions);
        f.mskPAN.setText(typed(c.positions));
        ASSERT_TRUE(f.focus(f.mskPAN));
        EXPECT_EQ(f.focus(f.txtWard), c.leaves);
        // The focus is held silently, with no error box.
        EXPECT_TRUE(dialogs.errorBoxes.empty());
    }
}

// Close ends the window and its parent; with something typed and not saved
// it asks first, and No lets the typing go (the real windows' test walks the
// other answers).
TEST_F(FormBATest, CloseEndsTheWindowAndItsParentAskingOnlyForUnsavedTyping) {
    frmFormBA& f = open();
    EXPECT_TRUE(app->forms().isLoaded(shell::MdiParentFormName));
    f.txtWard.userEdit("typed, never saved");
    // With the answer No the window closes without storing the typed ward.
    dialogs.expectBox(std::string(UnsavedReturnQuestion), ui::MsgButtons::YesNoCancel,
                      ui::MsgIcon::Question, "ZizaraZez", ui::MsgResult::No);
    f.cmdClose.click();
    EXPECT_FALSE(app->forms().isLoaded(FormBAFormName));
    EXPECT_FALSE(app->forms().isLoaded(shell::MdiParentFormName));
    dialogs.verifyAllConsumed();
}

// The window has no title bar: the parent's close box is the one a person
// uses, and it asks as Close does.
TEST_F(FormBATest, ClosingTheParentAsksBeforeTypedWorkIsLost) {
    frmFormBA& f = open();
    f.txtWard.userEdit("typed, never saved");
    ui::Form& parent = app->form(shell::MdiParentFormName);
    dialogs.expectBox(std::string(UnsavedReturnQuestion), ui::MsgButtons::YesNoCancel,
                      ui::MsgIcon::Question, "ZizaraZez", ui::MsgResult::Cancel);
    // Cancel must stop the whole unload: the call reports false, and both windows stay with the
    // typing intact.
    EXPECT_FALSE(app->forms().unload(parent, ui::unload_mode::FormControlMenu));
    EXPECT_TRUE(app->forms().isLoaded(FormBAFormName));
    EXPECT_TRUE(app->forms().isLoaded(shell::MdiParentFormName));
    EXPECT_EQ(f.txtWard.text(), "typed, never saved");

    // The text is still unsaved after Cancel, so the second attempt asks again and needs an
    // announcement of its own.
    dialogs.expectBox(std::string(UnsavedReturnQuestion), ui::MsgButtons::YesNoCancel,
                      ui::MsgIcon::Question, "ZizaraZez", ui::MsgResult::No);
    EXPECT_TRUE(app->forms().unload(parent, ui::unload_mode::FormControlMenu));
    EXPECT_FALSE(app->forms().isLoaded(FormBAFormName));
    EXPECT_FALSE(app->forms().isLoaded(shell::MdiParentFormName));
    dialogs.verifyAllConsumed();
}

TEST_F(FormBATest, ClosingTheParentClosesTheReturnWindow) {
    // Nothing is typed here, so no question is announced.
    open();
    app->form(shell::MdiParentFormName).unload();
    app->forms().doEvents();
    EXPECT_FALSE(app->forms().isLoaded(FormBAFormName));
    // The next press of the Return button loads both afresh.
    startForm().cmdformBA.click();
    EXPECT_TRUE(app->forms().isLoaded(FormBAFormName));
    EXPECT_TRUE(app->forms().isLoaded(shell::MdiParentFormName));
}

TEST_F(FormBATest, EarlierEditionRoundsNetWealthWithoutJewellery) {
    frmFormBA& f = open(shell::Edition::Legacy);
    // 1234549 + 100 = 1234649, which is shown in whole hundreds as 1234600. Had the jewellery
    // counted, the figure would be a million higher.
    f.txtAggImmovableProperty.setText("1234549");
    f.txtAggrValOfJewellery.setText("1000000");
    f.txtAggValueOfInterest.setText("100");
    EXPECT_EQ(f.txtNETWEALTHInFigure.text(), "1234600");
    f.txtNetZizaraZez.setText("1000");
    f.txtTotalPrepaidTax.setText("400");
    EXPECT_EQ(f.txtBalanceTaxAndInterest.text(), "600");
    EXPECT_EQ(f.txtRefundAmount.text(), "0");
}

}  // namespace
}  // namespace levora::formba::test
