#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/Connection.h"
#include "platform/registry/Registry.h"
#include "shell/modules/RegKeys.h"
#include "testing/TempFolder.h"

namespace levora::testing {

struct TempInstallationOptions {
    // Create the eight blank databases in the database folder.
    bool databases = true;
    // Write the current user's "LVDBPath" naming the database folder.
    bool dbPathValue = true;
    // Point LEVORA_HKCU and LEVORA_HKLM at the installation's hive files while
    // it lives, for code that finds the registry through the environment.
    bool environment = false;
};

// A throw-away installation of the suite in a fresh temporary folder:
//   <root>/Databases/   the database files
//   <root>/Program/     the program folder (error log, shipped files)
//   <root>/Registry/    HKEY_CURRENT_USER.reg and HKEY_LOCAL_MACHINE.reg
// "LVDBPath" holds the database folder without a trailing separator, as the
// suite stores it; the programs append the separator themselves.
// Everything is removed, and the environment restored, on destruction.
class TempInstallation {
  public:
    using Options = TempInstallationOptions;

    explicit TempInstallation(Options options = {});
    ~TempInstallation();
    TempInstallation(const TempInstallation&) = delete;
    TempInstallation& operator=(const TempInstallation&) = delete;

    const std::filesystem::path& root() const { return root_.path(); }
    std::filesystem::path databaseFolder() const { return root() / "Databases"; }
    std::filesystem::path programFolder() const { return root() / "Program"; }
    std::filesystem::path hiveFile(registry::Hive hive) const { return registry_.file(hive); }
    // The registry over the installation's hive files.
    registry::Registry& registry() { return registry_; }

    // The path of one database file ("LVWTax.mdb").
    std::filesystem::path databaseFile(std::string_view fileName) const;
    // An open connection to one database file.
    db::Connection open(std::string_view fileName) const;

  private:
    void setEnvironment(const char* name, const std::filesystem::path& value);
    void restoreEnvironment() noexcept;

    TempFolder root_;
    registry::Registry registry_;
    struct SavedVariable {
        std::string name;
        std::optional<std::string> value;
    };
    std::vector<SavedVariable> savedEnvironment_;
};

// The rows a query returns, each as its fields' texts joined with "|" (a
// null as "").
std::vector<std::string> rowTexts(db::Connection& connection, const std::string& sql);

}  // namespace levora::testing
