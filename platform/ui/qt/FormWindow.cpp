#include "platform/ui/qt/FormWindow.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

#include <QApplication>
#include <QCloseEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMouseEvent>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStyle>
#include <QTimer>
#include <QWindow>

#include "platform/ui/Controls.h"
#include "platform/ui/Focus.h"
#include "platform/ui/FormHost.h"
#include "platform/ui/Grid.h"
#include "platform/ui/qt/ControlBindings.h"
#include "platform/ui/qt/GridTableModel.h"
#include "platform/ui/qt/WindowMetrics.h"

namespace levora::ui::qt {
namespace {

// A window whose close box asks the form to unload instead of closing.
template <class Base>
class UnloadingWindow : public Base {
  public:
    explicit UnloadingWindow(Form& form) : form_(form) {}

    // Told when the window system gives the window a new size.
    std::function<void()> onResized;

  protected:
    void closeEvent(QCloseEvent* event) override {
        event->ignore();
        // A window manager may offer a close where the design has no control
        // box (openbox keeps one on every title bar, and Alt+F4): the form
        // is not closed that way, and nothing is said.
        if (!form_.controlBox()) return;
        form_.host().unload(form_, unload_mode::FormControlMenu);
    }
    void resizeEvent(QResizeEvent* event) override {
        Base::resizeEvent(event);
        if (onResized) onResized();
    }

