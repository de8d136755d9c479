/*
 * Drives forms and their controls without a window and checks which events run, in what order and
 * with what effect. The handlers of a sample form append to a log that the tests clear, act on and
 * compare, while the fixture gathers handler errors and stands in for dialogs. Forms come from the
 * host, which builds and loads one when it is first asked for and keeps it until it is unloaded.
 * Sent keys and the release of an unloaded form wait for doEvents, so several tests check the
 * state both before and after that call. The timer and modal tests build a host of their own.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHost.h"
#include "tests/platform/ui/NoDialogs.h"

namespace levora::ui {
namespace {

// A form with a chain of boxes, as the computation forms have.
class ChainForm : public Form {
  public:
    // The controls and the log are members, so they exist before this body runs and the handlers
    // may capture this. No handler is set on a control until the body reaches it.
    explicit ChainForm(FormHost& host) : Form(host, "frmChain") {
        // Logging comes before the write to the next box. Writing "1" to txtA gives "1b" in txtB
        // and "1bc" in txtC, logged as A, B, C; logging after the write would reverse that.
        txtA.onChange = [this] {
            log.push_back("A");
            txtB.setText(txtA.text() + "b");
        };
        txtB.onChange = [this] {
            log.push_back("B");
            txtC.setText(txtB.text() + "c");
        };
        txtC.onChange = [this] { log.push_back("C"); };
        txtD.onChange = [this] { log.push_back("D"); };
        chkX.onClick = [this] { log.push_back("chk" + std::to_string(chkX.value())); };
        cboY.onClick = [this] { log.push_back("cbo" + std::to_string(cboY.listIndex())); };
        cboY.onChange = [this] { log.push_back("cboChange"); };
        opt1.onClick = [this] { log.push_back("opt1"); };
        opt2.onClick = [this] { log.push_back("opt2"); };
        // The number 94 is what the fixture's error reporter has to receive when this button is
        // clicked.
        cmdFail.onClick = [] { throw RuntimeError(94, "Invalid use of Null"); };
        mskDate.setMask("##/##/####");
        // The order fixes the indexes the tests use: Delhi 0, Odisha 1, Goa 2.
        for (const char* s : {"Delhi", "Odisha", "Goa"}) cboY.addItem(s);
    }
    void Form_Load() override { log.push_back("Load"); }
    // A nonzero cancel keeps the form loaded and makes the host's unload return false.
    void Form_QueryUnload(int& cancel, int) override {
        log.push_back("QueryUnload");
        cancel = refuseUnload ? 1 : 0;
    }
    void Form_KeyDown(int& keyCode, int) override {
        log.push_back("FormKeyDown" + std::to_string(keyCode));
    }
    // The code is logged before it is cleared, so the log shows a cancelled 'x' as 120. Zero means
    // the control gets no character.
    void Form_KeyPress(int& keyAscii) override {
        log.push_back("FormKeyPress" + std::to_string(keyAscii));
        if (keyAscii == 'x') keyAscii = 0;
    }

    TextBox txtA{*this, "txtA"};
    TextBox txtB{*this, "txtB"};
    TextBox txtC{*this, "txtC"};
    TextBox txtD{*this, "txtD"};
    CheckBox chkX{*this, "chkX"};
    ComboBox cboY{*this, "cboY", ComboStyle::DropDownList};
    OptionButton opt1{*this, "opt1"};
    OptionButton opt2{*this, "opt2"};
    Button cmdFail{*this, "cmdFail"};
    MaskedBox mskDate{*this, "mskDate"};
    Label lblNote{*this, "lblNote"};
    ComboBox cboTyped{*this, "cboTyped", ComboStyle::DropDownCombo};
    // Holds "Load" as soon as the form is loaded, so a test that compares the whole log clears it
    // first.
    std::vector<std::string> log;
    bool refuseUnload = false;
};

class FormEventsTest : public ::testing::Test {
  protected:
    FormEventsTest() : host(dialogs) {
        // The host calls this factory again after an unload, so a later reference gets a new form
        // and not the old one.
        host.registerForm("frmChain", [](FormHost& h) { return std::make_unique<ChainForm>(h); });
        // Stores the context and the error number as one string, such as "frmChain - cmdFail_Click
        // 94", for a test to compare.
        host.setErrorReporter([this](const std::string& context, const RuntimeError& e) {
            reported.push_back(context + " " + std::to_string(e.number()));
        });
    }
    ChainForm& form() { return host.form<ChainForm>("frmChain"); }

    // Must stay declared before the host: members are built in this order, and the host is
    // constructed from it.
    NoDialogs dialogs;
    FormHost host;
    std::vector<std::string> reported;
};

TEST_F(FormEventsTest, CodeWriteRunsChangeOnceDepthFirstAndSameTextRunsNothing) {
    auto& f = form();
    f.log.clear();
    // Three boxes change but three entries are logged, so no box runs its change event twice for
    // one write.
    f.txtA.setText("1");
    EXPECT_EQ(f.log, (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_EQ(f.txtC.text(), "1bc");
    f.log.clear();
    f.txtA.setText("1");
    // txtC already holds "1bc" from the chain, so this write changes nothing and must not log "C".
    f.txtC.setText("1bc");
    EXPECT_TRUE(f.log.empty());
}

TEST_F(FormEventsTest, ControlTextReadsAndWritesEveryKindWithAText) {
    struct Case {
        const char* name;
        const char* written;
        const char* read;  // the text the control then shows
    };
    const Case cases[] = {
        {"txtD", "plain", "plain"},
        {"cboY", "Goa", "Goa"},
        {"mskDate", "01/08/2014", "01/08/2014"},
    };
    auto& f = form();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setControlText(f, c.name, c.written);
        EXPECT_EQ(controlText(f, c.name), c.read);
    }
    // Reads the box directly as well, to show that the write by name reached the control itself.
    EXPECT_EQ(f.mskDate.text(), "01/08/2014");
    f.lblNote.setCaption("Total");
    EXPECT_EQ(controlText(f, "lblNote"), "Total");
    // A label's caption can be read as its text but not written this way.
    EXPECT_THROW(setControlText(f, "lblNote", "x"), RuntimeError);
    // The change events run as for any write.
    f.log.clear();
    setControlText(f, "txtA", "1");
    EXPECT_EQ(f.log, (std::vector<std::string>{"A", "B", "C"}));
    // No text to read or write: a check box, a button, a name not on the form.
    for (const char* name : {"chkX", "cmdFail", "txtMissing"}) {
        SCOPED_TRACE(name);
        try {
            controlText(f, name);
            // Reached only if the read didn't throw. ADD_FAILURE records it and goes on, so the
            // write and the remaining names are still tried.
            ADD_FAILURE() << "read";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 730);
        }
        try {
            setControlText(f, name, "x");
            ADD_FAILURE() << "written";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 730);
        }
    }
}

TEST_F(FormEventsTest, ValueControlsRunClickOnlyOnChange) {
    struct Case {
        const char* what;
        std::function<void(ChainForm&)> act;
        std::vector<std::string> expected;
    };
    // A combo picked by index or by text logs only its click: an extra "cboChange" would fail the
    // comparison. Index -1 is what a new form already has, so setting it logs nothing.
    const std::vector<Case> cases = {
        {"check set", [](ChainForm& f) { f.chkX.setValue(1); }, {"chk1"}},
        {"check same", [](ChainForm& f) { f.chkX.setValue(0); }, {}},
        {"check user click", [](ChainForm& f) { f.chkX.click(); }, {"chk1"}},
        {"combo index", [](ChainForm& f) { f.cboY.setListIndex(2); }, {"cbo2"}},
        {"combo text ignoring case", [](ChainForm& f) { f.cboY.setText("ODISHA"); }, {"cbo1"}},
        {"combo same entry", [](ChainForm& f) { f.cboY.setListIndex(-1); }, {}},
        {"option", [](ChainForm& f) { f.opt2.setValue(true); }, {"opt2"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Starts the case on a fresh form. With the old one kept, the box left at 1 by "check set"
        // would make "check same" a real change and log "chk0". The doEvents lets the unloaded
        // form be released.
        host.unloadAll();
        host.doEvents();
        auto& f = form();
        f.log.clear();
        c.act(f);
        EXPECT_EQ(f.log, c.expected);
    }
}

TEST_F(FormEventsTest, ComboTextPicksEntryAndListRefusesOtherText) {
    auto& f = form();
    f.cboY.setText("goa");
    // The box takes the entry's own spelling, not the one written to it.
    EXPECT_EQ(f.cboY.text(), "Goa");
    EXPECT_EQ(f.cboY.listIndex(), 2);
    EXPECT_THROW(f.cboY.setText("Kerala"), RuntimeError);
}

TEST_F(FormEventsTest, OptionButtonsOfOneContainerExcludeEachOther) {
    auto& f = form();
    f.opt1.setValue(true);
    // Clicking opt2 must clear opt1 by itself. Both buttons sit directly on the form, which makes
    // them one group.
    f.opt2.click();
    EXPECT_FALSE(f.opt1.value());
    EXPECT_TRUE(f.opt2.value());
}

TEST_F(FormEventsTest, MaskedBoxKeepsPromptsAndRefusesTextOutsideTheMask) {
    auto& f = form();
    // Unfilled positions show as underscores while the slashes stay in the text; clipText below
    // leaves the slashes out.
    EXPECT_EQ(f.mskDate.text(), "__/__/____");
    f.mskDate.setText("25/02/2015");
    EXPECT_EQ(f.mskDate.clipText(), "25022015");
    // Writing back the empty display counts as clearing the box, not as ten typed characters.
    f.mskDate.setText("__/__/____");
    EXPECT_TRUE(f.mskDate.isEmpty());
    // Wrong separators, too few digits and letters in digit positions, in that order. A write must
    // match the whole mask or fail with 380.
    for (const char* bad : {"25-02-2015", "2/2/2015", "ab/cd/efgh"}) {
        SCOPED_TRACE(bad);
        try {
            f.mskDate.setText(bad);
            ADD_FAILURE() << "accepted";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), 380);
        }
    }
    f.mskDate.setText("");
    f.show();
    f.mskDate.setFocus();
    // Typing is more lenient than writing: the slashes are filled in although no key gives them,
    // and the stray x is dropped without an error.
    for (char c : std::string("0103x2014")) f.mskDate.typeKey(charKey(c));
    EXPECT_EQ(f.mskDate.text(), "01/03/2014");
}

TEST_F(FormEventsTest, MaskCaseMarksConvertLettersAndTakeNoPosition) {
    auto& f = form();
    MaskedBox& pan = f.mskDate;
    // Eleven mask characters give ten positions, because ">" only sets the case of the letters
    // after it.
    pan.setMask(">?????####?");
    EXPECT_EQ(pan.text(), "__________");
    f.show();
    pan.setFocus();
    for (char c : std::string("abcde1234f")) pan.typeKey(charKey(c));
    EXPECT_EQ(pan.text(), "ABCDE1234F");
    pan.setText("pqrst5678z");  // code writes take the mask's case too
    EXPECT_EQ(pan.text(), "PQRST5678Z");
    // "<" turns later letters small; positions before it keep theirs.
    pan.setMask("?<??");
    pan.setText("ABC");
    EXPECT_EQ(pan.text(), "Abc");
    pan.setMask(std::string(">??") + "<??");
    pan.setText("abCD");
    EXPECT_EQ(pan.text(), "ABcd");
}

TEST_F(FormEventsTest, LengthLimitsCountCharactersAndCutBetweenThem) {
    auto& f = form();
    // Five Devanagari letters are fifteen bytes.
    const std::string letters = "\u0928\u092E\u0938\u094D\u0924\u0947\u0928";
    // The text is seven code points of three bytes each. The limit of 5 keeps the first five, or
    // fifteen bytes; counted in bytes it would cut inside the second letter.
    f.txtD.setMaxLength(5);
    f.txtD.userEdit(letters);
    EXPECT_EQ(f.txtD.text(), "\u0928\u092E\u0938\u094D\u0924");
    // A mask position holds one character, whatever its bytes.
    f.mskDate.setMask("&&");
    f.mskDate.userEdit("\u0928\u092E");
    EXPECT_EQ(f.mskDate.text(), "\u0928\u092E");
    EXPECT_EQ(f.mskDate.clipText(), "\u0928\u092E");
    // The third letter has no position in a two-place mask, so it is dropped and the first two
    // stay.
    f.mskDate.userEdit("\u0928\u092E\u0938");
    EXPECT_EQ(f.mskDate.text(), "\u0928\u092E");
}

// "₹" is three bytes, "é" two and "𝄞" four (and two UTF-16 units): every box
// counts SelStart and SelLength in characters.
TEST_F(FormEventsTest, SelectionsCountCharactersInEveryBox) {
    struct Case {
        const char* text;
        int chars;
        int start;  // of a middle piece of one character
        const char* piece;
    };
    const Case cases[] = {
        {"₹ 1,500", 7, 0, "₹"},
        {"café crème", 10, 3, "é"},
        {"a𝄞b", 3, 1, "𝄞"},
    };
    auto& f = form();
    // With the date mask still set, these texts would be refused with error 380.
    f.mskDate.setMask("");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        f.txtD.setText(c.text);
        f.cboTyped.setText(c.text);
        f.mskDate.setText(c.text);
        for (Control* box : std::initializer_list<Control*>{&f.txtD, &f.cboTyped, &f.mskDate})
            selectWholeText(*box);
        EXPECT_EQ(f.txtD.selText(), c.text);
        EXPECT_EQ(f.txtD.selLength(), c.chars);
        EXPECT_EQ(f.cboTyped.selLength(), c.chars);
        EXPECT_EQ(f.mskDate.selLength(), c.chars);

        // The start is set before the length, as a length is measured from the start. For "café
        // crème", start 3 and length 1 give "é", though the text before it and the piece differ in
        // bytes.
        f.txtD.setSelStart(c.start);
        f.txtD.setSelLength(1);
        EXPECT_EQ(f.txtD.selText(), c.piece);
        // Past the end stops at the end.
        f.cboTyped.setSelStart(c.start);
        // A length of 99 is cut to what is left: from 3 in a text of 10 characters it becomes 7.
        f.cboTyped.setSelLength(99);
        EXPECT_EQ(f.cboTyped.selLength(), c.chars - c.start);
        f.txtD.setSelStart(99);
        EXPECT_EQ(f.txtD.selStart(), c.chars);
        EXPECT_EQ(f.txtD.selText(), "");
    }
}

// Keys move over whole characters and delete whole ones: no byte of a
// character is ever left behind.
TEST_F(FormEventsTest, KeysInATextBoxMoveOverAndEditWholeCharacters) {
    auto& f = form();
    f.show();
    f.txtD.setFocus();
    auto keys = [&f](const char* script) {
        for (const KeyStroke& k : parseKeys(script)) f.txtD.typeKey(k);
    };
    f.txtD.setText("₹é𝄞");
    // Shift with Left selects the last character, and the backspace then removes that selection.
    // The later steps delete forwards from the start and backwards from the end with nothing
    // selected.
    keys("{END}+{LEFT}");
    EXPECT_EQ(f.txtD.selText(), "𝄞");
    keys("{BS}");
    EXPECT_EQ(f.txtD.text(), "₹é");
    keys("{HOME}{DEL}");
    EXPECT_EQ(f.txtD.text(), "é");
    keys("{END}{BS}");
    EXPECT_EQ(f.txtD.text(), "");
    // A key's character above 127 ("é") goes in as that character.
    f.txtD.setText("₹₹");
    // Puts the caret between the two signs, at position 1. The typed character goes in there and
    // moves the caret to 2, counted in characters and not bytes.
    keys("{HOME}{RIGHT}");
    f.txtD.typeKey({0, 0xE9, 0});
    EXPECT_EQ(f.txtD.text(), "₹é₹");
    EXPECT_EQ(f.txtD.selStart(), 2);
}

TEST_F(FormEventsTest, KeyPreviewSeesKeysFirstAndMayCancelTheCharacter) {
    auto& f = form();
    f.show();
    // With preview on, the form's handler runs before the control's own for the same key.
    f.setKeyPreview(true);
    f.txtD.setFocus();
    f.txtD.onKeyDown = [&](int& code, int) { f.log.push_back("KeyDown" + std::to_string(code)); };
    f.log.clear();
    f.txtD.typeKey(charKey('x'));
    f.txtD.typeKey(charKey('y'));
    EXPECT_EQ(f.txtD.text(), "y");
    // Key codes are those of the capital letters, 88 and 89, while key presses carry the typed
    // characters, 120 and 121. The cancelled x logs no "D", since the text never changed.
    EXPECT_EQ(f.log,
              (std::vector<std::string>{"FormKeyDown88", "KeyDown88", "FormKeyPress120",
                                        "FormKeyDown89", "KeyDown89", "FormKeyPress121", "D"}));
}

TEST(KeyParsing, InsertIsKeyCode45AndMinusIsNeverInsert) {
    EXPECT_EQ(parseKeys("{INSERT}"), (std::vector<KeyStroke>{{key::Insert, 0, 0}}));
    // The character '-' has the code 45, the same number as the Insert key, so a parser that
    // copied the character code into the key code would turn a minus into Insert.
    const auto minus = parseKeys("-");
    ASSERT_EQ(minus.size(), 1U);
    EXPECT_NE(minus[0].keyCode, key::Insert);
    EXPECT_EQ(minus[0].keyAscii, '-');
    EXPECT_EQ(parseKeys("{ESC}"), (std::vector<KeyStroke>{{key::Escape, 27, 0}}));
    // The plus sign applies Shift to the next key only, and key names are read in either case.
    EXPECT_EQ(parseKeys("{Home}+{End}"),
              (std::vector<KeyStroke>{{key::Home, 0, 0}, {key::End, 0, shift::Shift}}));
    EXPECT_THROW(parseKeys("{NOSUCHKEY}"), RuntimeError);
}

TEST_F(FormEventsTest, SentKeysReachTheFocusedControlAfterTheCurrentEvent) {
    auto& f = form();
    f.show();
    f.txtD.setText("abc");
    f.txtD.setFocus();
    // Sending only queues the keys: the selection is still empty on the next line and appears once
    // doEvents has run.
    host.sendKeys("{Home}+{End}");
    EXPECT_EQ(f.txtD.selLength(), 0);
    host.doEvents();
    EXPECT_EQ(f.txtD.selText(), "abc");
    // "abc" is still selected, so the typed letter replaces it instead of being added.
    host.sendKeys("z");
    host.doEvents();
    EXPECT_EQ(f.txtD.text(), "z");
}

TEST_F(FormEventsTest, FailingHandlerIsReportedUnderFormAndProcedure) {
    auto& f = form();
    f.show();
    // The error doesn't come out of click(); the host's reporter gets it with the form, control
    // and event names as its context.
    f.cmdFail.click();
    EXPECT_EQ(reported, (std::vector<std::string>{"frmChain - cmdFail_Click 94"}));
}

TEST_F(FormEventsTest, FormsLoadOnFirstReferenceAndUnloadDiscardsState) {
    auto& f = form();
    EXPECT_EQ(f.log.front(), "Load");
    f.txtD.setText("kept");
    // A second reference returns the same loaded form, so text set earlier is still there.
    EXPECT_EQ(form().txtD.text(), "kept");
    f.refuseUnload = true;
    // A refused unload returns false and leaves the form loaded, so the same reference can go on
    // being used.
    EXPECT_FALSE(host.unload(f));
    EXPECT_TRUE(host.isLoaded("frmChain"));
    f.refuseUnload = false;
    // A form may unload itself from inside its own handler.
    f.cmdFail.onClick = [&f] { f.unload(); };
    f.show();
    f.cmdFail.click();
    EXPECT_FALSE(host.isLoaded("frmChain"));
    // Lets the old instance go before the next reference builds a new one, whose txtD is empty
    // again.
    host.doEvents();
    EXPECT_EQ(form().txtD.text(), "");
}

TEST_F(FormEventsTest, ModalShowGoesThroughTheDialogsService) {
    form().show(ShowMode::Modal);
    EXPECT_EQ(dialogs.modalShown, (std::vector<std::string>{"frmChain"}));
}

class TimerForm : public Form {
  public:
    explicit TimerForm(FormHost& host) : Form(host, "frmTimer") {
        timSlide.setInterval(1);
        // The timer switches itself off from inside its own tick, at the tenth. It isn't enabled
        // here, so a test has to start it.
        timSlide.onTimer = [this] {
            if (++ticks >= 10) timSlide.setEnabled(false);
        };
    }
    Timer timSlide{*this, "timSlide"};
    int ticks = 0;
};

TEST(Timers, TicksRunOnTheHostClockUntilDisabled) {
    NoDialogs dialogs;
    FormHost host(dialogs);
    host.registerForm("frmTimer", [](FormHost& h) { return std::make_unique<TimerForm>(h); });
    auto& f = host.form<TimerForm>("frmTimer");
    // Time passes only through advance(), so the test needs no waiting. An interval alone doesn't
    // start the timer: five steps give no tick.
    host.manualTimers().advance(5);
    EXPECT_EQ(f.ticks, 0);
    f.timSlide.setEnabled(true);
    host.manualTimers().advance(3);
    EXPECT_EQ(f.ticks, 3);
    // The disable must take hold in the middle of this call: of 100 steps only seven more tick,
    // from 3 up to 10.
    host.manualTimers().advance(100);
    EXPECT_EQ(f.ticks, 10);
    EXPECT_FALSE(host.manualTimers().running(f.timSlide));
}

TEST(Timers, AnUnloadedFormsTimersStopBeforeItsInstanceIsReleased) {
    NoDialogs dialogs;
    FormHost host(dialogs);
    host.registerForm("frmTimer", [](FormHost& h) { return std::make_unique<TimerForm>(h); });
    auto& f = host.form<TimerForm>("frmTimer");
    f.timSlide.setEnabled(true);
    host.manualTimers().advance(2);
    ASSERT_EQ(f.ticks, 2);
    ASSERT_TRUE(host.unload(f));
    // The instance lives on until the current event ends; its timer must not.
    host.manualTimers().advance(5);
    // Reading the form after its unload is valid here because doEvents hasn't been called since,
    // so the instance still exists.
    EXPECT_EQ(f.ticks, 2);
    EXPECT_FALSE(host.manualTimers().running(f.timSlide));
}

// The front end's idle work (doEvents) runs inside a modal loop too.
class ModalLoopDialogs : public NoDialogs {
  public:
    // Set after construction, since the host needs the dialogs object first. It must be set before
    // a modal show, which uses it unchecked.
    FormHost* host = nullptr;
    void showModal(Form& form) override {
        // The base call still records the form. Unloading and running doEvents before returning
        // puts the form's release to the test while show() is still on the stack.
        NoDialogs::showModal(form);
        form.unload();
        host->doEvents();
    }
};

TEST(ModalForms, AFormUnloadedInsideItsModalLoopOutlivesTheLoop) {
    ModalLoopDialogs dialogs;
    FormHost host(dialogs);
    dialogs.host = &host;
    host.registerForm("frmChain", [](FormHost& h) { return std::make_unique<ChainForm>(h); });
    auto& f = host.form<ChainForm>("frmChain");
    f.show(ShowMode::Modal);
    EXPECT_FALSE(host.isLoaded("frmChain"));
    // The caller of Show still holds the form and may read it.
    EXPECT_FALSE(f.visible());
    EXPECT_FALSE(f.isModal());
    // The modal show has ended, so the old instance may now be released and f must not be used
    // after this. The next reference loads a new form.
    host.doEvents();
    EXPECT_EQ(host.form<ChainForm>("frmChain").log.front(), "Load");
}

TEST_F(FormEventsTest, AnAmountBoxIsLeftOnlyWithAWholeFigureOfWhatItTakes) {
    ChainForm& f = form();
    TextBox& box = f.txtD;
    box.setAmountEntry(2147483647, 0);
    f.focus(box);
    // Starts with the closing quote, so that a message is built as a quote, the refused text and
    // this.
    const std::string advice =
        "\" is not an amount. Type the figure in digits, with or without grouping commas "
        "(1,50,000 or 150,000 or 150000).";
    // Typed, a figure on its way stands; left so, it is refused by name and
    // the focus stays; a true figure lets it go.
    for (const char* slip : {"1,5,0", "1,50,00", "12,50", "-"}) {
        SCOPED_TRACE(slip);
        box.userEdit(slip);
        EXPECT_EQ(box.text(), slip);
        // The message is queued before the step that raises it; the empty queue afterwards shows
        // that it did appear.
        dialogs.expected.push_back("\"" + std::string(slip) + advice);
        EXPECT_FALSE(f.focus(f.txtC));
        EXPECT_TRUE(dialogs.expected.empty());
        EXPECT_EQ(f.activeControl(), &box);
    }
    // Closing the window by its close box leaves the box too.
    dialogs.expected.push_back("\"-" + advice);
    EXPECT_FALSE(host.unload(f, unload_mode::FormControlMenu));
    EXPECT_TRUE(dialogs.expected.empty());
    EXPECT_TRUE(host.isLoaded("frmChain"));
    // Paise in a box of whole rupees, and a sixteenth digit, are refused as
    // they come, whether typed, pasted or deleted into.
    box.userEdit("1,000");
    dialogs.expected.push_back(
        "The amount 1,000.5 has decimals: this field takes whole numbers only.");
    // Refused during the edit, so the box goes back to "1,000". The next edit, "1,000.00", passes
    // because its decimals are zero.
    box.userEdit("1,000.5");
    EXPECT_EQ(box.text(), "1,000");
    box.userEdit("1,000.00");
    EXPECT_EQ(box.text(), "1,000.00");
    // Cleared first, so that the refused sixteen-digit edit has an empty text to fall back to.
    box.setText("");
    box.setAmountEntry();
    dialogs.expected.push_back(
        "The amount 1234567890123456 has more than 15 digits: an amount may have at most 15 "
        "digits, so that it is kept as typed.");
    box.userEdit("1234567890123456");
    EXPECT_EQ(box.text(), "");
    box.userEdit("1,000");
    box.setSelStart(0);
    dialogs.expected.push_back("\",000" + advice);
    // With the caret at the start, Delete would leave ",000". The edit is refused and the text
    // stays whole.
    box.typeKey(KeyStroke{key::Delete, 0, 0});
    EXPECT_EQ(box.text(), "1,000");
    EXPECT_TRUE(dialogs.expected.empty());
    EXPECT_TRUE(f.focus(f.txtC));
    // What code wrote stands, whatever it is (a cess worked out to paise).
    box.setText("30.6");
    // The same text was refused above when typed. Here code wrote it, so the focus may enter and
    // leave the box freely.
    box.setText("1,5,0");
    EXPECT_TRUE(f.focus(box));
    EXPECT_TRUE(f.focus(f.txtC));
}

TEST_F(FormEventsTest, NegativeSizeIsRefusedWith380) {
    auto& f = form();
    try {
        f.txtD.setWidth(-1);
        // Ends the test as failed if the negative width is accepted without an error.
        FAIL();
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::InvalidPropertyValue);
    }
}

}  // namespace
}  // namespace levora::ui
