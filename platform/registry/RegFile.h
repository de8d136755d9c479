#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/registry/Registry.h"

namespace levora::registry::detail {

// The text of one hive file in the REGEDIT4 export format, kept line by line
// so that a rewrite changes only the lines of the value it sets.
class RegFile {
  public:
    // `root` is the hive's name in key headers ("HKEY_CURRENT_USER"); sections
    // of other roots and lines that are not understood are kept unchanged.
    static RegFile parse(std::string_view text, std::string root);
    std::string serialize() const;

    std::optional<RegValue> find(std::string_view key, std::string_view name) const;
    // A key exists when it has a section, or a section of a key below it.
    bool keyExists(std::string_view key) const;
    bool hasSection(std::string_view key) const;
    void ensureKey(std::string_view key);
    void set(std::string_view key, std::string_view name, const RegValue& value);

    static std::string valueLine(std::string_view name, const RegValue& value);

  private:
    struct Item {
        enum class Kind { Other, Key, Value };
        Kind kind = Kind::Other;
        std::vector<std::string> lines;  // physical lines, without line ends
        std::string key;                 // Key and Value: the section's key below the root
        std::string name;                // Value
        RegValue value;                  // Value
    };

    explicit RegFile(std::string root) : root_(std::move(root)) {}
    std::optional<std::size_t> lastKeyItem(std::string_view key) const;

    std::string root_;
    std::string lineEnd_ = "\n";
    std::vector<Item> items_;
};

}  // namespace levora::registry::detail
