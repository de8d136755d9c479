#include "formba/documents/FormControls.h"

#include "platform/ui/Controls.h"

namespace levora::formba {

std::string controlText(const ui::Form& form, std::string_view name) {
    ui::Control* c = form.findControl(name);
    if (auto* t = dynamic_cast<ui::TextBox*>(c)) return t->text();
    if (auto* m = dynamic_cast<ui::MaskedBox*>(c)) return m->text();
    if (auto* b = dynamic_cast<ui::ComboBox*>(c)) return b->text();
    if (auto* l = dynamic_cast<ui::Label*>(c)) return l->caption();
    throw RuntimeError(730, "Control '" + std::string(name) + "' not found on " + form.name());
}

bool ticked(const ui::Form& form, std::string_view name) {
    return form.control<ui::CheckBox>(name).value() == ui::CheckBox::Checked;
}

bool tickedOrGreyed(const ui::Form& form, std::string_view name) {
    return form.control<ui::CheckBox>(name).value() != ui::CheckBox::Unchecked;
}

ui::Grid& gridOf(const ui::Form& form, std::string_view name) {
    return form.control<ui::Grid>(name);
}

}  // namespace levora::formba
