#include "formba/documents/ReadingSupport.h"

#include <algorithm>
#include <cmath>

#include "formba/documents/FormBAXml.h"
#include "formba/screen/frmFormBA.h"
#include "platform/basic/Conversions.h"
#include "platform/basic/Dates.h"
#include "platform/basic/Strings.h"
#include "platform/ui/Grid.h"

namespace levora::formba::reading {

void step(const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception&) {
        // Passed over by design.
    }
}

std::string qualified(std::string_view prefix, std::string_view name) {
    if (name.find(':') != std::string_view::npos) return std::string(name);
    return std::string(prefix) + std::string(name);
}

std::vector<xml::Node> selectAll(const xml::Node& node, std::initializer_list<std::string> path) {
    std::vector<xml::Node> level{node};
    for (const std::string& name : path) {
        std::vector<xml::Node> next;
        for (const xml::Node& n : level) {
            if (!n) continue;
            std::vector<xml::Node> found = n.children(name);
            if (next.empty()) {
                next = std::move(found);
            } else {
                next.insert(next.end(), found.begin(), found.end());
            }
        }
        level = std::move(next);
    }
    return level;
}

xml::Node selectFirst(const xml::Node& node, std::initializer_list<std::string> path) {
    auto all = selectAll(node, path);
    return all.empty() ? xml::Node() : all.front();
}

void setMasked(ui::MaskedBox& box, const std::string& text) {
    if (!box.mask().empty() && text.empty()) return;
    box.setText(text);
}

void setControlText(ui::Form& form, std::string_view name, const std::string& text) {
    if (auto* masked = dynamic_cast<ui::MaskedBox*>(form.findControl(name)))
        return setMasked(*masked, text);
    ui::setControlText(form, name, text);
}

bool usableAmount(std::string_view text) {
    try {
        // Past the figure cells' limit, the totals' arithmetic would no
        // longer keep every digit, and the next e-return would file another
        // figure than the one read.
        return std::fabs(basic::val(text)) <= LargestAmount;
    } catch (const RuntimeError&) {
        return false;
    }
}

std::optional<std::string> amountText(RefusedAmounts& refused, const std::string& element,
                                      const std::string& text) {
    if (usableAmount(text)) {
        // A text that is no figure as a person types one ("12,50", "1e5")
        // shows the figure it reads as, which is the one the return files.
        if (text.empty() || basic::typedAmount(text)) return text;
        return basic::plainNumber(text);
    }
    const bool named =
        std::ranges::any_of(refused, [&](const RefusedAmount& r) { return r.element == element; });
    if (!named) refused.push_back({element, text});
    return std::nullopt;
}

std::string fittedText(ui::Form& form, std::string_view control, RefusedAmounts& refused,
                       const std::string& element, const std::string& text) {
    const auto* box = dynamic_cast<const ui::TextBox*>(form.findControl(control));
    if (box == nullptr || box->maxLength() <= 0) return text;
    const auto length = static_cast<std::size_t>(box->maxLength());
    // Only as far as the box's length and one more is looked at.
    if (basic::byteOffset(text, length) == text.size()) return text;
    refused.push_back({element, text, true});
    return basic::leftChars(text, length);
}

void runGridChange(ui::Grid& grid) {
    if (grid.onChange) grid.onChange(1, 1);
}

std::optional<std::string> dayFirstDate(std::string_view text) {
    if (auto d = basic::parseIsoDate(text)) return basic::formatDate(*d);
    if (auto d = basic::parseDate(text)) return basic::formatDate(*d);
    return std::nullopt;
}

std::string dateOrText(std::string_view text) {
    return dayFirstDate(text).value_or(std::string(text));
}

}  // namespace levora::formba::reading
