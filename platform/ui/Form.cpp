/*
 * Holds the state of a form and its controls and runs the program's event handlers on it. A setter
 * stores its value and, where the look is affected, tells the form's observer, which may be
 * absent. Keys go from Control::typeKey through the form, which runs the key handlers before the
 * control's default action. Focus is one pointer in the form, moved by Form::focus after the
 * control being left agrees. Event handlers run through Form::runHandler, so their errors reach
 * the host instead of the caller. Controls enter the form's list when constructed and leave it
 * when destroyed, so the form must outlive them.
 */
#include "platform/ui/Form.h"

#include <algorithm>
#include <exception>

#include "platform/ui/Controls.h"
#include "platform/ui/FormHost.h"
#include "platform/ui/UiErrors.h"

namespace levora::ui {

// ---- Control --------------------------------------------------------------

Control::Control(Form& form, std::string name, ControlKind kind)
    : form_(form), name_(std::move(name)), kind_(kind) {
    // The form keeps a plain pointer, appended in construction order; this order decides between
    // controls with equal tab indexes.
    form_.registerControl(*this);
}

Control::~Control() { form_.unregisterControl(*this); }

namespace {
// Zero passes. Setters call this before they store anything, so a refused value leaves the old one
// in place.
void refuseNegative(double v) {
    if (v < 0) throwInvalidPropertyValue();
}
}  // namespace

void Control::setLeft(double v) {
    if (v == left_) return;
    left_ = v;
    changed();
}

void Control::setTop(double v) {
    if (v == top_) return;
    top_ = v;
    changed();
}

void Control::setWidth(double v) {
    refuseNegative(v);
    if (v == width_) return;
    width_ = v;
    changed();
}

void Control::setHeight(double v) {
    refuseNegative(v);
    if (v == height_) return;
    height_ = v;
    changed();
}

// Both sizes are checked before any field is written, so a refused move changes nothing. The
// observer hears of one change instead of four, even when the values are the same as before.
void Control::move(double left, double top, double width, double height) {
    refuseNegative(width);
    refuseNegative(height);
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    changed();
}

void Control::setVisible(bool v) {
    if (v == visible_) return;
    visible_ = v;
    // Focus is dropped here without Validate or LostFocus, and before the observer is told. Only
    // the control itself is checked: a focused control inside a hidden frame stays active until
    // settleKeys finds it out of sight.
    if (!v && hasFocus()) form_.active_ = nullptr;
    changed();
}

void Control::setEnabled(bool v) {
    if (v == enabled_) return;
    enabled_ = v;
    changed();
}

void Control::setTag(std::string v) { tag_ = std::move(v); }

void Control::setToolTipText(std::string v) {
    toolTip_ = std::move(v);
    changed();
}

void Control::setFontBold(bool v) {
    if (v == fontBold_) return;
    fontBold_ = v;
    changed();
}

void Control::setFontName(std::string v) {
    if (v == fontName_) return;
    fontName_ = std::move(v);
    changed();
}

void Control::setFontSize(double points) {
    refuseNegative(points);
    if (points == fontSize_) return;
    fontSize_ = points;
    changed();
}

void Control::setForeColor(long v) {
    if (v == foreColor_) return;
    foreColor_ = v;
    changed();
}

void Control::setBackColor(long v) {
    if (v == backColor_) return;
    backColor_ = v;
    changed();
}

// Tab settings notify nobody; tabOrder reads the indexes afresh on each call.
void Control::setTabIndex(int v) { tabIndex_ = v; }
void Control::setTabStop(bool v) { tabStop_ = v; }

void Control::setContainer(Control* container, int tabPage) {
    container_ = container;
    tabPage_ = tabPage;
    changed();
}

void Control::bringToFront() {
    zOrder_ = form_.nextZOrder();
    changed();
}

// Each step checks one parent, and a tab page is compared only for the control lying directly on
// the tab control. For a text box in a frame on page 2, it is the frame's page that must equal the
// current tab. A negative page number shows on every page.
bool Control::shownOnForm() const {
    if (!visible_) return false;
    for (const Control* c = this; c->container_ != nullptr; c = c->container_) {
        const Control* parent = c->container_;
        if (!parent->visible_) return false;
        if (const auto* tabs = dynamic_cast<const TabControl*>(parent);
            tabs != nullptr && c->tabPage_ >= 0 && tabs->tab() != c->tabPage_)
            return false;
    }
    return true;
}

bool Control::canTakeFocus() const { return true; }

bool Control::hasFocus() const { return form_.active_ == this; }

// An impossible target raises error 5, but a move refused by the control being left is silent,
// since the result of Form::focus is dropped.
void Control::setFocus() {
    if (!form_.visible() || !shownOnForm() || !enabled_ || !canTakeFocus())
        throw RuntimeError(5, "Invalid procedure call or argument");
    form_.focus(*this);
}

void Control::typeKey(KeyStroke stroke) {
    if (!enabled_) return;
    form_.deliverKey(*this, stroke);
}

void Control::mouseUp(int button, int shift, double x, double y) {
    if (!enabled_) return;
    if (onMouseUp) fire("MouseUp", [&] { onMouseUp(button, shift, x, y); });
}

void Control::changed() {
    if (auto* o = form_.observer()) o->controlChanged(*this);
}

// The procedure name is used for error reports: a control Text1 losing focus on a form Main is
// reported as "Main - Text1_LostFocus".
void Control::fire(std::string_view event, const std::function<void()>& handler) {
    if (!handler) return;
    std::string procedure = name_;
    procedure += '_';
    procedure += event;
    form_.runHandler(procedure, handler);
}

// ---- Form -----------------------------------------------------------------

Form::Form(FormHost& host, std::string name) : host_(host), name_(std::move(name)) {}

Form::~Form() {
    if (observer_) observer_->formDestroyed(*this);
}

void Form::setCaption(std::string v) {
    caption_ = std::move(v);
    notifyChanged();
}

void Form::move(double left, double top, double width, double height) {
    setBounds(left, top, width, height);
    if (observer_) observer_->formMoved(*this);
}

void Form::setBounds(double left, double top, double width, double height) {
    refuseNegative(width);
    refuseNegative(height);
    const bool resized = width != width_ || height != height_;
    left_ = left;
    top_ = top;
    width_ = width;
    height_ = height;
    notifyChanged();
    // Runs last so that the handler reads the new size. A handler that sets the same size again
    // does not start another resize.
    if (resized) runHandler("Form_Resize", [this] { Form_Resize(); });
}

void Form::setBackColor(long v) {
    backColor_ = v;
    notifyChanged();
}

void Form::setEnabled(bool v) {
    enabled_ = v;
    notifyChanged();
}

void Form::setWindowState(WindowState v) {
    if (v == windowState_) return;
    windowState_ = v;
    notifyChanged();
    runHandler("Form_Resize", [this] { Form_Resize(); });
}

void Form::setBorderStyle(FormBorderStyle v) {
    borderStyle_ = v;
    notifyChanged();
}

void Form::setControlBox(bool v) {
    controlBox_ = v;
    notifyChanged();
}

void Form::setMaxButton(bool v) {
    maxButton_ = v;
    notifyChanged();
}

void Form::setMinButton(bool v) {
    minButton_ = v;
    notifyChanged();
}

void Form::setShowInTaskbar(bool v) {
    showInTaskbar_ = v;
    notifyChanged();
}

void Form::userResize(double width, double height) { setBounds(left_, top_, width, height); }

void Form::show(ShowMode mode, Form* owner) {
    owner_ = owner;
    host_.formShown(*this, mode);
}

void Form::hide() {
    if (!visible_) return;
    host_.formHidden(*this);
}

bool Form::unload() { return host_.unload(*this); }

// The visible flag changes here; show and hide only ask the host.
void Form::setVisibleInternal(bool v) {
    visible_ = v;
    notifyChanged();
}

Control* Form::findControl(std::string_view name) const {
    auto it = std::find_if(controls_.begin(), controls_.end(),
                           [&](const Control* c) { return c->name() == name; });
    return it == controls_.end() ? nullptr : *it;
}

bool Form::focus(Control& target) {
    if (active_ == &target) return true;
    if (Control* leaving = active_) {
        // Noted before the control is asked, so that after a refusal takeRefusedFocus can still
        // tell which control was wanted. It is cleared once the move is allowed.
        refusedFocus_ = &target;
        if (!leaving->mayLeave()) return false;
        bool cancel = false;
        // A handler that fails before setting cancel does not hold the focus: the error is
        // reported and the move goes on.
        if (leaving->onValidate) leaving->fire("Validate", [&] { leaving->onValidate(cancel); });
        if (cancel) return false;
        refusedFocus_ = nullptr;
        // Set before LostFocus runs, so that handler already sees the new control as the active
        // one.
        active_ = &target;
        leaving->fire("LostFocus", leaving->onLostFocus);
    }
    active_ = &target;
    target.fire("GotFocus", target.onGotFocus);
    if (observer_) observer_->controlChanged(target);
    return true;
}

// Answers true once for each refusal, as a match clears the note.
bool Form::takeRefusedFocus(const Control& target) {
    if (refusedFocus_ != &target) return false;
    refusedFocus_ = nullptr;
    return true;
}

void Form::popupMenu(Menu& menu) { host_.frontEnd().popupMenu(*this, menu); }

KeyStroke Form::runKeyEvents(Control& target, KeyStroke stroke) {
    // A key is a new act: no click of an earlier press is pending.
    refusedFocus_ = nullptr;
    if (!target.keyArriving(stroke)) {
        stroke.keyCode = 0;
        stroke.keyAscii = 0;
        return stroke;
    }
    // A reference into the stroke, so a handler's change to the code carries on to the next
    // handler and to the default action. With key preview the form goes first; if it sets the code
    // to 0, the control's handler is skipped. The character code is handled separately, so
    // clearing the key code does not stop KeyPress.
    int& keyCode = stroke.keyCode;
    if (keyCode != 0) {
        if (keyPreview_) runHandler("Form_KeyDown", [&] { Form_KeyDown(keyCode, stroke.shift); });
        if (keyCode != 0 && target.onKeyDown)
            target.fire("KeyDown", [&] { target.onKeyDown(keyCode, stroke.shift); });
    }
    int& keyAscii = stroke.keyAscii;
    if (keyAscii != 0) {
        if (keyPreview_) runHandler("Form_KeyPress", [&] { Form_KeyPress(keyAscii); });
        if (keyAscii != 0 && target.onKeyPress)
            target.fire("KeyPress", [&] { target.onKeyPress(keyAscii); });
    }
    return stroke;
}

// The default action uses the codes left by the handlers, and a code of 0 means there is nothing
// more to do.
void Form::deliverKey(Control& target, KeyStroke stroke) {
    const KeyStroke left = runKeyEvents(target, stroke);
    if (left.keyCode != 0) target.defaultKeyDown(left.keyCode, left.shift);
    if (left.keyAscii != 0) target.defaultKeyPress(left.keyAscii);
}

// A RuntimeError is reported as it stands, while other standard exceptions are first turned into
// an internal error. Either way the caller carries on as if the handler had returned.
void Form::runHandler(std::string_view procedure, const std::function<void()>& fn) {
    if (!fn) return;
    std::string context = name_ + " - " + std::string(procedure);
    try {
        fn();
    } catch (const RuntimeError& e) {
        host_.reportError(context, e);
    } catch (const std::exception& e) {
        host_.reportError(context, internalError(e.what()));
    }
}

void Form::registerControl(Control& c) { controls_.push_back(&c); }

void Form::unregisterControl(Control& c) {
    std::erase(controls_, &c);
    // Clears both pointers to the control, so that later focus moves cannot reach a destroyed one.
    if (active_ == &c) active_ = nullptr;
    if (refusedFocus_ == &c) refusedFocus_ = nullptr;
}

void Form::notifyChanged() {
    if (observer_) observer_->formChanged(*this);
}

}  // namespace levora::ui
