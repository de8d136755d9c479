// The earlier edition's printed Form BA: its three filled sections copy the
// Form BA screen into the layout's objects whenever the engine formats them.

#include "legacy/FormBAReport.h"

#include <array>
#include <cctype>
#include <cstdlib>
#include <optional>
#include <string>

#include "formba/screen/PrintedFields.h"
#include "legacy/LegacyFormBA.h"
#include "platform/basic/Conversions.h"
#include "platform/basic/Strings.h"
#include "platform/report/LayoutFile.h"
#include "platform/ui/Grid.h"
#include "shell/modules/LevoraMod.h"

namespace levora::legacy {

namespace {

using formba::cellText;
using formba::OnFailure;
using formba::Print;
using formba::PrintedCode;
using formba::PrintedField;
using formba::printFields;

// Maps the text chosen in cboStatus to the digit printed in txtStatus, so "Companies" prints 3.
// The texts must match the entries of the screen's list.
constexpr PrintedCode StatusCodes[] = {
    {"Individual", "1"},
    {"Hindu Undivided Family", "2"},
    {"Companies", "3"},
};

constexpr PrintedCode ResidentialStatusCodes[] = {
    {"Resident", "1"},
    {"Non-Resident", "2"},
    {"R-NOR", "3"},
};

// Joins the parsing and the wording of an amount. An empty result means the text was no amount,
// and the callers pass that on or skip the object instead of printing words for zero.
std::optional<std::string> amountInWords(std::string_view text) {
    const auto rupees = wholeRupees(text);
    if (!rupees) return std::nullopt;
    return shell::AmtToWords(*rupees);
}

// "M" or "F" for an individual (the first entry of the status list `control`), else empty.
std::optional<std::string> printedSex(const ui::Form& screen, std::string_view control) {
    // The test goes by list position, not text, so it depends on the individual entry staying
    // first in the list. Other positions give an empty string, which is still a value, unlike the
    // nullopt printedWords can return.
    const bool individual = screen.control<ui::ComboBox>(control).listIndex() == 0;
    return std::string(!individual ? "" : controlText(screen, "cboSex") == "Male" ? "M" : "F");
}

// The fourth address line in capitals, then ", " and the state when one is chosen.
std::optional<std::string> printedAddressLine4(const ui::Form& screen, std::string_view control) {
    // The state comes from a second control that the field table does not name. "Sector 5" with
    // the state "Kerala" becomes "SECTOR 5, KERALA".
    std::string line = basic::toUpper(controlText(screen, control));
    const std::string state = controlText(screen, "cboState");
    if (!state.empty()) line += ", " + basic::toUpper(state);
    return line;
}

// The amount in words; nothing for a text that is no whole-rupee amount.
std::optional<std::string> printedWords(const ui::Form& screen, std::string_view control) {
    return amountInWords(controlText(screen, control));
}

constexpr auto Upper = Print::Upper;
constexpr auto Tick = Print::Tick;
constexpr auto When = Print::TickWhenText;
constexpr auto Code = Print::Code;
constexpr auto Cell = Print::Cell;
constexpr auto Computed = Print::Computed;

// In the table below a row names the layout object first and the screen control second. Cell rows
// end with the grid column and then the grid row, so 4, 2 is the amount column of the second
// prepaid line.
constexpr const char* Prepaid = "sprPrepaidTaxAndInterest";

// Items 1 to 27 of the return, in the order they are written.
constexpr PrintedField GeneralFields[] = {
    {"txtPAN", "mskPAN", Upper},
    {"txtName", "txtName", Upper},
    {"tckAddrRes", "chkAddrRes", Tick},
    {"tckAddrOffice", "chkAddrOffice", Tick},
    {"txtAddress1", "txtAddress1", Upper},
    {"txtAddress2", "txtAddress2", Upper},
    {"txtAddress3", "txtAddress3", Upper},
    {"txtAddress4", "txtAddress4", Computed, {}, {}, 0, 0, printedAddressLine4},
    {"txtPin", "mskPin"},
    {"txtTelephone", "mskPhone"},
    {"txtFax", "txtFax"},
    {"txtSex", "cboStatus", Computed, {}, {}, 0, 0, printedSex},
    {"txtDOB", "mskDOB"},
    {"txtStatus", "cboStatus", Code, {}, StatusCodes},
    {"tckChangeAddressYes", "chkChangeAddressYes", Tick},
    {"tckChangeAddressNo", "chkChangeAddressNo", Tick},
    {"tckAddrChangeRes", "chkAddrChangeRes", Tick},
    {"tckAddrChangeOffice", "chkAddrChangeOffice", Tick},
    {"txtWard", "txtWard", Upper},
    {"txtOldWard", "txtOldWard", Upper},
    {"txtValuationDate", "mskValuationDate"},
    {"txtAY", "mskAY"},
    {"txtResStatus", "cboResStatus", Code, {}, ResidentialStatusCodes},
    {"tckFirstReturnYes", "chkFirstReturnYes", Tick},
    {"tckFirstReturnNo", "chkFirstReturnNo", Tick},
    {"tckOriginal", "cboReturnType", When, "Original"},
    {"tckRevised", "cboReturnType", When, "Revised"},
    {"txtReturnSection", "cboReturnTypeSection"},
    {"txtReceiptNo", "txtReceiptNo"},
    {"txtOriFillDate", "mskOriFillDate"},
    {"tckAssessedToITYes", "chkAssessedToITYes", Tick},
    {"tckAssessedToITNo", "chkAssessedToITNo", Tick},
    {"txtAggImmovable", "txtAggImmovableProperty"},
    {"txtAggMovable", "txtAggMovableProperty"},
    {"txtInducible", "txtInducibleNetWealth"},
    {"txtAggInterest", "txtAggValueOfInterest"},
    {"txtNetWealth", "txtNETWEALTHInFigure"},
    {"txtNetWealthWords", "txtNETWEALTHInFigure", Computed, {}, {}, 0, 0, printedWords},
    {"txtNetWealthTax", "txtNetZizaraZez"},
    {"txtLateFilingInterest", "txtLateFilingInterest"},
    {"txtTotalTaxInterest", "txtTotalTaxAndInterest"},
    {"txtPrepaidDate1", Prepaid, Cell, {}, {}, 1, 1},
    {"txtPrepaidBank1", Prepaid, Cell, {}, {}, 2, 1},
    {"txtPrepaidBSR1", Prepaid, Cell, {}, {}, 3, 1},
    {"txtPrepaidAmount1", Prepaid, Cell, {}, {}, 4, 1},
    {"txtPrepaidDate2", Prepaid, Cell, {}, {}, 1, 2},
    {"txtPrepaidBank2", Prepaid, Cell, {}, {}, 2, 2},
    {"txtPrepaidBSR2", Prepaid, Cell, {}, {}, 3, 2},
    {"txtPrepaidAmount2", Prepaid, Cell, {}, {}, 4, 2},
    {"txtPrepaidDate3", Prepaid, Cell, {}, {}, 1, 3},
    {"txtPrepaidBank3", Prepaid, Cell, {}, {}, 2, 3},
    {"txtPrepaidBSR3", Prepaid, Cell, {}, {}, 3, 3},
    {"txtPrepaidAmount3", Prepaid, Cell, {}, {}, 4, 3},
    // The total of every prepaid line, not only of the three printed ones.
    {"txtTotalPrepaid", "txtTotalPrepaidTax"},
    {"txtBalance", "txtBalanceTaxAndInterest"},
    {"txtRefund", "txtRefundAmount"},
};

void setText(report::Section& section, const std::string& object, std::string text) {
    section.object(object).SetText(std::move(text));
}

// Written at the end of the Part 2 section, not by General_Format, although the rows have the same
// form as the general ones.
constexpr PrintedField VerificationFields[] = {
    {"txtVerName", "txtVerificationName", Upper},
    {"txtVerFather", "txtVerificationFather", Upper},
    {"txtVerValuationDate", "mskVerificationValuationDate"},
    {"txtVerAY", "mskVerificationAY"},
    {"txtVerCapacity", "txtVerificationCapacity", Upper},
    {"txtVerDate", "mskVerificationDate"},
    {"txtVerPlace", "txtVerificationPlace"},
};

// Looked up again at each formatting, so the section procedures need only the app and keep no
// reference to the form between calls.
ui::Form& formBAScreen(shell::App& app) { return app.form(FormBAFormName); }

}  // namespace

// Gathers the names of the controls the three section procedures read. The two field tables supply
// theirs, but the grids and combo boxes read directly in code are listed by hand, so a new direct
// read must be added here too. Names can repeat: cboStatus serves both the sex and the status, and
// the prepaid grid comes once for each of its twelve cells.
std::vector<std::string_view> printedControls() {
    // The procedures of General read the state and the sex beside their fields.
    std::vector<std::string_view> names{"cboState",
                                        "cboSex",
                                        "sprImmovableProperty",
                                        "sprMovableProperty",
                                        "sprInducibleNetWealth",
                                        "sprAssetInterest",
                                        "sprAssetsClaimedExempt",
                                        "sprDocumentsAttached"};
    for (const PrintedField& f : GeneralFields) names.push_back(f.control);
    for (const PrintedField& f : VerificationFields) names.push_back(f.control);
    return names;
}

std::filesystem::path FormBALayoutPath(const std::filesystem::path& programFolder) {
    return programFolder / FormBAReportFolder / FormBALayoutFile;
}

// Strips grouping commas, checks that the rest is an optional sign followed by digits with at most
// one point, and only then converts. "1,25,000" gives 125000; an empty text, a lone sign, letters
// or a second point give nullopt. A fraction passes the check, and toInt32 turns it into an
// integer.
std::optional<std::int32_t> wholeRupees(std::string_view text) {
    std::string number = basic::trim(text);
    // Digit grouping may stand between digits; anything else ends the match.
    std::string plain;
    for (std::size_t i = 0; i < number.size(); ++i) {
        const char c = number[i];
        // A comma is dropped only with a digit on both sides; group sizes are not checked, so
        // "1,2,3" reads as 123. In "12,,5" both commas stay and the scan below refuses the text.
        // The casts matter because isdigit is undefined for negative char values.
        const bool grouping = c == ',' && i > 0 && i + 1 < number.size() &&
                              std::isdigit(static_cast<unsigned char>(number[i - 1])) &&
                              std::isdigit(static_cast<unsigned char>(number[i + 1]));
        if (!grouping) plain += c;
    }
    std::size_t i = 0;
    if (i < plain.size() && (plain[i] == '-' || plain[i] == '+')) ++i;
    // Tracks that at least one digit was seen, since a text such as "-" or "." passes the
    // character checks without holding a number.
    bool digits = false;
    bool point = false;
    for (; i < plain.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(plain[i]))) {
            digits = true;
        } else if (plain[i] == '.' && !point) {
            point = true;
        } else {
            // Refusing other characters here keeps out forms that strtod would accept, such as
            // "1e5" or "0x10".
            return std::nullopt;
        }
    }
    if (!digits) return std::nullopt;
    try {
        // The scan sets no limit on length, so the number may not fit: 3000000000 is above the
        // int32 maximum of 2147483647. A conversion that raises RuntimeError counts as no amount
        // instead of stopping the caller.
        return basic::toInt32(std::strtod(plain.c_str(), nullptr));
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

// Loads the layout and attaches one procedure to each filled section; no screen value is read
// until the engine formats that section. The handlers hold the app by reference, so it must
// outlive the report. They receive the section as an argument and keep no pointer into the report,
// which is returned by value.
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
    // Every item stands alone: one that cannot be read keeps its object's text
    // and goes into the error log.
    printFields(section, screen, GeneralFields, OnFailure::PassOver,
                [&app](const PrintedField& field, const RuntimeError& error) {
                    app.errors().LogError("FormBA - General_Format",
                                          formba::passedOverError(field, error));
                });
}

