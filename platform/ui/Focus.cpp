#include "platform/ui/Focus.h"

#include <algorithm>
#include <cstddef>

#include "platform/ui/Controls.h"

namespace levora::ui {
namespace {

struct Rect {
    double left, top, right, bottom;
};

// A control's place on the form: containers place their controls from their
// own corner.
Rect onForm(const Control& control) {
    double left = control.left();
    double top = control.top();
    for (const Control* c = control.container(); c != nullptr; c = c->container()) {
        left += c->left();
        top += c->top();
    }
    return {left, top, left + control.width(), top + control.height()};
}

}  // namespace

bool isInside(const Control& control, const Control& container) {
    for (const Control* c = control.container(); c != nullptr; c = c->container())
        if (c == &container) return true;
    return false;
}

bool takesKeys(const Control& control) {
    return control.canTakeFocus() && control.enabled() && control.shownOnForm();
}

bool takesTypingNow(const Control& control) {
    return control.tabStop() && takesKeys(control) && control.takesTyping();
}

std::vector<Control*> tabOrder(const Form& form) {
    std::vector<Control*> order(form.controls().begin(), form.controls().end());
    std::stable_sort(order.begin(), order.end(), [](const Control* a, const Control* b) {
        return a->tabIndex() < b->tabIndex();
    });
    return order;
}

Control* firstTyping(const Form& form, const Control* inside) {
    for (Control* c : tabOrder(form))
        if ((inside == nullptr || isInside(*c, *inside)) && takesTypingNow(*c)) return c;
    return nullptr;
}

Control* keysOf(const Form& form, const Control& shown) {
    // A page's grid is where its figures are typed: a count list or a box
    // above it does not take the keys from it.
    if (shown.kind() == ControlKind::TabControl)
        for (Control* c : tabOrder(form))
            if (c->kind() == ControlKind::Grid && isInside(*c, shown) && takesTypingNow(*c))
                return c;
    return firstTyping(form, &shown);
}

Control* nextTakingKeys(const Form& form, const Control* after, const Control* inside,
                        bool backwards) {
    std::vector<Control*> order = tabOrder(form);
    if (backwards) std::reverse(order.begin(), order.end());
    const std::size_t n = order.size();
    const auto at = std::find(order.begin(), order.end(), after);
    const std::size_t first =
        at == order.end() ? 0 : static_cast<std::size_t>(at - order.begin()) + 1;
    for (std::size_t step = 0; step < n; ++step) {
        Control* c = order[(first + step) % n];
        if (c == after || !c->tabStop() || !takesKeys(*c)) continue;
        if (inside != nullptr && !isInside(*c, *inside)) continue;
        return c;
    }
    return nullptr;
}

Control* controlPast(const Form& form, const Control& from, bool backwards) {
    for (const Control* in = from.container();; in = in->container()) {
        if (Control* next = nextTakingKeys(form, &from, in, backwards)) return next;
        if (in == nullptr || in->kind() == ControlKind::TabControl) return nullptr;
    }
}

bool covers(const Control& frame, const Control& control) {
    const Rect a = onForm(frame);
    const Rect b = onForm(control);
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

const Control* boxAround(const Control& control) {
    for (const Control* c = &control; c != nullptr; c = c->container()) {
        if (c->kind() != ControlKind::Frame || !c->shownOnForm()) continue;
        for (const Control* other : c->form().controls())
            if (other != c && other->container() == c->container() && other->shownOnForm() &&
                covers(*c, *other))
                return c;
    }
    return nullptr;
}

Control* pagesFor(const Form& form, const Control* control) {
    for (Control* c = control != nullptr ? control->container() : nullptr; c != nullptr;
         c = c->container())
        if (c->kind() == ControlKind::TabControl && c->shownOnForm()) return c;
    for (Control* c : form.controls())
        if (c->kind() == ControlKind::TabControl && c->shownOnForm()) return c;
    return nullptr;
}

Control* settleKeys(Form& form, const Control* shown, bool firstTime) {
    // What is shown takes the keys in its first control that takes typing:
    // a window that opens (unless its code focused a control), a panel or a
    // box that opens, a tab page turned to. A control that went out of sight
    // hands them to the first such control of what still shows around it.
    Control* active = form.activeControl();
    Control* target = nullptr;
    if (shown != nullptr && shown->shownOnForm() &&
        (active == nullptr || !isInside(*active, *shown))) {
        target = keysOf(form, *shown);
        // A panel of buttons alone takes the keys only from what it covers.
        if (target == nullptr && active != nullptr && covers(*shown, *active))
            target = nextTakingKeys(form, nullptr, shown);
    }
    if (target == nullptr && (active == nullptr || !takesKeys(*active))) {
        const Control* around = active != nullptr ? active->container() : nullptr;
        while (around != nullptr && !around->shownOnForm()) around = around->container();
        if (around != nullptr) target = keysOf(form, *around);
        if (target == nullptr && around != nullptr) target = nextTakingKeys(form, nullptr, around);
        if (target == nullptr) target = firstTyping(form);
        if (target == nullptr) target = nextTakingKeys(form, active);
    }
    if (target != nullptr && target != active) {
        form.focus(*target);
        active = form.activeControl();
    }
    if (active == nullptr || !takesKeys(*active)) return nullptr;
    // Keys given by the rule, or to a control of what was just shown, go
    // where typing goes in it.
    if (active == target || (shown != nullptr && isInside(*active, *shown)) || firstTime)
        active->takeKeys();
    return active;
}

}  // namespace levora::ui
