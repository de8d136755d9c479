#pragma once

#include <cstdint>
#include <string_view>

#include "platform/ui/Form.h"

// Checks of the earlier edition's Form BA screen, which only that edition's
// part of the screen uses. They keep LevoraMod's names and namespace.
namespace levora::shell {

// Takes the border off the frames "Frame(0)" to "Frame(count - 2)" of the
// form's control array, looked up by name; the last member keeps its border.
// A missing member fails with the control-not-found error.
void ClearFrameBorders(ui::Form& form, std::int16_t count);

// Whether a text has the shape of a permanent account number: five letters,
// four digits and a letter, the fourth letter one of P, H, C, F, A, T, B, L, J;
// letters in either case. Characters after the tenth are not looked at.
bool IsValidPanFormat(std::string_view text);

}  // namespace levora::shell
