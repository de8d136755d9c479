// libFuzzer entry: the Form BA XML reader and the data-file load.
#include <cstddef>
#include <cstdint>

#include "fuzz/FormBAXmlTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return levora::fuzz::FormBAXmlInput(data, size);
}
