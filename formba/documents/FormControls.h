#pragma once

#include <string>
#include <string_view>

#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"

// The return window's controls reached by name, as the documents and the
// printed form address them.
namespace levora::formba {

using ui::controlText;

// A check box in its ticked state only.
bool ticked(const ui::Form& form, std::string_view name);
// Ticked or greyed: what the No box of a Yes/No pair counts as ticked.
bool tickedOrGreyed(const ui::Form& form, std::string_view name);

ui::Grid& gridOf(const ui::Form& form, std::string_view name);

}  // namespace levora::formba
