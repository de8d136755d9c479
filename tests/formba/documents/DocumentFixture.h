#pragma once

#include <map>
#include <string>
#include <string_view>

#include "formba/documents/FormBADocuments.h"
#include "tests/formba/documents/SampleReturn.h"
#include "tests/formba/screen/FormBAFixture.h"

namespace levora::formba::test {

// What every control of the window shows, by name: texts, list entries,
// ticks and every grid cell ("sprX(col,row)").
using Snapshot = std::map<std::string, std::string>;
Snapshot snapshot(const ui::Form& form);
// The names whose value differs, each with "before -> after".
std::map<std::string, std::string> differences(const Snapshot& before, const Snapshot& after);

// The return window with its document commands, over a temporary
// installation whose database folder has the ITR folder.
class DocumentTest : public FormBATest {
  public:
    DocumentTest();
    frmFormBA& openReturn();
    frmFormBA& window() { return app->form<frmFormBA>(FormBAFormName); }
    // Closes the window and opens it again, as the start form's button does.
    frmFormBA& reopen();
    std::filesystem::path itr() const { return install.databaseFolder() / "ITR"; }
    std::string readFile(const std::filesystem::path& path) const;
    void writeFile(const std::filesystem::path& path, std::string_view text) const;
};

}  // namespace levora::formba::test
