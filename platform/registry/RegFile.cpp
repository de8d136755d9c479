/*
 * Reads the text of a registry export into a list of items, looks values up in it, changes them
 * and writes the text back. parse makes Key and Value items from the hive named by root_; other
 * lines stay as items that just carry their text. serialize uses the stored lines alone, so
 * untouched entries keep their spelling, and set has to renew an item's lines together with its
 * value. Key paths are held without the hive's name, and keys and names compare without regard to
 * case. items_ keeps the order of the file.
 */
#include "platform/registry/RegFile.h"

#include <cstdio>

#include "platform/basic/Strings.h"

namespace levora::registry::detail {

using basic::iequals;

namespace {

// Gives 0 to 15, or -1 for another character, which callers also use to find the end of a number.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

void skipBlanks(std::string_view s, std::size_t& pos) {
    while (pos < s.size() && (s[pos] == ' ' || s[pos] == '\t')) ++pos;
}

// A quoted text at `pos` with the export's escapes (\\ and \"); pos ends after
// the closing quote.
std::optional<std::string> readQuoted(std::string_view s, std::size_t& pos) {
    if (pos >= s.size() || s[pos] != '"') return std::nullopt;
    std::string out;
    for (++pos; pos < s.size(); ++pos) {
        const char c = s[pos];
        if (c == '"') {
            ++pos;
            return out;
        }
        // A backslash before another character stands for itself, so the text a\\b\c is read as
        // a\b\c.
        if (c == '\\' && pos + 1 < s.size() && (s[pos + 1] == '\\' || s[pos + 1] == '"')) ++pos;
        out.push_back(s[pos]);
    }
    // The text ended before a closing quote did.
    return std::nullopt;
}

// Only blanks or a ";" comment may follow a value.
bool restIsEmpty(std::string_view s, std::size_t pos) {
    skipBlanks(s, pos);
    return pos == s.size() || s[pos] == ';';
}

std::string quote(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '\\' || c == '"') out.push_back('\\');
        out.push_back(c);
    }
    out.push_back('"');
    return out;
}

// "xx,xx,..." byte list of a hex value, continuation backslashes already joined.
std::optional<std::vector<std::uint8_t>> readHexBytes(std::string_view s) {
    std::vector<std::uint8_t> bytes;
    std::size_t pos = 0;
    skipBlanks(s, pos);
    // An empty list is valid: "hex:" gives a value with no bytes.
    if (restIsEmpty(s, pos)) return bytes;
    while (true) {
        skipBlanks(s, pos);
        if (pos >= s.size() || hexDigit(s[pos]) < 0) return std::nullopt;
        int value = hexDigit(s[pos++]);
        // The second digit is optional, so "1,a" gives the bytes 01 and 0a.
        if (pos < s.size() && hexDigit(s[pos]) >= 0) value = value * 16 + hexDigit(s[pos++]);
        bytes.push_back(static_cast<std::uint8_t>(value));
        skipBlanks(s, pos);
        if (restIsEmpty(s, pos)) return bytes;
        if (s[pos] != ',') return std::nullopt;
        // A byte has to follow the comma: "01," fails at the top of the next round.
        ++pos;
    }
}

// Turns the text after the equals sign into a type and its raw bytes; nullopt makes parse keep the
// line as plain text.
std::optional<RegValue> readData(std::string_view s) {
    RegValue value;
    std::size_t pos = 0;
    if (!s.empty() && s[0] == '"') {
        const auto text = readQuoted(s, pos);
        if (!text || !restIsEmpty(s, pos)) return std::nullopt;
        value.type = ValueType::String;
        value.data.assign(text->begin(), text->end());
        // The data holds the bytes as the registry stores them, with the final zero that the
        // quoted form leaves out. fitsQuotedForm looks for it and valueLine takes it off again.
        value.data.push_back(0);
        return value;
    }
    const auto colon = s.find(':');
    if (colon == std::string_view::npos) return std::nullopt;
    const std::string_view kind = s.substr(0, colon);
    const std::string_view rest = s.substr(colon + 1);
    if (iequals(kind, "dword")) {
        std::uint32_t number = 0;
        std::size_t digits = 0;
        for (pos = 0; pos < rest.size() && hexDigit(rest[pos]) >= 0; ++pos, ++digits) {
            number = number * 16 + static_cast<std::uint32_t>(hexDigit(rest[pos]));
        }
        // The digit count is what catches numbers beyond 32 bits, since number itself just wraps.
        // Fewer than eight digits are accepted.
        if (digits == 0 || digits > 8 || !restIsEmpty(rest, pos)) return std::nullopt;
        value.type = ValueType::Dword;
        // The low byte goes first: dword:00000102 becomes 02 01 00 00.
        for (int i = 0; i < 4; ++i)
            value.data.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
        return value;
    }
    std::uint32_t type = static_cast<std::uint32_t>(ValueType::Binary);
    if (!iequals(kind, "hex")) {
        // "hex(2)", with six characters, is the shortest form with a type; the substr below then
        // takes the "2" between the brackets.
        if (kind.size() < 6 || !iequals(kind.substr(0, 4), "hex(") || kind.back() != ')') {
            return std::nullopt;
        }
        type = 0;
        for (char c : kind.substr(4, kind.size() - 5)) {
            if (hexDigit(c) < 0) return std::nullopt;
            // The type number is itself hexadecimal: "hex(b)" gives 11.
            type = type * 16 + static_cast<std::uint32_t>(hexDigit(c));
        }
    }
    auto bytes = readHexBytes(rest);
    if (!bytes) return std::nullopt;
    value.type = static_cast<ValueType>(type);
    value.data = std::move(*bytes);
    return value;
}

