// Where the keys go before any click: a window or panel that opens takes the
// keys in its first control (or the one its code names), a key never reaches
// a control that is hidden or covered, and a window opened again comes to
// the front. Every key goes to the widget Qt gives the focus, as a person's.

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QTest>

#include "assets/frmImmovable.h"
#include "formba/screen/frmFormBA.h"
#include "output/frmChallan282.h"
#include "output/frmPrint.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "shell/frmWealthMain.h"
#include "tests/windows/WindowChecks.h"
#include "tests/windows/WindowSession.h"

namespace levora::windows {
namespace {

using shell::Edition;

// Whether a person's typing goes into a control as it stands.
bool takesTyping(const ui::Control& c) {
    if (const auto* box = dynamic_cast<const ui::TextBox*>(&c)) return !box->locked();
    if (const auto* box = dynamic_cast<const ui::MaskedBox*>(&c)) return !box->locked();
    if (const auto* combo = dynamic_cast<const ui::ComboBox*>(&c))
        return combo->editable() && !combo->locked();
    if (const auto* g = dynamic_cast<const ui::Grid*>(&c)) {
        for (int r = 1; r <= g->maxRows(); ++r)
            for (int col = 1; col <= g->maxCols(); ++col) {
                const ui::CellKind kind = g->cellType(col, r).kind;
                if (!g->colHidden(col) && !g->locked(col, r) && kind != ui::CellKind::Button &&
                    kind != ui::CellKind::CheckBox && kind != ui::CellKind::Label)
                    return true;
            }
    }
    return false;
}

// The first control in tab order, shown and open, that takes typing: of the
// whole form, or of what lies in `in`; on a tab control's page its first
// such grid, where it holds one.
const ui::Control* firstTypingControl(const ui::Form& form, const ui::Control* in = nullptr) {
    std::vector<const ui::Control*> order(form.controls().begin(), form.controls().end());
    std::stable_sort(order.begin(), order.end(), [](const ui::Control* a, const ui::Control* b) {
        return a->tabIndex() < b->tabIndex();
    });
    const bool page = in != nullptr && in->kind() == ui::ControlKind::TabControl;
    const ui::Control* first = nullptr;
    for (const ui::Control* c : order) {
        bool within = in == nullptr;
        for (const ui::Control* up = c->container(); up != nullptr && !within; up = up->container())
            within = up == in;
        if (!within || !c->shownOnForm() || !c->enabled() || !c->tabStop() || !c->canTakeFocus() ||
            !takesTyping(*c))
            continue;
        if (!page || c->kind() == ui::ControlKind::Grid) return c;
        if (first == nullptr) first = c;
    }
    return first;
}

class FocusTest : public WindowTest {
  protected:
    // The control the keys reach, as the model and Qt both see it.
    void expectKeysGoTo(ui::Form& form, const ui::Control& control) {
        EXPECT_EQ(nameOf(form.activeControl()), control.name());
        QWidget* focus = QApplication::focusWidget();
        QWidget* w = session.window(form).widgetOf(control);
        EXPECT_TRUE(focus != nullptr && w != nullptr && (focus == w || w->isAncestorOf(focus)))
            << "the keys go to "
            << (focus ? focus->metaObject()->className() + (" " + focus->objectName().toStdString())
                      : std::string("nothing"));
    }
    QWidget* topOf(ui::Form& form) { return session.window(form).topWidget()->window(); }
    // The person brings a window to the front (a click on its frame).
    void backTo(ui::Form& form) {
        topOf(form)->raise();
        topOf(form)->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(topOf(form), 3000));
        session.settle();
    }
    shell::frmWealthMain& start() {
        auto& f = session.form<shell::frmWealthMain>(std::string(shell::WealthMainFormName));
        f.show();
        session.settle();
        EXPECT_TRUE(QTest::qWaitForWindowActive(topOf(f), 3000));
        return f;
    }
};

TEST_P(FocusTest, TheStartFormTakesTheKeysInItsFirstControl) {
    auto& f = start();
    const ui::Control* first = firstTypingControl(f);
    ASSERT_NE(first, nullptr);
    expectKeysGoTo(f, *first);
}

TEST_P(FocusTest, TypingIntoTheJustOpenedPrepaidPanelFillsItsGrid) {
    auto& f = start();
    const std::string name = f.txtAssesseeName.text();
    const std::string date = f.mskValuationDate.text();
    click(f, f.cmdSATaxPayable);
    waitForSlide(f.timSATax);
    ASSERT_TRUE(f.frSATax.visible());
    expectKeysGoTo(f, f.sprSATax);
    keys("12");
    EXPECT_EQ(f.txtAssesseeName.text(), name);
    EXPECT_EQ(f.mskValuationDate.text(), date);
}

// Cases of what only one edition has: the current edition's jewellery tab
// and return filing code, the earlier edition's combos that select on entry.
class CurrentEditionFocusTest : public FocusTest {};
class EarlierEditionFocusTest : public FocusTest {};

TEST_P(CurrentEditionFocusTest, TypedStonesGoIntoTheStonesBoxTheJewelleryCellOpened) {
    auto& main = start();
    click(main, main.cmdAssets);
    auto& f = session.form<assets::frmImmovable>(assets::frmImmovable::FormName);
    ASSERT_TRUE(QTest::qWaitForWindowActive(topOf(f), 3000));
    clickTab(f, f.SSTabAsset, 4);
    clickCell(f, f.sprJewellary, 2, 5);
    ASSERT_TRUE(f.frPreciousStone.visible());
    expectKeysGoTo(f, f.sprPreciousStone);
    keys("Ruby");
    key(Qt::Key_Return);
    EXPECT_EQ(f.sprPreciousStone.value(1, 1), "Ruby");
    for (int row = 1; row <= f.sprJewellary.maxRows(); ++row)
        EXPECT_EQ(f.sprJewellary.value(2, row).find('R'), std::string::npos) << "row " << row;
}

TEST_P(FocusTest, AfterATabSwitchTheKeysGoToTheShownPage) {
    auto& main = start();
    click(main, main.cmdAssets);
    auto& f = session.form<assets::frmImmovable>(assets::frmImmovable::FormName);
    ASSERT_TRUE(QTest::qWaitForWindowActive(topOf(f), 3000));
    clickCell(f, f.sprImmovable, 2, 2);
    expectKeysGoTo(f, f.sprImmovable);
    clickTab(f, f.SSTabAsset, 2);
    ASSERT_FALSE(f.sprImmovable.shownOnForm());
    ASSERT_NE(f.activeControl(), nullptr);
    EXPECT_TRUE(f.activeControl()->shownOnForm()) << nameOf(f.activeControl());
    expectKeysGoTo(f, *f.activeControl());
    keys("7");
    EXPECT_EQ(f.sprImmovable.value(2, 2), "");
}

TEST_P(FocusTest, TheChallanWindowTakesItsAccessKeysWithoutAClick) {
    auto& main = start();
    click(main, main.cmdChallan);
    auto& challan = session.form<output::frmChallan282>(std::string(output::ChallanFormName));
    ASSERT_TRUE(QTest::qWaitForWindowActive(topOf(challan), 3000));
    ASSERT_NE(challan.activeControl(), nullptr);
    expectKeysGoTo(challan, *challan.activeControl());
    // "Assessment &Year" takes the focus to the year list after it.
    key(Qt::Key_Y, Qt::AltModifier);
    EXPECT_EQ(nameOf(challan.activeControl()), "cboAssessmentYear");
}

TEST_P(FocusTest, ThePrintDialogTakesEscapeAndEnterWithoutAClick) {
    auto& main = start();
    click(main, main.cmdChallan);
    auto& challan = session.form<output::frmChallan282>(std::string(output::ChallanFormName));
    ASSERT_TRUE(QTest::qWaitForWindowActive(topOf(challan), 3000));
    bool shown = false;
    session.dialogs.expectModal("frmPrint", [&](ui::Form& form) {
        shown = true;
        auto& print = static_cast<output::frmPrint&>(form);
        session.settle();
        EXPECT_TRUE(QTest::qWaitForWindowActive(topOf(print), 3000));
        expectKeysGoTo(print, print.txtNoCopies);
        key(Qt::Key_Escape);
    });
    click(challan, challan.cmdPrint);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(session.app().forms().isLoaded("frmPrint"));

    // Enter presses Print, whose print set-up a person cancels here.
    shown = false;
    session.dialogs.expectModal("frmPrint", [&](ui::Form& form) {
        shown = true;
        session.settle();
        EXPECT_TRUE(QTest::qWaitForWindowActive(topOf(form), 3000));
        session.dialogs.expectPrintSetup(std::nullopt);
        key(Qt::Key_Return);
    });
    ASSERT_TRUE(QTest::qWaitForWindowActive(topOf(challan), 3000));
    click(challan, challan.cmdPrint);
    ASSERT_TRUE(shown);
    EXPECT_FALSE(session.app().forms().isLoaded("frmPrint"));
}

TEST_P(FocusTest, PressingChallanOrReturnAgainBringsThatWindowForward) {
    auto& main = start();
    click(main, main.cmdChallan);
    auto& challan = session.form<output::frmChallan282>(std::string(output::ChallanFormName));
    ASSERT_TRUE(QTest::qWaitForWindowActive(topOf(challan), 3000));
    // Activation puts the challan window at the screen's top left corner.
    const QRect screen = topOf(challan)->screen()->availableGeometry();
    EXPECT_EQ(topOf(challan)->frameGeometry().topLeft(), screen.topLeft());
    backTo(main);
    click(main, main.cmdChallan);
    EXPECT_TRUE(QTest::qWaitForWindowActive(topOf(challan), 3000)) << "the challan stays behind";

    backTo(main);
    click(main, main.cmdformBA);
    ui::Form& ret = session.form(std::string(formba::FormBAFormName));
    ASSERT_TRUE(QTest::qWaitForWindowActive(topOf(ret), 3000));
    backTo(main);
    // The offscreen screen keeps no stacking order the mouse could reach the
    // button through: the button is pressed as its click does.
    main.cmdformBA.click();
    session.settle();
    EXPECT_TRUE(QTest::qWaitForWindowActive(topOf(ret), 3000)) << "the return stays behind";
}

TEST_P(EarlierEditionFocusTest, ClickingAComboOfTheEarlierReturnSelectsItsText) {
    ui::Form& ret = session.show(std::string(formba::FormBAFormName));
    auto& f = static_cast<formba::frmFormBA&>(ret);
    ASSERT_TRUE(QTest::qWaitForWindowActive(topOf(f), 3000));
    f.cboState.setText("Karnataka");
    session.settle();
    ASSERT_TRUE(f.cboState.shownOnForm());
    auto* combo = qobject_cast<QComboBox*>(session.window(f).widgetOf(f.cboState));
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(combo->lineEdit(), nullptr);
    clickAt(*combo->lineEdit(), combo->lineEdit()->rect().center(), "the list box's text");
    EXPECT_EQ(f.activeControl(), &f.cboState);
    keys("X");
    EXPECT_EQ(f.cboState.text(), "X");
}

// The keys are in a cell a person can type into.
void expectTypingCell(const ui::Grid& g) {
    const ui::CellKind kind = g.cellType(g.activeCol(), g.activeRow()).kind;
    EXPECT_FALSE(g.locked(g.activeCol(), g.activeRow()) || kind == ui::CellKind::Label ||
                 kind == ui::CellKind::Button)
        << g.name() << " (" << g.activeCol() << ", " << g.activeRow() << ")";
}

TEST_P(FocusTest, TheAssetFormOpensWithTheKeysInItsFirstGridsFirstTypingCell) {
    auto& main = start();
    click(main, main.cmdAssets);
    auto& f = session.form<assets::frmImmovable>(assets::frmImmovable::FormName);
    ASSERT_TRUE(QTest::qWaitForWindowActive(topOf(f), 3000));
    expectKeysGoTo(f, f.sprImmovable);
    expectTypingCell(f.sprImmovable);
    // Right and Enter stay in the grid: no button is pressed.
    key(Qt::Key_Right);
    key(Qt::Key_Return);
    EXPECT_TRUE(f.visible());
    EXPECT_EQ(nameOf(f.activeControl()), f.sprImmovable.name());
}

TEST_P(FocusTest, AKeyboardTabSwitchPutsTheKeysInTheShownPagesFirstControl) {
    auto& main = start();
    click(main, main.cmdAssets);
    auto& f = session.form<assets::frmImmovable>(assets::frmImmovable::FormName);
    ASSERT_TRUE(QTest::qWaitForWindowActive(topOf(f), 3000));
    clickCell(f, f.sprImmovable, 2, 2);
    const std::string strip = f.txtNetImmovableProperty.text();
    const std::string total = f.txtTotalNetAmount.text();
    key(Qt::Key_PageDown, Qt::ControlModifier);
    ASSERT_EQ(f.SSTabAsset.tab(), 1);
    const ui::Control* first = firstTypingControl(f, &f.SSTabAsset);
    ASSERT_NE(first, nullptr);
    expectKeysGoTo(f, *first);
    if (auto* g = dynamic_cast<ui::Grid*>(f.activeControl())) expectTypingCell(*g);
    keys("Resi");
    EXPECT_EQ(f.txtNetImmovableProperty.text(), strip);
    EXPECT_EQ(f.txtTotalNetAmount.text(), total);
}

TEST_P(FocusTest, TheTotalsStripRefusesWhatIsNotAFigureAsEveryAmountBoxDoes) {
    // "R" typed over a box's whole text: the box keeps its text and says
    // why; the message boxes are only read here, not scripted.
    const auto refusal = [&](ui::Form& form, ui::TextBox& box) {
        const std::string before = box.text();
        const std::size_t shown = session.dialogs.shownBoxes().size();
        ::testing::TestPartResultArray unscripted;
        {
            const ::testing::ScopedFakeTestPartResultReporter quiet(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &unscripted);
            click(form, box);
            key(Qt::Key_A, Qt::ControlModifier);
            keys("R");
        }
        EXPECT_EQ(box.text(), before) << box.name();
        EXPECT_EQ(session.dialogs.shownBoxes().size(), shown + 1) << box.name();
        return session.dialogs.shownBoxes().size() > shown
                   ? session.dialogs.shownBoxes().back().text
                   : std::string();
    };
    auto& main = start();
    const std::string message = refusal(main, main.txtLessDebt);
    ASSERT_NE(message, "");
    click(main, main.cmdAssets);
    auto& f = session.form<assets::frmImmovable>(assets::frmImmovable::FormName);
    ASSERT_TRUE(QTest::qWaitForWindowActive(topOf(f), 3000));
    for (ui::TextBox* box :
         {&f.txtNetImmovableProperty, &f.txtNetUrbanLand, &f.txtNetMovableProperty,
          &f.txtNetInterestInFirm, &f.txtNetBusinessAssets, &f.txtNetJewellery}) {
        if (!box->shownOnForm() || box->locked()) continue;
        EXPECT_EQ(refusal(f, *box), message) << box->name();
    }
}

// A panel or a working box opens with the keys in its first control that
// takes typing: not on the button that opened it, not on a label cell.
TEST_P(FocusTest, PanelsAndBoxesOpenWithTheKeysWhereTypingGoes) {
    auto& main = start();
    click(main, main.cmdEnclosure);
    ASSERT_TRUE(main.frEnclosure.visible());
    expectKeysGoTo(main, main.sprEnclosure);
    expectTypingCell(main.sprEnclosure);
    key(Qt::Key_Space);
    EXPECT_TRUE(main.frEnclosure.visible()) << "Space closed the panel again";
    click(main, main.cmdEnclosure);
    ASSERT_FALSE(main.frEnclosure.visible());

    click(main, main.cmdInterest);
    waitForSlide(main.timInterest);
    ASSERT_TRUE(main.frInterest.visible());
    ASSERT_NE(main.activeControl(), nullptr);
    EXPECT_TRUE(inside(*main.activeControl(), main.frInterest.name()))
        << "the keys went to " << nameOf(main.activeControl());
    EXPECT_NE(main.activeControl()->kind(), ui::ControlKind::CheckBox);
    expectKeysGoTo(main, *main.activeControl());
    key(Qt::Key_Space);
    EXPECT_TRUE(main.frInterest.visible());

    click(main, main.cmdAssets);
    auto& f = session.form<assets::frmImmovable>(assets::frmImmovable::FormName);
    ASSERT_TRUE(QTest::qWaitForWindowActive(topOf(f), 3000));
    struct Box {
        int row;
        ui::Frame& frame;
        ui::Grid& grid;
        ui::Button& cancel;
    };
    for (const Box& b :
         {Box{f.layout().house.annualRent, f.frAnnualRent, f.sprAnnualRent, f.cmdCancelAnnualRent},
          Box{f.layout().house.premiumRate, f.frUnbuiltArea, f.sprUnbuiltArea,
              f.cmdUnbuiltAreaCancel}}) {
        SCOPED_TRACE(b.frame.name());
        clickCell(f, f.sprImmovable, 2, b.row);
        ASSERT_TRUE(b.frame.visible());
        expectKeysGoTo(f, b.grid);
        expectTypingCell(b.grid);
        const int col = b.grid.activeCol();
        const int row = b.grid.activeRow();
        keys("1200", Qt::Key_Return);
        EXPECT_EQ(b.grid.value(col, row), "1200");
        click(f, b.cancel);
    }
}

// Form BA's Return Filing Code reads from its code ("21- ..."), not from
// somewhere in its words.
TEST_P(CurrentEditionFocusTest, AListBoxShowsItsEntryFromItsFirstCharacter) {
    auto& f = static_cast<formba::frmFormBA&>(session.show(std::string(formba::FormBAFormName)));
    ASSERT_TRUE(QTest::qWaitForWindowActive(topOf(f), 3000));
    int page = -1;
    for (const ui::Control* c = &f.cboReturnCode; c != nullptr; c = c->container())
        if (c->container() == &f.SSTab1) page = c->tabPage();
    ASSERT_GE(page, 0);
    ASSERT_TRUE(f.SSTab1.tabVisible(page));
    clickTab(f, f.SSTab1, page);
    ASSERT_TRUE(f.cboReturnCode.shownOnForm());
    auto* combo = qobject_cast<QComboBox*>(session.window(f).widgetOf(f.cboReturnCode));
    ASSERT_NE(combo, nullptr);
    QLineEdit* line = combo->lineEdit();
    ASSERT_NE(line, nullptr);
    const auto expectStartShown = [&](const std::string& when) {
        ASSERT_TRUE(line->text().startsWith("2")) << line->text().toStdString();
        // Longer than its box, the text shows from its start only with the
        // cursor there.
        ASSERT_GT(line->fontMetrics().horizontalAdvance(line->text()), line->width()) << when;
        EXPECT_EQ(line->cursorPosition(), 0) << when;
    };
    expectStartShown("as the tab shows");
    // Another entry too long for the box, picked by code.
    for (int i = 1; i < f.cboReturnCode.listCount(); ++i) {
        if (line->fontMetrics().horizontalAdvance(
                QString::fromStdString(f.cboReturnCode.list(i))) <= line->width())
            continue;
        f.cboReturnCode.setListIndex(i);
        session.settle();
        expectStartShown("after code picked entry " + std::to_string(i));
        break;
    }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, FocusTest,
                         ::testing::Values(Edition::Current, Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });
INSTANTIATE_TEST_SUITE_P(CurrentEdition, CurrentEditionFocusTest,
                         ::testing::Values(Edition::Current),
                         [](const auto& info) { return editionTestName(info.param); });
INSTANTIATE_TEST_SUITE_P(EarlierEdition, EarlierEditionFocusTest,
                         ::testing::Values(Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });

// Each page Ctrl+PageDown or Ctrl+PageUp turns to takes the keys in its grid, or else its
// first control that takes typing, wherever Qt would move its focus from the page left.
TEST_P(FocusTest, EveryPageTurnedByKeysTakesTheKeysInItsFirstTypingControl) {
    auto& f = static_cast<formba::frmFormBA&>(session.show(std::string(formba::FormBAFormName)));
    ASSERT_TRUE(QTest::qWaitForWindowActive(topOf(f), 3000));
    const ui::Control* first = firstTypingControl(f, &f.SSTab1);
    ASSERT_NE(first, nullptr);
    click(f, const_cast<ui::Control&>(*first));
    expectKeysGoTo(f, *first);
    // Round the pages forwards, then backwards.
    for (int turn = 1; turn < 2 * f.SSTab1.tabs(); ++turn) {
        const int from = f.SSTab1.tab();
        const bool back = turn >= f.SSTab1.tabs();
        key(back ? Qt::Key_PageUp : Qt::Key_PageDown, Qt::ControlModifier);
        SCOPED_TRACE("page " + std::to_string(f.SSTab1.tab()) + (back ? " back" : ""));
        ASSERT_NE(f.SSTab1.tab(), from);
        first = firstTypingControl(f, &f.SSTab1);
        if (first == nullptr) continue;
        expectKeysGoTo(f, *first);
    }
}

// A figure half typed is not hidden by a page turned: the box says why, once,
// and the page and the keys stay.
TEST_P(FocusTest, APageTurnLeavesNoHalfTypedFigureOutOfSight) {
    auto& f = static_cast<formba::frmFormBA&>(session.show(std::string(formba::FormBAFormName)));
    ASSERT_TRUE(QTest::qWaitForWindowActive(topOf(f), 3000));
    ui::TextBox& box = f.taxesPaidBox();
    int page = -1;
    for (const ui::Control* c = &box; c != nullptr; c = c->container())
        if (c->container() == &f.SSTab1) page = c->tabPage();
    ASSERT_GE(page, 0);
    if (f.SSTab1.tab() != page) clickTab(f, f.SSTab1, page);
    int other = -1;
    for (int i = 0; i < f.SSTab1.tabs() && other < 0; ++i)
        if (i != page && f.SSTab1.tabVisible(i) && f.SSTab1.tabEnabled(i)) other = i;
    ASSERT_GE(other, 0);
    click(f, box);
    key(Qt::Key_A, Qt::ControlModifier);
    keys("1,50,00");
    ASSERT_EQ(box.text(), "1,50,00");
    session.dialogs.setRecordingBoxes(true);
    auto* bar = session.window(f).widgetOf(f.SSTab1)->findChild<QTabBar*>();
    ASSERT_NE(bar, nullptr);
    const auto expectKept = [&](const std::string& how, std::size_t boxes) {
        EXPECT_EQ(f.SSTab1.tab(), page) << how;
        EXPECT_EQ(bar->currentIndex(), page) << how;
        EXPECT_EQ(session.dialogs.shownBoxes().size(), boxes) << how;
        EXPECT_TRUE(box.shownOnForm()) << how;
        expectKeysGoTo(f, box);
    };
    const std::size_t shown = session.dialogs.shownBoxes().size();
    clickAt(*bar, bar->tabRect(other).center(), "another tab");
    expectKept("a click on another tab", shown + 1);
    key(Qt::Key_PageDown, Qt::ControlModifier);
    expectKept("Ctrl+PageDown", shown + 2);
    keys("0");
    EXPECT_EQ(box.text(), "1,50,000");
    session.dialogs.setRecordingBoxes(false);
}

}  // namespace
}  // namespace levora::windows
