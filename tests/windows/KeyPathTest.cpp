// Holds the real window to the model, key by key: in every state of
// windowStates() (WindowStates.cpp), every grid and every text and masked box
// the window shows gets keys twice, on two fresh sessions in the same state:
// once as a person presses them (QTest key events sent to the focused widget
// of the real Qt window) and once through the control's own entry point
// (typeKey, as the model tests give keys). After each key the two must agree:
// a grid's active cell, its size and every cell's text, the message boxes
// raised, and in the window the highlighted cell is the active cell as soon
// as the key is handled, before the event loop runs again; a box's text and
// its caret, as the model holds them and as the window's line shows them.
//
// Grids: a value is typed into the grid's first open cell and then each of
// Enter, Tab, Insert, Up, Down and Escape is pressed with the cell's editor
// open; each of those and Delete, Left and Right is pressed with no editor
// open. Left and Right in an open editor move its cursor within the text (as
// in a spreadsheet) and so are left out with the editor open.
// Boxes: Home and a value are typed, the caret goes two characters back
// with Left, then Backspace, Home, Delete or End is pressed with the caret
// inside the text. Tab moves the focus with no key events of the box (by
// design) and Enter and Escape click the form's default and cancel buttons,
// which the window tests cover, so those three are left out for boxes.
//
// The grids and boxes come from the forms themselves: a new one is covered
// once it shows in a state of windowStates().

#include <gtest/gtest.h>
#include <QApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <optional>
#include <sstream>

#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "platform/ui/qt/FormWindow.h"
#include "platform/ui/qt/QtFrontEnd.h"
#include "shell/App.h"
#include "tests/windows/WindowSession.h"

