#pragma once

#include <string>
#include <variant>
#include <vector>

namespace levora::report {

// Positions and sizes are twips: 1440 to the inch, 567 to the centimetre.
using Twips = int;
inline constexpr Twips TwipsPerInch = 1440;

struct Rect {
    Twips left = 0;
    Twips top = 0;
    Twips width = 0;
    Twips height = 0;
    bool operator==(const Rect&) const = default;
};

struct Font {
    std::string name = "Arial";
    double size = 10.0;  // points
    bool bold = false;
    bool italic = false;
    bool operator==(const Font&) const = default;
};

enum class Alignment { Left, Center, Right };

// Text drawn inside its box with the given font and horizontal alignment.
struct TextPrimitive {
    Rect box;
    std::string text;
    Font font;
    Alignment alignment = Alignment::Left;
};

struct LinePrimitive {
    Twips x1 = 0;
    Twips y1 = 0;
    Twips x2 = 0;
    Twips y2 = 0;
    Twips width = 15;  // pen width
};

// A rectangle outline (a box of the layout).
struct RectPrimitive {
    Rect box;
    Twips lineWidth = 15;
};

// Red, green and blue, each 0 to 255.
struct Color {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Color&) const = default;
};

// A filled rectangle: one bar of a bar code (black), or a shaded cell of a sheet.
struct BarPrimitive {
    Rect box;
    Color fill{};
};

// A check mark drawn to fill its box.
struct CheckMarkPrimitive {
    Rect box;
};

using Primitive =
    std::variant<TextPrimitive, LinePrimitive, RectPrimitive, BarPrimitive, CheckMarkPrimitive>;

// One rendered page: primitives in drawing order, positioned relative to the
// page's top left corner (margins already applied).
struct Page {
    Twips width = 0;
    Twips height = 0;
    std::vector<Primitive> primitives;
};

}  // namespace levora::report
