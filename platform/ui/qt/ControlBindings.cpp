#include "platform/ui/qt/ControlBindings.h"

#include <QCheckBox>
#include <QFontMetrics>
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

Qt::Alignment horizontal(Alignment alignment) {
    return alignment == Alignment::Right    ? Qt::AlignRight
           : alignment == Alignment::Center ? Qt::AlignHCenter
                                            : Qt::AlignLeft;
}

// A button's caption breaks between words onto the lines the button has
// room for, as the system's buttons did; Qt's stay on one line.
QString buttonText(const QWidget& button, const QString& caption) {
    const QFontMetrics fm(button.font());
    const int room =
        button.width() - 2 * button.style()->pixelMetric(QStyle::PM_ButtonMargin, nullptr, &button);
    QString shown = caption;
    shown.remove(QRegularExpression("&(?!&)"));
    if (fm.horizontalAdvance(shown) <= room || button.height() < 2 * fm.height()) return caption;
    QStringList lines;
    QString line;
    for (const QString& word : caption.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
        QString measured = longer;
        measured.remove(QRegularExpression("&(?!&)"));
        if (!line.isEmpty() && fm.horizontalAdvance(measured) > room) {
            lines << line;
            line = word;
        } else {
            line = longer;
        }
    }
    lines << line;
    return lines.join(QLatin1Char('\n'));
}

// A binding whose widget is of type W.
template <class W>
class BindingOf : public ControlBinding {
  public:
    explicit BindingOf(W* widget) : ControlBinding(widget), w_(widget) {}

  protected:
    W* w_;
};

// A line shows the selection the model holds, counted in characters.
template <class Box>
void reselectLine(QLineEdit* line, const Box& box) {
    if (line != nullptr && box.selLength() > 0)
        showSelection(*line, box.text(), box.selStart(), box.selLength());
}

// A person's edit of a line goes to its box; an edit the box refuses (one
// with no figure in an amount box) puts the box's own text back.
template <class Box>
void passEdits(QLineEdit* line, Box& box, BindingSite& site) {
    QObject::connect(line, &QLineEdit::textEdited, site.links(), [&box, line](const QString& t) {
        box.userEdit(t.toStdString());
        if (qs(box.text()) != t) {
            const QSignalBlocker block(line);
            line->setText(qs(box.text()));
        }
    });
}

class TextLineBinding : public BindingOf<QLineEdit> {
  public:
    TextLineBinding(TextBox& box, QWidget* parent, BindingSite& site)
        : BindingOf(new QLineEdit(parent)), box_(box) {
        passEdits(w_, box, site);
    }
    void push() override {
        if (w_->text() != qs(box_.text())) w_->setText(qs(box_.text()));
        w_->setReadOnly(box_.locked());
        setCharLimit(w_, box_.maxLength());
        w_->setEchoMode(box_.passwordChar() ? QLineEdit::Password : QLineEdit::Normal);
        w_->setAlignment(horizontal(box_.alignment()));
        reselectLine(w_, box_);
    }
    void reselect() override { reselectLine(w_, box_); }
    bool takesTyping() const override { return !box_.locked(); }

  private:
    TextBox& box_;
};

class TextAreaBinding : public BindingOf<QPlainTextEdit> {
  public:
    TextAreaBinding(TextBox& box, QWidget* parent, BindingSite& site)
        : BindingOf(new QPlainTextEdit(parent)), box_(box) {
        QPlainTextEdit* w = w_;
        // The text the window puts in reports a change as well.
        QObject::connect(w_, &QPlainTextEdit::textChanged, site.links(), [&box, &site, w] {
            if (!site.syncing()) box.userEdit(w->toPlainText().toStdString());
        });
    }
    void push() override {
        if (w_->toPlainText() != qs(box_.text())) w_->setPlainText(qs(box_.text()));
        w_->setReadOnly(box_.locked());
    }
    bool takesTyping() const override { return !box_.locked(); }

  private:
    TextBox& box_;
};

class MaskedBoxBinding : public BindingOf<QLineEdit> {
  public:
    MaskedBoxBinding(MaskedBox& box, QWidget* parent, BindingSite& site)
        : BindingOf(new QLineEdit(parent)), box_(box) {
        passEdits(w_, box, site);
    }
    void push() override {
        if (w_->text() != qs(box_.text())) w_->setText(qs(box_.text()));
        w_->setReadOnly(box_.locked());
    }
    void reselect() override { reselectLine(w_, box_); }
    bool takesTyping() const override { return !box_.locked(); }

  private:
    MaskedBox& box_;
};

class ComboBoxBinding : public BindingOf<ComboWidget> {
  public:
    ComboBoxBinding(ComboBox& combo, QWidget* parent, BindingSite& site)
        : BindingOf(new ComboWidget(combo, parent)), combo_(combo) {
        w_->onDroppedDown = [&combo, &site](bool open) {
            if (!site.detached()) combo.setDroppedDown(open);
        };
        QObject::connect(w_, qOverload<int>(&QComboBox::activated), site.links(),
                         [&combo](int index) { combo.pick(index); });
        if (combo.editable()) {
            QObject::connect(w_->lineEdit(), &QLineEdit::textEdited, site.links(),
                             [&combo](const QString& t) { combo.userEdit(t.toStdString()); });
        }
    }
    void push() override { w_->sync(combo_); }
    void reselect() override { reselectLine(w_->lineEdit(), combo_); }
    // A fixed list is picked from, not typed into.
    bool takesTyping() const override { return combo_.editable() && !combo_.locked(); }

  private:
    ComboBox& combo_;
};

