#pragma once

#include <string>
#include <string_view>

#include "formba/screen/PrintedFields.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

// The return window's controls reached by name, as the documents and the
// printed form address them.
namespace levora::formba {

using ui::controlText;

// `ticked`, a check box in its ticked state only, comes with the printed
// forms' fields.

// Ticked or greyed: what the No box of a Yes/No pair counts as ticked.
bool tickedOrGreyed(const ui::Form& form, std::string_view name);

ui::Grid& gridOf(const ui::Form& form, std::string_view name);

}  // namespace levora::formba
