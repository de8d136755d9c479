/*
 * Looks up the built-in blank databases by file name, lists the tables their scripts create, and
 * writes them to disk as files. All of it runs over the one list from blankDatabases(), so
 * checking, creating and lookup agree on names and order. Creation goes in two passes, first
 * checking every target and then creating, with the files made so far removed on failure.
 */
#include "data/blank/BlankDatabases.h"

#include "platform/basic/Error.h"
#include "platform/db/Connection.h"
#include "platform/db/Value.h"

#include <string>
#include <system_error>
#include <vector>

namespace levora::blank {

namespace {

std::string quoted(const std::filesystem::path& path) { return "\"" + path.string() + "\""; }

}  // namespace

std::string_view blankScript(std::string_view fileName) {
    for (const BlankDatabase& database : blankDatabases()) {
        if (database.fileName == fileName) return database.script;
    }
    throw RuntimeError(err::BadFileName,
                       "Bad file name: \"" + std::string(fileName) + "\" is no blank database");
}

std::vector<std::string> blankTables(std::string_view fileName) {
    constexpr std::string_view Create = "CREATE TABLE ";
    const std::string_view script = blankScript(fileName);
    std::vector<std::string> tables;
    for (std::size_t at = script.find(Create); at != std::string_view::npos;
         at = script.find(Create, at)) {
        // Step past the keyword to the name, which ends at "]" if bracketed, else at a space or
        // "(". In "CREATE TABLE [Bank List] (" the name starts at 14 and ends at 23, giving "Bank
        // List".
        at += Create.size();
        const bool bracketed = at < script.size() && script[at] == '[';
        const std::size_t start = bracketed ? at + 1 : at;
        const std::size_t end =
            bracketed ? script.find(']', start) : script.find_first_of(" (", start);
        if (end == std::string_view::npos) break;
        tables.emplace_back(script.substr(start, end - start));
        at = end;
    }
    return tables;
}

void createBlankDatabases(const std::filesystem::path& folder) {
    std::error_code error;
    if (!std::filesystem::is_directory(folder, error)) {
        throw RuntimeError(err::PathNotFound, "Path not found: " + quoted(folder));
    }
    // Check every file before creating any, so that a refusal changes nothing.
    for (const BlankDatabase& database : blankDatabases()) {
        const std::filesystem::path file = folder / database.fileName;
        // symlink_status does not follow links, so even a dangling link counts as an existing
        // file.
        if (std::filesystem::exists(std::filesystem::symlink_status(file, error))) {
            throw RuntimeError(
                db::dberr::FileAlreadyExists,
                "File already exists: " + quoted(file) + "; no database was created");
        }
    }
    std::vector<std::filesystem::path> created;
    try {
        for (const BlankDatabase& database : blankDatabases()) {
            const std::filesystem::path file = folder / database.fileName;
            db::Connection connection = db::Connection::createDatabase(file, database.script);
            // Recorded before close(), so that a failing close still gets the file removed.
            created.push_back(file);
            connection.close();
        }
    } catch (...) {
        // The error_code overload does not throw when a removal fails, so the original exception
        // is the one passed on.
        for (const std::filesystem::path& file : created) std::filesystem::remove(file, error);
        throw;
    }
}

}  // namespace levora::blank
