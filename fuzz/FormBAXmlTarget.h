#pragma once

#include <cstddef>
#include <cstdint>

namespace levora::fuzz {

// Hands one input to the return window twice: as a file chosen in Import
// XML, and as the data file the window reads when it opens. Whatever the
// input holds, both must end with the window in a sound state: a document
// that cannot be read is told with the reader's message and claims nothing;
// one that can is read without a message. A broken promise aborts.
int FormBAXmlInput(const std::uint8_t* data, std::size_t size);

}  // namespace levora::fuzz
