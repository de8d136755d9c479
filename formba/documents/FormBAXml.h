#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "formba/documents/eReturn.h"
#include "platform/basic/Dates.h"
#include "platform/registry/Registry.h"
#include "platform/ui/Form.h"
#include "platform/xml/Document.h"
#include "shell/modules/RegKeys.h"

// The Form BA XML document: one format for the electronic return and for the
// return window's own data file, written from the window's controls and read
// back into them.
namespace levora::formba {

// The two settings of the electronic return live under shell::LevoraFilerKey,
// beside the import folder of the suite's filer.
inline constexpr std::string_view EFilingBaseAddressValue = "EFilingBaseAddress";
inline constexpr std::string_view MakerWebAddressValue = "MakerWebAddress";
inline constexpr std::string_view DefaultEFilingBaseAddress =
    "http://incometaxindiaefiling.gov.in/";
inline constexpr std::string_view DefaultMakerWebAddress = "www.quillmark.in";

struct XmlSettings {
    // Base of the five schema namespace names, ending in "/".
    std::string EFilingBaseAddress{DefaultEFilingBaseAddress};
    std::string MakerWebAddress{DefaultMakerWebAddress};
};

// The settings from the current user's filer key; a missing or blank value
// keeps its default, and a base address gets its closing "/".
XmlSettings readXmlSettings(const registry::Registry& registry);

struct DocumentContext {
    // True only while Save writes the data file: it alone carries the return type.
    bool blnSavingData = false;
    std::string AYStartYear;  // "2014"
    basic::Date today;
    XmlSettings settings;
};

// The two head lines and the root's start tag with its namespace declarations.
void WriteDocumentHead(eReturn::XmlWriter& out, const XmlSettings& settings);

// Everything from FormBA:FormBA to the root's end tag, from the window's
// controls and grids; changes no control.
void WriteFormBAXml(const ui::Form& frmFormBA, eReturn::XmlWriter& out, const DocumentContext& ctx);

// The whole document: head, then the body.
std::string FormBADocument(const ui::Form& frmFormBA, const DocumentContext& ctx);

// An amount as the document writes it: the leading number of the text as
// plain decimal text. A figure that is not a finite number (a total that
// overflowed shows "Infinity" and would read as 0) is refused: it fails with
// the overflow error naming the element and the figure, so nothing is written.
std::string documentAmount(std::string_view text, std::string_view element);
// The text as it stands, refused as documentAmount refuses a figure that is
// not finite.
std::string finiteText(std::string text, std::string_view element);

// The schedule elements inside FBAMain:Form_BA, after the return fields.
void WriteScheduleElements(const ui::Form& frmFormBA, eReturn::XmlWriter& out);

// Empties the window's text boxes (each runs its live total) and the data of
// its nine schedule grids; masked boxes, lists and check boxes keep theirs.
void ClearFormBA(ui::Form& frmFormBA);

// An element read as an amount whose text gives no number the window can
// work with ("1e999"): the reading leaves it out, as if it were missing. Or
// (`cut`) a text longer than its box holds, read as far as the box holds.
struct RefusedAmount {
    std::string element;
    std::string text;
    bool cut = false;
};
// Each element once, with its first refused text, in the order of reading.
using RefusedAmounts = std::vector<RefusedAmount>;

// Carries a parsed document into the window's controls: the return fields,
// then the schedules with their totals. A step that fails is passed over and
// the reading goes on; nothing is logged or shown. Returns the amounts it
// left out, for the caller to name.
RefusedAmounts ReadFormBAXml(ui::Form& frmFormBA, const xml::Document& document,
                             std::string_view prefix);

// The schedule step of the reading.
void ReadScheduleElements(ui::Form& frmFormBA, const xml::Node& frame, std::string_view prefix,
                          RefusedAmounts& refused);

// The controls the return fields of the document are written from, and
// those they are read into (a Yes/No pair's both boxes).
std::vector<std::string_view> writtenControls();
std::vector<std::string_view> readControls();

// Conversions of the reader, shared by the return fields and the schedules.
namespace reading {
// "yyyy-MM-dd" or "dd/MM/yyyy" as "dd/MM/yyyy"; nullopt for any other text.
std::optional<std::string> dayFirstDate(std::string_view text);
// The text as a masked box may take it: a date as "dd/MM/yyyy", any other
// text unchanged.
std::string dateOrText(std::string_view text);
}  // namespace reading

}  // namespace levora::formba
