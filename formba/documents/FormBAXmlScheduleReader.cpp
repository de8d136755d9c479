// Reading the schedule elements of a Form BA XML document into the grids.
#include <map>
#include <span>

#include "formba/documents/FormBAXml.h"
#include "formba/documents/ReadingSupport.h"
#include "formba/documents/ReturnCodes.h"
#include "formba/documents/XmlValues.h"
#include "platform/basic/Conversions.h"
#include "platform/ui/Grid.h"

namespace levora::formba {
namespace {

using reading::step;
using xmlvalues::CodeTable;

enum class Into {
    Text,       // the element's text
    Number,     // its leading number, handed to the cell as a number
    Date,       // a date as dd/MM/yyyy, any other text passed on
    StateName,  // the state's name for its code
    Choice,     // a code to the cell's text; another code leaves the cell
    India,      // the country column, whatever the document says
};

struct ColumnField {
    int col;
    std::string_view element;  // local name of the main schema
    Into into = Into::Text;
    const CodeTable* codes = nullptr;
};

using xmlvalues::Movable;
using xmlvalues::PropertyKind;

constexpr ColumnField TaxPayment[] = {
    {1, "BsrCode"},
    {2, "DepositDate", Into::Date},
    {3, "ChallanNo"},
    {4, "DepositAmount", Into::Number},
};

constexpr ColumnField ImmovableProperty[] = {
    {1, "ImmovablePropType", Into::Choice, &PropertyKind},
    {2, "ImmovablePropDesc"},
    {3, "DoorNo"},
    {4, "BuildingName"},
    {5, "StreetName"},
    {6, "Locality"},
    {7, "City"},
    {8, "ImmovState", Into::StateName},
    {9, "", Into::India},
    {10, "ImmovPinCode"},
    {11, "SurveyPlotNo"},
    {12, "ImmovablePropValue", Into::Number},
    {13, "DebtOwnedImmovableProp", Into::Number},
    {14, "NetAmountImmovProp"},
    {15, "NameOfRegValuer"},
    {16, "RegistrationNumber"},
    {17, "CertificationDate", Into::Date},
};

constexpr ColumnField MovableProperty[] = {
    {1, "MovablePropDescType", Into::Choice, &Movable},
    {2, "MovablePropValue"},
    {3, "DebtOwnedMovableProp"},
    {4, "NetAmountMovProp"},
};

// A jewellery item: the columns before its stones, then those after them.
constexpr ColumnField JewelleryHead[] = {
    {1, "JewelleryDescription"},
    {2, "Unit"},
    {3, "GrossWeight"},
    {4, "NetWeight"},
};
constexpr ColumnField JewelleryTail[] = {
    {6, "PreciousStoneTotalValue"},
    {7, "TotalValueOfJewellery", Into::Number},
    {8, "DebtInRelJewellery", Into::Number},
    {9, "NetAmountJewellery", Into::Number},
    {10, "NameRegValuer"},
    {11, "RegNumberValuer"},
    {12, "DateCertificationJewelValuer", Into::Date},
};

constexpr ColumnField Stone[] = {
    {2, "PreciousStoneDescription"},
    {3, "StoneWeight"},
    {4, "PreciousStoneValue"},
};

constexpr ColumnField WealthOther[] = {
    {1, "NameOtherPerson"},
    {2, "Relationship"},
    {3, "PanOtherPerson"},
    {4, "AggregateValAssets", Into::Number},
    {5, "DebtOwnedRelAsset", Into::Number},
    {6, "NetAmount", Into::Number},
};

constexpr ColumnField FirmAop[] = {
    {1, "FirmName"},
    {2, "FirmAddress"},
    {3, "PanOfFirm"},
    {4, "PartnerNames"},
    {5, "ProfitSharingRatio"},
    {6, "ValOfAssesseeFirmAsset", Into::Number},
    {7, "DebtOwnedFirm", Into::Number},
    {8, "NetAmoutFirm", Into::Number},
};

constexpr ColumnField ExemptAsset[] = {
    {1, "ExemptAssetDesc"},
    {2, "ExemptAssetValue", Into::Number},
    {3, "DebtOwnedExempt", Into::Number},
    {4, "ClaimReasons"},
};

// The door number, PIN and survey number stay text for every kind, so
// "12A" and "45/2" come back as they were written.
constexpr ColumnField OtherProperty[] = {
    {3, "ImmovablePropDesc"},
    {4, "DoorNo"},
    {5, "BuildingName"},
    {6, "StreetName"},
    {7, "Locality"},
    {8, "City"},
    {9, "ImmovState", Into::StateName},
    {10, "", Into::India},
    {11, "ImmovPinCode"},
    {12, "SurveyPlotNo"},
    {2, "Cost"},
};

class ScheduleReader {
  public:
    ScheduleReader(ui::Form& form, const xml::Node& frame, std::string_view prefix,
                   RefusedAmounts& refused)
        : form_(form), frame_(frame), prefix_(prefix), refused_(refused) {}

