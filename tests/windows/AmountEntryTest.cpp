// One list of figures, slips and long numbers put into every kind of amount
// box and cell of both editions, in the real windows of an X server (whose
// selection a middle click pastes): typed, pasted with Ctrl+V and pasted
// from the X selection. Each is held to one rule: a box or cell either takes
// the figure and stores exactly it, or refuses it with a message that names
// the text; whatever it shows after the focus leaves is the figure it holds.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assets/frmImmovable.h"
#include "formba/documents/ReturnFiles.h"
#include "formba/screen/frmFormBA.h"
#include "output/frmChallan282.h"
#include "platform/basic/Conversions.h"
#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/qt/FormWindow.h"
#include "shell/frmITMDIParent.h"
#include "shell/frmWealthMain.h"
#include "tests/windows/WindowSession.h"

namespace levora::windows {
namespace {

using shell::Edition;

// A text and the figure it is, where it is one; whether the figure has
// paise, and its count of digits.
struct Figure {
    const char* text;
    std::optional<double> value;
    bool paise = false;
    int digits = 0;
};

const std::vector<Figure>& figures() {
    static const std::vector<Figure> list{
        {"1,50,000", 150000, false, 6},
        {"150,000", 150000, false, 6},
        {"1,5,0", std::nullopt},
        {"1,50,00", std::nullopt},
        {"12,50", std::nullopt},
        {"1,000.50", 1000.5, true, 5},
        {"1e5", std::nullopt},
        {"12abc", std::nullopt},
        {"123456789012345", 123456789012345.0, false, 15},
        {"1234567890123456", std::nullopt, false, 16},
    };
    return list;
}

enum class Route { Typed, CtrlV, Selection };

const char* routeName(Route r) {
    return r == Route::Typed ? "typed" : r == Route::CtrlV ? "Ctrl+V" : "X selection";
}

// One kind of amount box or cell: where it is, what it takes.
struct Place {
    std::string name;
    bool wholeOnly = false;  // no paise
    double largest = 0;      // 0: no limit of its own
    // The form's own key filter lets only digits, "-" and "." through, and no
    // Ctrl+V, as the system's did; a middle click passes it by.
    bool keyFilter = false;
    ui::Form* form = nullptr;
    ui::TextBox* box = nullptr;
    ui::Grid* grid = nullptr;
    int col = 0;
    int row = 0;
};

class AmountEntryTest : public WindowTest {
  protected:
    void SetUp() override {
        ASSERT_TRUE(QGuiApplication::clipboard()->supportsSelection())
            << "run in an X server (scripts/in-x-server.sh)";
        session.dialogs.setRecordingBoxes(true);
    }

    shell::frmWealthMain& startForm() {
        return session.form<shell::frmWealthMain>(std::string(shell::WealthMainFormName));
    }
    void activate(ui::Form& form) {
        QWidget* top = session.window(form).topWidget()->window();
        top->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(top));
        session.settle();
    }
    void clickAt(QWidget& widget, QPoint point, const std::string& /*what*/) override {
        QTest::mouseClick(&widget, Qt::LeftButton, {}, point);
        session.settle();
    }
    void showTabOf(formba::frmFormBA& ret, ui::Control& control) {
        for (int tab = 0; tab < ret.SSTab1.tabs(); ++tab) {
            ret.SSTab1.setTab(tab);
            session.settle();
            if (session.window(ret).widgetOf(control)->isVisible()) return;
        }
        FAIL() << "no tab of the return shows " << control.name();
    }

    std::vector<Place> places() {
        std::vector<Place> out;
        auto& start = startForm();
        start.show();
        activate(start);
        out.push_back({"start form debt", false, 0, false, &start, &start.txtLessDebt});
        out.push_back({"start form interest", false, 0, false, &start, &start.txtInterest});

        click(start, start.cmdChallan);
        auto& challan = session.form<output::frmChallan282>(std::string(output::ChallanFormName));
        out.push_back(
            {"challan income tax", true, 2147483647, true, &challan, &challan.txtIncomeTax});
        out.push_back(
            {"challan cess", true, 2147483647, true, &challan, &challan.txtEducationCess});

        activate(start);
        click(start, start.cmdformBA);
        auto& ret = session.form<formba::frmFormBA>(std::string(formba::FormBAFormName));
        out.push_back(
            {"return tax", false, formba::LargestAmount, true, &ret, &ret.txtNetZizaraZez});
        out.push_back(
            {"return taxes paid", false, formba::LargestAmount, false, &ret, &ret.taxesPaidBox()});
        Place property{"return property value", true,
                       legacy() ? 99999999999.0 : formba::LargestAmount, false, &ret};
        property.grid = &ret.sprImmovableProperty;
        property.col = legacy() ? 4 : 12;
        property.row = 1;
        out.push_back(property);

        return out;
    }

