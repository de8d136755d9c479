// The floor of an LVIT Update run with nothing to do, as a process of its own:
// SQLite opens the eight database files of the folder read-write, reads their
// schema and closes them. Nothing else: no registry, no Qt, no update steps.
// Time it as a whole process beside `lvit-update` on the same folder, which is
// up to date already (its second run), e.g. with /usr/bin/time or hyperfine.
// lvit-update-floor-qt is the same program with the Qt libraries loaded that
// lvit-update links for its message boxes: the difference is their loading.
//
// Usage: lvit-update-floor <database folder>

#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace {

constexpr const char* Files[] = {"LVAdmin.mdb",          "LVIT.mdb",
                                 "LVForms.mdb",          "LVFBT.mdb",
                                 "LVWTax.mdb",           "Return Composer.mdb",
                                 "Fiscal Workbench.mdb", "Assessee.mdb"};

}  // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: lvit-update-floor <database folder>\n");
        return 2;
    }
    int failures = 0;
    for (const char* name : Files) {
        const std::string file = std::string(argv[1]) + "/" + name;
        sqlite3* handle = nullptr;
        if (sqlite3_open_v2(file.c_str(), &handle, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK ||
            sqlite3_exec(handle, "SELECT * FROM sqlite_schema", nullptr, nullptr, nullptr) !=
                SQLITE_OK) {
            std::fprintf(stderr, "%s: %s\n", file.c_str(), sqlite3_errmsg(handle));
            ++failures;
        }
        sqlite3_close(handle);
    }
    return failures == 0 ? 0 : 1;
}