    void run();

  private:
    std::string name(std::string_view local) const { return reading::qualified(prefix_, local); }
    std::vector<xml::Node> rows(std::string_view element) const {
        return reading::selectAll(frame_, {name("Form_BA"), name(element)});
    }
    xml::Node returnGroup() const { return reading::selectFirst(frame_, {name("Form_BA")}); }
    ui::Grid& grid(std::string_view n) const { return form_.control<ui::Grid>(n); }

    // The qualified element names of the fields, worked out once a reading.
    const std::vector<std::string>& namesOf(std::span<const ColumnField> fields) const;
    // The field's cell from its element (`element` its whole name), or none found.
    void cell(ui::Grid& grid, int row, const xml::Node& found, const ColumnField& f,
              const std::string& element) const;
    void cells(ui::Grid& grid, int row, const xml::Node& from,
               std::span<const ColumnField> fields) const;
    // The row rule: row n of the grid from the n-th row element; the grid
    // grows to hold them and never shrinks. False when there were no rows.
    bool readRows(std::string_view gridName, std::string_view element,
                  std::span<const ColumnField> fields) const;
    void readJewellery() const;
    void readOtherProperties() const;

    // The text of the element (its whole name) when it is a usable amount;
    // otherwise it reads as a missing element.
    std::string amount(const std::string& element, const std::string& text,
                       std::string_view missing = "") const {
        return reading::amountText(refused_, element, text).value_or(std::string(missing));
    }

