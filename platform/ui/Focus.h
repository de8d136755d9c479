#pragma once

#include <vector>

#include "platform/ui/Control.h"
#include "platform/ui/Form.h"

namespace levora::ui {

// Where the keys go, decided on the model alone so that every front end and
// every test holds the same rule (docs/platform-semantics.md, "Focus, one
// rule"). The front end only moves its own focus after it.

// Whether a control lies, at any depth, in a frame or tab control.
bool isInside(const Control& control, const Control& container);
// Whether the keys may go to a control now: shown, enabled, one that takes
// the focus.
bool takesKeys(const Control& control);
// Whether a person's typing goes into a control now: it takes the keys, is a
// tab stop and is open to typing (Control::takesTyping).
bool takesTypingNow(const Control& control);
// The form's controls in tab order (declaration order among equal indexes).
std::vector<Control*> tabOrder(const Form& form);
// The first control in tab order that takes typing, inside a container or on
// the whole form (null); null where none does.
Control* firstTyping(const Form& form, const Control* inside = nullptr);
// Where the keys go in a container just shown: a tab control's shown page
// gives them to its first grid that takes typing, where it holds one; else,
// as a frame, to its first control that takes typing. Null where none does.
Control* keysOf(const Form& form, const Control& shown);
// The first tab stop in tab order after `after` (from the start when null),
// wrapping round, that takes the keys; with `inside`, only the controls in
// that container; `backwards` goes the other way round.
Control* nextTakingKeys(const Form& form, const Control* after, const Control* inside = nullptr,
                        bool backwards = false);
// The control the keys go on to from one left by moving past its end (a
// grid past its last cell): the next tab stop that takes the keys in the
// frame it lies in, else in the frame round that, up to its tab page or the
// form; never onto another page or out of the pages to the form's other
// controls. Null where there is none.
Control* controlPast(const Form& form, const Control& from, bool backwards);
// Whether a frame lies over a control on the form.
bool covers(const Control& frame, const Control& control);
// The innermost shown frame round a control (or the frame itself) that lies
// over other controls of its own container: a box opened over a page or a
// panel (a working box); null where there is none.
const Control* boxAround(const Control& control);
// The tab control whose pages a person turns by keys from a control: the one
// the control lies on, or else the form's first shown one; null where the
// form shows none.
Control* pagesFor(const Form& form, const Control* control);

// The focus rule, once what the form shows has changed. `shown` is the frame
// opened or the tab control turned since the rule last ran (null when none);
// `firstTime` says that the keys were never given in this window yet. The
// model's focus moves (Validate, LostFocus, GotFocus) and the control given
// the keys puts them where typing goes in it. Returns the control that has
// the keys now, or null where no control may have them.
Control* settleKeys(Form& form, const Control* shown, bool firstTime);

}  // namespace levora::ui
