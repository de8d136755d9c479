/*
 * Turns keystroke scripts and single characters into KeyStroke values. parseKeys walks the script
 * once from left to right: the signs for shift, control and alt gather in a mask, and the next
 * item, whether a braced name, a tilde or a plain character, takes that mask and clears it. Plain
 * characters and one-character braced names both go through charKey. A brace left open, a bad
 * count or an unknown name throws, so the caller gets no partial list.
 */
#include "platform/ui/Keys.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "platform/basic/Error.h"

namespace levora::ui {
namespace {

struct NamedKey {
    std::string_view name;
    int code;
    int ascii;
};

// Names stand in capitals because parseKeys raises the script's name to capitals before comparing;
// an entry in small letters would never match.
constexpr NamedKey NamedKeys[] = {
    {"BACKSPACE", key::Back, 8}, {"BS", key::Back, 8},       {"BKSP", key::Back, 8},
    {"TAB", key::Tab, 9},        {"ENTER", key::Return, 13}, {"ESC", key::Escape, 27},
    {"ESCAPE", key::Escape, 27}, {"PGUP", key::PageUp, 0},   {"PGDN", key::PageDown, 0},
    {"END", key::End, 0},        {"HOME", key::Home, 0},     {"LEFT", key::Left, 0},
    {"UP", key::Up, 0},          {"RIGHT", key::Right, 0},   {"DOWN", key::Down, 0},
    {"INSERT", key::Insert, 0},  {"INS", key::Insert, 0},    {"DELETE", key::Delete, 0},
    {"DEL", key::Delete, 0},     {"F1", key::F1, 0},
};

std::string upper(std::string_view s) {
    std::string out(s);
    // The unsigned char parameter matters: toupper is undefined for negative values, which a plain
    // char above 127 can have.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return out;
}

[[noreturn]] void invalidCall() { throw RuntimeError(5, "Invalid procedure call or argument"); }

}  // namespace

KeyStroke charKey(char c) {
    const auto uc = static_cast<unsigned char>(c);
    int code = std::toupper(uc);
    if (c == '\r' || c == '\n') return {key::Return, 13, 0};
    if (std::isdigit(uc) || std::isupper(uc) || c == ' ')
        return {code, uc, std::isupper(uc) ? shift::Shift : 0};
    // A letter's code is that of its capital: "a" gives code 65 and character 97, "A" gives 65 and
    // 65 with the shift bit.
    if (std::islower(uc)) return {code, uc, 0};
    // Punctuation: the code is that of the character's key; "-" is never Insert.
    switch (c) {
        case '-':
            code = 189;
            break;
        case '.':
            code = 190;
            break;
        case ',':
            code = 188;
            break;
        case '/':
            code = 191;
            break;
        default:
            // The character's own value cannot serve as the code: an apostrophe is 39, which is
            // key::Right.
            code = 0;
            break;
    }
    return {code, uc, 0};
}

std::vector<KeyStroke> parseKeys(std::string_view keys) {
    std::vector<KeyStroke> out;
    int pendingShift = 0;
    for (std::size_t i = 0; i < keys.size();) {
        const char c = keys[i];
        if (c == '+' || c == '^' || c == '%') {
            pendingShift |= c == '+' ? shift::Shift : c == '^' ? shift::Ctrl : shift::Alt;
            ++i;
            continue;
        }
        std::vector<KeyStroke> strokes;
        if (c == '{') {
            // "{}}" and "{{}" name the brace characters themselves.
            const auto close = keys.find('}', i + 2);
            if (close == std::string_view::npos) invalidCall();
            std::string_view body = keys.substr(i + 1, close - i - 1);
            i = close + 1;
            int count = 1;
            if (const auto blank = body.find(' '); blank != std::string_view::npos) {
                // In "{TAB 2}" the body is "TAB 2": the digits after the blank give 2 and the name
                // is cut back to "TAB".
                const auto digits = body.substr(blank + 1);
                if (std::from_chars(digits.data(), digits.data() + digits.size(), count).ec !=
                    std::errc{})
                    invalidCall();
                body = body.substr(0, blank);
            }
            KeyStroke stroke;
            if (body.size() == 1) {
                stroke = charKey(body[0]);
            } else {
                const auto name = upper(body);
                const auto* found = std::find_if(std::begin(NamedKeys), std::end(NamedKeys),
                                                 [&](const NamedKey& k) { return k.name == name; });
                if (found == std::end(NamedKeys)) invalidCall();
                stroke = {found->code, found->ascii, 0};
            }
            // A count of zero or less gives no strokes, yet the item still uses up the pending
            // mask.
            strokes.assign(static_cast<std::size_t>(std::max(count, 0)), stroke);
        } else if (c == '~') {
            strokes.push_back({key::Return, 13, 0});
            ++i;
        } else {
            strokes.push_back(charKey(c));
            ++i;
        }
        for (auto& s : strokes) {
            // Added to the stroke's own mask, so "^A" carries both shift (1) and control (2), that
            // is 3.
            s.shift |= pendingShift;
            // A control or alt chord types no character.
            if (pendingShift & (shift::Ctrl | shift::Alt)) s.keyAscii = 0;
            out.push_back(s);
        }
        // The mask covers one item: "+{END}{HOME}" shifts only End, while "+{TAB 2}" shifts both
        // Tabs.
        pendingShift = 0;
    }
    return out;
}

}  // namespace levora::ui
