#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "legacy/ScreenChecks.h"
#include "platform/basic/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FormHost.h"
#include "testing/ScriptedDialogs.h"

namespace levora::shell {
namespace {

// ---- Checks of the earlier edition's Form BA screen ------------------------

TEST(IsValidPanFormat, AcceptsOnlyTheShapeOfAPermanentAccountNumber) {
    const std::vector<std::pair<const char*, bool>> cases = {
        {"AAAPA0000A", true},
        {"aaapa0000a", true},   // letters in either case
        {"AAAPA0000A9", true},  // past the tenth character nothing is looked at
        {"ABCHZ1234Y", true},   // every listed fourth letter passes
        {"ABCCZ1234Y", true},
        {"ABCFZ1234Y", true},
        {"ABCAZ1234Y", true},
        {"ABCTZ1234Y", true},
        {"ABCBZ1234Y", true},
        {"ABCLZ1234Y", true},
        {"ABCJZ1234Y", true},
        {"AAAGA0000A", false},  // G is no status letter
        {"AAAPA00O0A", false},  // a letter among the digits
        {"AAAPA0000", false},   // nine characters
        {"", false},
        {"1AAPA0000A", false},  // a digit among the letters
        {"AAAPA00000", false},  // a digit in the last place
        {"AAAP\xC3\xA9"
         "0000A",
         false},  // a letter outside A to Z
        {"AAA-A0000A", false},
    };
    for (const auto& [text, valid] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(IsValidPanFormat(text), valid);
    }
}

// The earlier edition's Form BA screen carries four frames as a control array.
class FramedForm : public ui::Form {
  public:
    explicit FramedForm(ui::FormHost& host) : ui::Form(host, "frmFramed") {}
    ui::Frame frame0{*this, "Frame(0)"};
    ui::Frame frame1{*this, "Frame(1)"};
    ui::Frame frame2{*this, "Frame(2)"};
    ui::Frame frame3{*this, "Frame(3)"};
};

TEST(ClearFrameBorders, TakesTheBorderOffAllButTheLastCountedFrame) {
    struct Case {
        std::int16_t count;
        std::vector<int> borders;  // Frame(0) to Frame(3) afterwards
    };
    const std::vector<Case> cases = {
        {-1, {1, 1, 1, 1}}, {0, {1, 1, 1, 1}}, {1, {1, 1, 1, 1}},
        {2, {0, 1, 1, 1}},  {4, {0, 0, 0, 1}},  // the screen's call: frame 3 keeps its border
        {5, {0, 0, 0, 0}},
    };
    levora::testing::ScriptedDialogs dialogs;
    ui::FormHost host(dialogs);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.count);
        FramedForm form(host);
        ClearFrameBorders(form, c.count);
        EXPECT_EQ((std::vector<int>{form.frame0.borderStyle(), form.frame1.borderStyle(),
                                    form.frame2.borderStyle(), form.frame3.borderStyle()}),
                  c.borders);
    }
}

TEST(ClearFrameBorders, FailsOnAFrameTheFormDoesNotHave) {
    levora::testing::ScriptedDialogs dialogs;
    ui::FormHost host(dialogs);
    FramedForm form(host);
    try {
        ClearFrameBorders(form, 6);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_NE(e.description().find("Frame(4)"), std::string::npos) << e.description();
    }
    EXPECT_EQ(form.frame3.borderStyle(), 0);  // the frames before the missing one lost theirs
}

}  // namespace
}  // namespace levora::shell