    // The asset form's debt, a text cell that keeps the figure as typed. The
    // asset form holds the start form until its OK, so it comes last.
    Place assetDebt() {
        auto& start = startForm();
        activate(start);
        click(start, start.cmdAssets);
        auto& assets = session.form<assets::frmImmovable>(assets::frmImmovable::FormName);
        Place debt{"asset form house debt", false, 99999999999999.0, false, &assets};
        debt.grid = &assets.sprImmovable;
        debt.col = 2;
        debt.row = assets.layout().house.debt;
        return debt;
    }

    void bringUp(Place& p) {
        activate(*p.form);
        if (auto* assets = dynamic_cast<assets::frmImmovable*>(p.form)) {
            assets->SSTabAsset.setTab(0);
            session.settle();
        }
        if (auto* ret = dynamic_cast<formba::frmFormBA*>(p.form)) {
            showTabOf(*ret, p.box != nullptr ? static_cast<ui::Control&>(*p.box) : *p.grid);
        }
    }

    QLineEdit* lineOf(Place& p) {
        return qobject_cast<QLineEdit*>(session.window(*p.form).widgetOf(*p.box));
    }

    // The text the box or cell holds after the entry.
    std::string held(const Place& p) {
        return p.box != nullptr ? p.box->text() : p.grid->value(p.col, p.row);
    }

    void paste(Route route, const QString& text) {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        if (route == Route::CtrlV) {
            QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
            QTest::keyClick(focus, Qt::Key_V, Qt::ControlModifier);
        } else {
            QGuiApplication::clipboard()->setText(text, QClipboard::Selection);
            QTest::mouseClick(focus, Qt::MiddleButton, {}, focus->rect().center());
        }
        session.settle();
    }

    // Puts the text into the place by the route and leaves it with Tab.
    void enter(Place& p, Route route, const Figure& f) {
        const QString text = QString::fromLatin1(f.text);
        if (p.box != nullptr) {
            p.box->setText("");
            session.settle();
            click(*p.form, *p.box);
            if (route == Route::Typed) {
                keys(text);
            } else {
                paste(route, text);
            }
        } else {
            p.grid->setText(p.col, p.row, "");
            session.settle();
            clickCell(*p.form, *p.grid, p.col, p.row);
            if (route == Route::Typed) {
                keys(text);
            } else {
                key(Qt::Key_F2);
                paste(route, text);
            }
        }
        key(Qt::Key_Tab);
    }

