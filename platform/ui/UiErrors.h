#pragma once

#include "platform/basic/Error.h"

namespace levora::ui {

// The error a control gives for a property value it cannot take.
[[noreturn]] inline void throwInvalidPropertyValue() {
    throw RuntimeError(err::InvalidPropertyValue, "Invalid property value");
}

}  // namespace levora::ui
