/*
 * Builds the wealth tax statement and shows it in the preview window. PreviewWealthStatement makes
 * the report from its layout, attaches the assessee's master row if there is one and hands the
 * report to previewReport. The remaining text is filled in only while sections are formatted: the
 * two format handlers read the start form's controls, the choices in app.run and a second query
 * for the address. The printed figures are therefore those of the moment of formatting, not of the
 * moment the report was made. Both queries leave their text in app.SqlText.
 */
#include "output/RepZizaraZez.h"

#include <array>

#include "output/ReportOutput.h"
#include "platform/basic/Strings.h"
#include "platform/db/Recordset.h"
#include "platform/report/Errors.h"
#include "platform/ui/Controls.h"
#include "shell/ReportValue.h"

namespace levora::output {
namespace {

constexpr std::string_view AssesseeFile = "Assessee.mdb";
constexpr int IndividualStatus = 0;

// The start form's computation, one text object of the details each.
constexpr std::array<const char*, 15> ComputationBoxes{{
    "txtAssetsSec2ea",
    "txtDeemedAssets",
    "txtTotalAssets",
    "txtExemptedAssets",
    "txtAssetsChargeableToWTax",
    "txtLessDebt",
    "txtNetWealth",
    "txtNetWealthRoundedOff",
    "txtTaxableWealth",
    "txtZizaraZezLiability",
    "txtInterest",
    "txtTaxIntPayable",
    "txtPrepaidTax",
    "txtBalanceTaxIntPayable",
    "txtTaxRefund",
}};

// The objects that concern individuals only.
constexpr std::array<const char*, 2> IndividualObjects{{"fldDateOfBirth", "lblDateOfBirth"}};

// The assessee master's table, named through its file: the database layer
// attaches the file by a bound path, and no password is part of the text.
std::string assesseeTable(const shell::App& app) {
    return "[;DATABASE=" + (app.db.DBPath / AssesseeFile).string() + "].AssesseeInfo";
}

// Points into the report's first data row, so the result may be used only while that row set stays
// attached. It is null without a data source, without a row or when the column is absent, and the
// callers take null as "unknown".
const report::Value* boundValue(const report::Report& r, std::string_view column) {
    const auto& data = r.dataSource();
    if (!data || data->empty()) return nullptr;
    const auto c = data->columnIndex(column);
    return c ? &data->value(0, *c) : nullptr;
}

// Only an integer value is looked up: a missing value, another type or an unlisted code gives
// empty text, so the statement shows a blank instead of failing. Codes 10, 11 and 13 share one
// wording.
std::string statusText(const report::Value* v) {
    if (v == nullptr || !std::holds_alternative<std::int64_t>(*v)) return {};
    switch (std::get<std::int64_t>(*v)) {
        case 0:
            return "Individual";
        case 1:
            return "Hindu Undivided Family";
        case 10:
        case 11:
        case 13:
            return "Company";
        default:
            return {};
    }
}

std::string sexText(const report::Value* v) {
    if (v == nullptr || !std::holds_alternative<std::int64_t>(*v)) return {};
    const auto code = std::get<std::int64_t>(*v);
    return code == 0 ? "Male" : code == 1 ? "Female" : "";
}

// Takes the first object of that name in section order and returns at once, because the text has
// been moved away by then. A name found in no section is an error, unlike in the loop over
// IndividualObjects, which passes over missing names.
void setText(report::Report& r, std::string_view object, std::string text) {
    for (auto& s : r.sections())
        if (auto* o = s.findObject(object)) {
            o->SetText(std::move(text));
            return;
        }
    throw RuntimeError(report::errnum::SubscriptOutOfRange,
                       "Subscript out of range: no object '" + std::string(object) + "'");
}

// The individual-only objects print for an individual; the status is known
// once the data row is bound, which is why this runs at formatting.
void Report_Initialize(report::Report& r) {
    const report::Value* status = boundValue(r, "Status");
    // The type is tested before std::get, which would throw on a null or text status. Without a
    // data row the statement counts as not individual, so the date of birth and its label are
    // hidden.
    const bool individual = status != nullptr && std::holds_alternative<std::int64_t>(*status) &&
                            std::get<std::int64_t>(*status) == IndividualStatus;
    for (const char* name : IndividualObjects)
        for (auto& s : r.sections())
            if (auto* o = s.findObject(name)) o->Suppress = !individual;
    setText(r, "txtStatus", statusText(status));
    setText(r, "txtSex", sexText(boundValue(r, "Sex")));
}

void ReportHeaderSection1_Format(shell::App& app, report::Report& r, report::Section& s) {
    // A failure is reported here and does not leave the handler, so formatting can go on with
    // whatever was set before it.
    try {
        Report_Initialize(r);
        const ui::Form& start = app.form("frmWealthMain");
        s.object("txtYear").SetText("F.Y. " + start.control<ui::ComboBox>("cboFY").text());
        const bool res = app.run.UseResidentialAddress;
        // With the residential address chosen, the prefix turns the list into ResAddress1 to
        // ResAddress4, ResCity, ResDistrict, ResPIN. Both variants keep the same seven positions,
        // because the fields are read below by index: 0 to 3 address, 4 city, 5 district, 6 PIN.
        const char* prefix = res ? "Res" : "";
        const std::string columns = std::string(prefix) + "Address1, " + prefix + "Address2, " +
                                    prefix + "Address3, " + prefix + "Address4, " +
                                    (res ? "ResCity, ResDistrict, ResPIN" : "City, District, Pin");
        app.SqlText = "SELECT " + columns + " FROM " + assesseeTable(app) + " WHERE AssesseeNo = ?";
        db::Recordset rs;
        rs.open(app.SqlText, app.db.ITConn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
                {app.run.CurrentAssesseeNo});
        // Without a master row the address objects keep the text they already have.
        if (rs.eof()) return;
        auto part = [&](std::size_t i) { return rs.field(i).textOr(""); };
        s.object("txtAddressA").SetText(FlatPremiseAddr(part(0), part(1)));
        s.object("txtAddressB").SetText(Address34(part(2), part(3)));
        s.object("txtCityDistrict").SetText(CityDistAddr(part(4), part(5)));
        // A null PIN prints nothing, not a label with no number after it.
        s.object("txtPIN").SetText(rs.field(6).isNull() ? "" : "PIN: " + part(6));
    } catch (const RuntimeError& e) {
        app.reportError("RepZizaraZez - ReportHeaderSection1_Format", e);
    }
}

void DetailSection1_Format(shell::App& app, report::Section& s) {
    s.object("txtRateLine").SetText(RateLine(app.run.CurrentAY.AYStartYear()));
    const ui::Form& start = app.form("frmWealthMain");
    // One name serves both sides: each entry must be a text box on the start form and an object in
    // this section.
    for (const char* box : ComputationBoxes)
        s.object(box).SetText(start.control<ui::TextBox>(box).text());
}

}  // namespace

// The comma appears only between two filled parts: "12" and "Rose Villa" give "12, Rose Villa",
// while "12" and an empty part give "12". Two empty parts give empty text.
std::string FlatPremiseAddr(std::string_view first, std::string_view second) {
    if (!first.empty() && !second.empty()) return std::string(first) + ", " + std::string(second);
    return std::string(first) + std::string(second);
}

std::string Address34(std::string_view first, std::string_view second) {
    return FlatPremiseAddr(first, second);
}

std::string CityDistAddr(std::string_view city, std::string_view district) {
    // A city that is its own district is printed once, compared without regard to case and in the
    // district's spelling: "PUNE" and "Pune" give "Pune".
    if (basic::toUpper(district) == basic::toUpper(city)) return std::string(district);
    return FlatPremiseAddr(city, district);
}

std::string RateLine(std::string_view ayStartYear) {
    // Compared as text: "2009" sorts before "2009-2010", "2010" after it.
    return ayStartYear < std::string_view("2009-2010")
               ? "Wealth Tax  @ 1% on Net Wealth in excess of Rs 15,00,000"
               : "Wealth Tax  @ 1% on Net Wealth in excess of Rs 30,00,000";
}

std::unique_ptr<report::Report> makeRepZizaraZez(shell::App& app) {
    auto report = std::make_unique<report::Report>(openReportLayout(app, RepZizaraZezLayout));
    // The handler needs the report itself, but the unique_ptr is returned to the caller. The plain
    // pointer stays valid because moving the owner does not move the report, and the handler lives
    // in a section of that report.
    report::Report* r = report.get();
    report->section("ReportHeaderSection1").onFormat = [&app, r](report::Section& s) {
        ReportHeaderSection1_Format(app, *r, s);
    };
    report->section("DetailSection1").onFormat = [&app](report::Section& s) {
        DetailSection1_Format(app, s);
    };
    return report;
}

report::RowSet StatementData(shell::App& app) {
    app.SqlText =
        "SELECT Office_Name, Assessee_Name, Father_Name, Address1, Address2, Status, Ward, PAN, "
        "Date_of_Birth, Sex FROM " +
        assesseeTable(app) + " WHERE AssesseeNo = ?";
    db::Recordset rs;
    rs.open(app.SqlText, app.db.AssesseeConn, db::CursorType::ForwardOnly, db::LockType::ReadOnly,
            {app.run.CurrentAssesseeNo});
    // The recordset's field names become the row set's column names; boundValue finds "Status" and
    // "Sex" through them.
    std::vector<std::string> columns;
    for (std::size_t i = 0; i < rs.fieldCount(); ++i) columns.push_back(rs.fieldName(i));
    report::RowSet rows(columns);
    for (; !rs.eof(); rs.moveNext()) {
        std::vector<report::Value> row;
        for (std::size_t i = 0; i < rs.fieldCount(); ++i)
            row.push_back(shell::toReportValue(rs.field(i)));
        rows.addRow(std::move(row));
    }
    return rows;
}

void PreviewWealthStatement(shell::App& app) {
    try {
        // The previous statement is dropped first, so if making the new one fails, no old
        // statement is left in the slot.
        app.handOver.WealthStatementReport.reset();
        auto report = makeRepZizaraZez(app);
        // Without a master row the statement still shows the computation,
        // with the assessee's fields empty.
        if (report::RowSet rows = StatementData(app); !rows.empty())
            report->setDataSource(std::move(rows));
        previewReport(app, shell::reportkind::WealthStatement, std::move(report));
    } catch (const RuntimeError& e) {
        app.reportError("RepZizaraZez - cmdPreview_Click", e);
    }
}

}  // namespace levora::output