std::string hexList(const std::vector<std::uint8_t>& bytes) {
    std::string out;
    // Room for two digits and the final zero.
    char buffer[4];
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buffer, sizeof buffer, "%02x", bytes[i]);
        if (i > 0) out.push_back(',');
        out += buffer;
    }
    return out;
}

// The quoted form holds a string only when its data is text plus one final
// zero byte with no line break inside; anything else is written as hex(1).
bool fitsQuotedForm(const RegValue& value) {
    if (value.type != ValueType::String || value.data.empty() || value.data.back() != 0)
        return false;
    for (std::size_t i = 0; i + 1 < value.data.size(); ++i) {
        const auto c = value.data[i];
        if (c == 0 || c == '\n' || c == '\r') return false;
    }
    return true;
}

}  // namespace

// Works in two passes: the text is first split into lines, then each line becomes an item, a hex
// value taking its continuation lines along. An item keeps its default kind unless it is read in
// full as a key or a value, so comments, blank lines and other hives survive a rewrite.
RegFile RegFile::parse(std::string_view text, std::string root) {
    RegFile file(std::move(root));
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        auto end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string line(text.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
            // The first line decides the line end that serialize gives to the whole file.
            if (lines.empty()) file.lineEnd_ = "\r\n";
        }
        lines.push_back(std::move(line));
        start = end + 1;
    }

    bool inHive = false;
    std::string sectionKey;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        Item item;
        item.lines.push_back(lines[i]);
        const std::string_view line = lines[i];
        std::size_t pos = 0;
        skipBlanks(line, pos);
        if (pos < line.size() && line[pos] == '[') {
            const auto close = line.rfind(']');
            const std::string_view path = close == std::string_view::npos || close < pos
                                              ? std::string_view()
                                              : line.substr(pos + 1, close - pos - 1);
            const auto slash = path.find('\\');
            const std::string_view rootName = path.substr(0, slash);
            // A header that starts with a minus deletes a key, so it counts as outside the hive,
            // as do other root names. The value lines below such a header then stay plain text
            // that find does not see.
            inHive = !path.empty() && path[0] != '-' && iequals(rootName, file.root_);
            if (inHive) {
                item.kind = Item::Kind::Key;
                sectionKey =
                    slash == std::string_view::npos ? "" : std::string(path.substr(slash + 1));
                item.key = sectionKey;
            }
        } else if (inHive && pos < line.size() && (line[pos] == '"' || line[pos] == '@')) {
            std::optional<std::string> name;
            if (line[pos] == '@') {
                // The key's default value, written as @, is held under an empty name.
                name = std::string();
                ++pos;
            } else {
                name = readQuoted(line, pos);
            }
            skipBlanks(line, pos);
            if (name && pos < line.size() && line[pos] == '=') {
                ++pos;
                skipBlanks(line, pos);
                std::string data(line.substr(pos));
                // Long hex lists continue on the next lines after a final backslash.
                std::size_t last = i;
                if (iequals(std::string_view(data).substr(0, 3), "hex")) {
                    while (!data.empty() && data.back() == '\\' && last + 1 < lines.size()) {
                        data.pop_back();
                        // The lines "hex:01,\" and "  02" join to "hex:01,  02"; readHexBytes
                        // skips the blanks in between.
                        data += lines[++last];
                    }
                }
                if (auto value = readData(data)) {
                    item.kind = Item::Kind::Value;
                    item.key = sectionKey;
                    item.name = std::move(*name);
                    item.value = std::move(*value);
                    for (std::size_t j = i + 1; j <= last; ++j) item.lines.push_back(lines[j]);
                    // The joined lines are passed over only when the value was read; otherwise the
                    // loop goes through them one by one and none is lost.
                    i = last;
                }
            }
        }
        file.items_.push_back(std::move(item));
    }
    return file;
}

