#include "platform/ui/FormHost.h"

#include <algorithm>

#include "platform/ui/Controls.h"

namespace levora::ui {

// ---- ManualTimers ---------------------------------------------------------

void ManualTimers::start(Timer& timer) {
    stop(timer);
    entries_.push_back({&timer, now_ + std::max(timer.interval(), 1)});
}

void ManualTimers::stop(Timer& timer) {
    std::erase_if(entries_, [&](const Entry& e) { return e.timer == &timer; });
}

bool ManualTimers::running(const Timer& timer) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const Entry& e) { return e.timer == &timer; });
}

void ManualTimers::advance(long milliseconds) {
    const long target = now_ + milliseconds;
    for (;;) {
        auto it = std::min_element(entries_.begin(), entries_.end(),
                                   [](const Entry& a, const Entry& b) { return a.due < b.due; });
        if (it == entries_.end() || it->due > target) break;
        now_ = it->due;
        Timer* timer = it->timer;
        it->due = now_ + std::max(timer->interval(), 1);
        // The tick may stop, restart or destroy timers; entries_ is re-read.
        timer->tick();
    }
    now_ = target;
}

// ---- FormHost -------------------------------------------------------------

FormHost::FormHost(Dialogs& dialogs) : dialogs_(dialogs) {}

FormHost::~FormHost() {
    // Controls unregister from the timer service while forms are destroyed.
    released_.clear();
    while (!forms_.empty()) forms_.pop_back();
}

void FormHost::registerForm(std::string name, Factory factory) {
    factories_[std::move(name)] = std::move(factory);
}

Form* FormHost::loaded(std::string_view name) const {
    auto it = std::find_if(forms_.begin(), forms_.end(),
                           [&](const auto& f) { return f->name() == name; });
    return it == forms_.end() ? nullptr : it->get();
}

bool FormHost::isLoaded(std::string_view name) const { return loaded(name) != nullptr; }

std::vector<Form*> FormHost::loadedForms() const {
    std::vector<Form*> out;
    for (const auto& f : forms_) out.push_back(f.get());
    return out;
}

Form& FormHost::form(std::string_view name) {
    if (Form* f = loaded(name)) return *f;
    auto it = factories_.find(name);
    if (it == factories_.end())
        throw RuntimeError(424, "Object required: no form named " + std::string(name));
    forms_.push_back(it->second(*this));
    Form& f = *forms_.back();
    f.runHandler("Form_Load", [&f] { f.Form_Load(); });
    return f;
}

bool FormHost::unload(Form& form, int unloadMode) {
    auto it =
        std::find_if(forms_.begin(), forms_.end(), [&](const auto& f) { return f.get() == &form; });
    if (it == forms_.end()) return true;
    // A person closing the window, its parent or the program leaves the box
    // being typed in: a figure half typed there is refused as leaving it for
    // another control is, before a question could store it.
    if (unloadMode != unload_mode::FormCode && form.activeControl() != nullptr &&
        !form.activeControl()->mayLeave())
        return false;
    int cancel = 0;
    form.runHandler("Form_QueryUnload", [&] { form.Form_QueryUnload(cancel, unloadMode); });
    if (cancel != 0) return false;
    form.runHandler("Form_Unload", [&] { form.Form_Unload(cancel); });
    if (cancel != 0) return false;
    // The search is repeated: the handlers may have loaded or unloaded forms.
    it =
        std::find_if(forms_.begin(), forms_.end(), [&](const auto& f) { return f.get() == &form; });
    if (it == forms_.end()) return true;
    if (form.visible()) formHidden(form);
    // An unloaded form's timers stop at once, not when the instance is released.
    for (Control* c : form.controls())
        if (auto* timer = dynamic_cast<Timer*>(c)) timers_->stop(*timer);
    frontEnd_->formUnloaded(form);
    if (activeForm_ == &form) activeForm_ = nullptr;
    // Kept alive until the current event returns: the form may be unloading itself.
    released_.push_back(std::move(*it));
    forms_.erase(it);
    frontEnd_->requestIdle();
    return true;
}

bool FormHost::unloadAll(int unloadMode) {
    while (!forms_.empty()) {
        if (!unload(*forms_.back(), unloadMode)) return false;
    }
    return true;
}

void FormHost::activate(Form& form) {
    if (activeForm_ == &form) return;
    if (Form* previous = activeForm_)
        previous->runHandler("Form_Deactivate", [previous] { previous->Form_Deactivate(); });
    activeForm_ = &form;
    form.runHandler("Form_Activate", [&form] { form.Form_Activate(); });
}

void FormHost::formShown(Form& form, ShowMode mode) {
    if (mode == ShowMode::Modal && form.visible())
        throw RuntimeError(400, "Form already displayed; can't show modally");
    form.modal_ = mode == ShowMode::Modal;
    // Shown again while it is open, the window comes to the front.
    if (!form.visible()) form.setVisibleInternal(true);
    frontEnd_->formShown(form);
    activate(form);
    if (mode == ShowMode::Modal) {
        // Forms unloaded inside the modal loop stay alive until it returns:
        // this frame and its callers still hold them.
        struct Depth {
            int& depth;
            explicit Depth(int& d) : depth(++d) {}
            ~Depth() { --depth; }
        } depth(modalDepth_);
        dialogs_.showModal(form);
        form.modal_ = false;
    }
}

void FormHost::formHidden(Form& form) {
    form.setVisibleInternal(false);
    frontEnd_->formHidden(form);
    if (activeForm_ == &form) {
        activeForm_ = nullptr;
        for (auto it = forms_.rbegin(); it != forms_.rend(); ++it)
            if ((*it)->visible()) {
                activate(**it);
                break;
            }
    }
}

void FormHost::setMousePointer(MousePointer pointer) {
    if (pointer == mousePointer_) return;
    mousePointer_ = pointer;
    frontEnd_->mousePointerChanged(pointer);
}

void FormHost::sendKeys(std::string_view keys) {
    for (const auto& k : parseKeys(keys)) keyQueue_.push_back(k);
    frontEnd_->requestIdle();
}

void FormHost::doEvents() {
    while (!keyQueue_.empty()) {
        const KeyStroke stroke = keyQueue_.front();
        keyQueue_.pop_front();
        Form* form = activeForm_;
        if (form == nullptr) continue;
        if (Control* target = form->activeControl()) target->typeKey(stroke);
    }
    if (modalDepth_ == 0) released_.clear();
}

void FormHost::reportError(const std::string& context, const RuntimeError& error) {
    if (errorReporter_) {
        errorReporter_(context, error);
        return;
    }
    // No reporter installed: still never lose the failure silently.
    dialogs_.msgBox(std::to_string(error.number()) + " " + error.description(), MsgButtons::OK,
                    MsgIcon::Exclamation);
}

}  // namespace levora::ui
