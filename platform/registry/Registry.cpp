/*
 * Answers reads and writes of registry values by loading a whole hive file, parsing it with
 * RegFile and, for a write, putting the complete new text in place of the old file. Lookups and
 * changes start in readHiveText, whose optional text separates a refused file from a missing one.
 * setString and setDword encode their argument as data bytes and hand over to setValue, while
 * readText turns the bytes back into text through asText. A Registry holds just the two file paths
 * and no parsed hive, so a change made by another program is seen by the next call.
 */
#include "platform/registry/Registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "platform/basic/FileReplacement.h"
#include "platform/registry/RegFile.h"

namespace levora::registry {

namespace fs = std::filesystem;
using detail::RegFile;

// Without a zero byte find() gives npos and the whole data is the text. A double word is put
// together low byte first, so the bytes 2A 01 00 00 give "298"; the cast of the top byte makes the
// sum unsigned, and FF FF FF FF gives "4294967295" rather than "-1". Fewer than four bytes give
// "".
std::string RegValue::asText() const {
    switch (type) {
        case ValueType::String:
        case ValueType::ExpandString: {
            std::string text(data.begin(), data.end());
            return text.substr(0, text.find('\0'));
        }
        case ValueType::Dword:
            if (data.size() < 4) return {};
            return std::to_string(data[0] | (data[1] << 8) | (data[2] << 16) |
                                  (static_cast<std::uint32_t>(data[3]) << 24));
        default:
            return {};
    }
}

namespace {

const char* rootName(Hive hive) {
    return hive == Hive::CurrentUser ? "HKEY_CURRENT_USER" : "HKEY_LOCAL_MACHINE";
}

// An unset variable and an empty one both come back as "", so callers take their fallback in
// either case.
std::string environment(const char* name) {
    const char* value = std::getenv(name);
    return value == nullptr ? std::string() : std::string(value);
}

// Tries HOME, then the user's entry in the password database, then "/". getpwuid_r also returns 0
// when there is no entry, hence the test of `found`; the strings of the entry lie in `buffer`, so
// the path is built before that goes away.
fs::path homeFolder() {
    const std::string home = environment("HOME");
    if (!home.empty()) return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found) {
        return found->pw_dir;
    }
    return "/";
}

// What one read of a hive file gave: its text, or why the file was refused.
struct HiveText {
    std::optional<std::string> text;
    std::string refusal;  // naming the file; empty when read or missing
};

std::string refused(const fs::path& file, const std::string& why) {
    return "the registry file " + file.string() + " " + why;
}

// The file's text; "" for a missing file (an empty hive). Only a regular file
// of at most MaxHiveBytes is read: a device, a pipe or a file that never ends
// would hold every program for ever.
HiveText readHiveText(const fs::path& file) {
    // Reads errno when called, so it has to run straight after the failed call, before anything
    // else can change errno.
    const auto cannotRead = [&] {
        return refused(file, "cannot be read (" + std::generic_category().message(errno) + ")");
    };
    // Non-blocking, so that opening a pipe with no writer returns at once.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        if (errno == ENOENT) return {std::string(), {}};
        return {std::nullopt, cannotRead()};
    }
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // The open descriptor is examined, not the path, so the checks hold for the very file that is
    // read below even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) return {std::nullopt, cannotRead()};
    if (!S_ISREG(info.st_mode)) return {std::nullopt, refused(file, "is not a regular file")};
    const std::string tooLarge = refused(
        file, "is larger than " +
                  std::to_string(Registry::MaxHiveBytes / (std::size_t{1024} * 1024)) + " MB");
    if (info.st_size > static_cast<off_t>(Registry::MaxHiveBytes)) return {std::nullopt, tooLarge};
    std::string text;
    text.reserve(static_cast<std::size_t>(info.st_size));
    // Read until the end, or one byte past the limit for a file that grew.
    char chunk[65536];
    // A file of exactly 4194304 bytes passes: the loop goes round once more at the limit, reads 0
    // and stops. One more byte ends the loop and is refused below.
    while (text.size() <= Registry::MaxHiveBytes) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            return {std::nullopt, cannotRead()};
        }
        if (n == 0) break;
        text.append(chunk, static_cast<std::size_t>(n));
    }
    if (text.size() > Registry::MaxHiveBytes) return {std::nullopt, tooLarge};
    return {std::move(text), {}};
}

