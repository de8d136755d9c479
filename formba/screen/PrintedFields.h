#pragma once

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/basic/Error.h"
#include "platform/report/Report.h"
#include "platform/ui/Form.h"

// How a printed Form BA takes its objects' texts from the return window. Each
// edition's printed form keeps its own lists of fields (object name ->
// control name + rule) as data; one walk fills a section from a list.
namespace levora::formba {

// The character a tick object receives when its condition holds; the
// layouts print it in a symbol face as a tick.
inline constexpr std::string_view TickMark = "\xC3\xBC";  // "ü"

// A check box of the window, by name, in its ticked state only.
bool ticked(const ui::Form& form, std::string_view name);

// The text of a grid's cell, read as the screen reads it: the grid's active
// cell moves there first.
std::string cellText(const ui::Form& form, std::string_view grid, int col, int row);

enum class Print {
    AsShown,       // the control's text unchanged
    Upper,         // the control's text in capitals
    Tick,          // a tick when the check box is ticked
    TickWhenText,  // a tick when the control shows `text`
    Code,          // the code of the control's text; nothing for another text
    Cell,          // the text of the cell (col, row) of the grid `control`
    Computed,      // the edition's own procedure over the window; nothing for nullopt
};

struct PrintedCode {
    std::string_view text;
    std::string_view code;
};

using ComputedText = std::optional<std::string> (*)(const ui::Form& form, std::string_view control);

struct PrintedField {
    std::string_view object;
    std::string_view control;
    Print rule = Print::AsShown;
    std::string_view text = {};
    std::span<const PrintedCode> codes = {};
    int col = 0;
    int row = 0;
    ComputedText compute = nullptr;
};

// Fills one field's object; an object the section does not hold or a
// control the window lacks fails with the layer's error.
void printField(report::Section& section, const ui::Form& form, const PrintedField& field);

enum class OnFailure {
    Stop,      // the first failing field ends the walk with its error
    PassOver,  // a failing field keeps its object's text; the walk goes on
};

// Told of each field a walk passes over, with the error it failed with, so
// that a field the form lost never goes unnoticed.
using PassedOver = std::function<void(const PrintedField& field, const RuntimeError& error)>;

void printFields(report::Section& section, const ui::Form& form,
                 std::span<const PrintedField> fields, OnFailure onFailure = OnFailure::Stop,
                 const PassedOver& passedOver = {});

// The error a passed-over field is logged with: its description names the
// object and the control.
RuntimeError passedOverError(const PrintedField& field, const RuntimeError& error);

}  // namespace levora::formba
