// The schedule elements of the Form BA XML document.
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "formba/documents/FormBAXml.h"
#include "formba/documents/FormControls.h"
#include "formba/documents/ReturnCodes.h"
#include "formba/documents/XmlValues.h"
#include "platform/basic/Conversions.h"
#include "platform/basic/Strings.h"

namespace levora::formba {
namespace {

using xmlvalues::CodeTable;

// Writes the schedule part of the document from the form's grids and total boxes into the caller's
// XmlWriter. WriteScheduleElements visits the schedules in document order and pairs grids with
// constant tables of CellField entries. A row function opens the row's element and writeCells
// walks the table: cellWritten decides whether an entry appears, then cellValue produces its text.
// The form is only read; the shared state is the writer with its open elements, so OpenElement and
// CloseElement must stay paired on every path. An amount that is not finite throws part way
// through and leaves the writer holding an unfinished document.
enum class Cell {
    Text,     // the cell's shown text
    Trimmed,  // the shown text without blanks around it
    Value,    // the cell's plain value, unchanged
    Amount,   // the plain value's leading number as plain decimal text
    Date,     // the shown text, dd/MM/yyyy as yyyy-MM-dd
    State,    // two-digit state code of the shown text
    Code,     // the shown text through a code table
    Country,  // always India's code
};

// These conditions look at the shown text, even where the value written is the plain one. NotEmpty
// and NotBlank test the entry's own column; NotCashInHand tests column 1 whatever column the entry
// names.
enum class CellWhen {
    Always,
    NotEmpty,       // the shown text is not empty
    NotBlank,       // the shown text holds more than blanks
    NotCashInHand,  // column 1 does not read "Cash-in-Hand"
};

// With the defaults an entry writes its shown text unconditionally. The Code rule dereferences
// codes without a null check, so an entry with that rule must name a table. Column 0 stands in
// entries whose rule reads no cell.
struct CellField {
    std::string_view element;
    int col = 0;
    Cell rule = Cell::Text;
    CellWhen when = CellWhen::Always;
    const CodeTable* codes = nullptr;
};

using xmlvalues::CashInHand;
using xmlvalues::Movable;
using xmlvalues::PropertyKind;

// Elements come out in the order of the entries, so reordering a table reorders the document.
// ChallanNo passes through the Amount rule and is therefore written as a number, not as the typed
// text.
constexpr CellField TaxPayment[] = {
    {"FBAMain:BsrCode", 1, Cell::Trimmed},
    {"FBAMain:DepositDate", 2, Cell::Date},
    {"FBAMain:ChallanNo", 3, Cell::Amount},
    {"FBAMain:DepositAmount", 4, Cell::Amount},
};

// The country entry has column 0 because its value is constant: column 9 of the grid is skipped
// here, and the reader fills it with India's name whatever the document says. The three valuer
// entries at the end are left out when their cells are empty, while an empty cell under Always
// still reaches WriteElement.
constexpr CellField ImmovableProperty[] = {
    {"FBAMain:ImmovablePropType", 1, Cell::Code, CellWhen::Always, &PropertyKind},
    {"FBAMain:ImmovablePropDesc", 2},
    {"FBAMain:DoorNo", 3},
    {"FBAMain:BuildingName", 4},
    {"FBAMain:StreetName", 5},
    {"FBAMain:Locality", 6},
    {"FBAMain:City", 7},
    {"FBAMain:ImmovState", 8, Cell::State},
    {"FBAMain:ImmovCountry", 0, Cell::Country},
    {"FBAMain:ImmovPinCode", 10},
    {"FBAMain:SurveyPlotNo", 11},
    {"FBAMain:ImmovablePropValue", 12, Cell::Amount},
    {"FBAMain:DebtOwnedImmovableProp", 13, Cell::Amount},
    {"FBAMain:NetAmountImmovProp", 14, Cell::Amount},
    {"FBAMain:NameOfRegValuer", 15, Cell::Text, CellWhen::NotEmpty},
    {"FBAMain:RegistrationNumber", 16, Cell::Text, CellWhen::NotEmpty},
    {"FBAMain:CertificationDate", 17, Cell::Date, CellWhen::NotEmpty},
};

// A row whose column 1 reads as CashInHand gets its type, value and net amount but no debt
// element.
constexpr CellField MovableProperty[] = {
    {"FBAMain:MovablePropDescType", 1, Cell::Code, CellWhen::Always, &Movable},
    {"FBAMain:MovablePropValue", 2, Cell::Amount},
    {"FBAMain:DebtOwnedMovableProp", 3, Cell::Amount, CellWhen::NotCashInHand},
    {"FBAMain:NetAmountMovProp", 4, Cell::Amount},
};

// A jewellery item: the leaves before its stones, then those after them.
constexpr CellField JewelleryHead[] = {
    {"FBAMain:JewelleryDescription", 1},
    {"FBAMain:Unit", 2},
    {"FBAMain:GrossWeight", 3},
    {"FBAMain:NetWeight", 4},
    {"FBAMain:PreciousStoneTotalValue", 6, Cell::Amount},
};
// NotBlank also drops valuer cells that hold only spaces, which NotEmpty would let through.
constexpr CellField JewelleryTail[] = {
    {"FBAMain:TotalValueOfJewellery", 7, Cell::Amount},
    {"FBAMain:DebtInRelJewellery", 8, Cell::Amount},
    {"FBAMain:NetAmountJewellery", 9, Cell::Amount},
    {"FBAMain:NameRegValuer", 10, Cell::Text, CellWhen::NotBlank},
    {"FBAMain:RegNumberValuer", 11, Cell::Text, CellWhen::NotBlank},
    {"FBAMain:DateCertificationJewelValuer", 12, Cell::Date, CellWhen::NotBlank},
};

// Column 1 of the stone grid holds the item's row number and has no element: the nesting inside
// SchJewellery carries that link, and the reader rebuilds the number from it.
constexpr CellField Stone[] = {
    {"FBAMain:PreciousStoneDescription", 2},
    {"FBAMain:StoneWeight", 3, Cell::Value},
    {"FBAMain:PreciousStoneValue", 4, Cell::Amount},
};

// Used for the person rows only; the total in the same grid is written separately by
// writeWealthOther.
constexpr CellField WealthOther[] = {
    {"FBAMain:NameOtherPerson", 1},
    {"FBAMain:Relationship", 2},
    {"FBAMain:PanOtherPerson", 3},
    {"FBAMain:AggregateValAssets", 4, Cell::Amount},
    {"FBAMain:DebtOwnedRelAsset", 5, Cell::Amount},
    {"FBAMain:NetAmount", 6, Cell::Amount},
};

// Element names must match the reader's table letter for letter, NetAmoutFirm included, or the
// column is not found when the document is read back.
constexpr CellField FirmAop[] = {
    {"FBAMain:FirmName", 1},
    {"FBAMain:FirmAddress", 2},
    {"FBAMain:PanOfFirm", 3},
    {"FBAMain:PartnerNames", 4},
    {"FBAMain:ProfitSharingRatio", 5},
    {"FBAMain:ValOfAssesseeFirmAsset", 6, Cell::Amount},
    {"FBAMain:DebtOwnedFirm", 7, Cell::Amount},
    {"FBAMain:NetAmoutFirm", 8, Cell::Amount},
};

// ExemptAssetDetail is the one row schedule here with no total element after it.
constexpr CellField ExemptAsset[] = {
    {"FBAMain:ExemptAssetDesc", 1},
    {"FBAMain:ExemptAssetValue", 2, Cell::Amount},
    {"FBAMain:DebtOwnedExempt", 3, Cell::Amount},
    {"FBAMain:ClaimReasons", 4},
};

// A typed OPR row after its type code; the cost comes last, unparsed.
constexpr CellField OtherProperty[] = {
    {"FBAMain:ImmovablePropDesc", 3},
    {"FBAMain:DoorNo", 4},
    {"FBAMain:BuildingName", 5},
    {"FBAMain:StreetName", 6},
    {"FBAMain:Locality", 7},
    {"FBAMain:City", 8},
    {"FBAMain:ImmovState", 9, Cell::State},
    {"FBAMain:ImmovCountry", 0, Cell::Country},
    {"FBAMain:ImmovPinCode", 11},
    {"FBAMain:SurveyPlotNo", 12},
    {"FBAMain:Cost", 2},
};

// Runs before cellValue, so an entry that is left out is never converted and an amount in it
// cannot throw.
bool cellWritten(const ui::Grid& grid, int row, const CellField& f) {
    switch (f.when) {
        case CellWhen::Always:
            return true;
        case CellWhen::NotEmpty:
            return !grid.text(f.col, row).empty();
        case CellWhen::NotBlank:
            return !basic::trim(grid.text(f.col, row)).empty();
        case CellWhen::NotCashInHand:
            return grid.text(1, row) != CashInHand;
    }
    // Reached only by a value outside the enumerators.
    return false;
}

// An empty optional means that no element is written, whereas an empty string still goes to
// WriteElement. Amount reads the plain value rather than the shown text, and may throw through
// documentAmount, which names the element in its message.
std::optional<std::string> cellValue(const ui::Grid& grid, int row, const CellField& f) {
    switch (f.rule) {
        case Cell::Text:
            return grid.text(f.col, row);
        case Cell::Trimmed:
            return basic::trim(grid.text(f.col, row));
        case Cell::Value:
            return grid.value(f.col, row);
        case Cell::Amount:
            return documentAmount(grid.value(f.col, row), f.element);
        case Cell::Date:
            return xmlvalues::isoDate(grid.text(f.col, row));
        case Cell::State:
            return shell::StateCode(grid.text(f.col, row));
        case Cell::Code:
            return f.codes->code(grid.text(f.col, row));
        case Cell::Country:
            return std::string(xmlvalues::IndiaCode);
    }
    return std::nullopt;
}

// Takes one grid row through the table in order. The caller has already opened the element that is
// to hold these leaves and closes it afterwards.
void writeCells(eReturn::XmlWriter& out, const ui::Grid& grid, int row,
                std::span<const CellField> fields) {
    for (const CellField& f : fields) {
        if (!cellWritten(grid, row, f)) continue;
        if (auto v = cellValue(grid, row, f)) out.WriteElement(f.element, *v);
    }
}

// One element per row from 1 to the grid's data row count.
void writeRows(eReturn::XmlWriter& out, const ui::Grid& grid, std::string_view element,
               std::span<const CellField> fields) {
    // Grid rows count from 1. With a count of 0 the loop does not run and nothing is written, not
    // even an empty element.
    const int rows = grid.dataRowCnt();
    for (int r = 1; r <= rows; ++r) {
        out.OpenElement(element);
        writeCells(out, grid, r, fields);
        out.CloseElement();
    }
}

// The box name doubles as the label in the error message, so a failure here names the control and
// not the XML element.
std::string boxAmount(const ui::Form& form, std::string_view box) {
    return documentAmount(controlText(form, box), box);
}

// Nests the stone rows of one grid inside the item rows of another. The head entries, the stones
// and the tail entries must be written in this order, because the stones sit in the middle of the
// item's element.
void writeJewellery(const ui::Form& form, eReturn::XmlWriter& out) {
    const ui::Grid& items = gridOf(form, "sprJewellery");
    const ui::Grid& stones = gridOf(form, "sprPreciousStone");
    const int itemRows = items.dataRowCnt();
    // A stone belongs to the item whose row number its column 1 reads as
    // text: the stone rows of each item, in their order, found in one pass.
    std::unordered_map<std::string, std::vector<int>> stonesOf;
    // Stone rows reading "1", "2", "1" in column 1 give the lists {1, 3} for "1" and {2} for "2",
    // so item 1 gets stones 1 and 3 in grid order.
    for (int s = 1; s <= stones.dataRowCnt(); ++s) stonesOf[stones.text(1, s)].push_back(s);
    for (int j = 1; j <= itemRows; ++j) {
        out.OpenElement("FBAMain:SchJewellery");
        writeCells(out, items, j, JewelleryHead);
        // The key is compared as text with the item's plain decimal row number. An item without
        // stones has no entry, and find avoids adding one.
        if (const auto own = stonesOf.find(std::to_string(j)); own != stonesOf.end()) {
            for (const int s : own->second) {
                out.OpenElement("FBAMain:SchJewelStones");
                writeCells(out, stones, s, Stone);
                out.CloseElement();
            }
        }
        writeCells(out, items, j, JewelleryTail);
        out.CloseElement();
    }
    // Written even when there are no items.
    out.WriteElement("FBAMain:TotalValJewellery", boxAmount(form, "txtJewlNetAmtTotal"));
}

void writeWealthOther(const ui::Form& form, eReturn::XmlWriter& out) {
    const ui::Grid& grid = gridOf(form, "sprInducibleNetWealth");
    // The total cell decides for the whole schedule: at zero or below, neither persons nor total
    // are written, even if names are filled in.
    if (basic::val(grid.value(InwTotalCol, InwTotalRow)) <= 0) return;
    // The person rows are a fixed block rather than the grid's data row count, since the grid also
    // holds the total. Rows without a name are skipped, so gaps between persons are allowed.
    for (int r = 1; r <= InwPersons; ++r) {
        if (grid.text(1, r).empty()) continue;
        out.OpenElement("FBAMain:SchWealthOther");
        writeCells(out, grid, r, WealthOther);
        out.CloseElement();
    }
    out.WriteElement("FBAMain:TotalValOtherPerson",
                     documentAmount(grid.text(InwTotalCol, InwTotalRow), "TotalValOtherPerson"));
}

// Rows go out in grid order, each under the element of its kind. The reader collects them kind by
// kind, so mixed kinds come back grouped in the order of OprKinds.
void writeOtherProperties(const ui::Form& form, eReturn::XmlWriter& out) {
    const ui::Grid& grid = gridOf(form, "sprScheduleOPR");
    out.OpenElement("FBAMain:SchOtherProperties");
    const int rows = grid.dataRowCnt();
    for (int r = 1; r <= rows; ++r) {
        // Column 1 selects the kind. A row whose text matches none is passed over without an
        // element.
        const OprKind* kind = oprKindOf(grid.text(1, r));
        if (kind == nullptr) continue;
        out.OpenElement(kind->element);
        // The type code comes from the kind and not from a cell, which is why OtherProperty has no
        // entry for it.
        out.WriteElement("FBAMain:ImmovablePropType", kind->typeCode);
        writeCells(out, grid, r, OtherProperty);
        out.CloseElement();
    }
    for (const OprBox& b : OprBoxes) out.WriteElement(b.element, boxAmount(form, b.box));
    // One flag per kind is written, with or without rows. The inner loop ends at the first row
    // whose column 1 equals the kind's head.
    for (const OprKind& kind : OprKinds) {
        bool present = false;
        for (int r = 1; r <= rows && !present; ++r) present = grid.text(1, r) == kind.head;
        out.WriteElement(kind.flag, present ? "Y" : "N");
    }
    out.CloseElement();
}

}  // namespace

// The sequence of blocks is the sequence in the document. Tax payments, movable property and firm
// interests write their totals only when they have rows; the immovable total is written
// regardless.
void WriteScheduleElements(const ui::Form& form, eReturn::XmlWriter& out) {
    const ui::Grid& btp = gridOf(form, "sprScheduleBTP");
    if (btp.dataRowCnt() > 0) {
        writeRows(out, btp, "FBAMain:TaxPayment", TaxPayment);
        out.WriteElement("FBAMain:TotalPrepaidTaxInterestTotal", boxAmount(form, "txtAmtBTPTotal"));
    }

    writeRows(out, gridOf(form, "sprImmovableProperty"), "FBAMain:SchImmovableProperty",
              ImmovableProperty);
    // finiteText passes the box's text on unchanged apart from refusing a non-finite amount,
    // unlike boxAmount, which also rewrites it as plain decimal text. The firm total below does
    // the same.
    out.WriteElement("FBAMain:TotalValImmovableProp",
                     finiteText(controlText(form, "txtAggregateImmovableProperty"),
                                "FBAMain:TotalValImmovableProp"));

    const ui::Grid& movable = gridOf(form, "sprMovableProperty");
    if (movable.dataRowCnt() > 0) {
        writeRows(out, movable, "FBAMain:SchMovableProperty", MovableProperty);
        out.WriteElement("FBAMain:TotalValMovableProp", boxAmount(form, "TotalValMovableProp"));
    }

    writeJewellery(form, out);
    writeWealthOther(form, out);

    const ui::Grid& firms = gridOf(form, "sprAssetInterest");
    if (firms.dataRowCnt() > 0) {
        writeRows(out, firms, "FBAMain:SchFirmAop", FirmAop);
        out.WriteElement(
            "FBAMain:TotalValFirmAssets",
            finiteText(controlText(form, "txtTotalInterestAmount"), "FBAMain:TotalValFirmAssets"));
    }

    const ui::Grid& exempt = gridOf(form, "sprAssetsClaimedExempt");
    if (exempt.dataRowCnt() > 0) writeRows(out, exempt, "FBAMain:ExemptAssetDetail", ExemptAsset);

    // Comes last and opens its group element even when the grid is empty, because the boxes and
    // flags are still written.
    writeOtherProperties(form, out);
}

}  // namespace levora::formba
