/*
 * Drives the start form through its real Qt window: keys, pastes, clicks and closes go in at the
 * widgets, and the tests check what reaches the form's controls, the database and the screen.
 * Apart from the test of a second start, which opens no window, each test gets an App from the
 * fixture, puts a QtFrontEnd over app->forms(), shows the form and finds its widgets through the
 * FormWindow. The front end is a local, so it is destroyed before the App whose forms it shows. A
 * box must be scripted in dialogs before the key or click that brings it up.
 */
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QTest>
#include <QWidget>

#include <cstdlib>
#include <filesystem>

#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "tests/shell/StartFormFixture.h"

namespace levora::shell::test {
namespace {

TEST_F(StartFormTest, StartFormOpensAsARealWindowShowingTheComputedAmounts) {
    addAssessee(1234, "Asha Rao");
    makeApp();
    ui::qt::QtFrontEnd frontEnd(app->forms());
    auto& form = app->form<frmWealthMain>(WealthMainFormName);
    form.show();
    // As the asset form's OK and the user would.
    form.txtAssetsSec2ea.setText("4523456.78");
    form.txtLessDebt.userEdit("1000000");
    ui::qt::FormWindow& window = frontEnd.window(form);
    QWidget* top = window.topWidget();
    ASSERT_TRUE(top->isVisible());
    EXPECT_EQ(top->windowTitle().toStdString(),
              "Wealth Tax - Ver " + std::to_string(app->version.major) + "." +
                  std::to_string(app->version.minor) + "." + std::to_string(app->version.revision) +
                  " - Wealth Tax Computation");
    // Reads the text from the widget, not from the control behind it. A control without a line
    // edit gives a marker text, so the comparison fails readably instead of going through a null
    // pointer.
    const auto shown = [&](const ui::Control& c) {
        auto* edit = dynamic_cast<QLineEdit*>(window.widgetOf(c));
        return edit ? edit->text().toStdString() : std::string("<no line edit>");
    };
    EXPECT_EQ(shown(form.txtAssesseeName), "Asha Rao");
    // 4523456.78 less the debt of 1000000 is 3523456.78, rounded to the nearest hundred 3523500.
    // Less the exempted 3000000 that leaves 523500, and one per cent of it is 5235.
    EXPECT_EQ(shown(form.txtNetWealth), "3523456.78");
    EXPECT_EQ(shown(form.txtNetWealthRoundedOff), "3523500");
    EXPECT_EQ(shown(form.txtZizaraZezLiability), "5235");

    const QImage image = top->grab().toImage();
    ASSERT_FALSE(image.isNull());
    EXPECT_GT(image.width(), 400);
    // LEVORA_SCREENSHOT_DIR keeps the picture for a person to look at.
    const char* keep = std::getenv("LEVORA_SCREENSHOT_DIR");
    // Without the variable the picture goes into the temporary installation, so an ordinary run
    // leaves nothing in a folder of the person's own.
    const auto file = (keep ? std::filesystem::path(keep) : install.root()) / "start-form.png";
    EXPECT_TRUE(image.save(QString::fromStdString(file.string())));

    // The MDI parent opens as a window of its own.
    auto& parent = app->form(MdiParentFormName);
    parent.show();
    EXPECT_TRUE(frontEnd.window(parent).topWidget()->isVisible());
    EXPECT_EQ(frontEnd.window(parent).topWidget()->windowTitle().toStdString(),
              "Asha Rao - A.Y. - 2014-2015");
    parent.unload();
    form.unload();
    app->forms().doEvents();
    EXPECT_TRUE(app->programEnded());
}

// The text arrives key by key, so halfway forms such as "1,5" and "1,50,0" must pass without a
// box: none is scripted for them.
TEST_F(StartFormTest, ADebtTypedWithLakhCommasReadsAsShownAndAKeyThatMakesNoFigureIsRefused) {
    addAssessee(1234, "Asha Rao");
    makeApp();
    ui::qt::QtFrontEnd frontEnd(app->forms());
    auto& form = app->form<frmWealthMain>(WealthMainFormName);
    form.show();
    form.txtAssetsSec2ea.setText("500000");  // as the asset form's OK would
    ui::qt::FormWindow& window = frontEnd.window(form);
    auto* debt = dynamic_cast<QLineEdit*>(window.widgetOf(form.txtLessDebt));
    ASSERT_NE(debt, nullptr);
    debt->setFocus();
    QTest::keyClicks(debt, "1,50,000");
    EXPECT_EQ(form.txtLessDebt.text(), "1,50,000");
    EXPECT_EQ(form.txtNetWealth.text(), "350000");
    // A slip is refused with a word; the figure stays and typing goes on.
    dialogs.expectBox(
        "\"1,50,000x\" is not an amount. Type the figure in digits, with or "
        "without grouping commas (1,50,000 or 150,000 or 150000).",
        ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
    QTest::keyClicks(debt, "x");
    EXPECT_EQ(debt->text().toStdString(), "1,50,000");
    EXPECT_EQ(form.txtNetWealth.text(), "350000");
    // Three backspaces leave "1,50,", and typing 500 makes it "1,50,500": 500000 less 150500 is
    // 349500.
    QTest::keyClick(debt, Qt::Key_Backspace);
    QTest::keyClick(debt, Qt::Key_Backspace);
    QTest::keyClick(debt, Qt::Key_Backspace);
    QTest::keyClicks(debt, "500");
    EXPECT_EQ(form.txtLessDebt.text(), "1,50,500");
    EXPECT_EQ(form.txtNetWealth.text(), "349500");
    // Pasted text is taken the same way.
    debt->selectAll();
    QApplication::clipboard()->setText("2,00,000");
    debt->paste();
    EXPECT_EQ(form.txtNetWealth.text(), "300000");
    dialogs.expectBox(
        "\"Rs 2 lakh\" is not an amount. Type the figure in digits, with or "
        "without grouping commas (1,50,000 or 150,000 or 150000).",
        ui::MsgButtons::OK, ui::MsgIcon::Exclamation, "ZizaraZez", ui::MsgResult::OK);
    // The whole text is selected, so a refused paste has to bring the old figure back; merely
    // dropping the pasted words would leave the box empty.
    debt->selectAll();
    QApplication::clipboard()->setText("Rs 2 lakh");
    debt->paste();
    EXPECT_EQ(debt->text().toStdString(), "2,00,000");
    EXPECT_EQ(form.txtNetWealth.text(), "300000");
    dialogs.verifyAllConsumed();
    form.unload();
    app->forms().doEvents();
}

TEST_F(StartFormTest, TheCloseButtonAsksBeforeWhatWasTypedIsLost) {
    addAssessee(1234, "Asha Rao");
    // No comes before Yes on purpose of the counts: the No round must find no row with 2500, and
    // the row the Yes round stores is what the last part of the test opens.
    for (const ui::MsgResult answer : {ui::MsgResult::No, ui::MsgResult::Yes}) {
        SCOPED_TRACE(answer == ui::MsgResult::Yes ? "Yes" : "No");
        makeApp();
        {
            // The window goes before the App whose forms it shows.
            ui::qt::QtFrontEnd frontEnd(app->forms());
            auto& form = app->form<frmWealthMain>(WealthMainFormName);
            form.show();
            QWidget* top = frontEnd.window(form).topWidget();
            auto* debt = dynamic_cast<QLineEdit*>(frontEnd.window(form).widgetOf(form.txtLessDebt));
            ASSERT_NE(debt, nullptr);
            debt->setFocus();
            QTest::keyClicks(debt, "2500");
            // Cancel keeps the window and what is in it.
            dialogs.expectBox(std::string(UnsavedCloseQuestion), ui::MsgButtons::YesNoCancel,
                              ui::MsgIcon::Question, "ZizaraZez", ui::MsgResult::Cancel);
            top->close();
            QApplication::processEvents();
            app->forms().doEvents();
            // Stops the test if Cancel closed the form after all, because the lines below go on
            // using it.
            ASSERT_TRUE(app->forms().isLoaded(WealthMainFormName));
            EXPECT_FALSE(app->programEnded());
            EXPECT_EQ(form.txtLessDebt.text(), "2500");
            dialogs.expectBox(std::string(UnsavedCloseQuestion), ui::MsgButtons::YesNoCancel,
                              ui::MsgIcon::Question, "ZizaraZez", answer);
            top->close();
            QApplication::processEvents();
            app->forms().doEvents();
            EXPECT_TRUE(app->programEnded());
            EXPECT_EQ(count("LVWTax.mdb",
                            "SELECT COUNT(*) FROM NetWealthComputation WHERE LessDebt = 2500"),
                      answer == ui::MsgResult::Yes ? 1 : 0);
            dialogs.verifyAllConsumed();
        }
        app.reset();
    }
    // A year as stored closes without a question.
    makeApp();
    ui::qt::QtFrontEnd frontEnd(app->forms());
    auto& form = app->form<frmWealthMain>(WealthMainFormName);
    form.show();
    // The figure comes from the row stored in the Yes round. Nothing has been typed since loading,
    // so no question is scripted for this close.
    EXPECT_EQ(form.txtLessDebt.text(), "2500");
    frontEnd.window(form).topWidget()->close();
    QApplication::processEvents();
    app->forms().doEvents();
    EXPECT_TRUE(app->programEnded());
}

// Both copies are App objects in one process, so the lock must hold between them too. One that
// belongs to the process as a whole, such as a POSIX record lock, would let the second copy in.
TEST_F(StartFormTest, ASecondStartForTheSameAssesseesYearSaysSoAndEnds) {
    addAssessee(1234, "Asha Rao");
    frmWealthMain& first = start();
    ASSERT_TRUE(app->forms().isLoaded(WealthMainFormName));
    first.txtLessDebt.userEdit("1000");
    // The second copy, beside the first.
    auto second = std::make_unique<App>(
        Edition::Current,
        AppServices{install.registry(), dialogs, clock, launcher, install.programFolder()});
    second->setCommandLine(std::string(DefaultCommandLine));
    second->hooks.onEndProgram = [] {};
    registerShellForms(*second);
    dialogs.expectBox(std::string(YearAlreadyOpenText), ui::MsgButtons::OK, ui::MsgIcon::Critical,
                      "ZizaraZez", ui::MsgResult::OK);
    // Asking for the form is what loads it and runs start-up, so the box has to be scripted by
    // now.
    second->form(WealthMainFormName);
    EXPECT_TRUE(second->programEnded());
    EXPECT_FALSE(second->forms().isLoaded(WealthMainFormName));
    dialogs.verifyAllConsumed();
    // Another year of the same assessee is free; so is this year once the
    // first copy has ended (or crashed: the system drops its lock).
    second = std::make_unique<App>(
        Edition::Current,
        AppServices{install.registry(), dialogs, clock, launcher, install.programFolder()});
    // Only the assessee number differs from the first copy's command line, 1235 against 1234, with
    // the year the same. The refusal above must therefore depend on the assessee and not on the
    // year alone.
    second->setCommandLine("2014-2015 1235 Individual X 0");
    second->hooks.onEndProgram = [] {};
    registerShellForms(*second);
    second->form(WealthMainFormName);
    EXPECT_TRUE(second->forms().isLoaded(WealthMainFormName));
    second.reset();
    // restart() destroys the first copy's App before it builds the next one, which gives the year
    // up in time for the new start.
    restart();
    EXPECT_TRUE(app->forms().isLoaded(WealthMainFormName));
    dialogs.verifyAllConsumed();
}

// The control a person reaches at the centre of a control's widget.
const ui::Control* shownAtCentre(ui::qt::FormWindow& window, const ui::Control& c) {
    // Asks Qt for the topmost widget at that point of the screen and maps it back to its control.
    // A panel lying over the button therefore yields the panel or something in it, not the button.
    // The window must already be on screen.
    QWidget* w = window.widgetOf(c);
    return window.controlAt(QApplication::widgetAt(w->mapToGlobal(w->rect().center())));
}

// Clicks whatever lies at the centre of a panel button, as a person would,
// and lets its slide run out.
void clickPanelButton(frmWealthMain& form, ui::qt::FormWindow& window, FpButton& button) {
    QWidget* w = window.widgetOf(button);
    const QPoint centre = w->mapToGlobal(w->rect().center());
    // The click goes to the widget on top, so a covered button is not pressed by mistake. A failed
    // ASSERT leaves only this helper; the calling test goes on.
    QWidget* hit = QApplication::widgetAt(centre);
    ASSERT_NE(hit, nullptr);
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFromGlobal(centre));
    // The slide is run by ticking the timers by hand, without waiting for real time. It ends when
    // the timer switches itself off, and 50 ticks are the limit, so a slide that never ends cannot
    // hang the test.
    for (ui::Timer* timer : {&form.timInterest, &form.timSATax})
        for (int i = 0; i < 50 && timer->enabled(); ++i) timer->tick();
    QApplication::processEvents();
}

TEST_F(StartFormTest, OpenedPanelsNeverCoverTheButtonsThatShutThem) {
    for (const Edition edition : {Edition::Current, Edition::Legacy}) {
        SCOPED_TRACE(edition == Edition::Legacy ? "earlier edition" : "current edition");
        frmWealthMain& form =
            restart(edition, edition == Edition::Legacy ? "2013-2014 1234 Individual X 0"
                                                        : DefaultCommandLine);
        ui::qt::QtFrontEnd frontEnd(app->forms());
        form.show();
        ui::qt::FormWindow& window = frontEnd.window(form);
        // widgetAt() answers from what is on screen, so the checks have to wait until the window
        // is exposed.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.topWidget()));
        // Buttons and panels are paired by position: buttons[i] opens and shuts panels[i]. Keep
        // both lists in the same order.
        FpButton* const buttons[] = {&form.cmdInterest, &form.cmdSATaxPayable, &form.cmdEnclosure};
        const ui::Frame* const panels[] = {&form.frInterest, &form.frSATax, &form.frEnclosure};
        const auto check = [&](const char* state) {
            SCOPED_TRACE(state);
            for (FpButton* b : buttons) EXPECT_EQ(shownAtCentre(window, *b), b) << b->name();
            for (const ui::Frame* p : panels) {
                QWidget* w = window.widgetOf(*p);
                if (!w->isVisible()) continue;
                // Caption and row numbers show whole: the panel lies inside its frame.
                EXPECT_TRUE(w->parentWidget()->rect().contains(w->geometry())) << p->name();
            }
        };
        // Opened one after the other, each newly opened panel in front.
        for (std::size_t i = 0; i < 3; ++i) {
            clickPanelButton(form, window, *buttons[i]);
            EXPECT_TRUE(panels[i]->visible()) << panels[i]->name();
            check(panels[i]->name().c_str());
        }
        // The enclosure panel was opened last, so its grid must be in front of the other two open
        // panels.
        EXPECT_EQ(shownAtCentre(window, form.sprEnclosure), &form.sprEnclosure);
        // And shut again by the same buttons.
        for (std::size_t i = 3; i-- > 0;) {
            // The index runs 2, 1, 0: the test in the loop head compares before it subtracts, so
            // the unsigned value never wraps inside the body. The panel in front is thus shut
            // first.
            clickPanelButton(form, window, *buttons[i]);
            EXPECT_FALSE(panels[i]->visible()) << panels[i]->name();
            check(("shut " + panels[i]->name()).c_str());
        }
        form.cmdMainExit.click();
        app->forms().doEvents();
    }
}

}  // namespace
}  // namespace levora::shell::test
