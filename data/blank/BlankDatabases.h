#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace levora::blank {

// One database of a blank installation: its file name in the database folder
// and the SQL script that lays it out as it is before the update utility runs.
struct BlankDatabase {
    std::string_view fileName;
    std::string_view script;
};

// The eight databases of an installation, in a fixed order. The scripts are
// built into the program, so no file has to be found at run time.
std::span<const BlankDatabase> blankDatabases() noexcept;

// The script of the database with this file name ("LVWTax.mdb"), compared
// exactly. A name that is none of the eight fails with 64 (bad file name).
std::string_view blankScript(std::string_view fileName);

// The tables that the blank script of this file name creates, as the script
// names them (without brackets), in its order. A name that is none of the
// eight fails as blankScript does.
std::vector<std::string> blankTables(std::string_view fileName);

// Creates the eight database files in an existing folder. Nothing is created
// when the folder is missing (76) or when any of the files exists already (58):
// an installation's data is never overwritten. When a database cannot be
// created part-way, the files this call has created are removed again, so a
// failure leaves the folder as it was.
void createBlankDatabases(const std::filesystem::path& folder);

}  // namespace levora::blank
