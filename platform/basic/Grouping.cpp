/*
 * Writes a number with fixed decimals and a locale's grouping, by default the locale the
 * environment names at that moment.
 */
#include "platform/basic/Grouping.h"

#include <cstdlib>
#include <string_view>

namespace levora::basic {

std::string groupDigits(double value, int decimals) {
    return groupDigits(value, decimals, userNumericLocale());
}

std::string groupDigits(double value, int decimals, const QLocale& locale) {
    std::string text = locale.toString(value, 'f', decimals).toStdString();
    // A value that rounds to zero is shown without a sign.
    if (text.rfind('-', 0) == 0 && text.find_first_of("123456789") == std::string::npos) {
        // In the C locale -0.4 without decimals is "-0" and becomes "0".
        text.erase(0, 1);
    }
    return text;
}

QLocale userNumericLocale() {
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"}) {
        const char* raw = std::getenv(variable);
        // An empty variable counts as unset and the next is asked; the first with a value decides,
        // even when its name is unknown.
        if (raw == nullptr || *raw == '\0') continue;
        std::string_view name(raw);
        name = name.substr(0, name.find_first_of(".@"));  // "en_IN.UTF-8", "de_DE@euro"
        if (name == "C" || name == "POSIX") return QLocale::c();
        const QLocale locale(QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size())));
        return locale.language() == QLocale::C ? QLocale::c() : locale;
    }
    return QLocale::c();
}

}  // namespace levora::basic