// Writes the hive beside `file` and puts it in place of the old one, so a
// reader sees either the old or the new hive, never half of one.
bool replaceAtomically(const fs::path& file, const std::string& text) {
    std::error_code ec;
    const fs::path folder = file.parent_path();
    // A bare file name has an empty parent path, and then there is no folder to create.
    if (!folder.empty()) {
        fs::create_directories(folder, ec);
        if (ec) return false;
    }
    basic::FileReplacement replacement(file);
    replacement.write(text);
    return !replacement.commit();
}

}  // namespace

Registry::Registry(fs::path currentUser, fs::path localMachine)
    : currentUser_(std::move(currentUser)), localMachine_(std::move(localMachine)) {}

Registry Registry::fromEnvironment() {
    fs::path currentUser = environment("LEVORA_HKCU");
    if (currentUser.empty()) {
        fs::path config = environment("XDG_CONFIG_HOME");
        // A relative XDG_CONFIG_HOME is invalid and ignored.
        if (config.empty() || config.is_relative()) config = homeFolder() / ".config";
        currentUser = config / "levora" / "HKEY_CURRENT_USER.reg";
    }
    fs::path localMachine = environment("LEVORA_HKLM");
    if (localMachine.empty()) localMachine = "/etc/levora/HKEY_LOCAL_MACHINE.reg";
    return Registry(std::move(currentUser), std::move(localMachine));
}

const fs::path& Registry::file(Hive hive) const {
    return hive == Hive::CurrentUser ? currentUser_ : localMachine_;
}

std::string Registry::refusal(Hive hive) const { return readHiveText(file(hive)).refusal; }

std::optional<RegValue> Registry::query(Hive hive, std::string_view key,
                                        std::string_view name) const {
    const auto hiveText = readHiveText(file(hive));
    // A refused file looks the same to the caller as a missing value; refusal() tells the two
    // apart.
    if (!hiveText.text) return std::nullopt;
    return RegFile::parse(*hiveText.text, rootName(hive)).find(key, name);
}

std::string Registry::readText(Hive hive, std::string_view key, std::string_view name) const {
    const auto value = query(hive, key, name);
    return value ? value->asText() : std::string();
}

bool Registry::keyExists(Hive hive, std::string_view key) const {
    const auto hiveText = readHiveText(file(hive));
    return hiveText.text && RegFile::parse(*hiveText.text, rootName(hive)).keyExists(key);
}

bool Registry::setString(Hive hive, std::string_view key, std::string_view name,
                         std::string_view text) {
    // The view now points at a literal, which outlives the call. The stored data is then two
    // bytes, the blank and the terminating zero.
    if (text.empty()) text = " ";
    RegValue value{ValueType::String, {text.begin(), text.end()}};
    value.data.push_back(0);
    return setValue(hive, key, name, value);
}

bool Registry::setDword(Hive hive, std::string_view key, std::string_view name,
                        std::uint32_t number) {
    RegValue value{ValueType::Dword, {}};
    // Low byte first, the order asText() reads: 298 is stored as 2A 01 00 00.
    for (int i = 0; i < 4; ++i) value.data.push_back(static_cast<std::uint8_t>(number >> (8 * i)));
    return setValue(hive, key, name, value);
}

bool Registry::setValue(Hive hive, std::string_view key, std::string_view name,
                        const RegValue& value) {
    const auto hiveText = readHiveText(file(hive));
    // Going on with a refused file would replace a hive that could not be read by one holding just
    // this value. A missing file has the text "" and goes on, so the first write creates it.
    if (!hiveText.text) return false;
    auto hiveFile = RegFile::parse(*hiveText.text, rootName(hive));
    hiveFile.set(key, name, value);
    return replaceAtomically(file(hive), hiveFile.serialize());
}

bool Registry::createKey(Hive hive, std::string_view key) {
    const auto hiveText = readHiveText(file(hive));
    if (!hiveText.text) return false;
    auto hiveFile = RegFile::parse(*hiveText.text, rootName(hive));
    // An existing key leaves the file untouched. This includes a key known only through a section
    // below it, which gets no section of its own here.
    if (hiveFile.keyExists(key)) return true;
    hiveFile.ensureKey(key);
    return replaceAtomically(file(hive), hiveFile.serialize());
}

}  // namespace levora::registry