    ui::Form& form_;
    xml::Node frame_;
    std::string prefix_;
    RefusedAmounts& refused_;
    mutable std::map<const ColumnField*, std::vector<std::string>> names_;
};

const std::vector<std::string>& ScheduleReader::namesOf(std::span<const ColumnField> fields) const {
    auto [it, added] = names_.try_emplace(fields.data());
    if (added) {
        for (const ColumnField& f : fields)
            it->second.push_back(f.element.empty() ? std::string() : name(f.element));
    }
    return it->second;
}

// A number cell sums and computes with what it holds.
bool holdsAmount(const ui::Grid& grid, int col, int row) {
    const ui::CellKind kind = grid.cellType(col, row).kind;
    return kind == ui::CellKind::Number || kind == ui::CellKind::Percent;
}

void raiseRows(ui::Grid& grid, int row) {
    if (grid.maxRows() < row) grid.setMaxRows(row);
}

void ScheduleReader::cell(ui::Grid& grid, int row, const xml::Node& found, const ColumnField& f,
                          const std::string& element) const {
    if (f.into == Into::India) {
        step([&] { grid.setText(f.col, row, std::string(xmlvalues::IndiaName)); });
        return;
    }
    step([&] {
        const std::string text = found ? found.text() : std::string();
        switch (f.into) {
            case Into::Text:
                grid.setText(f.col, row,
                             holdsAmount(grid, f.col, row) ? amount(element, text) : text);
                break;
            case Into::Number:
                grid.setNumber(f.col, row, basic::val(amount(element, text)));
                break;
            case Into::Date:
                grid.setText(f.col, row, reading::dateOrText(text));
                break;
            case Into::StateName:
                grid.setText(f.col, row, shell::StateName(text));
                break;
            case Into::Choice:
                if (auto entry = f.codes->text(text)) grid.setText(f.col, row, std::string(*entry));
                break;
            case Into::India:
                break;
        }
    });
}

// Each field's element is the first of its name below the row, all of them
// found in one walk of the row.
void ScheduleReader::cells(ui::Grid& grid, int row, const xml::Node& from,
                           std::span<const ColumnField> fields) const {
    const std::vector<std::string>& names = namesOf(fields);
    const std::vector<xml::Node> found = from.firstDescendants(names);
    for (std::size_t i = 0; i < fields.size(); ++i) cell(grid, row, found[i], fields[i], names[i]);
}

bool ScheduleReader::readRows(std::string_view gridName, std::string_view element,
                              std::span<const ColumnField> fields) const {
    const auto found = rows(element);
    if (found.empty()) return false;
    step([&] {
        ui::Grid& g = grid(gridName);
        // Grown once to its last row rather than a row at a time: the rows
        // below are the same either way. The cells go in as one batch.
        step([&] { raiseRows(g, static_cast<int>(found.size())); });
        g.batch([&] {
            int n = 0;
            for (const xml::Node& r : found) {
                ++n;
                step([&] { raiseRows(g, n); });
                cells(g, n, r, fields);
            }
        });
    });
    return true;
}

void ScheduleReader::readJewellery() const {
    const auto items = rows("SchJewellery");
    if (items.empty()) return;
    step([&] {
        ui::Grid& jewellery = grid("sprJewellery");
        ui::Grid& stones = grid("sprPreciousStone");
        jewellery.batch([&] {
            stones.batch([&] {
                // Stone rows run on over the whole document, each carrying its item's row.
                int s = 0;
                int n = 0;
                for (const xml::Node& item : items) {
                    ++n;
                    step([&] { raiseRows(jewellery, n); });
                    cells(jewellery, n, item, JewelleryHead);
                    for (const xml::Node& stone : item.children(name("SchJewelStones"))) {
                        ++s;
                        step([&] { raiseRows(stones, s); });
                        step([&] { stones.setText(1, s, std::to_string(n)); });
                        cells(stones, s, stone, Stone);
                    }
                    cells(jewellery, n, item, JewelleryTail);
                }
            });
        });
    });
    step([&] {
        const std::string total =
            eReturn::GetNodeText(returnGroup(), name("TotalValJewellery"), "");
        reading::setControlText(form_, "txtJewlNetAmtTotal",
                                xmlvalues::amount(amount(name("TotalValJewellery"), total)));
    });
}

void ScheduleReader::readOtherProperties() const {
    const xml::Node group =
        reading::selectFirst(frame_, {name("Form_BA"), name("SchOtherProperties")});
    if (!group) return;
    step([&] {
        ui::Grid& g = grid("sprScheduleOPR");
        g.batch([&] {
            int row = 0;
            for (const OprKind& kind : OprKinds) {
                for (const xml::Node& property : group.children(std::string(kind.element))) {
                    ++row;
                    step([&] { raiseRows(g, row); });
                    step([&] { g.setText(1, row, std::string(kind.head)); });
                    cells(g, row, property, OtherProperty);
                }
            }
        });
    });
    for (const OprBox& b : OprBoxes) {
        step([&] {
            // The deposits box takes the text as it stands; the others its amount.
            const bool deposits = b.box == OprBoxes[0].box;
            const std::string element = reading::qualified(prefix_, b.element);
            const std::string text = eReturn::GetNodeText(group, element, deposits ? "0" : "");
            const std::string usable = amount(element, text, deposits ? "0" : "");
            reading::setControlText(form_, b.box, deposits ? usable : xmlvalues::amount(usable));
        });
    }
}

void ScheduleReader::run() {
    readRows("sprScheduleBTP", "TaxPayment", TaxPayment);
    step([&] { reading::runGridChange(grid("sprScheduleBTP")); });
    readRows("sprImmovableProperty", "SchImmovableProperty", ImmovableProperty);
    step([&] { reading::runGridChange(grid("sprImmovableProperty")); });
    readRows("sprMovableProperty", "SchMovableProperty", MovableProperty);
    step([&] { reading::runGridChange(grid("sprMovableProperty")); });
    readJewellery();
    if (readRows("sprInducibleNetWealth", "SchWealthOther", WealthOther)) {
        step([&] {
            const std::string total =
                eReturn::GetNodeText(returnGroup(), name("TotalValOtherPerson"), "");
            grid("sprInducibleNetWealth")
                .setNumber(InwTotalCol, InwTotalRow,
                           basic::val(amount(name("TotalValOtherPerson"), total)));
        });
    }
    readRows("sprAssetInterest", "SchFirmAop", FirmAop);
    step([&] { reading::runGridChange(grid("sprAssetInterest")); });
    readRows("sprAssetsClaimedExempt", "ExemptAssetDetail", ExemptAsset);
    readOtherProperties();
}

}  // namespace

void ReadScheduleElements(ui::Form& frmFormBA, const xml::Node& frame, std::string_view prefix,
                          RefusedAmounts& refused) {
    ScheduleReader(frmFormBA, frame, prefix, refused).run();
}

}  // namespace levora::formba
