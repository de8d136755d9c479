#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "formba/screen/FormBADesigns.h"

// The value conventions of the Form BA XML document, shared by its writer,
// its reader and their schedule parts.
namespace levora::formba::xmlvalues {

struct Code {
    std::string_view text;  // as the window's list shows it
    std::string_view code;  // as the document carries it
};

// A list's texts and the document's codes, one table that the writer and the
// reader both read. Each direction has a fallback of its own, and they really
// differ: the writer may give a text outside the table a code, the reader a
// code outside it a text. Without a fallback the writer leaves the element
// out and the reader leaves the control as it is. Texts and codes compare
// exactly.
struct CodeTable {
    std::span<const Code> codes;
    std::optional<std::string_view> codeForOtherText;  // writing
    std::optional<std::string_view> textForOtherCode;  // reading

    // The code the writer writes for a text.
    std::optional<std::string> code(std::string_view text) const;
    // The code the writer writes for the list entry at a position, for a list
    // that holds the table's texts in the table's order.
    std::optional<std::string> codeAt(int position) const;
    // The text the reader shows for a code.
    std::optional<std::string_view> text(std::string_view code) const;
};

// The return filing code list, in the order of the window's list.
inline constexpr Code ReturnSectionCodes[] = {
    {"21- On or before due date u/s 14(1)", "21"}, {"22- After due date u/s 15", "22"},
    {"23- Revised Return u/s 15", "23"},           {"24- In response to notice u/s 16(4)(i)", "24"},
    {"25- In response to notice u/s 17(1)", "25"},
};
inline constexpr CodeTable ReturnSection{ReturnSectionCodes, "21", std::nullopt};

inline constexpr Code SexCodes[] = {{"Male", "M"}, {"Female", "F"}};
inline constexpr CodeTable Sex{SexCodes, "F", "Female"};

inline constexpr Code StatusCodes[] = {
    {"Individual", "I"}, {"Hindu Undivided Family", "H"}, {"Companies", "C"}};
inline constexpr CodeTable Status{StatusCodes, std::nullopt, std::nullopt};

inline constexpr Code CitizenCodes[] = {{"Yes", "Y"}, {"No", "N"}};
inline constexpr CodeTable Citizen{CitizenCodes, "N", "No"};

// An e-return carries no return type, so the reading of one shows "Original".
inline constexpr Code ReturnTypeCodes[] = {{"Original", "O"}, {"Revised", "R"}};
inline constexpr CodeTable ReturnType{ReturnTypeCodes, "O", "Original"};

inline constexpr Code ResStatusCodes[] = {
    {"Resident", "RES"}, {"Non-Resident", "NRI"}, {"R-NOR", "NOR"}};
inline constexpr CodeTable ResStatus{ResStatusCodes, "RES", std::nullopt};

// The due date of the return: the writer goes by the list's position, the
// reader by the entry's text.
inline constexpr Code AuditedCodes[] = {
    {"31st July", "J"}, {"30th September", "S"}, {"30th November", "N"}};
inline constexpr CodeTable Audited{AuditedCodes, std::nullopt, std::nullopt};

inline constexpr Code AccountTypeCodes[] = {{"Saving", "S"}, {"Current", "C"}};
inline constexpr CodeTable AccountType{AccountTypeCodes, "C", std::nullopt};

// Column 1 of Schedule IP.
inline constexpr Code PropertyKindCodes[] = {{"Building", "B"}, {"Urban Land", "U"}};
inline constexpr CodeTable PropertyKind{PropertyKindCodes, "U", std::nullopt};

// Column 1 of Schedule MP.
inline constexpr std::string_view CashInHand = "Cash-in-Hand";
inline constexpr Code MovableCodes[] = {
    {"Motor Cars", "1"}, {"Yachts, AirCrafts and Boats etc.", "2"}, {CashInHand, "3"}};
inline constexpr CodeTable Movable{MovableCodes, std::nullopt, std::nullopt};

// Country code of India in the document, written for the window's own
// country and for every schedule address.
inline constexpr std::string_view IndiaCode = "91";
inline constexpr std::string_view IndiaName = "INDIA";

// An amount: the leading number of the text as plain decimal text with
// every digit the text gives it, never an exponent ("0" for an empty text or
// one that does not begin with a number).
std::string amount(std::string_view text);

// A day-first date as "yyyy-MM-dd"; any other text unchanged.
std::string isoDate(std::string_view text);

}  // namespace levora::formba::xmlvalues

namespace levora::formba {

// The four kinds of property of Schedule OPR: the head that column 1 of the
// grid carries, the document's element, type code and flag, and the text
// objects of the printed form that show the kind's last row.
struct OprKind {
    std::string_view head;
    std::string_view element;
    std::string_view typeCode;
    std::string_view flag;
    std::string_view costObject;
    std::string_view descriptionObject;
    std::string_view addressObject;
    std::string_view surveyObject;
};

inline constexpr OprKind OprKinds[] = {
    {"AgriculturalLand", "FBAMain:ImmovablePropertyAgri", "A", "FBAMain:AgriFlag", "txtOPR12",
     "txtOPR11", "txtOPR21", "txtOPR31"},
    {"Non-AgriculturalLand", "FBAMain:ImmovablePropertyNonAgri", "N", "FBAMain:NonAgriFlag",
     "txtOPR42", "txtOPR41", "txtOPR51", "txtOPR61"},
    {"CommercialBuilding", "FBAMain:ImmovablePropertyCommercial", "C", "FBAMain:CommercialFlag",
     "txtOPR72", "txtOPR71", "txtOPR81", "txtOPR91"},
    {"ResidentialBuilding", "FBAMain:ImmovablePropertyResidencial", "R", "FBAMain:ResidencialFlag",
     "txtOPR102", "txtOPR101", "txtOPR111", "txtOPR121"},
};

// The kind whose head column 1 of an OPR row carries, compared exactly.
inline const OprKind* oprKindOf(std::string_view head) {
    for (const OprKind& k : OprKinds)
        if (k.head == head) return &k;
    return nullptr;
}

// The other-properties boxes in document order, with their elements.
struct OprBox {
    std::string_view element;
    std::string_view box;
};

inline constexpr OprBox OprBoxes[] = {
    {"FBAMain:DepositBank", "txtMovTotalDeposit"},
    {"FBAMain:InvestBond", "txtMovAmtBondInvestment"},
    {"FBAMain:InvestNSS", "txtMovAmtPostal"},
    {"FBAMain:TotalAmtLoanAdv", "txtMovAmtFirm"},
    {"FBAMain:OtherPropClaim", "txtMovAmtOther"},
    {"FBAMain:TotalVAlCostOthrProp", "txtTotalValOtherProperty"},
    {"FBAMain:TotalLiabilityOtrProp", "txtTotalLiabilityOtherProp"},
    {"FBAMain:NetAmtOtrProp", "txtNetAmtOthProperty"},
};

// The nine schedule grids, in the order the window empties them.
inline constexpr std::string_view ScheduleGrids[] = {
    "sprScheduleBTP",   "sprImmovableProperty",   "sprMovableProperty",
    "sprJewellery",     "sprPreciousStone",       "sprInducibleNetWealth",
    "sprAssetInterest", "sprAssetsClaimedExempt", "sprScheduleOPR",
};

// The total cell of Schedule INW: column 6 of its total row.
inline constexpr int InwTotalCol = 6;

}  // namespace levora::formba