std::string RegFile::serialize() const {
    std::string out;
    for (const auto& item : items_) {
        for (const auto& line : item.lines) {
            out += line;
            // Every line gets a line end, so a text without a final one gains it here.
            out += lineEnd_;
        }
    }
    return out;
}

std::optional<RegValue> RegFile::find(std::string_view key, std::string_view name) const {
    // Later lines win, as an import of the file would leave it.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (it->kind == Item::Kind::Value && iequals(it->key, key) && iequals(it->name, name)) {
            return it->value;
        }
    }
    return std::nullopt;
}

bool RegFile::hasSection(std::string_view key) const { return lastKeyItem(key).has_value(); }

bool RegFile::keyExists(std::string_view key) const {
    if (key.empty()) return true;
    for (const auto& item : items_) {
        if (item.kind != Item::Kind::Key) continue;
        if (iequals(item.key, key)) return true;
        // A section also proves the keys above it: "A\B" makes "A" exist. The backslash must stand
        // right behind the match, or "AB" would prove "A" as well.
        if (item.key.size() > key.size() && item.key[key.size()] == '\\' &&
            iequals(std::string_view(item.key).substr(0, key.size()), key)) {
            return true;
        }
    }
    return false;
}

std::optional<std::size_t> RegFile::lastKeyItem(std::string_view key) const {
    // The index is compared before it is lowered, so the unsigned count ends after item 0 without
    // wrapping.
    for (std::size_t i = items_.size(); i-- > 0;) {
        if (items_[i].kind == Item::Kind::Key && iequals(items_[i].key, key)) return i;
    }
    return std::nullopt;
}

void RegFile::ensureKey(std::string_view key) {
    // keyExists would not do here: a key known only through a subkey has no header of its own, and
    // set needs one to insert behind.
    if (hasSection(key)) return;
    auto other = [](std::string line) {
        Item item;
        item.lines.push_back(std::move(line));
        return item;
    };
    if (items_.empty()) {
        items_.push_back(other("REGEDIT4"));
        items_.push_back(other(""));
    } else if (!items_.back().lines.back().empty()) {
        items_.push_back(other(""));
    }
    Item header;
    header.kind = Item::Kind::Key;
    header.key = std::string(key);
    header.lines.push_back("[" + root_ + (key.empty() ? "" : "\\") + std::string(key) + "]");
    items_.push_back(std::move(header));
    items_.push_back(other(""));
}

// Chooses a form that readData turns back into the same type and bytes. A string unfit for quotes,
// or a dword without exactly four bytes, falls to the last branch, which writes the type number
// and the bytes as they are.
std::string RegFile::valueLine(std::string_view name, const RegValue& value) {
    std::string line = name.empty() ? "@=" : quote(name) + "=";
    if (fitsQuotedForm(value)) {
        line += quote(std::string_view(reinterpret_cast<const char*>(value.data.data()),
                                       value.data.size() - 1));
    } else if (value.type == ValueType::Dword && value.data.size() == 4) {
        char buffer[24];
        // The top byte is widened to unsigned before its shift, as 0x80 or more would not fit a
        // signed int when moved up by 24 bits.
        const std::uint32_t number = value.data[0] | (value.data[1] << 8) | (value.data[2] << 16) |
                                     (static_cast<std::uint32_t>(value.data[3]) << 24);
        std::snprintf(buffer, sizeof buffer, "dword:%08x", number);
        line += buffer;
    } else if (value.type == ValueType::Binary) {
        line += "hex:" + hexList(value.data);
    } else {
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "hex(%x):", static_cast<unsigned>(value.type));
        line += buffer + hexList(value.data);
    }
    return line;
}

void RegFile::set(std::string_view key, std::string_view name, const RegValue& value) {
    // The search runs from the end like the one in find, so a later find returns the value set
    // here even when the file holds the name twice.
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        if (it->kind == Item::Kind::Value && iequals(it->key, key) && iequals(it->name, name)) {
            it->value = value;
            // The name keeps its spelling from the file. The one new line replaces all old ones,
            // including the continuation lines of a long hex value.
            it->lines = {valueLine(it->name, value)};
            return;
        }
    }
    ensureKey(key);
    // ensureKey has made sure that there is a header, so the optional holds an index.
    std::size_t at = *lastKeyItem(key) + 1;
    for (std::size_t i = at; i < items_.size() && items_[i].kind != Item::Kind::Key; ++i) {
        // The place moves behind the section's last value, ahead of the blank line that closes it.
        // With the header at 4, values at 5 and 6 and a blank line at 7, the new item goes in at
        // 7.
        if (items_[i].kind == Item::Kind::Value) at = i + 1;
    }
    Item item;
    item.kind = Item::Kind::Value;
    item.key = std::string(key);
    item.name = std::string(name);
    item.value = value;
    item.lines.push_back(valueLine(name, value));
    items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(at), std::move(item));
}

}  // namespace levora::registry::detail
