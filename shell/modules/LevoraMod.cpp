#include "shell/modules/LevoraMod.h"

#include <array>
#include <cctype>
#include <cmath>
#include <memory>
#include <span>
#include <string>
#include <utility>

#include "platform/basic/Conversions.h"
#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/ui/FormHost.h"
#include "platform/ui/Grid.h"
#include "shell/modules/Errors.h"

namespace levora::shell {

namespace {

struct CodeEntry {
    std::string_view key;
    std::string_view code;
};

// Keys are the names of the return window's country list, upper case, with
// their inner blanks and punctuation. Several countries share a code.
constexpr auto Countries = std::to_array<CodeEntry>({
    {"AFGHANISTAN", "93"},
    {"ALASKA", "1907"},
    {"ALBANIA", "355"},
    {"ALGERIA", "213"},
    {"ANDORRA", "376"},
    {"ANGOLA", "244"},
    {"ANGUILLA", "1264"},
    {"ANTIGUA", "1268"},
    {"ARGENTINA", "54"},
    {"ARMENIA", "374"},
    {"ARUBA", "297"},
    {"ASCENSION", "247"},
    {"AUSTRALIA", "61"},
    {"AUSTRIA", "43"},
    {"AZERBAIJAN REPUBLIC", "994"},
    {"AZORES", "351"},
    {"BAHAMAS", "1242"},
    {"BAHARIN", "973"},
    {"BANGLADESH", "880"},
    {"BARBADOS", "1246"},
    {"BELARUS", "375"},
    {"BELGIUM", "32"},
    {"BELIZE", "501"},
    {"BENIN", "229"},
    {"BERMUDA", "1441"},
    {"BHUTAN", "975"},
    {"BOLIVIA", "591"},
    {"BOPUPATSWANA", "27"},
    {"BOSNIA & HERZEGOVINA", "387"},
    {"BOTSWANA, REPUBLIC OF", "267"},
    {"BRAZIL", "55"},
    {"BRUNEI", "673"},
    {"BULGARIA", "359"},
    {"BURKINA FASSO", "226"},
    {"BURUNDI", "257"},
    {"CAMEROON", "237"},
    {"CANADA", "1"},
    {"CANARY ISLAND", "34"},
    {"CAPE VERDE", "238"},
    {"CAYMAN ISLAND", "1345"},
    {"CENTRAL AFRICAN REPUBLIC", "236"},
    {"CHAD", "235"},
    {"CHILE", "56"},
    {"CHINA", "86"},
    {"CHRISTMAS ISLAND", "61"},
    {"CISKEI", "27"},
    {"COCOSKEELING ISLAND", "672"},
    {"COLOMBIA", "57"},
    {"COMOROS", "269"},
    {"CONGO", "242"},
    {"COOK ISLAND", "682"},
    {"COSTA RICA", "506"},
    {"CROATIA", "385"},
    {"CUBA", "53"},
    {"CYPRUS", "357"},
    {"CZECH REPUBLIC", "420"},
    {"DENMARK", "45"},
    {"DIEGO GARCIA", "246"},
    {"DJIBOUTI", "253"},
    {"DOMANICCAN REPUBLIC", "1809"},
    {"DOMINICA ISLAND", "1767"},
    {"EAST TIMOR", "670"},
    {"ECUADOR", "593"},
    {"EGYPT", "20"},
    {"EL SALVADOR", "503"},
    {"EQUATORIAL GUINEA", "240"},
    {"ERITREA", "291"},
    {"ESTONIA", "372"},
    {"ETHIOPIA", "251"},
    {"FALKLAND ISLAND", "500"},
    {"FAROE ISLAND", "298"},
    {"FIJI REPUBLIC", "679"},
    {"FINLAND", "358"},
    {"FR POLYNESIA", "689"},
    {"FRANCE", "33"},
    {"FRENCH GUIANA", "594"},
    {"GABONESE REPUBLIC", "241"},
    {"GAMBIA", "220"},
    {"GEORGIA", "995"},
    {"GERMANY", "49"},
    {"GHANA", "233"},
    {"GIBRALTOR", "350"},
    {"GREECE", "30"},
    {"GREENLAND", "299"},
    {"GRENEDA", "1473"},
    {"GUADELOPE", "590"},
    {"GUAM", "1671"},
    {"GUATEMALA", "502"},
    {"GUINEA BISSAU", "245"},
    {"GUINEA REPUBLIC", "224"},
    {"GUYANA REPUBLIC", "592"},
    {"HAITI REPUBLIC", "509"},
    {"HAWAII", "1808"},
    {"HONDURAS", "504"},
    {"HONGKONG", "852"},
    {"HUNGARY", "36"},
    {"ICELAND", "354"},
    {"INDIA", "11"},
    {"INDONESIA", "62"},
    {"IRAN", "98"},
    {"IRAQ", "964"},
    {"IRELAND", "353"},
    {"ISRAEL", "972"},
    {"ITALY", "39"},
    {"IVORY COAST (COTE D' IVORIE)", "225"},
    {"JAMAICA", "1876"},
    {"JAPAN", "81"},
    {"JORDAN", "962"},
    {"KAMPUCHEA (CAMBODIA)", "855"},
    {"KAZAKISTAN", "7"},
    {"KENYA", "254"},
    {"KIRGHISTAN", "996"},
    {"KIRIBATI", "686"},
    {"KUWAIT", "965"},
    {"LAOS", "856"},
    {"LATVIA", "371"},
    {"LEBANON", "961"},
    {"LESOTHO", "266"},
    {"LIBERIA", "231"},
    {"LIBYA", "218"},
    {"LIECHTENSTEIN", "423"},
    {"LITHVANIA", "370"},
    {"LUXUMBURG", "352"},
    {"MACAO", "853"},
    {"MACEDONIA", "389"},
    {"MADAGASCAR", "261"},
    {"MADEIRA ISLAND", "351"},
    {"MALAWI", "265"},
    {"MALAYSIA", "60"},
    {"MALDIVES", "960"},
    {"MALI", "223"},
    {"MALTA", "356"},
    {"MANGOLIA", "976"},
    {"MARIANA ISLAND", "1670"},
    {"MARSHALL ISLAND", "692"},
    {"MARTINIQUE", "596"},
    {"MAURITANIA", "222"},
    {"MAURITIUS", "230"},
    {"MAYOTTE", "269"},
    {"MEXICO", "52"},
    {"MICRONESIA", "691"},
    {"MOLDOVA", "373"},
    {"MONACO", "377"},
    {"MONTSERRAT", "1664"},
    {"MOROCCO", "212"},
    {"MOZAMBIQUE", "258"},
    {"MYANMAR", "95"},
    {"NAMIBIA", "264"},
    {"NAURU", "674"},
    {"NEPAL", "977"},
    {"NETHERLANDS", "31"},
    {"NETHERLANDS ANTHILLES", "599"},
    {"NEW CALEDONIA", "687"},
    {"NEW ZEALAND", "64"},
    {"NICARAGUA", "505"},
    {"NIGER", "227"},
    {"NIGERIA", "234"},
    {"NIUE ISLAND", "683"},
    {"NORFORK ISLAND", "672"},
    {"NORTH KOREA", "850"},
    {"NORWAY", "47"},
    {"OMAN", "968"},
    {"PAKISTAN", "92"},
    {"PALAU", "680"},
    {"PALESTINE", "970"},
    {"PANAMA", "507"},
    {"PAPUA NEW GUINEA", "675"},
    {"PARAGUAY", "595"},
    {"PERU", "51"},
    {"PHILIPPINES", "63"},
    {"POLAND", "48"},
    {"PORTUGAL", "351"},
    {"PUERTO RICO", "1787"},
    {"QATAR", "974"},
    {"REUNION", "262"},
    {"RODRIGUES ISLAND", "230"},
    {"ROMANIA", "40"},
    {"RUSSIA", "7"},
    {"RWANDESE REPUBLIC", "250"},
    {"SAMOA AMERICAN", "684"},
    {"SAMOA WESTERN", "685"},
    {"SAN MARINO", "378"},
    {"SAUDI ARABIA", "966"},
    {"SENEGAL", "221"},
    {"SEYCHELLES", "248"},
    {"SIERRALEONE", "232"},
    {"SINGAPORE", "65"},
    {"SLOVAK REPUBLIC", "421"},
    {"SLOVENIA", "386"},
    {"SOLOMAN ISLAND", "677"},
    {"SOMALIA DEMOCRATIC REPUBLIC", "252"},
    {"SOUTH AFRICA", "27"},
    {"SOUTH KOREA", "82"},
    {"SPAIN", "34"},
    {"SRILANKA", "94"},
    {"ST. KITTS/NAVIS ISLAND", "1869"},
    {"ST. PIERRE & MIQUELIOM", "508"},
    {"ST. TOME & PRINCEP", "239"},
    {"ST. VINCENT & THE GRENADIAN", "1784"},
    {"ST.HELENA", "290"},
    {"ST.LUCIA", "1758"},
    {"SUDAN", "249"},
    {"SURINAM", "597"},
    {"SWAZILAND", "268"},
    {"SWEDEN", "46"},
    {"SWITZERLAND", "41"},
    {"SYRIA", "963"},
    {"TAIWAN", "886"},
    {"TANZANIA", "255"},
    {"TAZAKISTAN", "992"},
    {"THAILAND", "66"},
    {"TOGOLESE REPUBLIC", "228"},
    {"TOKELAU ISLAND", "690"},
    {"TONGA", "676"},
    {"TRANSKEI", "27"},
    {"TRINIDAD & TOBAGO", "1868"},
    {"TUNISIA", "216"},
    {"TURKEY", "90"},
    {"TURKMENISTAN", "993"},
    {"TURKS & CAICOS ISLANDS", "1649"},
    {"TUVALU", "688"},
    {"UAE", "971"},
    {"UGANDA", "256"},
    {"UK", "44"},
    {"UKRAINE", "380"},
    {"URUGUAY", "598"},
    {"USA", "1"},
    {"UZBEKISTAN", "998"},
    {"VANAUTU", "678"},
    {"VATICAN CITY", "39"},
    {"VENDA", "27"},
    {"VENEZUELA", "58"},
    {"VIETNAM", "84"},
    {"VIRGIN ISLAND (BRI)", "1284"},
    {"VIRGIN ISLAND (USA)", "1340"},
    {"WALLIS & FUTUNA ISLAND", "681"},
    {"YEMEN", "967"},
    {"YUGOSLAVIA", "381"},
    {"ZAIRE", "243"},
    {"ZAMBIA", "260"},
    {"ZIMBABWE", "263"},
});

struct StateEntry {
    std::string_view code;
    std::string_view name;
};

constexpr auto States = std::to_array<StateEntry>({
    {"01", "ANDAMAN AND NICOBAR ISLANDS"},
    {"02", "ANDHRA PRADESH"},
    {"03", "ARUNACHAL PRADESH"},
    {"04", "ASSAM"},
    {"05", "BIHAR"},
    {"06", "CHANDIGARH"},
    {"07", "DADRA AND NAGAR HAVELI"},
    {"08", "DAMAN AND DIU"},
    {"09", "DELHI"},
    {"10", "GOA"},
    {"11", "GUJARAT"},
    {"12", "HARYANA"},
    {"13", "HIMACHAL PRADESH"},
    {"14", "JAMMU AND KASHMIR"},
    {"15", "KARNATAKA"},
    {"16", "KERALA"},
    {"17", "LAKHSWADEEP"},
    {"18", "MADHYA PRADESH"},
    {"19", "MAHARASHTRA"},
    {"20", "MANIPUR"},
    {"21", "MEGHALAYA"},
    {"22", "MIZORAM"},
    {"23", "NAGALAND"},
    {"24", "ORISSA"},
    {"25", "PONDICHERRY"},
    {"26", "PUNJAB"},
    {"27", "RAJASTHAN"},
    {"28", "SIKKIM"},
    {"29", "TAMILNADU"},
    {"30", "TRIPURA"},
    {"31", "UTTAR PRADESH"},
    {"32", "WEST BENGAL"},
    {"33", "CHHATISHGARH"},
    {"34", "UTTARANCHAL"},
    {"35", "JHARKHAND"},
    {"36", "TELANGANA"},
});

// Other spellings in use: the state lists of the asset and return windows
// offer these, and a state picked there must not turn into "99".
constexpr auto StateSpellings = std::to_array<StateEntry>({
    {"01", "ANDMAAN AND NICOBAR ISLAND"},
    {"07", "DADAR AND NAGAR HAVELI"},
    {"17", "LAKSHWADEEP"},
    {"24", "ODISHA"},
    {"29", "TAMIL NADU"},
    {"33", "CHHATTISGARH"},
    {"34", "UTTARAKHAND"},
});

constexpr std::string_view OtherStatesCode = "99";
constexpr std::string_view OtherStatesName = "OTHERS";

constexpr std::array<std::string_view, 20> Units = {
    "Zero",     "One",     "Two",     "Three",     "Four",     "Five",    "Six",
    "Seven",    "Eight",   "Nine",    "Ten",       "Eleven",   "Twelve",  "Thirteen",
    "Fourteen", "Fifteen", "Sixteen", "Seventeen", "Eighteen", "Nineteen"};
constexpr std::array<std::string_view, 10> Tens = {"",      "",      "Twenty",  "Thirty", "Forty",
                                                   "Fifty", "Sixty", "Seventy", "Eighty", "Ninety"};

struct Group {
    std::int32_t size;
    std::string_view word;
};
constexpr std::array<Group, 4> Groups = {{
    {10'000'000, " Crore "},
    {100'000, " Lakh "},
    {1'000, " Thousand "},
    {100, " Hundred "},
}};

// The outline's eight corners, cut by 1 across and 3 down.
constexpr std::array<std::pair<int, int>, 8> OutlinePoints = {
    {{0, 97}, {0, 3}, {1, 0}, {99, 0}, {100, 3}, {100, 97}, {99, 100}, {1, 100}}};

constexpr std::string_view PreviewFormName = "frmRepPreview";
constexpr std::string_view OptionsFormName = "frmOptions";

}  // namespace

std::string CountryDialCode(std::string_view name) {
    const std::string key = basic::trim(name);
    for (const CodeEntry& e : Countries)
        if (e.key == key) return std::string(e.code);
    return {};
}

std::string StateCode(std::string_view name) {
    const std::string key = basic::toUpper(basic::trim(name));
    const std::array<std::span<const StateEntry>, 2> tables = {States, StateSpellings};
    for (std::span<const StateEntry> table : tables)
        for (const StateEntry& e : table)
            if (e.name == key) return std::string(e.code);
    return std::string(OtherStatesCode);
}

std::string StateName(std::string_view code) {
    for (const StateEntry& e : States)
        if (e.code == code) return std::string(e.name);
    return std::string(OtherStatesName);
}

std::string AmtPartToWords(int number) {
    if (number < 0 || number > 999) throw RuntimeError(err::Overflow, "Overflow");
    std::string words;
    if (number >= 100) {
        words = std::string(Units[number / 100]) + " Hundred";
        number %= 100;
        if (number == 0) return words;
        words += ' ';
    }
    if (number < 20) return words + std::string(Units[number]);
    words += Tens[number / 10];
    if (number % 10 != 0) words += ' ' + std::string(Units[number % 10]);
    return words;
}

std::string AmtToWords(std::int32_t amount) {
    if (amount < 1) return "Nil";
    std::string words;
    for (const Group& g : Groups) {
        const std::int32_t count = amount / g.size;
        if (count > 0) {
            words += AmtPartToWords(count);
            words += g.word;
        }
        amount -= count * g.size;
    }
    if (amount > 0) words += AmtPartToWords(amount);
    return words;
}

double RoundToHundred(double amount) {
    const double hundreds = std::floor(amount / 100);
    const double remainder = basic::roundHalfEven(amount - hundreds * 100);
    return remainder >= 50 ? (hundreds + 1) * 100 : hundreds * 100;
}

void BoxTotal::add(double amount) { text_ = basic::numberToText(basic::val(text_) + amount); }

void BoxTotal::writeTo(ui::TextBox& box) const {
    box.setText("0");
    box.setText(text_);
}

void PreviewForm(ui::FormHost& forms, const Errors& errors) {
    try {
        // A window already loaded shows the report it bound when it loaded;
        // only a fresh load picks up the report just prepared.
        if (ui::Form* open = forms.loaded(PreviewFormName)) open->unload();
        forms.form(PreviewFormName).show();
    } catch (const RuntimeError& error) {
        errors.report("LevoraMod - PreviewForm", error);
    }
}

// ---- FpButton ---------------------------------------------------------------

FpButton::FpButton(ui::Form& form, std::string name) : ui::Button(form, std::move(name)) {}

void FpButton::setPictureStyle(int v) {
    pictureStyle_ = v;
    changed();
}

void FpButton::setBorderWidth(int v) {
    borderWidth_ = v;
    changed();
}

void FpButton::setBorderColor(long v) {
    borderColor_ = v;
    changed();
}

void FpButton::setThreeDWidth(int v) {
    threeDWidth_ = v;
    changed();
}

void FpButton::setDrawFocusRect(int v) {
    drawFocusRect_ = v;
    changed();
}

void FpButton::setSegmentCount(int v) {
    if (v < 0) throw RuntimeError(err::InvalidPropertyValue, "Invalid property value");
    segments_.resize(static_cast<std::size_t>(v));
    if (segmentIndex_ >= v) segmentIndex_ = -1;
    changed();
}

void FpButton::setSegmentShape(int v) {
    segmentShape_ = v;
    changed();
}

void FpButton::setSegmentScaleMode(int v) {
    segmentScaleMode_ = v;
    changed();
}

void FpButton::setSegmentIndex(int v) {
    if (v < -1 || v >= segmentCount())
        throw RuntimeError(err::InvalidPropertyValue, "Invalid property value");
    segmentIndex_ = v;
}

template <class Fn>
void FpButton::forAddressedSegments(Fn fn) {
    if (segmentIndex_ < 0) {
        for (SegmentPoint& s : segments_) fn(s);
    } else {
        fn(segments_[static_cast<std::size_t>(segmentIndex_)]);
    }
    changed();
}

void FpButton::setSegmentRoundHeight(int v) {
    forAddressedSegments([v](SegmentPoint& s) { s.roundHeight = v; });
}

void FpButton::setSegmentRoundWidth(int v) {
    forAddressedSegments([v](SegmentPoint& s) { s.roundWidth = v; });
}

void FpButton::setSegmentStartX(int v) {
    forAddressedSegments([v](SegmentPoint& s) { s.x = v; });
}

void FpButton::setSegmentStartY(int v) {
    forAddressedSegments([v](SegmentPoint& s) { s.y = v; });
}

// ---- Button look ------------------------------------------------------------

frmOptions::frmOptions(ui::FormHost& host) : ui::Form(host, std::string(OptionsFormName)) {
    fraButtonStyle.setCaption("Button Style");
    fraButtonStyle.setVisible(false);
    for (FpButton* b : {&fpButton, &fpButton2}) {
        b->setContainer(&fraButtonStyle);
        b->setPicture(std::string(ButtonPicture));
        b->setPictureMouseOver(std::string(ButtonPictureMouseOver));
    }
}

frmOptions& OptionsForm(ui::FormHost& host) {
    // Registered here rather than by each program: the holder belongs to the
    // button look, and every form that is styled reaches it through its host.
    if (!host.isLoaded(OptionsFormName))
        host.registerForm(std::string(OptionsFormName),
                          [](ui::FormHost& h) { return std::make_unique<frmOptions>(h); });
    return host.form<frmOptions>(OptionsFormName);
}

void ShapeButton(FpButton& button) {
    button.setPictureStyle(1);
    button.setBorderWidth(1);
    button.setBackColor(0xECA8BE);
    button.setBorderColor(0xD9537E);
    button.setThreeDWidth(0);
    button.setSegmentCount(static_cast<int>(OutlinePoints.size()));
    button.setSegmentShape(0);
    button.setSegmentScaleMode(0);
    button.setSegmentRoundHeight(100);
    button.setSegmentRoundWidth(100);
    button.setSegmentIndex(-1);
    button.setSegmentRoundHeight(10);
    button.setSegmentRoundWidth(1);
    for (std::size_t i = 0; i < OutlinePoints.size(); ++i) {
        button.setSegmentIndex(static_cast<int>(i));
        button.setSegmentStartX(OutlinePoints[i].first);
        button.setSegmentStartY(OutlinePoints[i].second);
    }
}

void StyleButtons(ui::Form& form) {
    // The count is taken once, as the look was always applied.
    const std::size_t count = form.controls().size();
    for (std::size_t i = 0; i < count; ++i) {
        // Plain command buttons keep the window system's look.
        auto* button = dynamic_cast<FpButton*>(form.controls()[i]);
        if (button == nullptr) continue;
        const FpButton& sample = OptionsForm(form.host()).fpButton;
        button->setPicture(sample.picture());
        button->setPictureMouseOver(sample.pictureMouseOver());
        ShapeButton(*button);
        button->setDrawFocusRect(1);
    }
}

void prepareSheetPrint(ui::Grid& grid, std::string_view assesseeName, std::string_view yearText) {
    grid.printHeader = "/n /n Assessee Name : " + std::string(assesseeName) +
                       "/n /n A. Y.  : " + std::string(yearText) + "/n /n" + grid.tag() + "/n";
    grid.printMarginLeft = 200;
    grid.printMarginTop = 200;
    grid.printSmartPrint = true;
}

int sheetTotalRow(const ui::Grid& grid) {
    for (const ui::CellSpan& span : grid.spans())
        if (span.col == 1 && span.cols == 2 && span.rows == 1 && span.row >= 1 &&
            span.row <= grid.maxRows() && grid.text(1, span.row) == "Total")
            return span.row;
    return 0;
}

void ClearFrameBorders(ui::Form& form, std::int16_t count) {
    for (int index = 0; index <= count - 2; ++index) {
        form.control<ui::Frame>("Frame(" + std::to_string(index) + ")").setBorderStyle(0);
    }
}

bool IsValidPanFormat(std::string_view text) {
    if (text.size() < 10) return false;
    const auto letter = [](char c) {
        const char upper = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        return upper >= 'A' && upper <= 'Z';
    };
    const auto digit = [](char c) { return c >= '0' && c <= '9'; };
    for (std::size_t i = 0; i < 10; ++i) {
        const bool digitPlace = i >= 5 && i <= 8;
        if (digitPlace ? !digit(text[i]) : !letter(text[i])) return false;
    }
    const char fourth = static_cast<char>(std::toupper(static_cast<unsigned char>(text[3])));
    return std::string_view("PHCFATBLJ").find(fourth) != std::string_view::npos;
}

}  // namespace levora::shell