class LabelBinding : public BindingOf<QLabel> {
  public:
    LabelBinding(Label& label, QWidget* parent) : BindingOf(new QLabel(parent)), label_(label) {
        w_->setWordWrap(true);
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

  private:
    Label& label_;
};

class ButtonBinding : public BindingOf<QPushButton> {
  public:
    ButtonBinding(Button& button, QWidget* parent, BindingSite& site)
        : BindingOf(new QPushButton(parent)), button_(button) {
        QObject::connect(w_, &QPushButton::clicked, site.links(), [&button] { button.click(); });
    }
    void push() override {
        w_->setText(buttonText(*w_, qs(button_.caption())));
        w_->setDefault(button_.isDefault());
    }

  private:
    Button& button_;
};

class CheckBoxBinding : public BindingOf<QCheckBox> {
  public:
    CheckBoxBinding(CheckBox& box, QWidget* parent, BindingSite& site)
        : BindingOf(new QCheckBox(parent)), box_(box) {
        w_->setTristate(false);
        // The box shows what the model made of the click.
        QObject::connect(w_, &QCheckBox::clicked, site.links(), [&box, &site] {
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
        : BindingOf(new QRadioButton(parent)), option_(option) {
        // The model keeps the group; Qt's own exclusivity would echo.
        w_->setAutoExclusive(false);
        QObject::connect(w_, &QRadioButton::clicked, site.links(), [&option, &site] {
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
        : BindingOf(new FrameWidget(parent)), frame_(frame) {
        // A frame hides what lies behind it, as a panel opened over others must.
        w_->setAutoFillBackground(true);
    }
    void push() override {
        w_->setTitle(qs(frame_.caption()));
        w_->setBorderless(frame_.borderStyle() == 0);
    }

  private:
    Frame& frame_;
};

// The tab strip of a tab control; its pages are the controls placed on it.
class TabBinding : public ControlBinding {
  public:
    TabBinding(TabControl& tabs, QWidget* parent, BindingSite& site)
        : ControlBinding(new QWidget(parent)),
          tabs_(tabs),
          site_(site),
          bar_(new QTabBar(widget())) {
        QObject::connect(bar_, &QTabBar::currentChanged, widget(), [&tabs](int index) {
            if (index >= 0 && index != tabs.tab()) tabs.setTab(index);
        });
    }
    void push() override {
        const QSignalBlocker blockBar(bar_);
        while (bar_->count() < tabs_.tabs()) bar_->addTab(QString());
        while (bar_->count() > tabs_.tabs()) bar_->removeTab(bar_->count() - 1);
        for (int i = 0; i < tabs_.tabs(); ++i) {
            bar_->setTabText(i, qs(tabs_.tabCaption(i)));
            bar_->setTabVisible(i, tabs_.tabVisible(i));
            bar_->setTabEnabled(i, tabs_.tabEnabled(i));
        }
        bar_->setCurrentIndex(tabs_.tab());
        bar_->setGeometry(0, 0, widget()->width(), bar_->sizeHint().height());
    }
    void afterPush() override {
        // The pages' controls show and hide with the selected tab.
        for (Control* c : tabs_.form().controls())
            if (c->container() == &tabs_)
                if (QWidget* w = site_.widgetOfControl(*c)) w->setVisible(visibleInContainer(*c));
    }
    // The strip stays over the pages' controls.
    void raiseParts() override { bar_->raise(); }

  private:
    TabControl& tabs_;
    BindingSite& site_;
    QTabBar* bar_;
};

// The up-down arrows: two small buttons stacked.
class UpDownBinding : public ControlBinding {
  public:
    UpDownBinding(UpDown& control, QWidget* parent) : ControlBinding(new QWidget(parent)) {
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
        QObject::connect(up, &QToolButton::clicked, w, [&control] { control.up(); });
        QObject::connect(down, &QToolButton::clicked, w, [&control] { control.down(); });
    }
    void push() override {}
};

class PagePreviewBinding : public BindingOf<PreviewWindow> {
  public:
    PagePreviewBinding(PagePreview& preview, QWidget* parent)
        : BindingOf(
              new PreviewWindow(preview.pageSource(), &preview.form().host().dialogs(), parent)),
          preview_(preview),
          shownRevision_(preview.revision()) {
        w_->setDocumentName(preview.documentName());
        PreviewWindow* w = w_;
        w_->exportHandler = [&preview, w] {
            if (preview.exportButtonClick()) w->exportToPdf();
        };
    }
    void push() override {
        // The pages are drawn again only when the model holds new ones.
        if (shownRevision_ == preview_.revision()) return;
        shownRevision_ = preview_.revision();
        w_->setDocumentName(preview_.documentName());
        w_->setPageSource(preview_.pageSource());
    }

  private:
    PagePreview& preview_;
    int shownRevision_;
};

class AnimationBinding : public BindingOf<QLabel> {
  public:
    AnimationBinding(Animation& animation, QWidget* parent)
        : BindingOf(new QLabel(parent)), animation_(animation) {
        w_->setAlignment(Qt::AlignCenter);
    }
    void push() override { w_->setText(animation_.playing() ? QStringLiteral("...") : QString()); }

  private:
    Animation& animation_;
};

}  // namespace

bool visibleInContainer(const Control& control) {
    if (!control.visible()) return false;
    const auto* tabs = dynamic_cast<const TabControl*>(control.container());
    return tabs == nullptr || control.tabPage() < 0 || tabs->tab() == control.tabPage();
}

std::unique_ptr<ControlBinding> bindControl(Control& control, QWidget* parent, BindingSite& site) {
    switch (control.kind()) {
        case ControlKind::TextBox: {
            auto& box = static_cast<TextBox&>(control);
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
        case ControlKind::Timer:
        case ControlKind::Menu:
            return nullptr;
    }
    return nullptr;
}

}  // namespace levora::ui::qt
