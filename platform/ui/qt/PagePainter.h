#pragma once

#include <QFont>
#include <QRectF>

#include "platform/report/Page.h"

class QPainter;

namespace levora::ui::qt {

// Paints one report page through any painter (screen, printer, PDF) so that
// the page fills target, given in the painter's current coordinates. Twips are
// mapped by the painter's transform; the page is never changed. The painter's
// state is restored on return.
void paintPage(QPainter& painter, const report::Page& page, const QRectF& target);

// The font a page's text is drawn in: its size in twips (20 to the point), so
// that it scales with everything else.
QFont pageFont(const report::Font& font);

}  // namespace levora::ui::qt
