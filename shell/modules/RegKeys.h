#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/registry/Registry.h"

// Registry access of the wealth-tax programs and the update utility. Kept
// free of the App: the update utility links this module on its own.
namespace levora::shell {

// The system's registry keys, one home for the programs and the update utility.
inline constexpr std::string_view SharedKey = "Software\\Quillmark Information System\\Shared";
inline constexpr std::string_view LevoraITKey = "Software\\Quillmark Information System\\Levora IT";
inline constexpr std::string_view LevoraFormsKey =
    "Software\\Quillmark Information System\\Levora Forms";
inline constexpr std::string_view LevoraFilerKey =
    "Software\\Quillmark Information System\\Levora Filer";

// Size of the buffer a value is read into; a value whose data (a string's
// terminating zero byte included) does not fit reads as "".
inline constexpr std::size_t RegValueBufferSize = 1024;

// The value as text: a string or expandable string up to its first zero byte
// (unexpanded), a double word in decimal digits; "" for a missing key or
// value, data longer than the buffer, or any other type. Never fails.
std::string ReadRegValue(const registry::Registry& registry, registry::Hive hive,
                         std::string_view keyPath, std::string_view valueName);

// Creates the key when missing and writes a string value; empty data is
// written as one blank. True when the value was written; shows and logs
// nothing on failure.
bool WriteRegString(registry::Registry& registry, registry::Hive hive, std::string_view keyPath,
                    std::string_view valueName, std::string_view data);

// The shared database folder from the registry's folder value ("LVDBPath"),
// read the same way by the wealth-tax programs and the update utility: the
// suite stores Windows separators, and the folder always ends in one
// separator ("/" alone for an empty value), so file names append to it.
std::string DatabaseFolder(std::string_view value);

}  // namespace levora::shell
