/*
 * Turns a FormHost's requests about forms, timers, menus and the pointer into Qt windows, QTimers,
 * popups and cursors. The constructor registers the object with the host, and the destructor hands
 * timing back to the host's manual timers. Forms map by address to a FormWindow made on first
 * need. A modal form also has an entry for the event loop running in runModal, which formHidden or
 * formUnloaded ends. Timer ticks and popup menus finish by queuing an idle pass of the host.
 */
#include "platform/ui/qt/QtFrontEnd.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QEventLoop>
#include <QMdiArea>
#include <QMenu>

#include "platform/ui/Controls.h"
#include "platform/ui/qt/WindowMetrics.h"

namespace levora::ui::qt {

// Holds the program's override cursor while it lives.
class WaitCursor {
  public:
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
    // Qt stacks override cursors, so each set needs exactly one restore; a copy would restore
    // twice.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

QtFrontEnd::QtFrontEnd(FormHost& host) : host_(host) {
    installFontLookAlikes();
    QApplication::setFont(windowFont());
    host_.setFrontEnd(this);
    host_.setTimers(*this);
}

QtFrontEnd::~QtFrontEnd() {
    for (auto& [form, loop] : modalLoops_) loop->quit();
    timers_.clear();
    // MDI children first: their widgets live inside the parent's window. The
    // windows know what they are: their forms may be gone already.
    std::erase_if(windows_, [](const auto& entry) { return entry.second->isMdiChild(); });
    windows_.clear();
    // Windows of unloaded forms still waiting for the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    host_.setFrontEnd(nullptr);
    host_.setTimers(host_.manualTimers());
}

FormWindow* QtFrontEnd::findWindow(const Form& form) const {
    auto it = windows_.find(&form);
    return it == windows_.end() ? nullptr : it->second.get();
}

QWidget* QtFrontEnd::topWidgetOf(const Form& form) const {
    const FormWindow* w = findWindow(form);
    return w != nullptr ? w->topWidget() : nullptr;
}

QMdiArea* QtFrontEnd::mdiAreaFor(Form& child) {
    if (!child.isMdiChild()) return nullptr;
    for (Form* f : host_.loadedForms()) {
        if (!f->isMdiParent()) continue;
        // An MDI child shows its parent, as the original's did.
        if (!f->visible()) f->show();
        return window(*f).mdiArea();
    }
    return nullptr;
}

FormWindow& QtFrontEnd::window(Form& form) {
    if (FormWindow* w = findWindow(form)) return *w;
    // Looking for the area may show the MDI parent, which can re-enter this method and add the
    // parent's entry. The child's entry goes in afterwards.
    QMdiArea* area = mdiAreaFor(form);
    auto created = std::make_unique<FormWindow>(*this, form, area);
    FormWindow& ref = *created;
    windows_[&form] = std::move(created);
    return ref;
}

void QtFrontEnd::formShown(Form& form) { window(form).showWindow(); }

void QtFrontEnd::formHidden(Form& form) {
    if (FormWindow* w = findWindow(form)) w->hideWindow();
    if (auto it = modalLoops_.find(&form); it != modalLoops_.end()) it->second->quit();
}

void QtFrontEnd::formUnloaded(Form& form) {
    if (auto it = modalLoops_.find(&form); it != modalLoops_.end()) it->second->quit();
    // The timeout handler holds a reference to its Timer, so the QTimer must go before the control
    // does.
    for (Control* c : form.controls())
        if (auto* t = dynamic_cast<Timer*>(c)) stop(*t);
    auto it = windows_.find(&form);
    if (it == windows_.end()) return;
    // The form may be unloading from inside an event of one of the window's
    // own widgets: the window lets go of the form now and goes once Qt is
    // back in the event loop that runs this.
    FormWindow* window = it->second.release();
    windows_.erase(it);
    window->detach();
    window->deleteLater();
}

void QtFrontEnd::popupMenu(Form& form, Menu& menu) {
    QMenu popup;
    for (Menu* item : menu.items()) {
        if (!item->visible()) continue;
        QString caption = QString::fromStdString(item->caption());
        if (caption == "-") {
            popup.addSeparator();
            continue;
        }
        QAction* action = popup.addAction(caption);
        action->setEnabled(item->enabled());
        // Only a checked item is made checkable, and that comes first because setChecked does
        // nothing on an action that is not checkable.
        action->setCheckable(item->checked());
        action->setChecked(item->checked());
        QObject::connect(action, &QAction::triggered, &popup, [item] { item->click(); });
    }
    QWidget* parent = nullptr;
    if (FormWindow* w = findWindow(form)) parent = w->topWidget();
    // Passing the flags again keeps the menu a popup window; setParent with the parent alone would
    // clear them and embed it as a child widget.
    if (parent != nullptr) popup.setParent(parent, popup.windowFlags());
    popup.exec(QCursor::pos());
    requestIdle();
}

void QtFrontEnd::requestIdle() {
    if (idleQueued_) return;
    idleQueued_ = true;
    QMetaObject::invokeMethod(
        &context_,
        [this] {
            // Cleared before doEvents, so a request made during the pass queues another one, while
            // requests made before it share this one.
            idleQueued_ = false;
            host_.doEvents();
        },
        Qt::QueuedConnection);
}

void QtFrontEnd::start(Timer& timer) {
    auto& slot = timers_[&timer];
    if (!slot) {
        slot = std::make_unique<QTimer>();
        QObject::connect(slot.get(), &QTimer::timeout, &context_, [this, &timer] {
            timer.tick();
            requestIdle();
        });
    }
    // An interval of 0 or less becomes 1 ms. Starting a timer that already runs restarts its wait.
    slot->start(std::max(timer.interval(), 1));
}

void QtFrontEnd::stop(Timer& timer) {
    if (auto it = timers_.find(&timer); it != timers_.end()) timers_.erase(it);
}

void QtFrontEnd::runModal(Form& form) {
    FormWindow& w = window(form);
    // Set before showing, as Qt ignores a modality change on a window that is already visible.
    if (QWidget* top = w.topWidget()) top->setWindowModality(Qt::ApplicationModal);
    w.showWindow();
    QEventLoop loop;
    modalLoops_[&form] = &loop;
    // A form hidden before its loop was registered has had its quit already, and entering the loop
    // would then wait with nothing to end it.
    if (form.visible()) loop.exec();
    modalLoops_.erase(&form);
    // Looked up afresh, since unloading the form during the loop removes its window from the map.
    if (FormWindow* still = findWindow(form))
        if (QWidget* top = still->topWidget()) top->setWindowModality(Qt::NonModal);
}

void QtFrontEnd::mousePointerChanged(MousePointer pointer) {
    if (pointer == MousePointer::Hourglass) {
        // Repeated hourglass requests keep the one override, so a single reset undoes them.
        if (!waitCursor_) waitCursor_ = std::make_unique<WaitCursor>();
    } else {
        waitCursor_.reset();
    }
}

}  // namespace levora::ui::qt
