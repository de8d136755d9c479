// levora-make-blank <folder>: writes the eight blank databases of an
// installation into an existing folder, never over existing files.

#include "data/blank/BlankDatabases.h"
#include "platform/basic/Error.h"

#include <exception>
#include <filesystem>
#include <iostream>

// The exit status is 2 for a wrong argument count, 1 when creation fails and 0 on success.
// Failures go to standard error, the created paths to standard output.
int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::cerr << "usage: levora-make-blank <folder>\n"
                     "Creates the blank databases of an installation in an existing folder.\n";
        return 2;
    }
    const std::filesystem::path folder = argv[1];
    try {
        levora::blank::createBlankDatabases(folder);
    } catch (const levora::RuntimeError& error) {
        std::cerr << "levora-make-blank: " << error.description() << " (error " << error.number()
                  << ")\n";
        return 1;
    } catch (const std::exception& error) {
        std::cerr << "levora-make-blank: " << error.what() << '\n';
        return 1;
    }
    // Reached only after every database was created, so a failed run never lists a file as
    // created.
    for (const levora::blank::BlankDatabase& database : levora::blank::blankDatabases()) {
        std::cout << "created " << (folder / database.fileName).string() << '\n';
    }
    return 0;
}