  private:
    Form& form_;
};
using ClosingMainWindow = UnloadingWindow<QMainWindow>;
using ClosingSubWindow = UnloadingWindow<QMdiSubWindow>;

QString qs(const std::string& s) { return QString::fromStdString(s); }

}  // namespace

FormWindow::FormWindow(WindowKeeper& keeper, Form& form, QMdiArea* mdiArea)
    : keeper_(keeper), form_(form) {
    canvas_ = new QWidget;
    canvas_->setObjectName(qs(form.name()));
    if (form.isMdiParent()) {
        main_ = std::make_unique<ClosingMainWindow>(form);
        ownArea_ = new QMdiArea;
        // Children beyond the area's edges are reached by scrolling.
        ownArea_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        ownArea_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        main_->setCentralWidget(ownArea_);
        // The parent's own controls (a tool strip, say) sit above the area.
        delete canvas_;
        canvas_ = new QWidget(main_.get());
        canvas_->hide();
    } else {
        // A form designed larger than the screen it opens on scrolls.
        scroll_ = new QScrollArea;
        scroll_->setFrameShape(QFrame::NoFrame);
        scroll_->setWidget(canvas_);
        if (mdiArea != nullptr && form.isMdiChild()) {
            sub_ = new ClosingSubWindow(form);
            sub_->setWidget(scroll_);
            mdiArea->addSubWindow(sub_);
            mdiChild_ = true;
        } else {
            auto window = std::make_unique<ClosingMainWindow>(form);
            // A maximised window takes the screen's size: its form learns the
            // inner size and lays its controls out for it in its Resize.
            window->onResized = [this] {
                if (detached_ || form_.windowState() != WindowState::Maximized) return;
                const QSize client = clientSize();
                const double width = client.width() * 15.0;
                const double height = client.height() * 15.0;
                if (std::abs(width - form_.width()) >= 15 ||
                    std::abs(height - form_.height()) >= 15)
                    form_.userResize(width, height);
            };
            main_ = std::move(window);
            main_->setCentralWidget(scroll_);
        }
    }
    build();
    form_.setObserver(this);
    showFormState();
    // The window the person turns to is the form the program's keys go to.
    if (QWidget* top = topWidget()) top->installEventFilter(this);
    // The person's resizing reaches the form (and its Form_Resize).
    if (scroll_ != nullptr) {
        scroll_->viewport()->installEventFilter(this);
        fitCanvas();
    }
}

FormWindow::~FormWindow() {
    detach();
    main_.reset();
    // The sub-window takes the canvas and its widgets with it.
    if (sub_) delete sub_.data();
}

void FormWindow::detach() {
    if (detached_) return;
    detached_ = true;
    if (form_.observer() == this) form_.setObserver(nullptr);
    // The widgets still send events while they are hidden and torn down. An
    // MDI child's widgets are already gone when its parent's area went first.
    if (main_ || sub_) {
        for (auto& [object, control] : owners_)
            const_cast<QObject*>(object)->removeEventFilter(this);
        for (auto& [control, binding] : bindings_) binding->release();
        if (QWidget* top = topWidget()) top->removeEventFilter(this);
        if (scroll_ != nullptr) scroll_->viewport()->removeEventFilter(this);
    }
    owners_.clear();
    links_.reset();
    hideWindow();
    // The scroll view goes with the window's widgets; its viewport's last
    // events must not reach a scroll area half torn down.
    scroll_ = nullptr;
}

QWidget* FormWindow::topWidget() const {
    if (sub_) return sub_.data();
    return main_.get();
}

ControlBinding* FormWindow::bindingOf(const Control& control) const {
    auto it = bindings_.find(&control);
    return it == bindings_.end() ? nullptr : it->second.get();
}

QWidget* FormWindow::widgetOf(const Control& control) const {
    const ControlBinding* binding = bindingOf(control);
    return binding != nullptr ? binding->widget() : nullptr;
}

void FormWindow::showWindow() {
    syncAll();
    if (QWidget* w = topWidget()) {
        if (!shownOnce_ && form_.startUpPosition() == StartUpPosition::CenterScreen &&
            form_.windowState() == WindowState::Normal) {
            // Centred in what the window opens in: the screen, or the MDI area.
            QRect area;
            if (sub_ && sub_->mdiArea())
                area = sub_->mdiArea()->viewport()->rect();
            else if (QScreen* screen = w->screen())
                area = screen->availableGeometry();
            if (area.isValid()) {
                QRect frame = w->frameGeometry();
                frame.moveCenter(area.center());
                // A window larger than the area keeps its title bar in it.
                frame.moveTopLeft(
                    QPoint(std::max(frame.left(), area.left()), std::max(frame.top(), area.top())));
                w->move(frame.topLeft());
            }
        }
        shownOnce_ = true;
        if (!sub_ && !form_.showInTaskbar()) {
            // A dialog stays over the window it opens from: its owner, or the
            // window the person is working in.
            QWidget* over = nullptr;
            if (const Form* owner = form_.owner()) over = keeper_.topWidgetOf(*owner);
            if (over == nullptr) over = QApplication::activeWindow();
            if (over != nullptr && over != w) {
                (void)w->winId();
                (void)over->winId();
                w->windowHandle()->setTransientParent(over->window()->windowHandle());
            }
        }
        w->show();
        w->raise();
        w->activateWindow();
        // The area watches every key of the program for Ctrl+Tab once shown,
        // to cycle its windows; Ctrl+Tab belongs to the child's grids.
        if (ownArea_ != nullptr) QCoreApplication::instance()->removeEventFilter(ownArea_);
    }
    // Once the form's activation has run, which may name the control itself.
    queueSettleFocus();
}

void FormWindow::hideWindow() {
    if (QWidget* w = topWidget()) w->hide();
}

QWidget* FormWindow::parentFor(const Control& control) {
    if (Control* container = control.container()) {
        if (QWidget* w = widgetOf(*container)) return w;
    }
    return canvas_;
}

void FormWindow::build() {
    // Containers first, so their children can be parented to them.
    std::vector<Control*> ordered;
    for (Control* c : form_.controls())
        if (c->kind() == ControlKind::Frame || c->kind() == ControlKind::TabControl)
            ordered.push_back(c);
    for (Control* c : form_.controls())
        if (c->kind() != ControlKind::Frame && c->kind() != ControlKind::TabControl)
            ordered.push_back(c);
    QMenuBar* menuBar = nullptr;
    for (Control* c : ordered) {
        if (auto* menu = dynamic_cast<Menu*>(c)) {
            // Top-level menus that are visible belong in the menu bar; the
            // rest only pop up.
            if (menu->parent() == nullptr && menu->visible() && main_) {
                if (menuBar == nullptr) menuBar = main_->menuBar();
                auto* qmenu = menuBar->addMenu(qs(menu->caption()));
                for (Menu* item : menu->items()) {
                    QAction* action = qmenu->addAction(qs(item->caption()));
                    QObject::connect(action, &QAction::triggered, links_.get(),
                                     [item] { item->click(); });
                }
                if (menu->items().empty()) {
                    QObject::connect(qmenu->menuAction(), &QAction::triggered, links_.get(),
                                     [menu] { menu->click(); });
                }
            }
            continue;
        }
        if (std::unique_ptr<ControlBinding> binding = bindControl(*c, parentFor(*c), *this)) {
            QWidget* w = binding->widget();
            bindings_[c] = std::move(binding);
            owners_[w] = c;
            w->installEventFilter(this);
            for (QWidget* part : bindings_[c]->parts()) {
                owners_[part] = c;
                part->installEventFilter(this);
            }
        }
    }
    restack();
    // Tab moves through the controls in their tab order, as the forms were designed.
    std::vector<Control*> tabbed;
    for (Control* c : ui::tabOrder(form_))
        if (c->tabStop() && c->canTakeFocus() && widgetOf(*c) != nullptr) tabbed.push_back(c);
    for (std::size_t i = 1; i < tabbed.size(); ++i)
        QWidget::setTabOrder(widgetOf(*tabbed[i - 1]), widgetOf(*tabbed[i]));
    syncAll();
}

QSize FormWindow::clientSize() const {
    // The whole view, the room of the scroll bars included.
    return scroll_ != nullptr ? scroll_->contentsRect().size() : canvas_->size();
}

void FormWindow::fitCanvas() {
    if (scroll_ == nullptr || fitting_) return;
    fitting_ = true;
    QSize reach(0, 0);
    for (Control* c : form_.controls()) {
        if (c->container() != nullptr) continue;
        const QWidget* w = widgetOf(*c);
        if (w == nullptr || !w->isVisibleTo(canvas_)) continue;
        reach = reach.expandedTo(QSize(w->geometry().right() + 1, w->geometry().bottom() + 1));
    }
    // Where everything fits, the canvas fills the view; a scroll bar takes
    // its room from the view.
    const QSize view = clientSize();
    const int bar = scroll_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    bool wide = reach.width() > view.width();
    const bool tall = reach.height() > view.height() - (wide ? bar : 0);
    if (tall && !wide) wide = reach.width() > view.width() - bar;
    const QSize inner(view.width() - (tall ? bar : 0), view.height() - (wide ? bar : 0));
    const QSize size = inner.expandedTo(reach);
    if (canvas_->size() != size) canvas_->resize(size);
    fitting_ = false;
}

void FormWindow::place(Control& control, QWidget* widget) {
    const QRect before = widget->geometry();
    const bool shownBefore = widget->isVisibleTo(canvas_);
    widget->setGeometry(px(control.left()), px(control.top()), std::max(px(control.width()), 1),
                        std::max(px(control.height()), 1));
    widget->setVisible(visibleInContainer(control));
    // A control on the form itself that moves or shows may change how far
    // the canvas must reach.
    if (control.container() == nullptr &&
        (widget->geometry() != before || widget->isVisibleTo(canvas_) != shownBefore))
        fitCanvas();
    widget->setEnabled(control.enabled());
    widget->setToolTip(qs(control.toolTipText()));
    // The face the design names, as fontconfig resolves it (see
    // installFontLookAlikes), else the window's.
    QFont font = widget->font();
    if (!control.fontName().empty()) font.setFamily(qs(control.fontName()));
    if (control.fontSize() > 0) font.setPointSizeF(control.fontSize());
    font.setBold(control.fontBold());
    if (font != widget->font()) widget->setFont(font);
    if (control.backColor() >= 0) {
        QPalette palette = widget->palette();
        const QColor color = toQColor(control.backColor());
        for (auto role : {QPalette::Window, QPalette::Base, QPalette::Button})
            palette.setColor(role, color);
        widget->setPalette(palette);
        widget->setAutoFillBackground(true);
    }
    if (control.foreColor() >= 0) {
        QPalette palette = widget->palette();
        const QColor color = toQColor(control.foreColor());
        for (auto role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
            palette.setColor(role, color);
        widget->setPalette(palette);
    }
}

void FormWindow::sync(Control& control) {
    ControlBinding* binding = bindingOf(control);
    if (binding == nullptr) return;
    QWidget* widget = binding->widget();
    syncing_ = true;
    const QSignalBlocker block(widget);
    place(control, widget);
    binding->push();
    syncing_ = false;
    if (binding->opened() && shownOnce_) notePanelShown(control);
    // A grid's open cell editor holds the grid's focus: taking it back would close the editor.
    const QWidget* focused = QApplication::focusWidget();
    const bool holdsFocus =
        focused != nullptr && (focused == widget || widget->isAncestorOf(focused));
    if (control.hasFocus() && !holdsFocus && widget->isVisible() && topWidget() &&
        topWidget()->isActiveWindow())
        widget->setFocus();
}

void FormWindow::restack() {
    // Siblings stack as the form was designed (later controls over earlier
    // ones) until code brings one to the front.
    std::vector<Control*> order;
    for (Control* c : form_.controls())
        if (widgetOf(*c) != nullptr) order.push_back(c);
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->zOrder() < b->zOrder(); });
    for (Control* c : order) {
        widgetOf(*c)->raise();
        stackedZ_[c] = c->zOrder();
    }
    for (Control* c : order)
        if (ControlBinding* binding = bindingOf(*c)) binding->raiseParts();
}

