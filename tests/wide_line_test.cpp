#include "drawing/wide_line.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

namespace {

using Pixels = std::set<std::pair<int, int>>;

Pixels Covered(const WideLine& line)
{
    Pixels pixels;
    for (int y = line.top(); y <= line.bottom(); ++y) {
        const auto [first, last] = line.row(y);
        for (int x = first; x <= last; ++x) pixels.insert({x, y});
    }
    return pixels;
}

Pixels Shifted(const Pixels& pixels, int dx, int dy)
{
    Pixels shifted;
    for (const auto& [x, y] : pixels) shifted.insert({x + dx, y + dy});
    return shifted;
}

// The canvas's convention: a horizontal or vertical line between whole
// pixels is exactly as many pixels across as it is wide, odd or even.
TEST(WideLine, CanvasLineIsItsWidthAcross)
{
    for (int width = 2; width <= 9; ++width) {
        const double centre = width % 2 == 0 ? -0.5 : 0.0;
        const Pixels across = Covered(WideLine(100, 40, 100, 60, width, centre));
        const Pixels along = Covered(WideLine(40, 100, 60, 100, width, centre));
        int inRow = 0, inColumn = 0;
        for (const auto& [x, y] : across) inRow += y == 50;
        for (const auto& [x, y] : along) inColumn += x == 50;
        EXPECT_EQ(inRow, width) << width;
        EXPECT_EQ(inColumn, width) << width;
    }
}

// The pixel-centre convention moves the pixels and nothing else: the same
// line half a pixel further on, with the centres half a pixel further on,
// covers the same pixels.
TEST(WideLine, CentreConventionOnlyMovesThePixels)
{
    const struct { double x1, y1, x2, y2, width; } lines[] = {
        {10, 20, 200, 95, 4}, {50, 50, 51, 180, 3}, {300, 10, 20, 311, 6}, {70, 70, 70, 70, 5},
    };
    for (const auto& l : lines) {
        const Pixels onCentres = Covered(WideLine(l.x1, l.y1, l.x2, l.y2, l.width, 0.0));
        EXPECT_EQ(Covered(WideLine(l.x1 + 0.5, l.y1 + 0.5, l.x2 + 0.5, l.y2 + 0.5, l.width, 0.5)), onCentres) << l.x1;
        EXPECT_EQ(Covered(WideLine(l.x1 + 7, l.y1 - 3, l.x2 + 7, l.y2 - 3, l.width, 0.0)), Shifted(onCentres, 7, -3))
            << l.x1;
    }
}

}  // namespace
