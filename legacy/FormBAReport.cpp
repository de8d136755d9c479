// The earlier edition's printed Form BA: its three filled sections copy the
// Form BA screen into the layout's objects whenever the engine formats them.

#include "legacy/FormBAReport.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <span>
#include <string>

#include "legacy/LegacyFormBA.h"
#include "platform/basic/Conversions.h"
#include "platform/basic/Strings.h"
#include "platform/report/LayoutFile.h"
#include "platform/ui/Grid.h"
#include "shell/modules/LevoraMod.h"

namespace levora::legacy {

namespace {

// The one-character text that the layout's tick objects print as a tick.
constexpr std::string_view Tick = "\xC3\xBC";

struct Code {
    std::string_view text;
    std::string_view code;
};

constexpr auto StatusCodes = std::to_array<Code>({
    {"Individual", "1"},
    {"Hindu Undivided Family", "2"},
    {"Companies", "3"},
});

constexpr auto ResidentialStatusCodes = std::to_array<Code>({
    {"Resident", "1"},
    {"Non-Resident", "2"},
    {"R-NOR", "3"},
});

enum class Print {
    AsShown,       // the control's text unchanged
    Upper,         // in capitals
    Tick,          // a tick when the box is ticked
    TickWhenText,  // a tick when the control shows `text`
    Code,          // the code of the control's text, nothing for another text
    Sex,           // "M" or "F" for an individual, else empty
    AddressLine4,  // the fourth line, then ", " and the state when one is chosen
    Words,         // the amount in words
    Cell,          // the cell (col, row) of the grid `control`
};

struct Step {
    const char* object;
    const char* control;
    Print rule;
    std::string_view text = {};
    std::span<const Code> codes = {};
    int col = 0;
    int row = 0;
};

constexpr const char* Prepaid = "sprPrepaidTaxAndInterest";

// Items 1 to 27 of the return, in the order they are written.
const auto GeneralSteps = std::to_array<Step>({
    {"txtPAN", "mskPAN", Print::Upper},
    {"txtName", "txtName", Print::Upper},
    {"tckAddrRes", "chkAddrRes", Print::Tick},
    {"tckAddrOffice", "chkAddrOffice", Print::Tick},
    {"txtAddress1", "txtAddress1", Print::Upper},
    {"txtAddress2", "txtAddress2", Print::Upper},
    {"txtAddress3", "txtAddress3", Print::Upper},
    {"txtAddress4", "txtAddress4", Print::AddressLine4},
    {"txtPin", "mskPin", Print::AsShown},
    {"txtTelephone", "mskPhone", Print::AsShown},
    {"txtFax", "txtFax", Print::AsShown},
    {"txtSex", "cboStatus", Print::Sex},
    {"txtDOB", "mskDOB", Print::AsShown},
    {"txtStatus", "cboStatus", Print::Code, {}, StatusCodes},
    {"tckChangeAddressYes", "chkChangeAddressYes", Print::Tick},
    {"tckChangeAddressNo", "chkChangeAddressNo", Print::Tick},
    {"tckAddrChangeRes", "chkAddrChangeRes", Print::Tick},
    {"tckAddrChangeOffice", "chkAddrChangeOffice", Print::Tick},
    {"txtWard", "txtWard", Print::Upper},
    {"txtOldWard", "txtOldWard", Print::Upper},
    {"txtValuationDate", "mskValuationDate", Print::AsShown},
    {"txtAY", "mskAY", Print::AsShown},
    {"txtResStatus", "cboResStatus", Print::Code, {}, ResidentialStatusCodes},
    {"tckFirstReturnYes", "chkFirstReturnYes", Print::Tick},
    {"tckFirstReturnNo", "chkFirstReturnNo", Print::Tick},
    {"tckOriginal", "cboReturnType", Print::TickWhenText, "Original"},
    {"tckRevised", "cboReturnType", Print::TickWhenText, "Revised"},
    {"txtReturnSection", "cboReturnTypeSection", Print::AsShown},
    {"txtReceiptNo", "txtReceiptNo", Print::AsShown},
    {"txtOriFillDate", "mskOriFillDate", Print::AsShown},
    {"tckAssessedToITYes", "chkAssessedToITYes", Print::Tick},
    {"tckAssessedToITNo", "chkAssessedToITNo", Print::Tick},
    {"txtAggImmovable", "txtAggImmovableProperty", Print::AsShown},
    {"txtAggMovable", "txtAggMovableProperty", Print::AsShown},
    {"txtInducible", "txtInducibleNetWealth", Print::AsShown},
    {"txtAggInterest", "txtAggValueOfInterest", Print::AsShown},
    {"txtNetWealth", "txtNETWEALTHInFigure", Print::AsShown},
    {"txtNetWealthWords", "txtNETWEALTHInFigure", Print::Words},
    {"txtNetWealthTax", "txtNetZizaraZez", Print::AsShown},
    {"txtLateFilingInterest", "txtLateFilingInterest", Print::AsShown},
    {"txtTotalTaxInterest", "txtTotalTaxAndInterest", Print::AsShown},
    {"txtPrepaidDate1", Prepaid, Print::Cell, {}, {}, 1, 1},
    {"txtPrepaidBank1", Prepaid, Print::Cell, {}, {}, 2, 1},
    {"txtPrepaidBSR1", Prepaid, Print::Cell, {}, {}, 3, 1},
    {"txtPrepaidAmount1", Prepaid, Print::Cell, {}, {}, 4, 1},
    {"txtPrepaidDate2", Prepaid, Print::Cell, {}, {}, 1, 2},
    {"txtPrepaidBank2", Prepaid, Print::Cell, {}, {}, 2, 2},
    {"txtPrepaidBSR2", Prepaid, Print::Cell, {}, {}, 3, 2},
    {"txtPrepaidAmount2", Prepaid, Print::Cell, {}, {}, 4, 2},
    {"txtPrepaidDate3", Prepaid, Print::Cell, {}, {}, 1, 3},
    {"txtPrepaidBank3", Prepaid, Print::Cell, {}, {}, 2, 3},
    {"txtPrepaidBSR3", Prepaid, Print::Cell, {}, {}, 3, 3},
    {"txtPrepaidAmount3", Prepaid, Print::Cell, {}, {}, 4, 3},
    // The total of every prepaid line, not only of the three printed ones.
    {"txtTotalPrepaid", "txtTotalPrepaidTax", Print::AsShown},
    {"txtBalance", "txtBalanceTaxAndInterest", Print::AsShown},
    {"txtRefund", "txtRefundAmount", Print::AsShown},
});

void setText(report::Section& section, const std::string& object, std::string text) {
    section.object(object).SetText(std::move(text));
}

std::string gridText(const ui::Form& screen, std::string_view grid, int col, int row) {
    auto& spr = screen.control<ui::Grid>(grid);
    spr.setRow(row);
    spr.setCol(col);
    return spr.text(col, row);
}

std::optional<std::string> amountInWords(std::string_view text) {
    const auto rupees = wholeRupees(text);
    if (!rupees) return std::nullopt;
    return shell::AmtToWords(*rupees);
}

void runStep(const ui::Form& screen, report::Section& section, const Step& step) {
    report::ReportObject& object = section.object(step.object);
    switch (step.rule) {
        case Print::AsShown:
            object.SetText(controlText(screen, step.control));
            return;
        case Print::Upper:
            object.SetText(basic::toUpper(controlText(screen, step.control)));
            return;
        case Print::Tick:
            if (isTicked(screen, step.control)) object.SetText(std::string(Tick));
            return;
        case Print::TickWhenText:
            if (controlText(screen, step.control) == step.text) object.SetText(std::string(Tick));
            return;
        case Print::Code: {
            const std::string text = controlText(screen, step.control);
            for (const Code& c : step.codes) {
                if (c.text == text) object.SetText(std::string(c.code));
            }
            return;
        }
        case Print::Sex: {
            const bool individual = screen.control<ui::ComboBox>(step.control).listIndex() == 0;
            object.SetText(!individual ? "" : controlText(screen, "cboSex") == "Male" ? "M" : "F");
            return;
        }
        case Print::AddressLine4: {
            std::string line = basic::toUpper(controlText(screen, step.control));
            const std::string state = controlText(screen, "cboState");
            if (!state.empty()) line += ", " + basic::toUpper(state);
            object.SetText(std::move(line));
            return;
        }
        case Print::Words:
            if (auto words = amountInWords(controlText(screen, step.control))) {
                object.SetText(std::move(*words));
            }
            return;
        case Print::Cell:
            object.SetText(gridText(screen, step.control, step.col, step.row));
            return;
    }
}

ui::Form& formBAScreen(shell::App& app) { return app.form(FormBAFormName); }

}  // namespace

std::filesystem::path FormBALayoutPath(const std::filesystem::path& programFolder) {
    return programFolder / FormBAReportFolder / FormBALayoutFile;
}

std::optional<std::int32_t> wholeRupees(std::string_view text) {
    std::string number = basic::trim(text);
    // Digit grouping may stand between digits; anything else ends the match.
    std::string plain;
    for (std::size_t i = 0; i < number.size(); ++i) {
        const char c = number[i];
        const bool grouping = c == ',' && i > 0 && i + 1 < number.size() &&
                              std::isdigit(static_cast<unsigned char>(number[i - 1])) &&
                              std::isdigit(static_cast<unsigned char>(number[i + 1]));
        if (!grouping) plain += c;
    }
    std::size_t i = 0;
    if (i < plain.size() && (plain[i] == '-' || plain[i] == '+')) ++i;
    bool digits = false;
    bool point = false;
    for (; i < plain.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(plain[i]))) {
            digits = true;
        } else if (plain[i] == '.' && !point) {
            point = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    try {
        return basic::toInt32(std::strtod(plain.c_str(), nullptr));
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

report::Report FormBA(shell::App& app) {
    report::Report formBA = report::loadReport(FormBALayoutPath(app.programFolder()));
    formBA.section("General").onFormat = [&app](report::Section& s) { General_Format(app, s); };
    formBA.section("NetWealthandTaxStatementPart1").onFormat = [&app](report::Section& s) {
        NetWealthandTaxStatementPart1_Format(app, s);
    };
    formBA.section("NetWealthandTaxStatementPart2").onFormat = [&app](report::Section& s) {
        NetWealthandTaxStatementPart2_Format(app, s);
    };
    return formBA;
}

void General_Format(shell::App& app, report::Section& section) {
    const ui::Form& screen = formBAScreen(app);
    // Every item stands alone: one that cannot be read keeps its object's text.
    for (const Step& step : GeneralSteps) {
        try {
            runStep(screen, section, step);
        } catch (const RuntimeError&) {
        }
    }
}

void NetWealthandTaxStatementPart1_Format(shell::App& app, report::Section& section) {
    const ui::Form& screen = formBAScreen(app);

    // Immovable property: count and sum the rows of each kind.
    constexpr const char* Immovable = "sprImmovableProperty";
    struct Kind {
        const char* text;
        const char* prefix;
        int rows = 0;
        double value = 0, debts = 0, net = 0;
    };
    std::array<Kind, 2> kinds{{{"Building(s)", "txtBuilding"}, {"Urban Land", "txtUrbanLand"}}};
    const auto& immovable = screen.control<ui::Grid>(Immovable);
    int last = immovable.dataRowCnt();
    for (int row = 1; row <= last; ++row) {
        const std::string type = gridText(screen, Immovable, 1, row);
        for (Kind& k : kinds) {
            if (type != k.text) continue;
            ++k.rows;
            k.value += basic::val(immovable.value(4, row));
            k.debts += basic::val(immovable.value(5, row));
            k.net += basic::val(immovable.value(6, row));
        }
    }
    const auto named = [](const Kind& k, const char* what) { return std::string(k.prefix) + what; };
    if (kinds[0].rows > 1 || kinds[1].rows > 1) {
        section.object("txtImmovableNote").Suppress = false;
        for (const Kind& k : kinds) {
            setText(section, named(k, "Value"), basic::numberToText(k.value));
            setText(section, named(k, "Debts"), basic::numberToText(k.debts));
            setText(section, named(k, "Net"), basic::numberToText(k.net));
        }
    } else {
        last = immovable.dataRowCnt();
        for (int row = 1; row <= last; ++row) {
            const std::string type = gridText(screen, Immovable, 1, row);
            for (const Kind& k : kinds) {
                if (type != k.text) continue;
                setText(section, named(k, "Address"), gridText(screen, Immovable, 3, row));
                setText(section, named(k, "Value"), gridText(screen, Immovable, 4, row));
                setText(section, named(k, "Debts"), gridText(screen, Immovable, 5, row));
                setText(section, named(k, "Net"), gridText(screen, Immovable, 6, row));
            }
        }
    }
    setText(section, "txtImmovableTotal", basic::numberToText(kinds[1].net + kinds[0].net));

    // Movable property: the four fixed lines and the total.
    constexpr const char* Movable = "sprMovableProperty";
    for (int row = 1; row <= 4; ++row) {
        const std::string n = std::to_string(row);
        setText(section, "txtMovableValue" + n, gridText(screen, Movable, 2, row));
        setText(section, "txtMovableDebts" + n, gridText(screen, Movable, 3, row));
        setText(section, "txtMovableNet" + n, gridText(screen, Movable, 4, row));
    }
    setText(section, "txtMovableTotal", gridText(screen, Movable, 4, 5));

    // Net wealth of other persons: five lines, then the schedule's total.
    constexpr const char* Inducible = "sprInducibleNetWealth";
    constexpr std::array<const char*, 5> OtherColumns{
        "txtOtherName", "txtOtherRelation", "txtOtherValue", "txtOtherDebt", "txtOtherNet"};
    for (int row = 1; row <= 5; ++row) {
        for (int col = 1; col <= 5; ++col) {
            setText(section, OtherColumns[col - 1] + std::to_string(row),
                    gridText(screen, Inducible, col, row));
        }
    }
    setText(section, "txtOtherTotal", gridText(screen, Inducible, 5, 13));

    // Interest in a firm or association: the firms are the changes of the
    // firm's text down the grid, the partners the rows of the last one.
    constexpr const char* Interest = "sprAssetInterest";
    std::string previousFirm;
    int firms = 0;
    int rowsOfFirm = 0;
    last = screen.control<ui::Grid>(Interest).dataRowCnt();
    for (int row = 1; row <= last; ++row) {
        const std::string firm = gridText(screen, Interest, 1, row);
        if (firm != previousFirm) {
            previousFirm = firm;
            ++firms;
            rowsOfFirm = 1;
        } else {
            ++rowsOfFirm;
        }
    }
    if (firms <= 1 && rowsOfFirm <= 3) {
        constexpr std::array<std::pair<const char*, int>, 5> FirmObjects{{{"txtFirmName", 1},
                                                                          {"txtFirmRatio", 3},
                                                                          {"txtFirmValue", 4},
                                                                          {"txtFirmDebts", 5},
                                                                          {"txtFirmNet", 6}}};
        for (const auto& [object, col] : FirmObjects)
            setText(section, object, gridText(screen, Interest, col, 1));
        for (int row = 1; row <= 3; ++row)
            setText(section, "txtPartner" + std::to_string(row),
                    gridText(screen, Interest, 2, row));
    } else {
        section.object("txtFirmNote").Suppress = false;
    }
}

void NetWealthandTaxStatementPart2_Format(shell::App& app, report::Section& section) {
    const ui::Form& screen = formBAScreen(app);
    constexpr int PrintedRows = 5;

    constexpr const char* Exempt = "sprAssetsClaimedExempt";
    if (screen.control<ui::Grid>(Exempt).dataRowCnt() > PrintedRows) {
        section.object("txtExemptNote").Suppress = false;
    } else {
        constexpr std::array<const char*, 4> ExemptColumns{"txtExemptDesc", "txtExemptValue",
                                                           "txtExemptDebt", "txtExemptReason"};
        for (int row = 1; row <= PrintedRows; ++row) {
            for (int col = 1; col <= 4; ++col) {
                setText(section, ExemptColumns[col - 1] + std::to_string(row),
                        gridText(screen, Exempt, col, row));
            }
        }
    }

    constexpr const char* Documents = "sprDocumentsAttached";
    if (screen.control<ui::Grid>(Documents).dataRowCnt() > PrintedRows) {
        section.object("txtDocNote").Suppress = false;
    } else {
        for (int row = 1; row <= PrintedRows; ++row) {
            const std::string n = std::to_string(row);
            setText(section, "txtDocDesc" + n, gridText(screen, Documents, 1, row));
            const std::string figure = gridText(screen, Documents, 2, row);
            setText(section, "txtDocFigure" + n, figure);
            // A figure that is no whole-rupee amount leaves its words as they are.
            if (figure.empty()) continue;
            if (auto words = amountInWords(figure)) setText(section, "txtDocWords" + n, *words);
        }
    }

    setText(section, "txtVerName", basic::toUpper(controlText(screen, "txtVerificationName")));
    setText(section, "txtVerFather", basic::toUpper(controlText(screen, "txtVerificationFather")));
    setText(section, "txtVerValuationDate", controlText(screen, "mskVerificationValuationDate"));
    setText(section, "txtVerAY", controlText(screen, "mskVerificationAY"));
    setText(section, "txtVerCapacity",
            basic::toUpper(controlText(screen, "txtVerificationCapacity")));
    setText(section, "txtVerDate", controlText(screen, "mskVerificationDate"));
    setText(section, "txtVerPlace", controlText(screen, "txtVerificationPlace"));
}

}  // namespace levora::legacy
