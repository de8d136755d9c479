#pragma once

// Error numbers the report layer throws besides the shared ones of
// platform/basic/Error.h. The system's handlers log and show them like any
// other run-time error.
namespace levora::report::errnum {
// A section, object or subreport name that the report does not hold.
inline constexpr long SubscriptOutOfRange = 9;
// Set-text on an object that has no text of its own (field, line, box, subreport).
inline constexpr long NotSupported = 438;
// A layout file that cannot be read as a report; the engine's failure code (E_FAIL),
// which the preview window answers with "Preview not available".
inline constexpr long EngineFailure = -2147467259;
}  // namespace levora::report::errnum