namespace levora::windows {
namespace {

using ui::KeyStroke;
namespace key = ui::key;

struct PressedKey {
    const char* name;
    Qt::Key qt;
    KeyStroke stroke;
};

// The keys as the window's Qt events carry them (Tab, Enter and Escape
// also type their control character).
const PressedKey Enter{"Enter", Qt::Key_Return, {key::Return, key::Return, 0}};
const PressedKey Tab{"Tab", Qt::Key_Tab, {key::Tab, key::Tab, 0}};
const PressedKey Insert{"Insert", Qt::Key_Insert, {key::Insert, 0, 0}};
const PressedKey Up{"Up", Qt::Key_Up, {key::Up, 0, 0}};
const PressedKey Down{"Down", Qt::Key_Down, {key::Down, 0, 0}};
const PressedKey Escape{"Escape", Qt::Key_Escape, {key::Escape, key::Escape, 0}};
const PressedKey Delete{"Delete", Qt::Key_Delete, {key::Delete, 0, 0}};
const PressedKey Left{"Left", Qt::Key_Left, {key::Left, 0, 0}};
const PressedKey Right{"Right", Qt::Key_Right, {key::Right, 0, 0}};
const PressedKey Back{"Backspace", Qt::Key_Backspace, {key::Back, key::Back, 0}};
const PressedKey Home{"Home", Qt::Key_Home, {key::Home, 0, 0}};
const PressedKey End{"End", Qt::Key_End, {key::End, 0, 0}};

const std::vector<PressedKey> KeysWithEditor = {Enter, Tab, Insert, Up, Down, Escape};
const std::vector<PressedKey> KeysWithoutEditor = {Enter,  Tab,    Insert, Up,   Down,
                                                   Escape, Delete, Left,   Right};
const std::vector<PressedKey> BoxKeys = {Back, Home, Delete, End};

// What a person types into a cell of this type: a value the cell takes
// where it can (a list entry in full, so more than its first letter counts).
std::string valueFor(const ui::CellType& type) {
    switch (type.kind) {
        case ui::CellKind::Number:
        case ui::CellKind::Percent:
            return "12";
        case ui::CellKind::Date:
            return "01/04/2014";
        case ui::CellKind::Pattern: {
            std::string out;
            for (char c : type.pattern) out += c == '9' ? '1' : c == 'U' ? 'a' : c;
            return out;
        }
        case ui::CellKind::List:
            return type.items.empty() ? std::string("x") : type.items.back();
        case ui::CellKind::Text:
            return type.maxLength > 0 && type.maxLength < 4 ? std::string("Ab") : "Pune";
        default:
            return {};
    }
}

bool typable(const ui::Grid& g, int c, int r) {
    if (g.colHidden(c) || g.locked(c, r)) return false;
    switch (g.cellType(c, r).kind) {
        case ui::CellKind::Button:
        case ui::CellKind::Label:
        case ui::CellKind::CheckBox:
            return false;
        default:
            return true;
    }
}

// The first cell a person can type into, near the top left.
std::optional<std::pair<int, int>> firstOpenCell(const ui::Grid& g) {
    for (int r = 1; r <= std::min(g.maxRows(), 40); ++r)
        for (int c = 1; c <= g.maxCols(); ++c)
            if (typable(g, c, r)) return std::pair{c, r};
    return std::nullopt;
}

// One check: a control, where it starts, what is typed, the key pressed.
struct Step {
    std::string control;
    int col = 0;
    int row = 0;
    std::string typed;
    PressedKey key;
};

// What both runs must agree on after a step.
struct Outcome {
    int activeCol = 0;
    int activeRow = 0;
    int maxCols = 0;
    int maxRows = 0;
    std::vector<std::string> texts;
    std::size_t boxes = 0;
    // A box's caret: where the window's line shows it, or where the model's
    // box holds it; -1 for a grid.
    int caret = -1;
    bool operator==(const Outcome& o) const {
        return activeCol == o.activeCol && activeRow == o.activeRow && maxCols == o.maxCols &&
               maxRows == o.maxRows && texts == o.texts && boxes == o.boxes && caret == o.caret;
    }
};

std::string describe(const Outcome& o) {
    std::ostringstream out;
    out << "active (" << o.activeCol << ", " << o.activeRow << ") of " << o.maxCols << "x"
        << o.maxRows << ", " << o.boxes << " boxes, caret " << o.caret << ", texts:";
    for (std::size_t i = 0; i < o.texts.size(); ++i)
        if (!o.texts[i].empty()) out << " [" << i << "]=" << o.texts[i];
    return out.str();
}

void PrintTo(const Outcome& o, std::ostream* out) { *out << describe(o); }

// The box's text twice: as the model holds it, and as `line` (the window's
// widget) shows it, or the model's again where there is no widget.
template <class Box>
void boxOutcome(const Box& box, const QLineEdit* line, Outcome& o) {
    o.texts.push_back(box.text());
    if (line != nullptr) {
        o.texts.push_back(line->text().toStdString());
        o.caret = line->cursorPosition();
    } else {
        o.texts.push_back(box.text());
        o.caret = box.selStart() + box.selLength();
    }
}

Outcome outcomeOf(ui::Control& control, const testing::ScriptedDialogs& dialogs,
                  const QLineEdit* line = nullptr) {
    Outcome o;
    o.boxes = dialogs.shownBoxes().size();
    if (auto* g = dynamic_cast<ui::Grid*>(&control)) {
        o.activeCol = g->activeCol();
        o.activeRow = g->activeRow();
        o.maxCols = g->maxCols();
        o.maxRows = g->maxRows();
        for (int r = 1; r <= g->maxRows(); ++r)
            for (int c = 1; c <= g->maxCols(); ++c) o.texts.push_back(g->text(c, r));
    } else if (auto* t = dynamic_cast<ui::TextBox*>(&control)) {
        boxOutcome(*t, line, o);
    } else if (auto* m = dynamic_cast<ui::MaskedBox*>(&control)) {
        boxOutcome(*m, line, o);
    }
    return o;
}

bool reachable(const ui::Control& c) { return c.shownOnForm() && c.enabled() && c.canTakeFocus(); }

class KeyPathTest : public ::testing::TestWithParam<WindowState> {
  protected:
    // The steps for every grid and box the form shows in this state.
    std::vector<Step> stepsFor(ui::Form& form) {
        std::vector<Step> steps;
        for (ui::Control* c : form.controls()) {
            if (!reachable(*c)) continue;
            if (auto* g = dynamic_cast<ui::Grid*>(c)) {
                const auto cell = firstOpenCell(*g);
                const int col = cell ? cell->first : g->activeCol();
                const int row = cell ? cell->second : g->activeRow();
                if (cell)
                    for (const PressedKey& k : KeysWithEditor)
                        steps.push_back({g->name(), col, row, valueFor(g->cellType(col, row)), k});
                for (const PressedKey& k : KeysWithoutEditor)
                    steps.push_back({g->name(), col, row, {}, k});
            } else if (auto* t = dynamic_cast<ui::TextBox*>(c); t != nullptr && !t->locked()) {
                for (const PressedKey& k : BoxKeys) steps.push_back({t->name(), 0, 0, "Pune", k});
            } else if (auto* m = dynamic_cast<ui::MaskedBox*>(c)) {
                for (const PressedKey& k : BoxKeys)
                    steps.push_back({m->name(), 0, 0, "01042014", k});
            }
        }
        return steps;
    }

