#include "drawing/drawing_surface.h"

#include "drawing/palette16.h"
#include "drawing/raster.h"
#include "geometry/clip.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb kBackground = Palette16[kWhite];
// Coordinates are cut to this range (far beyond anything visible) before
// they become integers; lines are clipped to it along their own direction.
constexpr double kFar = 1 << 28;

long long Pixel(double v)
{
    return static_cast<long long>(std::nearbyint(v));  // halves to even
}

}  // namespace

DrawingSurface::DrawingSurface()
    : image_(kWidth, kHeight, QImage::Format_RGB32)
{
    image_.fill(kBackground);
}

void DrawingSurface::paintSpan(int y, int x0, int x1, QRgb colour)
{
    QRgb* row = reinterpret_cast<QRgb*>(image_.scanLine(y));
    int first = -1, last = -1;
    for (int x = x0; x <= x1; ++x) {
        if (row[x] == colour) continue;
        row[x] = colour;
        if (first < 0) first = x;
        last = x;
    }
    if (first < 0) return;
    const QRect span(first, y, last - first + 1, 1);
    changed_ |= span;
    if (colour != kBackground) ink_ |= span;
}

void DrawingSurface::clear()
{
    const QRect ink = ink_;
    for (int y = ink.top(); y <= ink.bottom(); ++y) paintSpan(y, ink.left(), ink.right(), kBackground);
    ink_ = QRect();
}

void DrawingSurface::drawLine(float x1, float y1, float x2, float y2, QRgb colour)
{
    drawLineClipped(x1, y1, x2, y2, colour, image_.rect());
}

void DrawingSurface::drawLinePart(float x1, float y1, float x2, float y2, QRgb colour, const QRect& within)
{
    drawLineClipped(x1, y1, x2, y2, colour, within & image_.rect());
}

void DrawingSurface::drawLineClipped(float x1, float y1, float x2, float y2, QRgb colour, const QRect& clip)
{
    double ax = x1, ay = y1, bx = x2, by = y2;
    if (clip.isEmpty() || !std::isfinite(ax + ay + bx + by) || !ClipSegmentToBox(ax, ay, bx, by, -kFar, -kFar, kFar, kFar)) return;
    auto sink = [&](int y, int x0, int x1) { paintSpan(y, x0, x1, colour); };
    if (penWidth <= 1)
        RasterThinLine(Pixel(ax), Pixel(ay), Pixel(bx), Pixel(by), clip, sink);
    else
        RasterWideLine(double(Pixel(ax)), double(Pixel(ay)), double(Pixel(bx)), double(Pixel(by)), penWidth, clip, sink);
}

void DrawingSurface::drawCircle(float cx, float cy, float r, QRgb colour)
{
    if (!std::isfinite(cx + cy + r) || std::fabs(cx) > kFar || std::fabs(cy) > kFar || r > kFar) return;
    RasterCircle(Pixel(cx), Pixel(cy), Pixel(r), std::max(penWidth, 1), image_.rect(),
                 [&](int y, int x0, int x1) { paintSpan(y, x0, x1, colour); });
}

void DrawingSurface::floodFillToBorder(int x, int y, QRgb border)
{
    for (const FloodFill::Run& run : fill_.reach(image_, x, y, border)) paintSpan(run.y, run.x0, run.x1, fillColor);
}

QRect DrawingSurface::takeChangedRect()
{
    return std::exchange(changed_, QRect());
}
