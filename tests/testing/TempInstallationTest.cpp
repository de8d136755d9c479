/*
 * Checks the temporary installation that other tests run on: its database files, its two registry
 * hives, and the folder value that leads programs from one to the other. The installation does its
 * work in its constructor and undoes it in its destructor, so the tests put it in an inner block
 * and look at the disk or the environment afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/db/Connection.h"
#include "platform/db/Recordset.h"
#include "platform/registry/Registry.h"
#include "testing/TempInstallation.h"

namespace levora::testing {
namespace {

using registry::Hive;

constexpr std::array<std::string_view, 8> DatabaseFiles{
    "LVWTax.mdb", "Assessee.mdb",         "LVIT.mdb",           "LVForms.mdb", "LVAdmin.mdb",
    "LVFBT.mdb",  "Fiscal Workbench.mdb", "Return Composer.mdb"};

// Keeps an unset variable (nullopt) apart from an empty one, and copies the text, since a later
// setenv may invalidate the pointer from getenv.
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? std::optional<std::string>(value) : std::nullopt;
}

TEST(TempInstallationTest, HoldsTheDatabasesAndARegistryNamingTheirFolder) {
    // Declared outside the block so that the path is still known once the installation is gone.
    std::filesystem::path root;
    {
        TempInstallation installation;
        root = installation.root();
        for (std::string_view file : DatabaseFiles) {
            SCOPED_TRACE(file);
            EXPECT_TRUE(std::filesystem::is_regular_file(installation.databaseFile(file)));
            // Closed again at the end of each pass, well before the folder is removed.
            db::Connection connection = installation.open(file);
            EXPECT_TRUE(connection.isOpen());
        }
        EXPECT_TRUE(std::filesystem::is_directory(installation.programFolder()));
        EXPECT_TRUE(std::filesystem::is_regular_file(installation.hiveFile(Hive::CurrentUser)));
        EXPECT_TRUE(std::filesystem::is_regular_file(installation.hiveFile(Hive::LocalMachine)));
        // Joined the way the programs join it, the value finds the databases.
        const std::string dbPath =
            installation.registry().readText(Hive::CurrentUser, shell::SharedKey, "LVDBPath");
        EXPECT_TRUE(std::filesystem::is_regular_file(dbPath + "/" + "LVWTax.mdb"));
    }
    EXPECT_FALSE(std::filesystem::exists(root));
}

TEST(TempInstallationTest, OptionsLeaveOutDatabasesAndTheFolderValue) {
    TempInstallation installation({.databases = false, .dbPathValue = false});
    EXPECT_TRUE(std::filesystem::is_empty(installation.databaseFolder()));
    // query tells a missing value from an empty one, which readText could not show here; the key
    // itself must still exist.
    EXPECT_EQ(installation.registry().query(Hive::CurrentUser, shell::SharedKey, "LVDBPath"),
              std::nullopt);
    EXPECT_TRUE(installation.registry().keyExists(Hive::CurrentUser, shell::SharedKey));
}

TEST(TempInstallationTest, PointsTheEnvironmentAtItsHivesWhileItLives) {
    // The two variables cover both cases of putting back: this one is left however the test run
    // found it, set or not, while the other gets a known value first.
    const std::optional<std::string> before = environment("LEVORA_HKCU");
    ::setenv("LEVORA_HKLM", "/somewhere/else.reg", 1);
    {
        TempInstallation installation({.environment = true});
        const registry::Registry found = registry::Registry::fromEnvironment();
        EXPECT_EQ(found.file(Hive::CurrentUser), installation.hiveFile(Hive::CurrentUser));
        EXPECT_EQ(found.file(Hive::LocalMachine), installation.hiveFile(Hive::LocalMachine));
        // Read through a second Registry object, so the value must have reached the hive file and
        // not just the installation's own registry.
        EXPECT_NE(found.readText(Hive::CurrentUser, shell::SharedKey, "LVDBPath"), "");
    }
    EXPECT_EQ(environment("LEVORA_HKCU"), before);
    EXPECT_EQ(environment("LEVORA_HKLM"), "/somewhere/else.reg");
    ::unsetenv("LEVORA_HKLM");
}

}  // namespace
}  // namespace levora::testing
