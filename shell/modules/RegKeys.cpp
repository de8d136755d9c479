/*
 * Reads and writes registry values and turns a stored folder text into one that file names can
 * follow. ReadRegValue gives "" for every failure, so callers cannot tell a missing value from an
 * empty one.
 */
#include "shell/modules/RegKeys.h"

#include <algorithm>
#include <optional>

namespace levora::shell {

std::string ReadRegValue(const registry::Registry& registry, registry::Hive hive,
                         std::string_view keyPath, std::string_view valueName) {
    try {
        const std::optional<registry::RegValue> value = registry.query(hive, keyPath, valueName);
        // The limit itself still fits: 1024 bytes are read, 1025 give "".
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

std::string DatabaseFolder(std::string_view value) {
    std::string folder(value);
    std::replace(folder.begin(), folder.end(), '\\', '/');
    // "D:\Data" becomes "D:/Data/", while "D:/Data/" stays as it is.
    if (folder.empty() || folder.back() != '/') folder += '/';
    return folder;
}

}  // namespace levora::shell