// Fills five blocks in turn from four grids' worth of screen data, each with its own rule for what
// fits on the page. Nothing here catches an error, so one raised midway leaves the later blocks
// unfilled, whereas General_Format logs a failing item and goes on.
void NetWealthandTaxStatementPart1_Format(shell::App& app, report::Section& section) {
    const ui::Form& screen = formBAScreen(app);

    // Immovable property: count and sum the rows of each kind.
    constexpr const char* Immovable = "sprImmovableProperty";
    // Running totals for one kind of property. The prefix is joined with "Address", "Value",
    // "Debts" or "Net" to name the layout object, so "txtBuilding" leads to txtBuildingValue.
    struct Kind {
        const char* text;
        const char* prefix;
        int rows = 0;
        double value = 0, debts = 0, net = 0;
    };
    std::array<Kind, 2> kinds{{{"Building(s)", "txtBuilding"}, {"Urban Land", "txtUrbanLand"}}};
    const auto& immovable = screen.control<ui::Grid>(Immovable);
    int last = immovable.dataRowCnt();
    // Grid rows and columns count from 1. This pass must finish before anything is printed,
    // because the row counts decide the form of the block and the net sums feed the total in both
    // forms.
    for (int row = 1; row <= last; ++row) {
        const std::string type = cellText(screen, Immovable, 1, row);
        for (Kind& k : kinds) {
            // A row whose type is neither of the two texts is not counted and adds nothing to the
            // sums, so it is also absent from the printed total.
            if (type != k.text) continue;
            ++k.rows;
            k.value += basic::val(immovable.value(4, row));
            k.debts += basic::val(immovable.value(5, row));
            k.net += basic::val(immovable.value(6, row));
        }
    }
    const auto named = [](const Kind& k, const char* what) { return std::string(k.prefix) + what; };
    // One kind with several rows switches both kinds to sums, since the layout has room for one
    // property of each. Two buildings worth 100 and 250 and one plot worth 80 print 350 and 80,
    // with the note shown and no address written. A kind without rows prints its zero sums here.
    if (kinds[0].rows > 1 || kinds[1].rows > 1) {
        section.object("txtImmovableNote").Suppress = false;
        for (const Kind& k : kinds) {
            setText(section, named(k, "Value"), basic::numberToText(k.value));
            setText(section, named(k, "Debts"), basic::numberToText(k.debts));
            setText(section, named(k, "Net"), basic::numberToText(k.net));
        }
    } else {
        // At most one row of each kind is left in this case, so no object is written twice. The
        // cells' own texts are copied, not the sums, and a kind without a row keeps the text of
        // the layout.
        last = immovable.dataRowCnt();
        for (int row = 1; row <= last; ++row) {
            const std::string type = cellText(screen, Immovable, 1, row);
            for (const Kind& k : kinds) {
                if (type != k.text) continue;
                setText(section, named(k, "Address"), cellText(screen, Immovable, 3, row));
                setText(section, named(k, "Value"), cellText(screen, Immovable, 4, row));
                setText(section, named(k, "Debts"), cellText(screen, Immovable, 5, row));
                setText(section, named(k, "Net"), cellText(screen, Immovable, 6, row));
            }
        }
    }
    // Computed from the first pass rather than read from the grid: nets of 350 and 80 give 430.
    setText(section, "txtImmovableTotal", basic::numberToText(kinds[1].net + kinds[0].net));

    // Movable property: the four fixed lines and the total.
    constexpr const char* Movable = "sprMovableProperty";
    for (int row = 1; row <= 4; ++row) {
        const std::string n = std::to_string(row);
        setText(section, "txtMovableValue" + n, cellText(screen, Movable, 2, row));
        setText(section, "txtMovableDebts" + n, cellText(screen, Movable, 3, row));
        setText(section, "txtMovableNet" + n, cellText(screen, Movable, 4, row));
    }
    // Row 5 of the net column holds the total below the four lines, and it is copied as the screen
    // shows it, not added up again.
    setText(section, "txtMovableTotal", cellText(screen, Movable, 4, 5));

    // Net wealth of other persons: five lines, then the schedule's total.
    constexpr const char* Inducible = "sprInducibleNetWealth";
    // Holds the object names in grid column order; the array counts from 0 and the grid from 1,
    // hence the col - 1 below. Column 3 of row 2 goes to txtOtherValue2.
    constexpr std::array<const char*, 5> OtherColumns{
        "txtOtherName", "txtOtherRelation", "txtOtherValue", "txtOtherDebt", "txtOtherNet"};
    for (int row = 1; row <= 5; ++row) {
        for (int col = 1; col <= 5; ++col) {
            setText(section, OtherColumns[col - 1] + std::to_string(row),
                    cellText(screen, Inducible, col, row));
        }
    }
    // The total sits in fixed row 13 of the net column. Rows 6 to 12 are not printed, so the
    // figure is taken from the grid and not built from the five lines above.
    setText(section, "txtOtherTotal", cellText(screen, Inducible, 5, 13));

    // Interest in a firm or association: the firms are the changes of the
    // firm's text down the grid, the partners the rows of the last one.
    constexpr const char* Interest = "sprAssetInterest";
    // Starting from an empty name means that leading rows without a firm raise rowsOfFirm but not
    // firms.
    std::string previousFirm;
    int firms = 0;
    int rowsOfFirm = 0;
    last = screen.control<ui::Grid>(Interest).dataRowCnt();
    for (int row = 1; row <= last; ++row) {
        const std::string firm = cellText(screen, Interest, 1, row);
        // Counts changes, not distinct names: the rows A, A, B, A end with three firms and one row
        // for the last. Rows of one firm must therefore stand together to count as one.
        if (firm != previousFirm) {
            previousFirm = firm;
            ++firms;
            rowsOfFirm = 1;
        } else {
            ++rowsOfFirm;
        }
    }
    // The layout holds one firm with three partners. Four rows of the same firm, or two firms with
    // one row each, go to the note instead. An empty grid also comes this way, with both counts at
    // zero.
    if (firms <= 1 && rowsOfFirm <= 3) {
        // Pairs each object with its grid column. Column 2 is left out because it holds the
        // partner, which varies by row; the firm's own figures are taken from row 1 alone.
        constexpr std::array<std::pair<const char*, int>, 5> FirmObjects{{{"txtFirmName", 1},
                                                                          {"txtFirmRatio", 3},
                                                                          {"txtFirmValue", 4},
                                                                          {"txtFirmDebts", 5},
                                                                          {"txtFirmNet", 6}}};
        for (const auto& [object, col] : FirmObjects)
            setText(section, object, cellText(screen, Interest, col, 1));
        // All three partner objects are written, even when the firm has fewer rows, so the unused
        // ones take whatever text those cells give.
        for (int row = 1; row <= 3; ++row)
            setText(section, "txtPartner" + std::to_string(row),
                    cellText(screen, Interest, 2, row));
    } else {
        // The firm and partner objects are left untouched here, so the note appears beside the
        // layout's own texts.
        section.object("txtFirmNote").Suppress = false;
    }
}

