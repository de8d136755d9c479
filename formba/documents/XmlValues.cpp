#include "formba/documents/XmlValues.h"

#include "platform/basic/Conversions.h"
#include "platform/basic/Dates.h"

namespace levora::formba::xmlvalues {

std::optional<std::string> CodeTable::lookup(std::string_view text) const {
    for (const Code& c : codes)
        if (c.text == text) return std::string(c.code);
    if (fallback) return std::string(*fallback);
    return std::nullopt;
}

std::optional<std::string_view> CodeTable::textOf(std::string_view code) const {
    for (const Code& c : codes)
        if (c.code == code) return c.text;
    return std::nullopt;
}

std::string amount(std::string_view text) { return basic::plainNumber(text); }

std::string isoDate(std::string_view text) {
    if (auto d = basic::parseDate(text)) return basic::toIsoDate(*d);
    return std::string(text);
}

}  // namespace levora::formba::xmlvalues