    std::optional<double> takes(const Place& p, const Figure& f) {
        if (!f.value) return std::nullopt;
        if (p.wholeOnly && f.paise) return std::nullopt;
        if (f.digits > 15) return std::nullopt;
        if (p.largest > 0 && std::fabs(*f.value) > p.largest) return std::nullopt;
        return f.value;
    }
};

TEST_P(AmountEntryTest, EveryAmountBoxAndCellTakesAFigureExactlyOrRefusesItByName) {
    const std::vector<Place> list = places();
    for (std::size_t i = 0; i <= list.size(); ++i) {
        Place p = i < list.size() ? list[i] : assetDebt();
        bringUp(p);
        for (Route route : {Route::Typed, Route::CtrlV, Route::Selection}) {
            for (const Figure& f : figures()) {
                SCOPED_TRACE(p.name + ", " + routeName(route) + " \"" + f.text + "\"");
                const std::size_t before = session.dialogs.shownBoxes().size();
                enter(p, route, f);
                std::vector<std::string> boxes;
                for (std::size_t i = before; i < session.dialogs.shownBoxes().size(); ++i)
                    boxes.push_back(session.dialogs.shownBoxes()[i].text);
                // A refused figure stays where it was typed: in the box,
                // which keeps the focus, or as the cell's typing.
                const bool stayed =
                    p.box != nullptr ? p.form->activeControl() == p.box : p.grid->editMode();
                const std::string text = p.grid != nullptr && stayed ? p.grid->editText() : held(p);

                // What shows is what is held: a figure read to the same value
                // however it is read, or a refused text the focus stays with.
                if (!text.empty() && !stayed) {
                    const auto figure = basic::typedAmount(text);
                    EXPECT_TRUE(figure.has_value()) << "holds \"" << text << "\"";
                    if (figure) {
                        EXPECT_EQ(basic::val(text), *figure) << text;
                    }
                }
                if (stayed) {
                    EXPECT_FALSE(boxes.empty()) << "the focus stayed without a word";
                    if (!boxes.empty()) {
                        EXPECT_NE(boxes.back().find(text), std::string::npos) << boxes.back();
                    }
                    // Lets the focus go for the next entry.
                    if (p.box != nullptr) {
                        p.box->setText("");
                    } else {
                        key(Qt::Key_Escape);
                        EXPECT_EQ(held(p), "");
                    }
                }

                if (const auto value = takes(p, f)) {
                    EXPECT_TRUE(boxes.empty()) << boxes.front();
                    EXPECT_EQ(basic::val(text), *value) << text;
                    if (!p.keyFilter || route != Route::Typed) {
                        // Stored as typed, grouping and all (a cell keeps the value).
                        if (p.box != nullptr) {
                            EXPECT_EQ(text, f.text);
                        }
                    }
                    continue;
                }
                // Refused: a message names the text, and nothing else is held
                // in its stead. Typed keys may be refused (or filtered) one
                // at a time, leaving the figure the keys so far make.
                if (route == Route::Typed) {
                    if (!p.keyFilter || f.digits > 0 || f.paise) {
                        EXPECT_FALSE(boxes.empty());
                    }
                    continue;
                }
                EXPECT_FALSE(boxes.empty()) << "held \"" << text << "\" without a word";
                if (!boxes.empty()) {
                    EXPECT_NE(boxes.front().find(f.text), std::string::npos) << boxes.front();
                }
                EXPECT_TRUE(text.empty() || (stayed && text == f.text))
                    << "holds \"" << text << "\"";
            }
        }
    }
}

TEST_P(AmountEntryTest, ExitWithAFigureHalfTypedSaysSoOnceAndStoresNothingElse) {
    auto& start = startForm();
    start.show();
    activate(start);
    click(start, start.txtLessDebt);
    keys("1,5,0");
    const std::size_t before = session.dialogs.shownBoxes().size();
    click(start, start.cmdMainExit);
    // One press, one refusal: the button's click follows the refused focus.
    const auto& shown = session.dialogs.shownBoxes();
    ASSERT_EQ(shown.size(), before + 1);
    EXPECT_EQ(shown.back().text,
              "\"1,5,0\" is not an amount. Type the figure in digits, with or without "
              "grouping commas (1,50,000 or 150,000 or 150000).");
    EXPECT_FALSE(session.app().programEnded());
    // Put right, the figure is stored as it shows.
    const std::size_t said = shown.size();
    click(start, start.txtLessDebt);
    key(Qt::Key_End);
    for (int i = 0; i < 5; ++i) key(Qt::Key_Backspace);
    keys("1,500");
    EXPECT_EQ(start.txtLessDebt.text(), "1,500");
    click(start, start.cmdMainExit);
    EXPECT_EQ(shown.size(), said);
    ASSERT_TRUE(session.app().programEnded());
    db::Connection wealthTax = session.installation.open("LVWTax.mdb");
    db::Recordset rs;
    rs.open("SELECT LessDebt FROM NetWealthComputation", wealthTax, db::CursorType::ForwardOnly,
            db::LockType::ReadOnly);
    ASSERT_FALSE(rs.eof());
    EXPECT_EQ(rs["LessDebt"].toDouble(), 1500);
}

TEST_P(AmountEntryTest, ClosingTheReturnsParentWithAFigureHalfTypedRefusesOnceAndKeepsIt) {
    auto& start = startForm();
    start.show();
    activate(start);
    click(start, start.cmdformBA);
    auto& ret = session.form<formba::frmFormBA>(std::string(formba::FormBAFormName));
    ui::Form* parent = session.app().forms().loaded(shell::MdiParentFormName);
    ASSERT_NE(parent, nullptr);
    ui::TextBox& paid = ret.taxesPaidBox();
    showTabOf(ret, paid);
    paid.setText("");
    session.settle();
    click(ret, paid);
    keys("1,50,00");
    ASSERT_EQ(paid.text(), "1,50,00");
    const auto saved = formba::DataFilePath(session.app(), false);
    ASSERT_FALSE(std::filesystem::exists(saved));
    // The return has no title bar of its own: its parent's close box closes
    // it, and the start form's close box ends the program around it.
    for (ui::Form* closed : {parent, static_cast<ui::Form*>(&start)}) {
        SCOPED_TRACE(closed->name());
        const std::size_t before = session.dialogs.shownBoxes().size();
        session.window(*closed).topWidget()->window()->close();
        session.settle();
        const auto& shown = session.dialogs.shownBoxes();
        ASSERT_EQ(shown.size(), before + 1) << shown.back().text;
        EXPECT_NE(shown.back().text.find("1,50,00"), std::string::npos) << shown.back().text;
        EXPECT_TRUE(session.app().forms().isLoaded(formba::FormBAFormName));
        EXPECT_TRUE(session.app().forms().isLoaded(shell::MdiParentFormName));
        EXPECT_FALSE(session.app().programEnded());
        EXPECT_EQ(paid.text(), "1,50,00");
        EXPECT_EQ(ret.activeControl(), &paid);
        EXPECT_FALSE(std::filesystem::exists(saved));
    }
}

INSTANTIATE_TEST_SUITE_P(BothEditions, AmountEntryTest,
                         ::testing::Values(Edition::Current, Edition::Legacy),
                         [](const auto& info) { return editionTestName(info.param); });

}  // namespace
}  // namespace levora::windows
