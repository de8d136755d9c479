/*
 * Two free functions that keep no state: one strips the borders of numbered frames on a given
 * form, the other tests a text character by character against a fixed pattern.
 */
#include "legacy/ScreenChecks.h"

#include <cctype>
#include <string>

#include "platform/ui/Controls.h"

namespace levora::shell {

void ClearFrameBorders(ui::Form& form, std::int16_t count) {
    for (int index = 0; index <= count - 2; ++index) {
        form.control<ui::Frame>("Frame(" + std::to_string(index) + ")").setBorderStyle(0);
    }
}

bool IsValidPanFormat(std::string_view text) {
    if (text.size() < 10) return false;
    const auto letter = [](char c) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return upper >= 'A' && upper <= 'Z';
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = 0; i < 10; ++i) {
        // Indexes 5 to 8 are the digit places: ABCPE1234F passes, while ABCPE123AF fails at index
        // 8.
        const bool digitPlace = i >= 5 && i <= 8;
        if (digitPlace ? !digit(text[i]) : !letter(text[i])) return false;
    }
    const char fourth = static_cast<char>(std::toupper(static_cast<unsigned char>(text[3])));
    return std::string_view("PHCFATBLJ").find(fourth) != std::string_view::npos;
}

}  // namespace levora::shell
