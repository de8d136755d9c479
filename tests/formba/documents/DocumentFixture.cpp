/*
 * Turns a form's controls into a name-to-text map and compares two such maps, so a test can state
 * exactly what a document command changed on screen. The fixture methods start the app on a
 * temporary installation, open the return window through the start form's button, and read or
 * write files byte for byte.
 */
#include "tests/formba/documents/DocumentFixture.h"

#include <fstream>
#include <iterator>

#include "shell/frmITMDIParent.h"

namespace levora::formba::test {

Snapshot snapshot(const ui::Form& form) {
    Snapshot s;
    for (ui::Control* c : form.controls()) {
        const std::string& name = c->name();
        if (auto* t = dynamic_cast<ui::TextBox*>(c)) {
            s[name] = t->text();
        } else if (auto* m = dynamic_cast<ui::MaskedBox*>(c)) {
            s[name] = m->text();
        } else if (auto* b = dynamic_cast<ui::ComboBox*>(c)) {
            s[name] = b->text();
        } else if (auto* k = dynamic_cast<ui::CheckBox*>(c)) {
            s[name] = std::to_string(k->value());
        } else if (auto* g = dynamic_cast<ui::Grid*>(c)) {
            // Rows and columns count from 1, and empty cells are left out, so a missing key means
            // an empty cell.
            for (int r = 1; r <= g->maxRows(); ++r)
                for (int col = 1; col <= g->maxCols(); ++col) {
                    const std::string text = g->text(col, r);
                    if (!text.empty())
                        s[name + "(" + std::to_string(col) + "," + std::to_string(r) + ")"] = text;
                }
        }
    }
    return s;
}

// A missing name counts as empty text, which matches the cells snapshot() leaves out: a cell
// filled with 5 gives " -> 5", a cleared one "5 -> ".
std::map<std::string, std::string> differences(const Snapshot& before, const Snapshot& after) {
    std::map<std::string, std::string> out;
    auto value = [](const Snapshot& s, const std::string& k) {
        const auto it = s.find(k);
        return it == s.end() ? std::string() : it->second;
    };
    for (const auto& [k, v] : before)
        if (value(after, k) != v) out[k] = v + " -> " + value(after, k);
    // Catches names found only in the later snapshot, which the first loop cannot see.
    for (const auto& [k, v] : after)
        if (!before.contains(k) && !v.empty()) out[k] = " -> " + v;
    return out;
}

DocumentTest::DocumentTest() { std::filesystem::create_directories(itr()); }

frmFormBA& DocumentTest::openReturn() {
    app = std::make_unique<shell::App>(
        shell::Edition::Current,
        shell::AppServices{install.registry(), dialogs, clock, launcher, install.programFolder()});
    app->setCommandLine("2014-2015 1234 Individual X 0");
    app->computerNameSource = [] { return std::string("ACCTS-PC"); };
    shell::registerShellForms(*app);
    registerFormBAForms(*app, {FormBADocumentsExtension()});
    startForm().cmdformBA_Click();
    return window();
}

frmFormBA& DocumentTest::reopen() {
    // Keeps the same app, unlike openReturn(), which builds a new one.
    window().unload();
    app->forms().doEvents();
    startForm().cmdformBA_Click();
    return window();
}

std::string DocumentTest::readFile(const std::filesystem::path& path) const {
    // Binary mode keeps line endings as stored; a file that cannot be opened reads as an empty
    // string.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void DocumentTest::writeFile(const std::filesystem::path& path, std::string_view text) const {
    // Replaces earlier content; the parent folder must already exist.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

}  // namespace levora::formba::test
