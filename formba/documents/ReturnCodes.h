#pragma once

#include <string>
#include <string_view>

// The code tables of the electronic return, which only the return's XML
// writer and reader use. They keep LevoraMod's names and namespace.
namespace levora::shell {

// International dialling code of a country ("93" for "AFGHANISTAN"); the name
// is trimmed of blanks and compared case-sensitively. "" when not known.
std::string CountryDialCode(std::string_view name);

// Two-digit code of an Indian state or union territory ("09" for "Delhi"),
// compared after trimming blanks and ignoring case; the spellings of the
// programs' own state lists ("Odisha", "Tamil Nadu", ...) are known too.
// "99" for any other text.
std::string StateCode(std::string_view name);

// Upper-case name of a state code "01" to "36", compared exactly; "OTHERS"
// for any other text.
std::string StateName(std::string_view code);

}  // namespace levora::shell
