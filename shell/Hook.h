#pragma once

#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace levora::shell {

// A hook called while nobody set it: the program was put together without
// the part that provides it. It is no RuntimeError on purpose, so the
// procedures that end quietly on a failed print or preview do not swallow
// it; the event's handler shows it as an internal error.
class MissingHook : public std::logic_error {
  public:
    explicit MissingHook(std::string_view hook)
        : std::logic_error("The program has no " + std::string(hook) + " hook"), hook_(hook) {}
    const std::string& hook() const noexcept { return hook_; }

  private:
    std::string hook_;
};

// A function that a part built above the shell, or main(), plugs into the App
// under a name. Calling it unset throws MissingHook with that name.
template <class Signature>
class Hook;

template <class R, class... Args>
class Hook<R(Args...)> {
  public:
    explicit Hook(std::string_view name) : name_(name) {}
    Hook(const Hook&) = delete;
    Hook& operator=(const Hook&) = delete;

    template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, Hook>) Hook& operator=(F&& fn) {
        fn_ = std::forward<F>(fn);
        return *this;
    }

    R operator()(Args... args) const {
        if (!fn_) throw MissingHook(name_);
        return fn_(std::forward<Args>(args)...);
    }

    bool isSet() const { return static_cast<bool>(fn_); }
    const std::string& name() const { return name_; }

  private:
    std::string name_;
    std::function<R(Args...)> fn_;
};

}  // namespace levora::shell
