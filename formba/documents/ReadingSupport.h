#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "formba/documents/FormBAXml.h"
#include "platform/ui/Controls.h"
#include "platform/ui/Form.h"
#include "platform/ui/Grid.h"
#include "platform/xml/Document.h"

// What the return fields and the schedules share when a document is read
// back into the window.
namespace levora::formba::reading {

// The reader carries on past every failing step: what the step would have
// written stays as it was, and nothing is logged or shown.
void step(const std::function<void()>& fn);

// A name of the main schema is the prefix and the local name; a name that
// carries its own prefix ("FormCommon:State") stands as it is.
std::string qualified(std::string_view prefix, std::string_view name);

// The elements at a path of child names below a node, in document order.
std::vector<xml::Node> selectAll(const xml::Node& node, std::initializer_list<std::string> path);
xml::Node selectFirst(const xml::Node& node, std::initializer_list<std::string> path);

// A masked box with a mask takes a text only when it fits; the empty text
// leaves it as it was. A box without a mask takes any text.
void setMasked(ui::MaskedBox& box, const std::string& text);

// Writes a text box, masked box or combo box by its name, as ui::setControlText
// does, but a masked box by setMasked.
void setControlText(ui::Form& form, std::string_view name, const std::string& text);

// Whether a text read as an amount gives a number the window can work with:
// a figure no larger than LargestAmount.
bool usableAmount(std::string_view text);
// The text when it is a usable amount (rewritten as the plain figure it reads
// as when it is no figure as typed); otherwise the element joins the refused
// ones (once) and nothing is returned.
std::optional<std::string> amountText(RefusedAmounts& refused, const std::string& element,
                                      const std::string& text);

// The text as far as the text box of that name holds it (its MaxLength); a
// longer one is cut there and joins the refused ones, so that the person
// hears of it and no file's name of any length reaches the window whole.
std::string fittedText(ui::Form& form, std::string_view control, RefusedAmounts& refused,
                       const std::string& element, const std::string& text);

// Runs the cell-changed handler of a grid as the window's own procedure, so
// that its total box follows the rows.
void runGridChange(ui::Grid& grid);

}  // namespace levora::formba::reading
