#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace levora::xml {

// The length of the UTF-8 sequence that starts at bytes[i], with its code
// point in cp; 0 when no well-formed sequence starts there (no overlong
// forms, surrogates or code points above U+10FFFF).
std::size_t utf8SequenceLength(std::string_view bytes, std::size_t i, char32_t& cp);

// Whether the bytes are well-formed UTF-8 throughout.
bool isUtf8(std::string_view bytes);

// Windows-1252 bytes as UTF-8; the five bytes that code page leaves
// undefined map to the C1 code points of the same value.
std::string windows1252ToUtf8(std::string_view bytes);

}  // namespace levora::xml
