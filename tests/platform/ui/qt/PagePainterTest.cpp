#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "platform/report/Page.h"
#include "platform/ui/qt/PagePainter.h"

namespace levora::ui::qt {
namespace {

using namespace report;

// One square inch of page painted onto a white image of side pixels.
QImage paint(const Page& page, int side, QPointF at = {0, 0}) {
    QImage image(side + static_cast<int>(at.x()), side + static_cast<int>(at.y()),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintPage(painter, page, QRectF(at, QSizeF(side, side)));
    return image;
}

// Pixels darker than mid grey inside the rectangle of the image.
int darkPixels(const QImage& image, QRect area) {
    area &= image.rect();
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ++n;
    return n;
}

TEST(PagePainterTest, PrimitivesLandWhereTheirTwipsSayAtAnyScale) {
    Page page{1440, 1440, {}};
    page.primitives.push_back(BarPrimitive{{720, 0, 720, 360}, {255, 0, 0}});
    page.primitives.push_back(BarPrimitive{{0, 0, 360, 360}});  // black by default
    page.primitives.push_back(LinePrimitive{0, 720, 1440, 720, 60});
    page.primitives.push_back(RectPrimitive{{90, 900, 360, 360}, 30});

    for (int side : {96, 288}) {
        SCOPED_TRACE(side);
        const double k = side / 1440.0;  // pixels per twip
        auto at = [&](double x, double y) { return QPoint(int(x * k), int(y * k)); };
        const QImage image = paint(page, side);
        EXPECT_EQ(image.pixelColor(at(1080, 180)), QColor(255, 0, 0));
        EXPECT_EQ(image.pixelColor(at(180, 180)), QColor(0, 0, 0));
        EXPECT_EQ(image.pixelColor(at(540, 180)), QColor(Qt::white));
        EXPECT_LT(qGray(image.pixel(at(700, 720))), 64);                // on the line
        EXPECT_EQ(image.pixelColor(at(700, 820)), QColor(Qt::white));   // below it
        EXPECT_LT(qGray(image.pixel(at(90, 1080))), 128);               // the box's left side
        EXPECT_EQ(image.pixelColor(at(270, 1080)), QColor(Qt::white));  // an outline only
    }
    // Offset target: everything moves with it.
    const QImage moved = paint(page, 96, {40, 20});
    EXPECT_EQ(moved.pixelColor(40 + 72, 20 + 12), QColor(255, 0, 0));
    EXPECT_EQ(moved.pixelColor(10, 10), QColor(Qt::white));
}

// The smallest rectangle holding every dark pixel.
QRect inkBounds(const QImage& image) {
    QRect ink;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 128) ink |= QRect(x, y, 1, 1);
    return ink;
}

TEST(PagePainterTest, TextKeepsToItsBoxAndAlignment) {
    // A box one inch wide less a quarter inch each side, on a 192 pixel inch:
    // pixels 48 to 144; the box's top at 100 twips is pixel 13.
    const Rect box{360, 100, 720, 300};
    // Where the ink of each alignment must stand: its left edge, right edge or middle.
    struct Case {
        Alignment alignment;
        int (*edge)(const QRect&);
        int expected;
    };
    const Case cases[] = {
        {Alignment::Left, [](const QRect& r) { return r.left(); }, 48},
        {Alignment::Right, [](const QRect& r) { return r.right(); }, 144},
        {Alignment::Center, [](const QRect& r) { return r.center().x(); }, 96},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.alignment));
        Page page{1440, 1440, {}};
        page.primitives.push_back(TextPrimitive{box, "Wi", Font{"DejaVu Sans", 12}, c.alignment});
        const QRect ink = inkBounds(paint(page, 192));
        ASSERT_FALSE(ink.isEmpty());
        EXPECT_GE(ink.left(), 48);
        EXPECT_LE(ink.right(), 144);
        EXPECT_GE(ink.top(), 13);
        EXPECT_LT(ink.width(), 60);
        EXPECT_NEAR(c.edge(ink), c.expected, 4);
    }
    // Type size scales with the page: a capital is about 0.73 em, so 28 points
    // on a 192 pixel inch is about 54 pixels high and 10 points about 19.
    auto inkHeight = [](double size) {
        Page page{1440, 1440, {}};
        page.primitives.push_back(
            TextPrimitive{{0, 0, 1440, 1440}, "H", Font{"DejaVu Sans", size}});
        return inkBounds(paint(page, 192)).height();
    };
    EXPECT_NEAR(inkHeight(28), 54, 5);
    EXPECT_NEAR(inkHeight(10), 19, 3);
}

TEST(PagePainterTest, CheckMarkStaysInsideItsBox) {
    Page page{1440, 1440, {}};
    page.primitives.push_back(CheckMarkPrimitive{{480, 480, 480, 480}});
    const QImage image = paint(page, 144);
    const QRect box(48, 48, 48, 48);
    EXPECT_GT(darkPixels(image, box), 20);
    EXPECT_EQ(darkPixels(image, image.rect()), darkPixels(image, box));
}

}  // namespace
}  // namespace levora::ui::qt
