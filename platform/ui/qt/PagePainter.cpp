/*
 * Draws a report page by setting up a transform from twips to the target rectangle and then
 * painting the page's primitives in their stored order, so later ones cover earlier ones. Each
 * primitive is dispatched by its type to a small routine that works purely in twips. Pens, fonts
 * and brushes are set on the shared painter as they are needed, and the saved state is put back at
 * the end.
 */
#include "platform/ui/qt/PagePainter.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <algorithm>
#include <cmath>
#include <type_traits>
#include <variant>

namespace levora::ui::qt {
namespace {

using report::Twips;

QRectF toQRect(const report::Rect& r) { return QRectF(r.left, r.top, r.width, r.height); }

QPen penOf(Twips width) {
    // A zero width is a hairline: one device pixel whatever the scale.
    QPen pen(Qt::black, std::max(width, 0));
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    return pen;
}

Qt::Alignment toQt(report::Alignment a) {
    switch (a) {
        case report::Alignment::Center:
            return Qt::AlignHCenter;
        case report::Alignment::Right:
            return Qt::AlignRight;
        default:
            return Qt::AlignLeft;
    }
}

void paintText(QPainter& painter, const report::TextPrimitive& t) {
    if (t.text.empty()) return;
    const QFont font = pageFont(t.font);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // Text wraps inside its box and is cut at its edges, but a box lower than
    // one line still shows that line: fonts here are not the layout's fonts.
    QRectF box = toQRect(t.box);
    // Only the height grows, so the text keeps its top edge and its wrapping width.
    box.setHeight(std::max(box.height(), QFontMetricsF(font).height()));
    painter.drawText(box, static_cast<int>(toQt(t.alignment) | Qt::AlignTop) | Qt::TextWordWrap,
                     QString::fromStdString(t.text));
}

void paintCheckMark(QPainter& painter, const report::Rect& r) {
    const double w = r.width, h = r.height;
    QPainterPath tick;
    tick.moveTo(r.left + 0.15 * w, r.top + 0.55 * h);
    tick.lineTo(r.left + 0.40 * w, r.top + 0.80 * h);
    tick.lineTo(r.left + 0.85 * w, r.top + 0.20 * h);
    // The stroke is an eighth of the shorter side, but at least one twip: a box of 240 by 160 gets
    // a stroke of 20.
    QPen pen(Qt::black, std::max(1.0, std::min(w, h) / 8.0));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(tick, pen);
}

void paintPrimitive(QPainter& painter, const report::Primitive& primitive) {
    std::visit(
        [&painter](const auto& p) {
            using T = std::decay_t<decltype(p)>;
            if constexpr (std::is_same_v<T, report::TextPrimitive>) {
                paintText(painter, p);
            } else if constexpr (std::is_same_v<T, report::LinePrimitive>) {
                painter.setPen(penOf(p.width));
                painter.drawLine(QPointF(p.x1, p.y1), QPointF(p.x2, p.y2));
            } else if constexpr (std::is_same_v<T, report::RectPrimitive>) {
                painter.setPen(penOf(p.lineWidth));
                // drawRect fills with the painter's current brush, so it is cleared to leave only
                // the outline.
                painter.setBrush(Qt::NoBrush);
                painter.drawRect(toQRect(p.box));
            } else if constexpr (std::is_same_v<T, report::BarPrimitive>) {
                painter.fillRect(toQRect(p.box), QColor(p.fill.red, p.fill.green, p.fill.blue));
            } else {
                // Every remaining primitive type lands here and must have a box to compile.
                paintCheckMark(painter, p.box);
            }
        },
        primitive);
}

}  // namespace

QFont pageFont(const report::Font& f) {
    QFont font(QString::fromStdString(f.name));
    // Pixels stand for twips here, as the page's transform scales them: 10 points become a pixel
    // size of 200. The lower bound of 1 is needed because Qt refuses a pixel size of zero or less.
    font.setPixelSize(std::max(1, static_cast<int>(std::lround(f.size * 20.0))));
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

void paintPage(QPainter& painter, const report::Page& page, const QRectF& target) {
    // An empty page draws nothing; its size is a divisor in the scale below.
    if (page.width <= 0 || page.height <= 0) return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.translate(target.topLeft());
    // The move comes before the scale, so the target's corner is not scaled itself. A page 12240
    // twips wide on a target 816 wide gets a factor of 1/15. The two axes scale separately, so a
    // target of other proportions stretches the page.
    painter.scale(target.width() / page.width, target.height() / page.height);
    for (const auto& primitive : page.primitives) paintPrimitive(painter, primitive);
    painter.restore();
}

}  // namespace levora::ui::qt
