#pragma once

#include <QFont>
#include <cmath>

#include "platform/ui/Control.h"

namespace levora::ui::qt {

// The font of every window: the forms' twips geometry and their grids'
// column widths in characters were designed for an 8-point sans-serif face
// of these metrics (Arial's, which Liberation Sans shares).
QFont windowFont();
// The faces the forms' designs name, and the installed look-alike that
// fontconfig gives for each (Debian's fonts-liberation2 and fonts-dejavu-core).
struct FontLookAlike {
    const char* designed;
    const char* installed;
};
inline constexpr FontLookAlike FontLookAlikes[] = {
    {face::TimesNewRoman, "Liberation Serif"},
    // Arial's widths, for which the forms' twips were measured.
    {face::MsSansSerif, "Liberation Sans"},
    // Drawn after Verdana's wide proportions.
    {face::Verdana, "DejaVu Sans"},
};
// Tells fontconfig to give each designed face its look-alike before any
// other match; the QtFrontEnd does so when it starts.
void installFontLookAlikes();
// The margin a grid cell keeps on either side of its text, in pixels.
int cellMargin();

// Twips to pixels at 96 dpi.
inline int px(double twips) { return static_cast<int>(std::lround(twips / 15.0)); }
inline double twips(int pixels) { return pixels * 15.0; }

}  // namespace levora::ui::qt