void FormWindow::syncAll() {
    pending_.clear();
    for (Control* c : form_.controls()) sync(*c);
}

void FormWindow::flush() {
    if (detached_ || pending_.empty()) return;
    // Syncing may move the focus, whose handlers change controls again: those
    // wait for the next flush.
    const std::set<const Control*> due = std::exchange(pending_, {});
    for (Control* c : form_.controls())
        if (due.contains(c)) sync(*c);
}

void FormWindow::controlChanged(Control& control) {
    if (&control == focusing_) focusedChanged_ = true;
    // A box or a button catches up at once, which costs little. A handler may
    // change a grid's cells by the thousand in one event: its view catches
    // up once, after it, and redraws only what changed; at once only when
    // the focus moves onto the grid, so a box opened next hands it back there.
    const bool focusArrived = control.hasFocus() && focusSeen_ != &control;
    focusSeen_ = form_.activeControl();
    const ControlBinding* binding = bindingOf(control);
    if (binding == nullptr || !binding->catchesUpLater()) {
        sync(control);
    } else {
        pending_.insert(&control);
        if (focusArrived) {
            flush();
        } else if (!flushQueued_) {
            flushQueued_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    flushQueued_ = false;
                    flush();
                },
                Qt::QueuedConnection);
        }
    }
    if (auto it = stackedZ_.find(&control); it != stackedZ_.end() && it->second != control.zOrder())
        restack();
    queueSettleFocus();
}

