#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

// The return window's controls reached by name, as the documents and the
// printed form address them.
namespace levora::formba {

// The text a control shows: a text box's or masked box's text (mask
// characters included), a combo box's text, a label's caption.
std::string controlText(const ui::Form& form, std::string_view name);

// A check box in its ticked state only.
bool ticked(const ui::Form& form, std::string_view name);
// Ticked or greyed: what the No box of a Yes/No pair counts as ticked.
bool tickedOrGreyed(const ui::Form& form, std::string_view name);

ui::Grid& gridOf(const ui::Form& form, std::string_view name);

}  // namespace levora::formba
