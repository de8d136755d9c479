#include "shell/modules/RegKeys.h"

#include <optional>

namespace levora::shell {

std::string ReadRegValue(const registry::Registry& registry, registry::Hive hive,
                         std::string_view keyPath, std::string_view valueName) {
    try {
        const std::optional<registry::RegValue> value = registry.query(hive, keyPath, valueName);
        if (!value || value->data.size() > RegValueBufferSize) return {};
        return value->asText();
    } catch (...) {
        // Every failure to read a value looks like a missing value to callers.
        return {};
    }
}

bool WriteRegString(registry::Registry& registry, registry::Hive hive, std::string_view keyPath,
                    std::string_view valueName, std::string_view data) {
    return registry.setString(hive, keyPath, valueName, data.empty() ? " " : data);
}

}  // namespace levora::shell
