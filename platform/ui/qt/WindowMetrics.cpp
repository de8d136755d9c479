#include "platform/ui/qt/WindowMetrics.h"

#include <QApplication>
#include <QStyle>
#include <string>

#include <fontconfig/fontconfig.h>

namespace levora::ui::qt {

QFont windowFont() {
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8);
    return font;
}

void installFontLookAlikes() {
    std::string rules =
        "<?xml version=\"1.0\"?><!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">"
        "<fontconfig>";
    for (const FontLookAlike& face : FontLookAlikes)
        rules += std::string("<alias binding=\"same\"><family>") + face.designed +
                 "</family><prefer><family>" + face.installed + "</family></prefer></alias>";
    rules += "</fontconfig>";
    // Added to the configuration in use, so both Qt's name lookup and its
    // matching see them; loading twice only repeats the same preference.
    (void)FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(),
                                         reinterpret_cast<const FcChar8*>(rules.c_str()), FcTrue);
}

int cellMargin() { return QApplication::style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1; }

}  // namespace levora::ui::qt