    static ui::Form* open(WindowSession& s, const WindowState& state) {
        state.enter(s);
        s.settle();
        ui::Form* form = s.app().forms().loaded(state.form);
        return form != nullptr && form->visible() ? form : nullptr;
    }

    // Puts the control where the step starts, the same way in both runs;
    // what keeps it from there when it cannot.
    static std::optional<std::string> place(ui::Form& form, const Step& step,
                                            ui::Control*& control) {
        control = nullptr;
        for (ui::Control* c : form.controls())
            if (c->name() == step.control) control = c;
        if (control == nullptr) return "the form has no such control";
        if (!form.visible()) return "the form is not shown";
        if (!reachable(*control)) return "the control is hidden, disabled or takes no focus";
        if (auto* g = dynamic_cast<ui::Grid*>(control)) {
            if (step.col > g->maxCols() || step.row > g->maxRows())
                return "the grid has no cell (" + std::to_string(step.col) + ", " +
                       std::to_string(step.row) + ")";
            if (!step.typed.empty() && !typable(*g, step.col, step.row))
                return "the cell takes no typing";
            g->setActiveCell(step.col, step.row);
        } else if (auto* t = dynamic_cast<ui::TextBox*>(control)) {
            t->setText({});
        } else if (auto* m = dynamic_cast<ui::MaskedBox*>(control)) {
            m->setText({});
            m->setSelStart(0);
        }
        if (!control->hasFocus()) control->setFocus();
        return std::nullopt;
    }

    // The person's way: QTest key events to whatever widget has the focus.
    void pressInWindow(WindowSession& s, ui::Form& form, ui::Control& control, const Step& step,
                       Outcome& typed) {
        ui::qt::FormWindow& window = s.window(form);
        window.flush();
        QWidget* widget = window.widgetOf(control);
        ASSERT_NE(widget, nullptr);
        QWidget* top = window.topWidget();
        top->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(top));
        widget->setFocus();
        s.settle();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus == widget || widget->isAncestorOf(focus))
            << step.control << " does not have the focus";
        auto* grid = dynamic_cast<ui::Grid*>(&control);
        auto* line = qobject_cast<QLineEdit*>(widget);
        // A box's cursor goes where the person puts it: Home first, and
        // after the typing two characters back, inside the text.
        if (grid == nullptr) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        for (char ch : step.typed) QTest::keyClick(QApplication::focusWidget(), ch);
        if (grid == nullptr)
            for (int i = 0; i < 2; ++i) QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
        s.settle();
        typed = outcomeOf(control, s.dialogs, line);
        QTest::keyClick(QApplication::focusWidget(), step.key.qt);
        // The view shows a grid's key at once, before anything else runs.
        if (grid != nullptr && form.visible()) expectHighlightIsActive(s, form, control, "at once");
        s.settle();
    }

    // The model's way: each key to the control that has the focus, through
    // its entry point, as the model tests give keys.
    static void pressInModel(WindowSession& s, ui::Form& form, ui::Control& control,
                             const Step& step, Outcome& typed) {
        const auto press = [&form](const KeyStroke& stroke) {
            if (ui::Control* focused = form.activeControl()) focused->typeKey(stroke);
        };
        const bool box = dynamic_cast<ui::Grid*>(&control) == nullptr;
        if (box) press(Home.stroke);
        for (char ch : step.typed) press(ui::charKey(ch));
        if (box)
            for (int i = 0; i < 2; ++i) press(Left.stroke);
        typed = outcomeOf(control, s.dialogs);
        press(step.key.stroke);
    }

