/*
 * Joins the controls of a form's model to Qt widgets. bindControl picks a binding by the control's
 * kind; push then carries the model's state to the widget, and signals carry what the person does
 * back to the model. Where the two disagree the model wins, and the widget is set again from it.
 * Keys pass through key and runKeyEvents before Qt acts on them, so a form's handlers can swallow
 * or change them. Bindings and their signal handlers hold references to the controls, which must
 * outlive them.
 */
#include "platform/ui/qt/ControlBindings.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QStyle>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <utility>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/FormHost.h"
#include "platform/ui/Grid.h"
#include "platform/ui/qt/CharLimit.h"
#include "platform/ui/qt/ControlWidgets.h"
#include "platform/ui/qt/GridBinding.h"
#include "platform/ui/qt/LineSelection.h"
#include "platform/ui/qt/PreviewWindow.h"

namespace levora::ui::qt {
namespace {

QString qs(const std::string& s) { return QString::fromStdString(s); }

// Translates Qt's key to the codes the form's handlers compare. A key with no code here gives 0,
// which callers take together with the character to decide whether there is a stroke at all.
int keyCodeOf(const QKeyEvent& e) {
    const int k = e.key();
    switch (k) {
        case Qt::Key_Backspace:
            return key::Back;
        // Qt reports Shift+Tab as a key of its own, Backtab; here both are Tab and the shift mask
        // tells them apart.
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            return key::Tab;
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return key::Return;
        case Qt::Key_Escape:
            return key::Escape;
        case Qt::Key_Space:
            return key::Space;
        case Qt::Key_PageUp:
            return key::PageUp;
        case Qt::Key_PageDown:
            return key::PageDown;
        case Qt::Key_End:
            return key::End;
        case Qt::Key_Home:
            return key::Home;
        case Qt::Key_Left:
            return key::Left;
        case Qt::Key_Up:
            return key::Up;
        case Qt::Key_Right:
            return key::Right;
        case Qt::Key_Down:
            return key::Down;
        case Qt::Key_Insert:
            return key::Insert;
        case Qt::Key_Delete:
            return key::Delete;
        // The four punctuation codes are those charKey gives, so a typed "-" and a scripted one
        // look the same to a handler.
        case Qt::Key_Minus:
            return 189;
        case Qt::Key_Period:
            return 190;
        case Qt::Key_Comma:
            return 188;
        case Qt::Key_Slash:
            return 191;
        default:
            break;
    }
    // Qt numbers its function keys in sequence, so F3 becomes 112 + 2 = 114.
    if (k >= Qt::Key_F1 && k <= Qt::Key_F12) return key::F1 + (k - Qt::Key_F1);
    // Qt's values for digits and letters are the ASCII codes of the digit or the capital, so they
    // pass unchanged.
    if ((k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z)) return k;
    return 0;
}

Qt::Alignment horizontal(Alignment alignment) {
    return alignment == Alignment::Right    ? Qt::AlignRight
           : alignment == Alignment::Center ? Qt::AlignHCenter
                                            : Qt::AlignLeft;
}

// A button's caption breaks between words onto the lines the button has
// room for, as the system's buttons did; Qt's stay on one line.
QString buttonText(const QWidget& button, const QString& caption) {
    // The result depends on the button's font, width and height as they are now, so the caption
    // must be pushed again after any of them changes.
    const QFontMetrics fm(button.font());
    const int room =
        button.width() - 2 * button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
    QString shown = caption;
    // Measures what the person sees, without the access key marks: "&Save" counts as "Save", and
    // "A && B" as "A & B", since the first of two marks is kept.
    shown.remove(QRegularExpression("&(?!&)"));
    // Wrapping needs room for two lines; a lower button keeps its caption on one line even when it
    // is too wide.
    if (fm.horizontalAdvance(shown) <= room || button.height() < 2 * fm.height()) return caption;
    QStringList lines;
    QString line;
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        QString measured = longer;
        measured.remove(QRegularExpression("&(?!&)"));
        // With room for 80 pixels, words 50 and 40 wide go on two lines. The test for an empty
        // line lets a single word wider than the room stand on a line by itself, with no blank
        // line before it.
        if (!line.isEmpty() && fm.horizontalAdvance(measured) > room) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    // The loop stores a line only when the next word starts another, so the last one is still
    // pending here.
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

// A binding whose widget is of type W.
template <class W>
class BindingOf : public ControlBinding {
  public:
    BindingOf(Control& control, W* widget) : ControlBinding(control, widget), w_(widget) {}

  protected:
    // The same widget the base class was given, kept under its own type to spare the subclasses a
    // cast.
    W* w_;
};

// A line shows the selection the model holds, counted in characters.
template <class Box>
void reselectLine(QLineEdit* line, const Box& box) {
    // The line is null for a combo box without an edit field. A selection of length 0 leaves the
    // line's cursor where it is.
    if (line != nullptr && box.selLength() > 0)
        showSelection(*line, box.text(), box.selStart(), box.selLength());
}

// A person's edit of a line goes to its box; an edit the box refuses (one
// with no figure in an amount box) puts the box's own text back.
template <class Box>
void passEdits(QLineEdit* line, Box& box, BindingSite& site) {
    // textEdited reports only edits, not setText, so text pushed from the model does not come back
    // as if typed. The links object is the connection's context: once it is destroyed, the handler
    // no longer runs.
    QObject::connect(line, &QLineEdit::textEdited, site.links(), [&box, line](const QString& t) {
        box.userEdit(t.toStdString());
        if (qs(box.text()) != t) {
            // Keeps the line from announcing the model's text as a fresh change while it is put
            // back.
            const QSignalBlocker block(line);
            line->setText(qs(box.text()));
        }
    });
}

class TextLineBinding : public BindingOf<QLineEdit> {
  public:
    TextLineBinding(TextBox& box, QWidget* parent, BindingSite& site)
        : BindingOf(box, new QLineEdit(parent)), box_(box) {
        passEdits(w_, box, site);
    }
    void push() override {
        // Setting the text moves the cursor to the end and drops the selection and the undo steps,
        // so it is done only when the text differs.
        if (w_->text() != qs(box_.text())) w_->setText(qs(box_.text()));
        w_->setReadOnly(box_.locked());
        setCharLimit(w_, box_.maxLength());
        w_->setEchoMode(box_.passwordChar() ? QLineEdit::Password : QLineEdit::Normal);
        w_->setAlignment(horizontal(box_.alignment()));
        // Comes after the text is set, as that would clear the selection again.
        reselectLine(w_, box_);
    }
    void reselect() override { reselectLine(w_, box_); }

  protected:
    // Types the character a handler put in place of the person's, such as 65 for 97. The insertion
    // replaces any selected text, and the box then receives the whole line as an edit. Returning
    // true tells the caller the key is used up, so Qt does not type the original as well.
    bool typeInstead(QObject* /*watched*/, int keyAscii) override {
        w_->insert(QString(QChar(keyAscii)));
        box_.userEdit(w_->text().toStdString());
        return true;
    }

  private:
    TextBox& box_;
};

class TextAreaBinding : public BindingOf<QPlainTextEdit> {
  public:
    TextAreaBinding(TextBox& box, QWidget* parent, BindingSite& site)
        : BindingOf(box, new QPlainTextEdit(parent)), box_(box) {
        QPlainTextEdit* w = w_;
        // The text the window puts in reports a change as well.
        QObject::connect(w_, &QPlainTextEdit::textChanged, site.links(), [&box, &site, w] {
            if (!site.syncing()) box.userEdit(w->toPlainText().toStdString());
        });
    }
    void push() override {
        // Replacing the whole text would send the cursor to the start and clear the undo steps, so
        // equal text is left alone.
        if (w_->toPlainText() != qs(box_.text())) w_->setPlainText(qs(box_.text()));
        w_->setReadOnly(box_.locked());
    }

  protected:
    // Enter starts a new line.
    bool entersDefault() const override { return false; }

  private:
    TextBox& box_;
};

class MaskedBoxBinding : public BindingOf<QLineEdit> {
  public:
    MaskedBoxBinding(MaskedBox& box, QWidget* parent, BindingSite& site)
        : BindingOf(box, new QLineEdit(parent)), box_(box) {
        passEdits(w_, box, site);
    }
    void push() override {
        if (w_->text() != qs(box_.text())) w_->setText(qs(box_.text()));
        w_->setReadOnly(box_.locked());
    }
    void reselect() override { reselectLine(w_, box_); }
    // Splits the keys in two: those that change the text go to the model as whole strokes, the
    // others only run the handlers and may then go on to Qt.
    bool key(QObject* watched, QKeyEvent& event) override {
        const KeyStroke stroke = strokeOf(event);
        if ((stroke.keyCode == 0 && stroke.keyAscii == 0) || stroke.keyCode == key::Tab)
            return false;
        // The mask decides where a typed character goes, so the model edits
        // and the widget only shows the result; moves between fields and
        // clipboard chords stay Qt's.
        const bool editing = (stroke.keyAscii >= 32 && (stroke.shift & shift::Ctrl) == 0) ||
                             stroke.keyAscii == key::Back || stroke.keyCode == key::Delete;
        // Arrows, Enter and chords such as Ctrl+C come here; false lets Qt carry them out.
        if (!editing) return runKeyEvents(nullptr, stroke);
        // Only when the key came to the line itself is its selection the one to edit. For another
        // watched object the model's selection stands and the line is not redrawn here.
        const bool fromLine = watched == w_;
        if (fromLine) {
            // Must come before the key is delivered: the person may have moved the cursor or
            // selected text in the widget since the model last knew.
            const CharSelection selected = selectionOf(*w_, box_.text());
            box_.setSelStart(selected.start);
            box_.setSelLength(selected.length);
        }
        box_.form().deliverKey(box_, stroke);
        if (fromLine) {
            const QSignalBlocker block(w_);
            w_->setText(qs(box_.text()));
            // setText leaves the cursor at the end, so it is placed afterwards where the model's
            // edit left it.
            showCursor(*w_, box_.text(), box_.selStart());
        }
        // Returned even when the model made no change; otherwise Qt would type the character a
        // second time, past the mask.
        return true;
    }

  private:
    MaskedBox& box_;
};

class ComboBoxBinding : public BindingOf<ComboWidget> {
  public:
    ComboBoxBinding(ComboBox& combo, QWidget* parent, BindingSite& site)
        : BindingOf(combo, new ComboWidget(combo, parent)), combo_(combo) {
        // The list may still open or close while the window is being taken apart, so nothing is
        // passed on once the site is detached.
        w_->onDroppedDown = [&combo, &site](bool open) {
            if (!site.detached()) combo.setDroppedDown(open);
        };
        // activated comes from the person's choice only, even when the same entry is chosen again;
        // an index set by the program does not raise it, so a push causes no pick.
        QObject::connect(w_, qOverload<int>(&QComboBox::activated), site.links(),
                         [&combo](int index) { combo.pick(index); });
        // Qt gives a combo box a line edit only while it is editable, so ComboWidget must have
        // made it so by the time its constructor returns.
        if (combo.editable()) {
            QObject::connect(w_->lineEdit(), &QLineEdit::textEdited, site.links(),
                             [&combo](const QString& t) { combo.userEdit(t.toStdString()); });
        }
    }
    void push() override { w_->sync(combo_); }
    void reselect() override { reselectLine(w_->lineEdit(), combo_); }

  private:
    ComboBox& combo_;
};

class LabelBinding : public BindingOf<QLabel> {
  public:
    LabelBinding(Label& label, QWidget* parent)
        : BindingOf(label, new QLabel(parent)), label_(label) {
        w_->setWordWrap(true);
        // Shows a caption such as "<b>" as written; by default Qt would guess whether the text is
        // rich text.
        w_->setTextFormat(Qt::PlainText);
    }
    void push() override {
        // "&x" underlines x and Alt+x reaches the control after the label
        // (the window's Shortcut); Qt reads the marks only of a label with a buddy.
        w_->setBuddy(label_.caption().find('&') != std::string::npos ? w_ : nullptr);
        w_->setText(qs(label_.caption()));
        w_->setFrameStyle(label_.borderStyle() == 1 ? QFrame::Box | QFrame::Plain
                                                    : QFrame::NoFrame);
        w_->setAlignment(horizontal(label_.alignment()));
    }
    bool handsOnAccessKey() const override { return true; }

  private:
    Label& label_;
};

class ButtonBinding : public BindingOf<QPushButton> {
  public:
    ButtonBinding(Button& button, QWidget* parent, BindingSite& site)
        : BindingOf(button, new QPushButton(parent)), button_(button) {
        QObject::connect(w_, &QPushButton::clicked, site.links(), [&button] { button.click(); });
    }
    void push() override {
        // buttonText measures the widget, so its size and font must be in place before this push.
        w_->setText(buttonText(*w_, qs(button_.caption())));
        w_->setDefault(button_.isDefault());
    }
    // Plain Enter goes to this button rather than to the form's default one, which the base class
    // would click. Enter with a modifier and all other keys take the base class's way.
    bool key(QObject* watched, QKeyEvent& event) override {
        // Enter clicks the focused button, as the system's dialogs did; Qt
        // does so only in its own.
        if (const KeyStroke stroke = strokeOf(event);
            stroke.keyCode == key::Return && stroke.shift == 0) {
            button_.form().deliverKey(button_, stroke);
            return true;
        }
        return ControlBinding::key(watched, event);
    }

  private:
    Button& button_;
};

class CheckBoxBinding : public BindingOf<QCheckBox> {
  public:
    CheckBoxBinding(CheckBox& box, QWidget* parent, BindingSite& site)
        : BindingOf(box, new QCheckBox(parent)), box_(box) {
        w_->setTristate(false);
        // The box shows what the model made of the click.
        QObject::connect(w_, &QCheckBox::clicked, site.links(), [&box, &site] {
            // Qt has already changed the mark by the time clicked is raised. The model then
            // decides the value, and the sync overwrites Qt's own guess. Setting the state in push
            // raises no clicked, so this does not loop.
            box.click();
            site.syncControl(box);
        });
    }
    void push() override {
        w_->setText(qs(box_.caption()));
        w_->setCheckState(box_.value() == CheckBox::Checked  ? Qt::Checked
                          : box_.value() == CheckBox::Grayed ? Qt::PartiallyChecked
                                                             : Qt::Unchecked);
    }

  private:
    CheckBox& box_;
};

class OptionButtonBinding : public BindingOf<QRadioButton> {
  public:
    OptionButtonBinding(OptionButton& option, QWidget* parent, BindingSite& site)
        : BindingOf(option, new QRadioButton(parent)), option_(option) {
        // The model keeps the group; Qt's own exclusivity would echo.
        w_->setAutoExclusive(false);
        QObject::connect(w_, &QRadioButton::clicked, site.links(), [&option, &site] {
            // With Qt's exclusivity off, a click on a checked button unchecks it on screen; the
            // sync after the model's click puts the model's value back.
            option.click();
            site.syncControl(option);
        });
    }
    void push() override {
        w_->setText(qs(option_.caption()));
        w_->setChecked(option_.value());
    }

  private:
    OptionButton& option_;
};

class FrameBinding : public BindingOf<FrameWidget> {
  public:
    FrameBinding(Frame& frame, QWidget* parent)
        : BindingOf(frame, new FrameWidget(parent)), frame_(frame) {
        // A frame hides what lies behind it, as a panel opened over others must.
        w_->setAutoFillBackground(true);
    }
    void push() override {
        w_->setTitle(qs(frame_.caption()));
        w_->setBorderless(frame_.borderStyle() == 0);
    }
    // Reports the step from hidden to shown, once: the state seen at the last call is replaced on
    // each call. A frame visible from the start counts as opened at the first call, as shown_
    // begins false. Asking a second time in a row gives false.
    bool opened() override {
        const bool was = std::exchange(shown_, frame_.visible());
        return shown_ && !was;
    }

  private:
    Frame& frame_;
    bool shown_ = false;
};

// The tab strip of a tab control; its pages are the controls placed on it.
class TabBinding : public ControlBinding {
  public:
    // The outer widget covers the whole control, while the bar is a child along its top edge.
    TabBinding(TabControl& tabs, QWidget* parent, BindingSite& site)
        : ControlBinding(tabs, new QWidget(parent)),
          tabs_(tabs),
          site_(site),
          bar_(new QTabBar(widget())) {
        QObject::connect(bar_, &QTabBar::currentChanged, widget(), [this](int index) {
            // Qt gives -1 when the bar has no tabs left, and an index equal to the model's needs
            // no action.
            if (index < 0 || index == tabs_.tab()) return;
            // Qt has already moved to the new tab, so a refusal has to move the bar back, with
            // signals held to avoid entering this handler again. activeMayLeave is false only when
            // there is an active control, which is why it can be dereferenced below.
            if (!activeMayLeave()) {
                const QSignalBlocker blockBar(bar_);
                bar_->setCurrentIndex(tabs_.tab());
                // The click gave Qt's focus to the window's canvas: the keys
                // go back to the box that kept them.
                if (QWidget* w = site_.widgetOfControl(*tabs_.form().activeControl()))
                    w->setFocus(Qt::OtherFocusReason);
                return;
            }
            tabs_.setTab(index);
        });
    }
    void push() override {
        // Adding the first tab, removing tabs and setting the index all raise currentChanged,
        // which would otherwise look like the person turning a page.
        const QSignalBlocker blockBar(bar_);
        while (bar_->count() < tabs_.tabs()) bar_->addTab(QString());
        while (bar_->count() > tabs_.tabs()) bar_->removeTab(bar_->count() - 1);
        // By now the bar has as many tabs as the model, so each index is valid in both.
        for (int i = 0; i < tabs_.tabs(); ++i) {
            bar_->setTabText(i, qs(tabs_.tabCaption(i)));
            bar_->setTabVisible(i, tabs_.tabVisible(i));
            bar_->setTabEnabled(i, tabs_.tabEnabled(i));
        }
        // Follows the loop because Qt selects another tab by itself when the current one is hidden
        // or disabled.
        bar_->setCurrentIndex(tabs_.tab());
        bar_->setGeometry(0, 0, widget()->width(), bar_->sizeHint().height());
        // The pages' controls show and hide with the selected tab. Where Qt
        // moves the focus from a hidden control is not where the keys go: the
        // window hands them to the shown page by its own rule.
        for (Control* c : tabs_.form().controls())
            if (c->container() == &tabs_)
                if (QWidget* w = site_.widgetOfControl(*c)) w->setVisible(visibleInContainer(*c));
    }
    // The strip stays over the pages' controls.
    void raiseParts() override { bar_->raise(); }
    // True when the page differs from the one seen at the last call, which is then replaced. Since
    // page_ begins at 0, a control that starts on page 2 counts as opened at the first call, one
    // that starts on page 0 does not.
    bool opened() override { return std::exchange(page_, tabs_.tab()) != tabs_.tab(); }
    bool takesKeys() const override { return false; }
    // False means the key was not used; true means it was, even if the page stays because the
    // active control refuses to be left or because no other page can be shown.
    bool turnPage(bool back) override {
        if (!tabs_.enabled()) return false;
        // The next page shown and open, round from the last to the first.
        const int step = back ? tabs_.tabs() - 1 : 1;
        // Going back adds one less than the number of tabs, which keeps the remainder from going
        // negative: with 4 tabs, page 0 leads to (0 + 3) % 4 = 3 and page 3 to 6 % 4 = 2. The loop
        // tries each other page at most once and never returns to the current one.
        for (int i = 1, page = tabs_.tab(); i < tabs_.tabs(); ++i) {
            page = (page + step) % tabs_.tabs();
            if (tabs_.tabVisible(page) && tabs_.tabEnabled(page)) {
                if (activeMayLeave()) tabs_.setTab(page);
                return true;
            }
        }
        return true;
    }

  private:
    // A page the person turns hides the control on the page left that has
    // the keys: it may refuse to be left as it stands (a figure half typed),
    // and the page stays.
    bool activeMayLeave() const {
        // Climbs from the active control through its containers, so a box in a frame on a page is
        // found too. With no active control, or one outside this tab control, there is nothing to
        // ask and the page may turn.
        Control* active = tabs_.form().activeControl();
        for (const Control* c = active != nullptr ? active->container() : nullptr; c != nullptr;
             c = c->container())
            if (c == &tabs_) return active->mayLeave();
        return true;
    }

    TabControl& tabs_;
    BindingSite& site_;
    QTabBar* bar_;
    int page_ = 0;
};

// The up-down arrows: two small buttons stacked.
class UpDownBinding : public ControlBinding {
  public:
    UpDownBinding(UpDown& control, QWidget* parent) : ControlBinding(control, new QWidget(parent)) {
        QWidget* w = widget();
        auto* layout = new QVBoxLayout(w);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(0);
        auto* up = new QToolButton(w);
        up->setArrowType(Qt::UpArrow);
        auto* down = new QToolButton(w);
        down->setArrowType(Qt::DownArrow);
        layout->addWidget(up);
        layout->addWidget(down);
        // The widget itself is the context here, so the connections last as long as it does and
        // need no site.
        QObject::connect(up, &QToolButton::clicked, w, [&control] { control.up(); });
        QObject::connect(down, &QToolButton::clicked, w, [&control] { control.down(); });
    }
    // The arrows show nothing of the model's state, so there is nothing to carry over.
    void push() override {}
};

// Shows the model's pages in a preview window and tells new pages from old by the model's revision
// number.
class PagePreviewBinding : public BindingOf<PreviewWindow> {
  public:
    PagePreviewBinding(PagePreview& preview, QWidget* parent)
        : BindingOf(preview, new PreviewWindow(preview.pageSource(),
                                               &preview.form().host().dialogs(), parent)),
          preview_(preview),
          shownRevision_(preview.revision()) {
        w_->setDocumentName(preview.documentName());
        PreviewWindow* w = w_;
        // The model is asked first, and the window writes the PDF only if it answers true.
        w_->exportHandler = [&preview, w] {
            if (preview.exportButtonClick()) w->exportToPdf();
        };
        // The handler is looked up when the error happens, so one set after the binding was made
        // still gets it; without one the window shows the error itself.
        w_->onError = [&preview, w](const RuntimeError& e) {
            if (preview.onError)
                preview.onError(e);
            else
                w->showError(e);
        };
    }
    void push() override {
        // The pages are drawn again only when the model holds new ones.
        if (shownRevision_ == preview_.revision()) return;
        // Noted before the new pages are set, so a further push at the same revision returns
        // early.
        shownRevision_ = preview_.revision();
        w_->setDocumentName(preview_.documentName());
        w_->setPageSource(preview_.pageSource());
    }

  private:
    PagePreview& preview_;
    // Starts at the revision whose pages the constructor handed to the window, so the first push
    // does not draw them again.
    int shownRevision_;
};

class AnimationBinding : public BindingOf<QLabel> {
  public:
    AnimationBinding(Animation& animation, QWidget* parent)
        : BindingOf(animation, new QLabel(parent)), animation_(animation) {
        w_->setAlignment(Qt::AlignCenter);
    }
    // Three dots stand for a running animation; a stopped one leaves the label empty.
    void push() override { w_->setText(animation_.playing() ? QStringLiteral("...") : QString()); }

  private:
    Animation& animation_;
};

}  // namespace

// Builds the stroke handlers see: code, character and modifiers. Only a single character below 256
// is taken, so longer input or letters outside that range leave the character 0 and may yield an
// empty stroke.
KeyStroke strokeOf(const QKeyEvent& e) {
    KeyStroke s;
    s.keyCode = keyCodeOf(e);
    const QString text = e.text();
    // Delete comes with the DEL character from X11, yet types nothing: KeyDown only.
    if (text.size() == 1 && text.at(0).unicode() < 256 && text.at(0).unicode() != 127)
        s.keyAscii = text.at(0).unicode();
    // Set outright, so both Enter keys give 13 whatever text Qt attaches to them.
    if (e.key() == Qt::Key_Return || e.key() == Qt::Key_Enter) s.keyAscii = key::Return;
    const auto mods = e.modifiers();
    if (mods & Qt::ShiftModifier) s.shift |= shift::Shift;
    if (mods & Qt::ControlModifier) {
        s.shift |= shift::Ctrl;
        // A control chord types no printable character. Control characters below 32 stay, so
        // Ctrl+C can still reach a handler as character 3.
        if (s.keyAscii >= 32) s.keyAscii = 0;
    }
    if (mods & Qt::AltModifier) s.shift |= shift::Alt;
    return s;
}

// The common way of a key: true means it is used up, false leaves it to Qt. A key with neither
// code nor character, such as Shift pressed alone, is left to Qt at once.
bool ControlBinding::key(QObject* watched, QKeyEvent& event) {
    const KeyStroke stroke = strokeOf(event);
    if (stroke.keyCode == 0 && stroke.keyAscii == 0) return false;
    // Tab moves the focus between controls and raises no key events of theirs.
    if (stroke.keyCode == key::Tab) return false;
    // A control that uses Enter itself, like the multi-line box, says so through entersDefault and
    // gets the key in the usual way.
    if (stroke.keyCode == key::Return && stroke.shift == 0 && entersDefault()) {
        // Enter clicks the form's default button, as the system's dialogs
        // did; Qt does so only in its own.
        for (Control* c : control_.form().controls())
            if (auto* button = dynamic_cast<Button*>(c); button != nullptr && button->isDefault() &&
                                                         button->shownOnForm() &&
                                                         button->enabled()) {
                // The first default button that is shown and enabled takes the Enter, and the
                // focused control's key handlers do not run for it. With no such button the key
                // goes on to them.
                button->click();
                return true;
            }
    }
    return runKeyEvents(watched, stroke);
}

bool ControlBinding::runKeyEvents(QObject* watched, const KeyStroke& stroke) {
    // What comes back is the stroke as the handlers left it. It counts as swallowed when a typing
    // key lost its character or another key lost its code. If "a" (97) comes back as 65,
    // typeInstead is asked to type "A"; an unchanged stroke gives false, and Qt types it.
    const KeyStroke left = control_.form().runKeyEvents(control_, stroke);
    if ((stroke.keyAscii != 0 && left.keyAscii == 0) || (stroke.keyAscii == 0 && left.keyCode == 0))
        return true;
    // A handler changed the character (to a capital, say): that one is typed.
    return stroke.keyAscii != 0 && left.keyAscii != stroke.keyAscii &&
           typeInstead(watched, left.keyAscii);
}

bool visibleInContainer(const Control& control) {
    if (!control.visible()) return false;
    // The cast gives null for a control in no container or in one of another kind, and its own
    // flag then decides alone. Only the immediate container is looked at.
    const auto* tabs = dynamic_cast<const TabControl*>(control.container());
    // A page number below 0 means the control belongs to no single page and shows on all of them.
    return tabs == nullptr || control.tabPage() < 0 || tabs->tab() == control.tabPage();
}

// Makes the binding for a control, owned by the caller, or null for a kind that has no widget
// here. The casts are unchecked, so kind() must agree with the object's real class.
std::unique_ptr<ControlBinding> bindControl(Control& control, QWidget* parent, BindingSite& site) {
    switch (control.kind()) {
        case ControlKind::TextBox: {
            auto& box = static_cast<TextBox&>(control);
            // The choice between one line and an area is made once, here; a later change of
            // multiLine does not swap the widget.
            if (box.multiLine()) return std::make_unique<TextAreaBinding>(box, parent, site);
            return std::make_unique<TextLineBinding>(box, parent, site);
        }
        case ControlKind::MaskedBox:
            return std::make_unique<MaskedBoxBinding>(static_cast<MaskedBox&>(control), parent,
                                                      site);
        case ControlKind::ComboBox:
            return std::make_unique<ComboBoxBinding>(static_cast<ComboBox&>(control), parent, site);
        case ControlKind::Label:
            return std::make_unique<LabelBinding>(static_cast<Label&>(control), parent);
        case ControlKind::Button:
            return std::make_unique<ButtonBinding>(static_cast<Button&>(control), parent, site);
        case ControlKind::CheckBox:
            return std::make_unique<CheckBoxBinding>(static_cast<CheckBox&>(control), parent, site);
        case ControlKind::OptionButton:
            return std::make_unique<OptionButtonBinding>(static_cast<OptionButton&>(control),
                                                         parent, site);
        case ControlKind::Frame:
            return std::make_unique<FrameBinding>(static_cast<Frame&>(control), parent);
        case ControlKind::TabControl:
            return std::make_unique<TabBinding>(static_cast<TabControl&>(control), parent, site);
        case ControlKind::UpDown:
            return std::make_unique<UpDownBinding>(static_cast<UpDown&>(control), parent);
        case ControlKind::PagePreview:
            return std::make_unique<PagePreviewBinding>(static_cast<PagePreview&>(control), parent);
        case ControlKind::Animation:
            return std::make_unique<AnimationBinding>(static_cast<Animation&>(control), parent);
        case ControlKind::Grid:
            return bindGrid(static_cast<Grid&>(control), parent, site);
        // These two have no widget of their own to bind, so the caller must expect null.
        case ControlKind::Timer:
        case ControlKind::Menu:
            return nullptr;
    }
    // Reached only if kind() holds a value outside the cases above.
    return nullptr;
}

}  // namespace levora::ui::qt
