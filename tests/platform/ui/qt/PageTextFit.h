#pragma once

// Whether the texts of a rendered page fit their boxes as the page painter
// draws them: in its font, wrapped at blanks as it wraps them.

#include <QFontMetricsF>
#include <QString>
#include <sstream>
#include <string>
#include <variant>

#include "platform/report/Page.h"
#include "platform/ui/qt/PagePainter.h"

namespace levora::ui::qt {

// The texts of the page that do not fit their box whole, or that lie off the
// page; "" when every text fits.
inline std::string pageTextMisfits(const report::Page& page) {
    std::ostringstream out;
    for (const auto& primitive : page.primitives) {
        const auto* t = std::get_if<report::TextPrimitive>(&primitive);
        if (t == nullptr || t->text.empty()) continue;
        const QFontMetricsF metrics(pageFont(t->font));
        const QRectF need = metrics.boundingRect(QRectF(0, 0, t->box.width, 1e7),
                                                 Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                                                 QString::fromStdString(t->text));
        if (need.width() > t->box.width + 0.5 || need.height() > t->box.height + 0.5)
            out << "\"" << t->text << "\" at " << t->font.size << " pt needs " << need.width()
                << " x " << need.height() << " twips, has " << t->box.width << " x "
                << t->box.height << "; ";
        if (t->box.left < 0 || t->box.top < 0 || t->box.left + t->box.width > page.width ||
            t->box.top + t->box.height > page.height)
            out << "\"" << t->text << "\" lies off the page; ";
    }
    return out.str();
}

}  // namespace levora::ui::qt
