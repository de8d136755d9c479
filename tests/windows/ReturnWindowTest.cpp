// The return window as a person uses it, in the real windows of both
// editions: what is typed is not lost without a question.

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <filesystem>

#include "formba/documents/ReturnFiles.h"
#include "formba/screen/frmFormBA.h"
#include "platform/basic/Error.h"
#include "shell/frmWealthMain.h"
#include "shell/modules/Errors.h"
#include "tests/windows/WindowSession.h"

namespace levora::windows {
namespace {

using shell::Edition;

class UnsavedReturnTest : public ::testing::TestWithParam<Edition> {
  protected:
    WindowSession session{GetParam()};

    shell::frmWealthMain& startForm() {
        return session.form<shell::frmWealthMain>(std::string(shell::WealthMainFormName));
    }
    formba::frmFormBA& returnForm() {
        return session.form<formba::frmFormBA>(std::string(formba::FormBAFormName));
    }
    bool returnOpen() { return session.app().forms().isLoaded(formba::FormBAFormName); }

    void click(ui::Form& form, ui::Control& control) {
        QWidget* w = session.window(form).widgetOf(control);
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
        session.settle();
    }
    // The start form's Return button, as a person clicks it.
    formba::frmFormBA& openReturn() {
        if (!startForm().visible()) session.show(std::string(shell::WealthMainFormName));
        click(startForm(), startForm().cmdformBA);
        EXPECT_TRUE(returnOpen());
        returnForm().SSTab1.setTab(0);
        session.settle();
        return returnForm();
    }
    QLineEdit& ward() {
        auto* box =
            qobject_cast<QLineEdit*>(session.window(returnForm()).widgetOf(returnForm().txtWard));
        EXPECT_NE(box, nullptr);
        return *box;
    }
    void typeWard(const QString& text) {
        QLineEdit& box = ward();
        box.setFocus();
        box.selectAll();
        QTest::keyClicks(&box, text);
        session.settle();
    }
    void expectQuestion(ui::MsgResult answer) {
        session.dialogs.expectBox(std::string(formba::UnsavedReturnQuestion),
                                  ui::MsgButtons::YesNoCancel, ui::MsgIcon::Question, "ZizaraZez",
                                  answer);
    }
    void closeBox() {
        session.window(returnForm()).topWidget()->close();
        session.settle();
    }
};

TEST_P(UnsavedReturnTest, ClosingTheReturnAsksBeforeWhatWasTypedIsLost) {
    // Opened and closed untouched: no question.
    openReturn();
    closeBox();
    EXPECT_FALSE(returnOpen());

    // Cancel at the close box keeps the window and the typing.
    openReturn();
    typeWard("Ward 7");
    expectQuestion(ui::MsgResult::Cancel);
    closeBox();
    ASSERT_TRUE(returnOpen());
    EXPECT_EQ(returnForm().txtWard.text(), "Ward 7");

    // No at Close lets the typing go, as Close always did.
    expectQuestion(ui::MsgResult::No);
    click(returnForm(), returnForm().cmdClose);
    EXPECT_FALSE(returnOpen());
    openReturn();
    EXPECT_NE(returnForm().txtWard.text(), "Ward 7");

    if (GetParam() == Edition::Current) {
        // Yes with a save that fails keeps the window open, the typing in it.
        typeWard("Ward 8");
        const auto inTheWay = formba::DataFilePath(session.app(), false);
        std::filesystem::create_directories(inTheWay);
        const ui::MessageBoxRequest failed =
            shell::errorBox(RuntimeError(err::PermissionDenied, "Permission denied"));
        expectQuestion(ui::MsgResult::Yes);
        session.dialogs.expectBox(failed.text, failed.buttons, failed.icon, failed.title,
                                  ui::MsgResult::OK);
        closeBox();
        ASSERT_TRUE(returnOpen());
        EXPECT_EQ(returnForm().txtWard.text(), "Ward 8");
        std::filesystem::remove(inTheWay);
    }

    // Exit on the start form with the return open: Yes saves the return as
    // its Save does, then Exit goes on.
    typeWard("Ward 9");
    expectQuestion(ui::MsgResult::Yes);
    click(startForm(), startForm().cmdMainExit);
    EXPECT_FALSE(returnOpen());
    EXPECT_TRUE(session.app().programEnded());
    session.dialogs.verifyAllConsumed();

    session.restart();
    openReturn();
    EXPECT_EQ(returnForm().txtWard.text(), "Ward 9");
    // Saved and unchanged since: Close asks nothing.
    click(returnForm(), returnForm().cmdClose);
    EXPECT_FALSE(returnOpen());
    session.dialogs.verifyAllConsumed();
}

INSTANTIATE_TEST_SUITE_P(BothEditions, UnsavedReturnTest,
                         ::testing::Values(Edition::Current, Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });

}  // namespace
}  // namespace levora::windows
