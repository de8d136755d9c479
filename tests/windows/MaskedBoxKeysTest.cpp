// Every masked box of the return, in both editions, worked as a person works
// it in a real X server: keys through XTest, pastes from the X clipboard and
// the primary selection that another process owns. A box without a mask
// edits as a text box; a box with one keeps its literals and prompts, and
// Backspace, Delete and typing over a selection still edit it.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QWidget>
#include <algorithm>
#include <string>
#include <vector>

#include "formba/screen/frmFormBA.h"
#include "platform/ui/Controls.h"
#include "platform/ui/qt/FormWindow.h"
#include "shell/frmWealthMain.h"
#include "tests/windows/KeysAtScreen.h"
#include "tests/windows/WindowSession.h"
#include "tests/windows/XInput.h"

namespace levora::windows {
namespace {

using shell::Edition;

// What a person does in the box, and the text the box then holds.
struct Step {
    std::string what;
    std::vector<std::string> keys;  // XInput key chords; "type:" types the rest
    std::string pasted;             // put into the clipboard before the keys
    std::string expected;
};

// The text a mask shows for a value: each placeholder takes the value's next
// character, "_" where it has none; literals stand; "<" and ">" take no place.
std::string masked(const std::string& mask, const std::string& value) {
    std::string out;
    std::size_t next = 0;
    for (const char m : mask) {
        if (m == '<' || m == '>') continue;
        const bool placeholder = std::string("#9?Aa&C").find(m) != std::string::npos;
        if (!placeholder) {
            out += m;
        } else {
            out += next < value.size() ? value[next++] : '_';
        }
    }
    return out;
}

// A full value for a mask, typed without its literals.
std::string sampleFor(const std::string& mask) {
    if (mask.find('?') != std::string::npos) return "ABCDE1234F";
    std::string digits;
    const std::string pool = "3103201420152016";
    for (const char m : mask)
        if (m == '#' || m == '9') digits += pool[digits.size() % pool.size()];
    return digits;
}

std::vector<Step> plainSteps() {
    return {
        {"Ctrl+A, Backspace empties it", {"ctrl+a", "BackSpace"}, "", ""},
        {"typed", {"type:123"}, "", "123"},
        {"Ctrl+A, then typing replaces all", {"ctrl+a", "type:98200"}, "", "98200"},
        {"Backspace twice", {"BackSpace", "BackSpace"}, "", "982"},
        {"Home, Delete", {"Home", "Delete"}, "", "82"},
        {"Shift+Left selects the last, typing replaces it",
         {"End", "shift+Left", "type:5"},
         "",
         "85"},
        {"Home, Shift+End, Delete", {"Home", "shift+End", "Delete"}, "", ""},
        {"Ctrl+V", {"ctrl+v"}, "011 2345", "011 2345"},
        {"Ctrl+A, Ctrl+V replaces all", {"ctrl+a", "ctrl+v"}, "9811012345", "9811012345"},
    };
}

std::vector<Step> maskSteps(const std::string& mask) {
    const std::string sample = sampleFor(mask);
    const std::string full = masked(mask, sample);
    const std::string empty = masked(mask, "");
    const std::string lastGone = masked(mask, sample.substr(0, sample.size() - 1));
    std::string firstGone = lastGone;
    firstGone[empty.find('_')] = '_';
    return {
        {"Ctrl+A, Backspace empties it", {"ctrl+a", "BackSpace"}, "", empty},
        {"typed", {"type:" + sample}, "", full},
        {"Backspace", {"BackSpace"}, "", lastGone},
        {"Home, Delete", {"Home", "Delete"}, "", firstGone},
        {"Ctrl+A, then typing starts it afresh",
         {"ctrl+a", "type:" + sample.substr(0, 1)},
         "",
         masked(mask, sample.substr(0, 1))},
        {"Ctrl+A, Delete empties it", {"ctrl+a", "Delete"}, "", empty},
        {"Ctrl+A, Ctrl+V of a whole text", {"ctrl+a", "ctrl+v"}, full, full},
    };
}

class MaskedBoxKeysTest : public KeysAtScreenTest {
  protected:
    formba::frmFormBA& openReturn() {
        auto& main = start();
        press(main, main.cmdformBA);
        auto& ret = session.form<formba::frmFormBA>(std::string(formba::FormBAFormName));
        EXPECT_TRUE(ret.visible());
        EXPECT_TRUE(x.activate(*session.window(ret).topWidget())) << "the return";
        return ret;
    }

    void turnTo(formba::frmFormBA& ret, int page) {
        if (page < 0 || ret.SSTab1.tab() == page) return;
        auto* bar = session.window(ret).widgetOf(ret.SSTab1)->findChild<QTabBar*>();
        ASSERT_NE(bar, nullptr);
        x.click(bar->mapToGlobal(bar->tabRect(page).center()));
        ASSERT_EQ(ret.SSTab1.tab(), page);
    }

    void run(const Step& step) {
        if (!step.pasted.empty()) XInput::setSelection("clipboard", step.pasted);
        for (const std::string& k : step.keys) {
            if (k.rfind("type:", 0) == 0)
                x.type(QString::fromStdString(k.substr(5)));
            else
                x.key(k);
        }
    }
};

TEST_P(MaskedBoxKeysTest, EveryMaskedBoxEditsByKeysSelectionAndPaste) {
    auto& ret = openReturn();
    std::vector<std::string> worked;
    for (ui::Control* c : ret.controls()) {
        auto* box = dynamic_cast<ui::MaskedBox*>(c);
        if (box == nullptr || !box->visible()) continue;
        SCOPED_TRACE(box->name() + " mask \"" + box->mask() + "\"");
        turnTo(ret, pageOf(*box, ret.SSTab1));
        if (!box->shownOnForm() || !box->enabled() || !box->takesTyping()) continue;
        press(ret, *box);
        ASSERT_EQ(ret.activeControl(), box);
        auto* line = qobject_cast<QLineEdit*>(session.window(ret).widgetOf(*box));
        ASSERT_NE(line, nullptr);
        for (const Step& step : box->mask().empty() ? plainSteps() : maskSteps(box->mask())) {
            SCOPED_TRACE(step.what);
            run(step);
            EXPECT_EQ(box->text(), step.expected);
            EXPECT_EQ(line->text().toStdString(), step.expected) << "the window shows";
        }
        // A middle click pastes the primary selection where it lands.
        if (box->mask().empty()) {
            run({"", {"ctrl+a", "BackSpace"}, "", ""});
            XInput::setSelection("primary", "022");
            x.click(line->mapToGlobal(line->rect().center()), 2);
            EXPECT_EQ(box->text(), "022");
        }
        worked.push_back(box->name());
    }
    EXPECT_TRUE(x.boxes().empty()) << x.boxes().front().text;
    // Those without a mask, in the edition that shows them.
    for (const char* plain : {"mskSTDCode", "mskPhone", "mskMobileNo"}) {
        if (legacy() && std::string(plain) != "mskPhone") continue;
        EXPECT_NE(std::find(worked.begin(), worked.end(), plain), worked.end()) << plain;
    }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, MaskedBoxKeysTest,
                         ::testing::Values(Edition::Current, Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });

}  // namespace
}  // namespace levora::windows
