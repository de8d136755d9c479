/*
 * Builds a temporary installation with its folders, optional blank databases and a registry kept
 * in two hive files. The constructor works from folders to registry to environment; setEnvironment
 * notes each old value in savedEnvironment_, and restoreEnvironment puts them back. rowTexts
 * stands apart and turns query rows into strings a test can compare.
 */
#include "testing/TempInstallation.h"

#include <stdlib.h>

#include <stdexcept>

#include "data/blank/BlankDatabases.h"
#include "platform/db/Recordset.h"

namespace levora::testing {

// root_ is declared before registry_, so root() can already be used in the initialiser; swapping
// the two members would break this.
TempInstallation::TempInstallation(Options options)
    : registry_(root() / "Registry" / "HKEY_CURRENT_USER.reg",
                root() / "Registry" / "HKEY_LOCAL_MACHINE.reg") {
    try {
        std::filesystem::create_directories(databaseFolder());
        std::filesystem::create_directories(programFolder());
        if (options.databases) blank::createBlankDatabases(databaseFolder());

        // Both hive files exist from the start, as on an installed computer.
        bool written = registry_.createKey(registry::Hive::CurrentUser, shell::SharedKey) &&
                       registry_.createKey(registry::Hive::LocalMachine, shell::SharedKey);
        if (options.dbPathValue) {
            written = written && registry_.setString(registry::Hive::CurrentUser, shell::SharedKey,
                                                     "LVDBPath", databaseFolder().string());
        }
        if (!written) throw std::runtime_error("cannot write the registry in " + root().string());

        if (options.environment) {
            setEnvironment("LEVORA_HKCU", hiveFile(registry::Hive::CurrentUser));
            setEnvironment("LEVORA_HKLM", hiveFile(registry::Hive::LocalMachine));
        }
    } catch (...) {
        // A constructor that throws gets no destructor call, so the environment is restored here.
        // Members already built, such as root_, are still destroyed.
        restoreEnvironment();
        throw;
    }
}

TempInstallation::~TempInstallation() { restoreEnvironment(); }

std::filesystem::path TempInstallation::databaseFile(std::string_view fileName) const {
    return databaseFolder() / fileName;
}

db::Connection TempInstallation::open(std::string_view fileName) const {
    db::Connection connection;
    connection.open(databaseFile(fileName));
    return connection;
}

void TempInstallation::setEnvironment(const char* name, const std::filesystem::path& value) {
    const char* previous = std::getenv(name);
    // The old value is copied before setenv can overwrite it. An unset variable is kept as
    // nullopt, distinct from one set to an empty text.
    savedEnvironment_.push_back(
        {name, previous ? std::optional<std::string>(previous) : std::nullopt});
    ::setenv(name, value.c_str(), 1);
}

void TempInstallation::restoreEnvironment() noexcept {
    // Going backwards lets the oldest saved value win if one name was set twice.
    for (auto it = savedEnvironment_.rbegin(); it != savedEnvironment_.rend(); ++it) {
        if (it->value) {
            ::setenv(it->name.c_str(), it->value->c_str(), 1);
        } else {
            ::unsetenv(it->name.c_str());
        }
    }
    savedEnvironment_.clear();
}

std::vector<std::string> rowTexts(db::Connection& connection, const std::string& sql) {
    std::vector<std::string> rows;
    db::Recordset rs;
    rs.open(sql, connection);
    for (; !rs.eof(); rs.moveNext()) {
        std::string line;
        // A null between a and c gives "a||c"; a row whose single field is null still adds an
        // empty string.
        for (std::size_t i = 0; i < rs.fieldCount(); ++i)
            line += (i ? "|" : "") + rs.field(i).textOr("");
        rows.push_back(line);
    }
    return rows;
}

}  // namespace levora::testing
