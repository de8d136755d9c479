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

// ISO-8859-1 bytes as UTF-8.
std::string latin1ToUtf8(std::string_view bytes);

// The encoding the XML declaration at the start of the bytes names, as
// written ("Shift_JIS"); empty when there is no declaration or it names none.
std::string declaredEncoding(std::string_view bytes);

// How the bytes of a document read as UTF-8 in an encoding: as they are,
// converted (into `out`), or not at all, when they are not text of that
// encoding or it is one this machine has no converter for. No encoding is
// UTF-8, as XML has it; UTF-8, ASCII, ISO-8859-1 and windows-1252 are read
// here, any other through the C library's iconv (Shift_JIS ...).
enum class Reading { AsIs, Converted, Refused };
Reading readAsUtf8(std::string_view bytes, std::string_view encoding, std::string& out);

}  // namespace levora::xml
