#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace levora::registry {

enum class Hive { CurrentUser, LocalMachine };

// Value types by their Windows numbers, as the "hex(n):" form of a registry
// export names them. Other numbers may occur and are kept as read.
enum class ValueType : std::uint32_t {
    None = 0,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    Dword = 4,
    DwordBigEndian = 5,
    Link = 6,
    MultiString = 7,
    Qword = 11,
};

// A value as the registry functions hand it over: its type and its data bytes.
// A string value's data ends with its terminating zero byte, so data.size() is
// what a caller's buffer must hold.
struct RegValue {
    ValueType type = ValueType::None;
    std::vector<std::uint8_t> data;

    // The reading rule of the system: a string or expandable string gives its
    // text before the first zero byte (references left unexpanded), a double
    // word its number in decimal digits (unsigned), every other type "".
    std::string asText() const;
};

// Registry kept in two files in the REGEDIT4 export format, one per hive.
// Keys ("Software\Quillmark Information System\Shared") and value names
// compare ignoring letter case and keep the spelling they were written with;
// the value name "" is the key's default value ("@"). Each call reads the file
// afresh, since several programs share it; a missing file is an empty hive.
// Only a regular file of at most MaxHiveBytes is read; any other is refused
// as a file that cannot be read (refusal() says why).
// A write rewrites the file atomically (temporary file, then rename) and
// keeps every other key, value, comment and unknown line as it stood.
class Registry {
  public:
    static constexpr std::size_t MaxHiveBytes = std::size_t{4} * 1024 * 1024;

    Registry(std::filesystem::path currentUser, std::filesystem::path localMachine);

    // $LEVORA_HKCU, else ${XDG_CONFIG_HOME:-~/.config}/levora/HKEY_CURRENT_USER.reg;
    // $LEVORA_HKLM, else /etc/levora/HKEY_LOCAL_MACHINE.reg.
    static Registry fromEnvironment();

    const std::filesystem::path& file(Hive hive) const;
    // Why the hive's file cannot be used, naming it ("the registry file <path>
    // is not a regular file"); "" when it can be read or is missing.
    std::string refusal(Hive hive) const;

    // The raw value; nullopt for a missing file, key or value, or a file that
    // cannot be read.
    std::optional<RegValue> query(Hive hive, std::string_view key, std::string_view name) const;
    // query(...)->asText(), or "" when there is no such value.
    std::string readText(Hive hive, std::string_view key, std::string_view name) const;
    bool keyExists(Hive hive, std::string_view key) const;

    // Writers create the key (and the file's folder) when missing and return
    // false when the file cannot be read or written; they never throw.
    // An empty text is written as one blank, as the system's writes expect.
    bool setString(Hive hive, std::string_view key, std::string_view name, std::string_view text);
    bool setDword(Hive hive, std::string_view key, std::string_view name, std::uint32_t number);
    // Any type and data, for values the system only reads (tests, set-up).
    bool setValue(Hive hive, std::string_view key, std::string_view name, const RegValue& value);
    bool createKey(Hive hive, std::string_view key);

  private:
    std::filesystem::path currentUser_;
    std::filesystem::path localMachine_;
};

}  // namespace levora::registry
