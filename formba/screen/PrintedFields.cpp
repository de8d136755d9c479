/*
 * Copies texts from a form into the objects of one report section, following a list of fields kept
 * as data. printFields walks the list in order and hands each entry to printField, which decides
 * by the entry's rule how the control is read and whether the object is written at all. The code
 * holds no state of its own. A failure travels as a RuntimeError, which either ends the walk or
 * goes to the caller's callback.
 */
#include "formba/screen/PrintedFields.h"

#include "platform/basic/Error.h"
#include "platform/basic/Strings.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Grid.h"

namespace levora::formba {

bool ticked(const ui::Form& form, std::string_view name) {
    return form.control<ui::CheckBox>(name).value() == ui::CheckBox::Checked;
}

std::string cellText(const ui::Form& form, std::string_view grid, int col, int row) {
    auto& spr = form.control<ui::Grid>(grid);
    // The active cell stays at the cell read; it is not put back afterwards.
    spr.setRow(row);
    spr.setCol(col);
    return spr.text(col, row);
}

namespace {

// Whether a tick rule's condition holds.
bool tickHolds(const ui::Form& form, const PrintedField& field) {
    if (field.rule == Print::Tick) return ticked(form, field.control);
    return ui::controlText(form, field.control) == field.text;
}

}  // namespace

void printField(report::Section& section, const ui::Form& form, const PrintedField& field) {
    // A tick's object is sought only when the tick prints.
    if (field.rule == Print::Tick || field.rule == Print::TickWhenText) {
        if (tickHolds(form, field)) section.object(field.object).SetText(std::string(TickMark));
        return;
    }
    // Sought before the control is read, so under these rules a missing object fails even when
    // nothing would be written.
    report::ReportObject& object = section.object(field.object);
    switch (field.rule) {
        case Print::AsShown:
            object.SetText(ui::controlText(form, field.control));
            return;
        case Print::Upper:
            object.SetText(basic::toUpper(ui::controlText(form, field.control)));
            return;
        case Print::Code: {
            const std::string text = ui::controlText(form, field.control);
            // The first equal entry wins, and the comparison is exact, case included. A text
            // without an entry leaves the object's own text standing.
            for (const PrintedCode& c : field.codes) {
                if (c.text == text) {
                    object.SetText(std::string(c.code));
                    return;
                }
            }
            return;
        }
        case Print::Cell:
            object.SetText(cellText(form, field.control, field.col, field.row));
            return;
        case Print::Computed:
            if (auto text = field.compute(form, field.control)) object.SetText(std::move(*text));
            return;
        // Both tick rules have returned above; they are listed so that the switch names every
        // rule.
        case Print::Tick:
        case Print::TickWhenText:
            return;
    }
}

void printFields(report::Section& section, const ui::Form& form,
                 std::span<const PrintedField> fields, OnFailure onFailure,
                 const PassedOver& passedOver) {
    for (const PrintedField& f : fields) {
        if (onFailure == OnFailure::Stop) {
            printField(section, form, f);
            continue;
        }
        try {
            printField(section, form, f);
        } catch (const RuntimeError& e) {
            if (passedOver) passedOver(f, e);
        }
    }
}

RuntimeError passedOverError(const PrintedField& field, const RuntimeError& error) {
    return RuntimeError(error.number(), error.description() + " (object " +
                                            std::string(field.object) + ", control " +
                                            std::string(field.control) + ")");
}

}  // namespace levora::formba
