/*
 * Switches on a database value's type to give a report the matching plain value, with dates passed
 * on as text.
 */
#include "shell/ReportValue.h"

#include <cstdint>
#include <variant>

namespace levora::shell {

report::Value toReportValue(const db::Value& v) {
    switch (v.type()) {
        case db::Value::Type::Null:
            return std::monostate{};
        case db::Value::Type::Integer:
            return v.asInteger();
        case db::Value::Type::Double:
            return v.asDouble();
        case db::Value::Type::Bool:
            return static_cast<std::int64_t>(v.asBool() ? -1 : 0);
        case db::Value::Type::Date:
            return v.asDate().iso();
        case db::Value::Type::Text:
            return v.asText();
    }
    // Reached only by a type that no case names, which reads as empty, like Null.
    return std::monostate{};
}

}  // namespace levora::shell
