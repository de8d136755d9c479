#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "formba/screen/frmFormBA.h"
#include "legacy/LegacyFormBA.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"
#include "tests/formba/screen/FormBAFixture.h"
#include "tests/shell/StartFormFixture.h"

namespace levora::legacy::test {

// The earlier edition's Form BA screen: the real window, in that edition.
using Screen = formba::frmFormBA;

// The earlier edition started for an assessee over updated databases, with
// the real Form BA screen and the earlier edition's part of it registered as
// its program registers them.
class LegacyTest : public shell::test::StartFormTest {
  public:
    LegacyTest() { formba::test::updateToCurrentLayout(install); }

    shell::frmWealthMain& startLegacy(
        std::string_view commandLine = "2013-2014 1234 Individual X 0") {
        makeApp(shell::Edition::Legacy, commandLine);
        formba::registerFormBAForms(*app, {earlierEditionFormBA(*app)});
        return app->form<shell::frmWealthMain>(shell::WealthMainFormName);
    }

    // The screen, loaded and shown.
    Screen& screen() {
        auto& s = app->form<Screen>(FormBAFormName);
        if (!s.visible()) s.show();
        return s;
    }

    // Selects the tab pages a control stands on, as a person does before
    // working in it.
    static void showPageOf(ui::Control& control) {
        for (ui::Control* c = &control; c->container() != nullptr; c = c->container())
            if (auto* tabs = dynamic_cast<ui::TabControl*>(c->container());
                tabs && c->tabPage() >= 0)
                tabs->setTab(c->tabPage());
    }

    LegacyFormBA handlers() {
        Screen& s = screen();
        return LegacyFormBA(*app, s, s.blnFormBAChanged);
    }
};

}  // namespace levora::legacy::test
