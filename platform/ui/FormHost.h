#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/basic/Error.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/Form.h"
#include "platform/ui/Keys.h"

namespace levora::ui {

class Timer;
class Menu;

// The pointer the program shows over all of its windows; the values are the
// ones the system's code uses.
enum class MousePointer { Default = 0, Hourglass = 11 };

// Runs the timers of all forms. The front end ticks them from real timers;
// tests step a ManualTimers by hand.
class TimerService {
  public:
    virtual ~TimerService() = default;
    virtual void start(Timer& timer) = 0;
    virtual void stop(Timer& timer) = 0;
};

// Timers stepped by hand: advance() fires every tick that falls due, in time order.
class ManualTimers : public TimerService {
  public:
    void start(Timer& timer) override;
    void stop(Timer& timer) override;
    void advance(long milliseconds);
    long now() const { return now_; }
    bool running(const Timer& timer) const;

  private:
    struct Entry {
        Timer* timer;
        long due;
    };
    std::vector<Entry> entries_;
    long now_ = 0;
};

// What the windowing side is told; the headless default does nothing.
class FrontEnd {
  public:
    virtual ~FrontEnd() = default;
    // A form was shown, or shown again while open (its window comes to the front).
    virtual void formShown(Form& /*form*/) {}
    virtual void formHidden(Form& /*form*/) {}
    virtual void formUnloaded(Form& /*form*/) {}
    virtual void popupMenu(Form& /*form*/, Menu& /*menu*/) {}
    // Asks for doEvents() to run soon, after the current event returns.
    virtual void requestIdle() {}
    virtual void mousePointerChanged(MousePointer /*pointer*/) {}
};

// Owns the loaded forms: loads a form on its first reference, unloads it,
// routes failures of handlers, and delivers keystrokes sent to the focus.
class FormHost {
  public:
    using Factory = std::function<std::unique_ptr<Form>(FormHost&)>;
    using ErrorReporter = std::function<void(const std::string& context, const RuntimeError&)>;

    explicit FormHost(Dialogs& dialogs);
    ~FormHost();
    FormHost(const FormHost&) = delete;
    FormHost& operator=(const FormHost&) = delete;

    Dialogs& dialogs() const { return dialogs_; }

    void registerForm(std::string name, Factory factory);
    // The loaded instance, loading it (and running Form_Load) when needed.
    Form& form(std::string_view name);
    template <class T>
    T& form(std::string_view name) {
        auto* f = dynamic_cast<T*>(&form(name));
        if (f == nullptr) throw RuntimeError(424, "Object required: " + std::string(name));
        return *f;
    }
    bool isLoaded(std::string_view name) const;
    Form* loaded(std::string_view name) const;
    std::vector<Form*> loadedForms() const;

    // Runs QueryUnload and Unload; false when either cancels. The instance is
    // released after the current event, so a form may unload itself.
    bool unload(Form& form, int unloadMode = unload_mode::FormCode);
    // Unloads every form (program end); stops at a form that cancels.
    bool unloadAll(int unloadMode = unload_mode::AppWindows);

    Form* activeForm() const { return activeForm_; }
    void activate(Form& form);

    // Keystrokes for the focused control, delivered on the next doEvents().
    void sendKeys(std::string_view keys);
    // Delivers queued keystrokes and releases unloaded forms (outside a modal
    // show only).
    void doEvents();

    void setErrorReporter(ErrorReporter reporter) { errorReporter_ = std::move(reporter); }
    void reportError(const std::string& context, const RuntimeError& error);

    TimerService& timers() { return *timers_; }
    void setTimers(TimerService& timers) { timers_ = &timers; }
    ManualTimers& manualTimers() { return manualTimers_; }

    // Long work shows the hourglass through a MousePointerScope, which puts
    // the pointer back however the work ends.
    MousePointer mousePointer() const { return mousePointer_; }
    void setMousePointer(MousePointer pointer);

    FrontEnd& frontEnd() { return *frontEnd_; }
    void setFrontEnd(FrontEnd* frontEnd) { frontEnd_ = frontEnd ? frontEnd : &headless_; }

  private:
    friend class Form;
    void formShown(Form& form, ShowMode mode);
    void formHidden(Form& form);

    Dialogs& dialogs_;
    std::map<std::string, Factory, std::less<>> factories_;
    std::vector<std::unique_ptr<Form>> forms_;
    std::vector<std::unique_ptr<Form>> released_;
    std::deque<KeyStroke> keyQueue_;
    Form* activeForm_ = nullptr;
    int modalDepth_ = 0;
    ErrorReporter errorReporter_;
    ManualTimers manualTimers_;
    TimerService* timers_ = &manualTimers_;
    FrontEnd headless_;
    FrontEnd* frontEnd_ = &headless_;
    MousePointer mousePointer_ = MousePointer::Default;
};

// Shows a pointer for the life of the scope and then `after` (by default the
// pointer it replaced), also when an error leaves the scope: a failed
// operation never leaves the hourglass on.
class MousePointerScope {
  public:
    MousePointerScope(FormHost& host, MousePointer pointer)
        : MousePointerScope(host, pointer, host.mousePointer()) {}
    MousePointerScope(FormHost& host, MousePointer pointer, MousePointer after)
        : host_(host), after_(after) {
        host_.setMousePointer(pointer);
    }
    ~MousePointerScope() { host_.setMousePointer(after_); }
    MousePointerScope(const MousePointerScope&) = delete;
    MousePointerScope& operator=(const MousePointerScope&) = delete;

  private:
    FormHost& host_;
    MousePointer after_;
};

}  // namespace levora::ui
