/*
 * Converts between what the window shows and what the XML document carries: list texts and codes,
 * amounts and dates.
 */
#include "formba/documents/XmlValues.h"

#include "platform/basic/Conversions.h"
#include "platform/basic/Dates.h"

namespace levora::formba::xmlvalues {

std::optional<std::string> CodeTable::code(std::string_view text) const {
    for (const Code& c : codes)
        if (c.text == text) return std::string(c.code);
    // Return type "X" gives "O"; Status has no fallback and gives nothing.
    if (codeForOtherText) return std::string(*codeForOtherText);
    return std::nullopt;
}

std::optional<std::string> CodeTable::codeAt(int position) const {
    // The sign is tested before the cast, which would turn -1 into a huge index.
    if (position >= 0 && static_cast<std::size_t>(position) < codes.size())
        return std::string(codes[static_cast<std::size_t>(position)].code);
    if (codeForOtherText) return std::string(*codeForOtherText);
    return std::nullopt;
}

std::optional<std::string_view> CodeTable::text(std::string_view code) const {
    for (const Code& c : codes)
        if (c.code == code) return c.text;
    // Sex code "X" reads as "Female"; an unknown Status code gives nothing.
    return textForOtherCode;
}

std::string amount(std::string_view text) { return basic::plainNumber(text); }

std::string isoDate(std::string_view text) {
    if (auto d = basic::parseDate(text)) return basic::toIsoDate(*d);
    return std::string(text);
}

}  // namespace levora::formba::xmlvalues
