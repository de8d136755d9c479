/*
 * Reads a check box's state and reaches a grid by control name, for the staging and the printed
 * return.
 */
#include "formba/documents/FormControls.h"

#include "platform/ui/Controls.h"

namespace levora::formba {

bool tickedOrGreyed(const ui::Form& form, std::string_view name) {
    return form.control<ui::CheckBox>(name).value() != ui::CheckBox::Unchecked;
}

ui::Grid& gridOf(const ui::Form& form, std::string_view name) {
    return form.control<ui::Grid>(name);
}

}  // namespace levora::formba