    static void expectHighlightIsActive(WindowSession& s, ui::Form& form, ui::Control& control,
                                        const std::string& what) {
        auto* g = dynamic_cast<ui::Grid*>(&control);
        if (g == nullptr || !form.visible()) return;
        auto* view = qobject_cast<QTableView*>(s.window(form).widgetOf(*g));
        if (view == nullptr) return;
        EXPECT_EQ(view->currentIndex().row() + 1, g->activeRow()) << what;
        EXPECT_EQ(view->currentIndex().column() + 1, g->activeCol()) << what;
    }
};

TEST_P(KeyPathTest, EveryKeyDoesInTheWindowWhatTheModelDoes) {
    const WindowState& state = GetParam();
    WindowSession window(state.edition);
    WindowSession model(state.edition);
    ui::Form* inWindow = open(window, state);
    ui::Form* inModel = open(model, state);
    ASSERT_NE(inWindow, nullptr) << state.form << " is not shown";
    ASSERT_NE(inModel, nullptr);
    // Boxes the keys' handlers raise are answered alike (their first button)
    // in both runs and counted among what the two must agree on.
    window.dialogs.setRecordingBoxes(true);
    model.dialogs.setRecordingBoxes(true);
    const std::vector<Step> steps = stepsFor(*inWindow);
    ASSERT_FALSE(steps.empty()) << state.form << " shows no grid or box to type into";
    for (const Step& step : steps) {
        const std::string what = step.control + ": \"" + step.typed + "\" then " + step.key.name;
        SCOPED_TRACE(what);
        ui::Control* a = nullptr;
        ui::Control* b = nullptr;
        Outcome typedSeen;
        Outcome typedMeant;
        if (const auto why = place(*inWindow, step, a)) {
            ADD_FAILURE() << "the step cannot be set up in the window: " << *why;
            continue;
        }
        pressInWindow(window, *inWindow, *a, step, typedSeen);
        if (HasFatalFailure()) return;
        if (const auto why = place(*inModel, step, b)) {
            ADD_FAILURE() << "the step cannot be set up in the model: " << *why;
            continue;
        }
        pressInModel(model, *inModel, *b, step, typedMeant);
        model.settle();
        const Outcome seen = outcomeOf(
            *a, window.dialogs, qobject_cast<QLineEdit*>(window.window(*inWindow).widgetOf(*a)));
        const Outcome meant = outcomeOf(*b, model.dialogs);
        ASSERT_EQ(typedSeen, typedMeant) << step.control << ": \"" << step.typed << "\" typed";
        ASSERT_EQ(seen, meant) << what;
        expectHighlightIsActive(window, *inWindow, *a, what);
        // A handler may have closed the window (Escape on a dialog, say).
        if (!inWindow->visible() || !inModel->visible()) break;
    }
}

// The windows a person only looks at: the report and sheet viewers, the
// progress window and the bare MDI parent show no grid or box to type into.
bool takesTyping(const std::string& form) {
    for (const char* viewer : {"frmRepPreview", "frmSprPreview", "frmReportAvi", "frmITMDIParent"})
        if (form == viewer) return false;
    return true;
}

std::vector<WindowState> statesWithWindows() {
    std::vector<WindowState> out;
    for (const WindowState& s : windowStates())
        if (s.state != "closed" && takesTyping(s.form)) out.push_back(s);
    return out;
}

std::string testName(const ::testing::TestParamInfo<WindowState>& info) {
    std::string name = info.param.form + "_" + editionTestName(info.param.edition) + "_" +
                       info.param.state + "_" + std::to_string(info.index);
    for (char& c : name)
        if (std::isalnum(static_cast<unsigned char>(c)) == 0) c = '_';
    return name;
}

INSTANTIATE_TEST_SUITE_P(EveryWindow, KeyPathTest, ::testing::ValuesIn(statesWithWindows()),
                         testName);

}  // namespace
}  // namespace levora::windows