// Prints two lists that each appear whole or not at all, then the verification. The lists are
// judged separately: six exempt assets bring up their note while three documents still print line
// by line.
void NetWealthandTaxStatementPart2_Format(shell::App& app, report::Section& section) {
    const ui::Form& screen = formBAScreen(app);
    // Both lists have numbered objects for this many lines in the layout, so raising it requires
    // objects with the new numbers there as well.
    constexpr int PrintedRows = 5;

    constexpr const char* Exempt = "sprAssetsClaimedExempt";
    if (screen.control<ui::Grid>(Exempt).dataRowCnt() > PrintedRows) {
        section.object("txtExemptNote").Suppress = false;
    } else {
        constexpr std::array<const char*, 4> ExemptColumns{"txtExemptDesc", "txtExemptValue",
                                                           "txtExemptDebt", "txtExemptReason"};
        // Runs over all five lines whatever the row count, so the lines after the last filled row
        // are overwritten from their cells too.
        for (int row = 1; row <= PrintedRows; ++row) {
            for (int col = 1; col <= 4; ++col) {
                setText(section, ExemptColumns[col - 1] + std::to_string(row),
                        cellText(screen, Exempt, col, row));
            }
        }
    }

    constexpr const char* Documents = "sprDocumentsAttached";
    if (screen.control<ui::Grid>(Documents).dataRowCnt() > PrintedRows) {
        section.object("txtDocNote").Suppress = false;
    } else {
        for (int row = 1; row <= PrintedRows; ++row) {
            const std::string n = std::to_string(row);
            setText(section, "txtDocDesc" + n, cellText(screen, Documents, 1, row));
            const std::string figure = cellText(screen, Documents, 2, row);
            setText(section, "txtDocFigure" + n, figure);
            // A figure that is no whole-rupee amount leaves its words as they are.
            if (figure.empty()) continue;
            // The figure itself has already been printed as typed. "2,500" also gets the words for
            // 2500, while "as per list" prints only as the figure.
            if (auto words = amountInWords(figure)) setText(section, "txtDocWords" + n, *words);
        }
    }

    // No failure mode or error callback is passed, so these fields follow the defaults of
    // printFields and not the logging set up in General_Format.
    printFields(section, screen, VerificationFields);
}

}  // namespace levora::legacy
