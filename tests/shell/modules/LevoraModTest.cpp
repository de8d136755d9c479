#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "platform/basic/Clock.h"
#include "platform/basic/Conversions.h"
#include "platform/basic/Error.h"
#include "platform/ui/Controls.h"
#include "platform/ui/FormHost.h"
#include "shell/App.h"
#include "shell/modules/LevoraMod.h"
#include "testing/FakeLauncher.h"
#include "testing/ScriptedDialogs.h"
#include "testing/TempInstallation.h"

namespace levora::shell {
namespace {

// ---- Amounts in words -----------------------------------------------------

struct WordsCase {
    // Whole amounts in 32 bits, so the table can include both ends of the range.
    std::int32_t amount;
    const char* words;
};

TEST(AmtToWords, SpellsAmountsInCroreLakhThousandAndHundred) {
    // The amount is split at 10,000,000 (crore), 100,000 (lakh), 1,000 and 100. 1,234,500,017 is
    // 123 crore, 45 lakh and 17; the empty thousand and hundred groups are left out. Zero and
    // negative amounts are "Nil".
    const std::vector<WordsCase> cases = {
        {std::numeric_limits<std::int32_t>::min(), "Nil"},
        {-5, "Nil"},
        {0, "Nil"},
        {1, "One"},
        {10, "Ten"},
        {19, "Nineteen"},
        {20, "Twenty"},
        {99, "Ninety Nine"},
        // A group word keeps its trailing blank when nothing follows it.
        {100, "One Hundred "},
        {105, "One Hundred Five"},
        {1'000, "One Thousand "},
        {100'000, "One Lakh "},
        {150'000, "One Lakh Fifty Thousand "},
        {10'000'000, "One Crore "},
        {10'101'011, "One Crore One Lakh One Thousand Eleven"},
        {123'456'789, "Twelve Crore Thirty Four Lakh Fifty Six Thousand Seven Hundred Eighty Nine"},
        {999'999'999,
         "Ninety Nine Crore Ninety Nine Lakh Ninety Nine Thousand Nine Hundred Ninety Nine"},
        // 100 crore and more: the crore count is spelt in full.
        {1'000'000'000, "One Hundred Crore "},
        {1'234'500'017, "One Hundred Twenty Three Crore Forty Five Lakh Seventeen"},
        {std::numeric_limits<std::int32_t>::max(),
         "Two Hundred Fourteen Crore Seventy Four Lakh Eighty Three Thousand Six Hundred Forty "
         "Seven"},
    };
    for (const WordsCase& c : cases) {
        SCOPED_TRACE(c.amount);
        EXPECT_EQ(AmtToWords(c.amount), c.words);
    }
}

TEST(AmtPartToWords, SpellsZeroTo999AndRefusesTheRest) {
    // Unlike AmtToWords, zero is "Zero" here and a bare hundred has no trailing blank: 100 gives
    // "One Hundred". A caller joining the parts has to add its own blanks.
    const std::vector<std::pair<int, const char*>> cases = {
        {0, "Zero"},
        {7, "Seven"},
        {10, "Ten"},
        {13, "Thirteen"},
        {20, "Twenty"},
        {21, "Twenty One"},
        {90, "Ninety"},
        {91, "Ninety One"},
        {100, "One Hundred"},
        {101, "One Hundred One"},
        {110, "One Hundred Ten"},
        {214, "Two Hundred Fourteen"},
        {255, "Two Hundred Fifty Five"},
        // Past a byte: any three-digit place.
        {256, "Two Hundred Fifty Six"},
        {700, "Seven Hundred"},
        {999, "Nine Hundred Ninety Nine"},
    };
    for (const auto& [n, words] : cases) {
        SCOPED_TRACE(n);
        EXPECT_EQ(AmtPartToWords(n), words);
    }
    // The nearest values outside 0 to 999 on either side; both must raise Overflow instead of
    // returning some text.
    for (int n : {-1, 1000}) {
        SCOPED_TRACE(n);
        try {
            AmtPartToWords(n);
            // Does not end the test, so the second value is still tried if the first raises
            // nothing.
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), err::Overflow);
        }
    }
}

// ---- RoundToHundred ---------------------------------------------------------

// ---- Totals ----------------------------------------------------------------

// The total rounds at every step as a box's text does: each sum is written as
// the box shows it and read back before the next amount is added.
TEST(BoxTotal, AddsAsTheBoxTextWouldAtEveryStep) {
    // The runs mix sizes so that rounding shows. For example, a double near 12345678901234567 has
    // no room for a fraction, so adding 0.25 leaves it unchanged, and the order of the amounts
    // matters.
    const std::vector<std::vector<double>> runs{
        {},
        {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9},
        {1234567.891, -0.001, 98765.4321, 1e-5, 3e-6, -250000.1},
        {999999999999999.9, 0.04, 1e15, -3, 0.5},
        {12345678901234567.0, 0.25, -12345678901234567.0, 1e-7},
        {1e308, 1e308, 5, -1e308},
    };
    for (const std::vector<double>& run : runs) {
        BoxTotal total;
        // The reference starts as a box showing zero, which is also what a total with nothing
        // added must show.
        std::string text = "0";
        for (const double amount : run) {
            total.add(amount);
            // The sum starts from the text, not from an unrounded running double; digits the text
            // does not show are lost before the next amount is added.
            text = basic::figureText(basic::val(text) + amount);
            EXPECT_EQ(total.text(), text) << amount;
            // The amount must equal the shown text read back, so a caller never gets more digits
            // than the box displays.
            EXPECT_EQ(total.amount(), basic::val(text)) << amount;
        }
        // For the empty run this is the only check: the text must be "0".
        EXPECT_EQ(total.text(), text);
    }
}

TEST(RoundToHundred, RoundsUpFromARemainderOf49Point5) {
    // Worked through: 1,249.5 leaves 49.5, which rounds to 50 and goes up to 1,300, while 148.5
    // leaves 48.5, which rounds to 48 and goes down to 100. An exact half goes towards the larger
    // number, so 150 becomes 200 but -150 becomes -100. The last case lies far beyond 32 bits, so
    // the work cannot pass through such an integer.
    const std::vector<std::pair<double, double>> cases = {
        {0, 0},
        {49, 0},
        {49.4, 0},
        {49.49, 0},
        // The remainder is rounded half to even first: 49.5 -> 50, 50.5 -> 50.
        {49.5, 100},
        {50, 100},
        {50.5, 100},
        {148.5, 100},
        {150, 200},
        {1'234, 1'200},
        {1'249.5, 1'300},
        {1'234'549.49, 1'234'500},
        {3'523'456.78, 3'523'500},
        {-50, 0},
        {-51, -100},
        {-150, -100},
        {-151, -200},
        {99.9, 100},
        {2e12 + 50, 2e12 + 100},
    };
    for (const auto& [x, rounded] : cases) {
        SCOPED_TRACE(x);
        EXPECT_EQ(RoundToHundred(x), rounded);
    }
}

// ---- Window routines ----------------------------------------------------------

class AppTest : public ::testing::Test {
  protected:
    // Nothing in these tests reads a database, so the installation is made without them.
    levora::testing::TempInstallation installation{{.databases = false}};
    basic::ManualClock clock;
    levora::testing::ScriptedDialogs dialogs;
    levora::testing::FakeLauncher launcher;
    // Declared last because it is built from the members above; it is also destroyed first, while
    // they still exist.
    App app{Edition::Current, AppServices{installation.registry(), dialogs, clock, launcher,
                                          installation.programFolder()}};
};

// Stands in for the report preview window: binds the report kind on load.
class StandInPreview : public ui::Form {
  public:
    StandInPreview(App& app, int& loads) : ui::Form(app.forms(), "frmRepPreview"), app_(app) {
        // Counts constructions, so a test can tell a new window from an old one shown again.
        ++loads;
    }
    // The kind is read once, at load. A window merely shown again would keep the caption of the
    // earlier report, which is how the tests notice reuse.
    void Form_Load() override { setCaption("kind " + std::to_string(app_.handOver.ReportKind)); }

  private:
    App& app_;
};

using PreviewFormTest = AppTest;

TEST_F(PreviewFormTest, ReplacesAnOpenPreviewWithOneLoadedForTheNewReport) {
    int loads = 0;
    app.forms().registerForm("frmRepPreview", [this, &loads](ui::FormHost&) {
        return std::make_unique<StandInPreview>(app, loads);
    });

    // Set before the call, since the form reads it while loading.
    app.handOver.ReportKind = 4;
    PreviewForm(app.forms(), app.errors());
    ui::Form* first = app.forms().loaded("frmRepPreview");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->visible());
    // Not modal, so PreviewForm returns with the window still open and can be called again.
    EXPECT_FALSE(first->isModal());
    EXPECT_EQ(first->caption(), "kind 4");

    app.handOver.ReportKind = 1;
    PreviewForm(app.forms(), app.errors());
    app.forms().doEvents();
    int open = 0;
    for (ui::Form* f : app.forms().loadedForms())
        if (f->name() == "frmRepPreview") ++open;
    // One window open after two loads means the first was replaced, neither reused nor left beside
    // the second. The old pointer is not used from here on.
    EXPECT_EQ(open, 1);
    EXPECT_EQ(loads, 2);
    ui::Form& second = app.form("frmRepPreview");
    EXPECT_TRUE(second.visible());
    EXPECT_EQ(second.caption(), "kind 1");
}

TEST_F(PreviewFormTest, AHiddenPreviewIsLoadedAfreshToo) {
    int loads = 0;
    app.forms().registerForm("frmRepPreview", [this, &loads](ui::FormHost&) {
        return std::make_unique<StandInPreview>(app, loads);
    });
    // A kind different from the one asked for later: if the hidden window were reused, its caption
    // would still be "kind 2".
    app.handOver.ReportKind = 2;
    app.form("frmRepPreview");  // loaded, never shown
    app.handOver.ReportKind = 4;
    PreviewForm(app.forms(), app.errors());
    EXPECT_EQ(loads, 2);
    EXPECT_EQ(app.form("frmRepPreview").caption(), "kind 4");
    EXPECT_TRUE(app.form("frmRepPreview").visible());
}

TEST_F(PreviewFormTest, AFailureIsLoggedAndShownUnderItsOwnContext) {
    // No preview window registered: the lookup fails with 424.
    const ui::MessageBoxRequest box =
        errorBox(RuntimeError(424, "Object required: no form named frmRepPreview"));
    dialogs.expectBox(box.text, box.buttons, box.icon, box.title, ui::MsgResult::OK);
    EXPECT_NO_THROW(PreviewForm(app.forms(), app.errors()));
    // PreviewForm lets no error out to its caller, so the log is where the context can be checked:
    // it must stand as a quoted field directly before the number.
    std::ifstream log(app.errors().logPath());
    std::string line;
    std::getline(log, line);
    EXPECT_NE(line.find(",\"LevoraMod - PreviewForm\",424,"), std::string::npos) << line;
}

// A small form: picture buttons, one inside a frame, a plain button, a box.
class StyledForm : public ui::Form {
  public:
    explicit StyledForm(ui::FormHost& host) : ui::Form(host, "frmStyled") {
        // Puts the button one level down, so StyleButtons must also reach buttons inside a
        // container.
        cmdOK.setContainer(&fraButtons);
    }
    ui::Frame fraButtons{*this, "fraButtons"};
    FpButton cmdOK{*this, "cmdOK"};
    FpButton cmdCancel{*this, "cmdCancel"};
    ui::Button cmdPlain{*this, "cmdPlain"};
    ui::TextBox txtAmount{*this, "txtAmount"};
};

void expectCommonShape(const FpButton& b) {
    EXPECT_EQ(b.picture(), ButtonPicture);
    EXPECT_EQ(b.pictureMouseOver(), ButtonPictureMouseOver);
    EXPECT_EQ(b.pictureStyle(), 1);
    EXPECT_EQ(b.borderWidth(), 1);
    EXPECT_EQ(b.backColor(), 0xECA8BE);
    EXPECT_EQ(b.borderColor(), 0xD9537E);
    EXPECT_EQ(b.threeDWidth(), 0);
    EXPECT_EQ(b.segmentShape(), 0);
    EXPECT_EQ(b.segmentScaleMode(), 0);
    EXPECT_EQ(b.drawFocusRect(), 1);
    // Eight points, at indexes 0 to 7. The vectors are compared element by element, so the order
    // of the points counts too.
    const std::vector<SegmentPoint> outline = {{0, 97, 10, 1},   {0, 3, 10, 1},   {1, 0, 10, 1},
                                               {99, 0, 10, 1},   {100, 3, 10, 1}, {100, 97, 10, 1},
                                               {99, 100, 10, 1}, {1, 100, 10, 1}};
    EXPECT_EQ(b.segments(), outline);
}

using StyleButtonsTest = AppTest;

TEST_F(StyleButtonsTest, GivesEveryButtonTheCommonLookAndLeavesTheRestAlone) {
    app.forms().registerForm("frmStyled",
                             [](ui::FormHost& h) { return std::make_unique<StyledForm>(h); });
    auto& form = app.form<StyledForm>("frmStyled");
    // Set before styling, to show that the text of a box survives it.
    form.txtAmount.setText("150");

    StyleButtons(form);
    expectCommonShape(form.cmdOK);
    expectCommonShape(form.cmdCancel);
    // A plain command button keeps the window system's look.
    EXPECT_EQ(form.cmdPlain.picture(), "");
    EXPECT_EQ(form.cmdPlain.pictureMouseOver(), "");
    EXPECT_EQ(form.cmdPlain.backColor(), -1);
    EXPECT_EQ(form.txtAmount.text(), "150");

    // The picture holder is loaded by the first call and stays hidden.
    ui::Form* options = app.forms().loaded("frmOptions");
    ASSERT_NE(options, nullptr);
    EXPECT_FALSE(options->visible());

    // Again, as on every activation of the challan form: the same look.
    form.cmdOK.setBackColor(0);
    StyleButtons(form);
    expectCommonShape(form.cmdOK);
    expectCommonShape(form.cmdCancel);
    // The same pointer as before: the second call uses the loaded holder instead of loading
    // another.
    EXPECT_EQ(app.forms().loaded("frmOptions"), options);
}

// Has no FpButton at all, so StyleButtons finds nothing to style.
class BoxesOnly : public ui::Form {
  public:
    explicit BoxesOnly(ui::FormHost& host) : ui::Form(host, "frmBoxes") {}
    ui::TextBox txtA{*this, "txtA"};
    ui::Label lblA{*this, "lblA"};
    ui::Button cmdPlain{*this, "cmdPlain"};
};

TEST_F(StyleButtonsTest, AFormWithoutPictureButtonsIsLeftAsItIs) {
    BoxesOnly form(app.forms());
    StyleButtons(form);
    EXPECT_EQ(form.lblA.backColor(), -1);  // the window system's own, untouched
    EXPECT_EQ(form.cmdPlain.backColor(), -1);
    EXPECT_EQ(form.cmdPlain.picture(), "");
    // The picture holder is loaded only when there is a picture button to style, so a form like
    // this one does not bring it in.
    EXPECT_FALSE(app.forms().isLoaded("frmOptions"));
}

TEST(FpButton, RefusesASegmentIndexOutsideItsOutline) {
    levora::testing::ScriptedDialogs dialogs;
    ui::FormHost host(dialogs);
    BoxesOnly form(host);
    FpButton button(form, "fpButton");
    // Gives the button its outline first, so that the refused indexes are judged against real
    // points.
    ShapeButton(button);
    // 8 is the first index past the outline's last point, 7. The low value tried is -2, so this
    // test settles nothing about -1.
    for (int index : {-2, 8}) {
        SCOPED_TRACE(index);
        try {
            button.setSegmentIndex(index);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), err::InvalidPropertyValue);
        }
    }
}

}  // namespace
}  // namespace levora::shell
