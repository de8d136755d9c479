// Where the keys go before any click: a window or panel that opens takes the
// keys in its first control (or the one its code names), a key never reaches
// a control that is hidden or covered, and a window opened again comes to
// the front. Every key goes to the widget Qt gives the focus, as a person's.

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QScreen>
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
    ASSERT_NE(f.activeControl(), nullptr);
    expectKeysGoTo(f, *f.activeControl());
    EXPECT_TRUE(f.activeControl()->shownOnForm());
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

TEST_P(FocusTest, TypedStonesGoIntoTheStonesBoxTheJewelleryCellOpened) {
    if (legacy()) GTEST_SKIP() << "the earlier edition has no jewellery tab";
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

TEST_P(FocusTest, ClickingAComboOfTheEarlierReturnSelectsItsText) {
    if (!legacy()) GTEST_SKIP() << "the current edition's combos select nothing on entry";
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

INSTANTIATE_TEST_SUITE_P(BothEditions, FocusTest,
                         ::testing::Values(Edition::Current, Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });

}  // namespace
}  // namespace levora::windows