void FormWindow::applyFrame(QWidget& top) {
    // A window left out of the task bar is a dialog; one without a border has
    // no title bar either; a window without a control box has no buttons.
    const bool sizable = form_.borderStyle() == FormBorderStyle::Sizable;
    Qt::WindowFlags flags = sub_ ? Qt::SubWindow : form_.showInTaskbar() ? Qt::Window : Qt::Dialog;
    if (form_.borderStyle() == FormBorderStyle::None) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (form_.controlBox()) {
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
            if (form_.minButton()) flags |= Qt::WindowMinimizeButtonHint;
            if (form_.maxButton() && sizable) flags |= Qt::WindowMaximizeButtonHint;
        }
    }
    if (top.windowFlags() != flags) {
        const bool shown = top.isVisible();
        top.setWindowFlags(flags);
        if (shown) top.show();
    }
}

void FormWindow::keepUnminimised() {
    // A window manager may minimise a window whose design offers no
    // minimise (openbox keeps the button): the asset form would leave no
    // window of the program on the screen while it holds the start form
    // hidden. It comes back as it was.
    QWidget* top = topWidget();
    if (detached_ || sub_ || top == nullptr || !top->isMinimized() ||
        (form_.controlBox() && form_.minButton()) || form_.windowState() == WindowState::Minimized)
        return;
    QTimer::singleShot(0, top, [this, top] {
        if (detached_ || !top->isMinimized() || !form_.visible()) return;
        top->setWindowState((top->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
        top->show();
        top->raise();
        top->activateWindow();
    });
}

void FormWindow::formDestroyed(Form& form) {
    // Its window goes as an unloaded form's does, before the form is gone.
    keeper_.releaseWindow(form);
    detach();
}

void FormWindow::formChanged(Form& /*form*/) { showFormState(); }

void FormWindow::formMoved(Form& /*form*/) {
    // Code that moves a shown form (an activation that puts it in a corner)
    // moves its window, within the screen's free area; before the first show
    // the form's start-up position places it.
    QWidget* top = topWidget();
    if (detached_ || sub_ || top == nullptr || !shownOnce_ ||
        form_.windowState() != WindowState::Normal)
        return;
    QPoint origin;
    if (QScreen* screen = top->screen()) origin = screen->availableGeometry().topLeft();
    const QPoint at = origin + QPoint(px(form_.left()), px(form_.top()));
    // The frame's corner goes there, title bar included, even where the
    // window manager has not framed the window yet (its frame is unknown).
    if (QWindow* handle = top->windowHandle())
        handle->setFramePosition(at);
    else
        top->move(at);
}

void FormWindow::showFormState() {
    Form& form = form_;
    QWidget* top = topWidget();
    if (top == nullptr) return;
    top->setWindowTitle(qs(form.caption()));
    resizing_ = true;
    applyFrame(*top);
    const bool sizable = form.borderStyle() == FormBorderStyle::Sizable;
    if (form.windowState() == WindowState::Maximized) {
        // The size to come back to when the window is restored.
        if (!top->isVisible())
            top->resize(std::max(px(form.width()), 100), std::max(px(form.height()), 60));
        top->setMinimumSize(0, 0);
        top->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        // Without a window manager nobody maximises a window: it fills the
        // screen by itself, and a window manager maximises it as well.
        if (!sub_)
            if (QScreen* screen = top->screen()) top->setGeometry(screen->availableGeometry());
        top->setWindowState(Qt::WindowMaximized);
    } else if (form.windowState() == WindowState::Minimized) {
        top->setWindowState(Qt::WindowMinimized);
    } else {
        // The form's size is its inner size: the window adds its own frame
        // and bars once they are known.
        QSize inner(std::max(px(form.width()), 100), std::max(px(form.height()), 60));
        if (top->isVisible() && scroll_ != nullptr) inner += top->size() - scroll_->size();
        // No larger than the screen, frame included: the rest scrolls.
        if (QScreen* screen = top->screen(); screen != nullptr && !sub_) {
            QSize frame = top->frameGeometry().size() - top->size();
            if (!top->isVisible() || frame.isEmpty())
                frame = QSize(8, top->style()->pixelMetric(QStyle::PM_TitleBarHeight) + 8);
            inner = inner.boundedTo(screen->availableGeometry().size() - frame);
        }
        if (top->windowState() != Qt::WindowNoState) top->setWindowState(Qt::WindowNoState);
        top->setMinimumSize(0, 0);
        top->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        top->resize(inner);
        // A fixed border: no resizing, no maximising.
        if (!sizable) top->setFixedSize(inner);
    }
    resizing_ = false;
    top->setEnabled(form.enabled());
    if (form.backColor() >= 0) {
        QPalette palette = canvas_->palette();
        palette.setColor(QPalette::Window, toQColor(form.backColor()));
        canvas_->setPalette(palette);
        canvas_->setAutoFillBackground(true);
    }
}

Control* FormWindow::controlAt(const QWidget* widget) const {
    for (const QWidget* w = widget; w != nullptr && w != canvas_; w = w->parentWidget())
        for (const auto& [control, binding] : bindings_)
            if (binding->widget() == w) return const_cast<Control*>(control);
    return nullptr;
}

Control* FormWindow::controlOf(QObject* object) const {
    auto it = owners_.find(object);
    return it == owners_.end() ? nullptr : it->second;
}

void FormWindow::focusAfter(const Control& label) {
    // The next control in tab order that can take the focus now.
    const std::vector<Control*> order = ui::tabOrder(form_);
    const auto at = std::find(order.begin(), order.end(), &label);
    if (at == order.end()) return;
    const std::size_t start = static_cast<std::size_t>(at - order.begin());
    for (std::size_t step = 1; step < order.size(); ++step) {
        Control* c = order[(start + step) % order.size()];
        QWidget* w = widgetOf(*c);
        if (w == nullptr || !c->canTakeFocus() || !c->enabled() || !c->shownOnForm()) continue;
        w->setFocus(Qt::ShortcutFocusReason);
        return;
    }
}

bool FormWindow::takesKeys(const Control& control) const {
    const ControlBinding* binding = bindingOf(control);
    return binding != nullptr && binding->takesKeys() &&
           binding->widget()->focusPolicy() != Qt::NoFocus && ui::takesKeys(control);
}

void FormWindow::notePanelShown(const Control& frame) {
    panelOpened_ = &frame;
    queueSettleFocus();
}

void FormWindow::queueSettleFocus() {
    if (settleQueued_ || settling_ || detached_) return;
    settleQueued_ = true;
    QMetaObject::invokeMethod(
        links_.get(), [this] { settleFocus(); }, Qt::QueuedConnection);
}

void FormWindow::settleFocus() {
    // The model's rule puts the keys (ui::settleKeys); the widget of the
    // control that has them then takes Qt's focus.
    settleQueued_ = false;
    const Control* shown = std::exchange(panelOpened_, nullptr);
    QWidget* top = topWidget();
    if (detached_ || settling_ || !form_.visible() || top == nullptr || !top->isVisible()) return;
    settling_ = true;
    Control* active = settleKeys(form_, shown, !keysSeen_);
    keysSeen_ = true;
    settling_ = false;
    if (detached_ || active == nullptr || !takesKeys(*active)) return;
    flush();
    QWidget* w = widgetOf(*active);
    const QWidget* focused = top->focusWidget();
    if (focused != w && !w->isAncestorOf(focused)) w->setFocus(Qt::OtherFocusReason);
}

bool FormWindow::controlTab(Control& control, const QKeyEvent& event) {
    if ((event.modifiers() & Qt::ControlModifier) == 0) return false;
    const bool tab = event.key() == Qt::Key_Tab || event.key() == Qt::Key_Backtab;
    if (!tab && event.key() != Qt::Key_PageDown && event.key() != Qt::Key_PageUp) return false;
    const bool back = event.key() == Qt::Key_PageUp || event.key() == Qt::Key_Backtab ||
                      (tab && (event.modifiers() & Qt::ShiftModifier) != 0);
    // Ctrl+PageDown and Ctrl+PageUp, and Ctrl+Tab and Ctrl+Shift+Tab as in
    // every tabbed window, turn the pages of the tab control the focused
    // control lies on, or else of the form's shown one. A box opened over a
    // page keeps Ctrl+Tab for its own controls: the page stays under it.
    Control* pages = ui::pagesFor(form_, &control);
    const Control* box = tab && pages != nullptr ? ui::boxAround(control) : nullptr;
    if (pages != nullptr && box == nullptr)
        if (ControlBinding* binding = bindingOf(*pages);
            binding != nullptr && binding->turnPage(back))
            return true;
    // In such a box Ctrl+Tab goes on to its next control (Ctrl+Shift+Tab to
    // the one before); elsewhere it leaves a control that keeps Tab for
    // itself (a grid's cells) for the next control in tab order.
    const ControlBinding* binding = bindingOf(control);
    if (!tab || (box == nullptr && (binding == nullptr || !binding->keepsTab()))) return false;
    if (Control* next = ui::nextTakingKeys(form_, &control, box, back))
        if (QWidget* w = widgetOf(*next))
            w->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    return true;
}

bool FormWindow::giveBackFocus(const Control* reached) {
    // The window coming back to the front (a message box answered) puts
    // Qt's focus where Qt last had it, which may be a control the model
    // refused to move to: the keys go back to the model's active control,
    // and no Validate runs again for a move nobody made.
    Control* active = form_.activeControl();
    if (detached_ || active == nullptr || active == reached) return false;
    QWidget* w = widgetOf(*active);
    if (w == nullptr || !w->isVisible() || !takesKeys(*active)) return false;
    w->setFocus(Qt::ActiveWindowFocusReason);
    return true;
}

bool FormWindow::routeKey(Control& control, QObject* watched, QKeyEvent& event) {
    if (detached_) return false;
    // What the person acts on is what the model holds.
    flush();
    if (controlTab(control, event)) return true;
    ControlBinding* binding = bindingOf(control);
    return binding != nullptr && binding->key(watched, event);
}

void FormWindow::keepSelectionAfterClick(Control& control) {
    // The click that gave the focus places the cursor after the focus handler
    // ran; the selection the handler made is shown again once the click is done.
    ControlBinding* binding = bindingOf(control);
    if (binding == nullptr) return;
    QTimer::singleShot(0, links_.get(), [this, binding] {
        if (detached_ || !binding->widget()->hasFocus()) return;
        binding->reselect();
    });
}

bool FormWindow::eventFilter(QObject* watched, QEvent* event) {
    if (scroll_ != nullptr && watched == scroll_->viewport()) {
        if (event->type() == QEvent::Resize) {
            // The form lays its controls out for what shows of it, not for the
            // canvas, which is larger where they do not fit.
            if (!resizing_ && !fitting_ && !detached_ && topWidget() && topWidget()->isVisible()) {
                const QSize size = clientSize();
                if (size.width() != px(form_.width()) || size.height() != px(form_.height()))
                    form_.userResize(twips(size.width()), twips(size.height()));
            }
            fitCanvas();
        }
        return QObject::eventFilter(watched, event);
    }
    if (watched == topWidget()) {
        // The window the person turns to is the active form (its Activate
        // runs), so keys the program sends go where the person looks. An
        // MDI parent's own window leaves that to its active child.
        if (event->type() == QEvent::WindowActivate && !detached_ && form_.visible() &&
            !form_.isMdiParent())
            form_.host().activate(form_);
        if (event->type() == QEvent::WindowStateChange) keepUnminimised();
        return QObject::eventFilter(watched, event);
    }
    Control* control = controlOf(watched);
    if (control == nullptr) return QObject::eventFilter(watched, event);
    switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::Shortcut:
        case QEvent::Wheel:
            // What the person acts on is what the model holds.
            flush();
            break;
        default:
            break;
    }
    switch (event->type()) {
        case QEvent::Shortcut:
            if (const ControlBinding* binding = bindingOf(*control);
                binding != nullptr && binding->handsOnAccessKey()) {
                focusAfter(*control);
                return true;
            }
            break;
        case QEvent::KeyPress:
            return routeKey(*control, watched, *static_cast<QKeyEvent*>(event));
        case QEvent::FocusIn:
            if (static_cast<QFocusEvent*>(event)->reason() == Qt::ActiveWindowFocusReason &&
                giveBackFocus(control))
                break;
            if (!syncing_ && form_.activeControl() != control) {
                Control* previous = form_.activeControl();
                focusing_ = control;
                focusedChanged_ = false;
                const bool taken = form_.focus(*control);
                focusing_ = nullptr;
                if (!taken && previous != nullptr) {
                    // The box being left refused (Validate): the focus stays there.
                    if (QWidget* w = widgetOf(*previous)) w->setFocus();
                } else if (focusedChanged_ &&
                           static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason) {
                    keepSelectionAfterClick(*control);
                }
            }
            break;
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const int button = mouse->button() == Qt::RightButton    ? mouse::Right
                               : mouse->button() == Qt::MiddleButton ? mouse::Middle
                                                                     : mouse::Left;
            int shiftMask = 0;
            if (mouse->modifiers() & Qt::ShiftModifier) shiftMask |= shift::Shift;
            if (mouse->modifiers() & Qt::ControlModifier) shiftMask |= shift::Ctrl;
            control->mouseUp(button, shiftMask, twips(mouse->position().toPoint().x()),
                             twips(mouse->position().toPoint().y()));
            break;
        }
        default:
            break;
    }
    return QObject::eventFilter(watched, event);
}

}  // namespace levora::ui::qt
