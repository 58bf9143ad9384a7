#include "drawing/drawing_surface.h"

#include "drawing/palette16.h"
#include "drawing/raster.h"
#include "geometry/clip.h"
#include "geometry/point.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr QRgb kBackground = Palette16[kWhite];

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

template <class Draw>
void DrawingSurface::paint(QRgb colour, Draw draw, Gathering gathering)
{
    QRgb* const bits = reinterpret_cast<QRgb*>(image_.bits());
    const qsizetype stride = image_.bytesPerLine() / qsizetype(sizeof(QRgb));
    // The changed pixels gather in one box while they touch it; a span away
    // from it starts the next. Lines hand over their spans in order along
    // the line, so a long white side that crosses old sectors only near its
    // ends records two small boxes, not one across the area.
    QRect box;
    auto record = [&] {
        if (box.isNull()) return;
        if (colour != kBackground) ink_.add(box);
        if (changeSink_) changeSink_(box);
    };
    draw([&](int y, int x0, int x1) {
        QRgb* row = bits + y * stride;
        int first = -1, last = -1;
        for (int x = x0; x <= x1; ++x) {
            if (row[x] == colour) continue;
            row[x] = colour;
            if (first < 0) first = x;
            last = x;
        }
        if (first < 0) return;
        const QRect touched(first, y, last - first + 1, 1);
        if (gathering == Gathering::OneBox || box.isNull() || box.adjusted(-1, -1, 1, 1).intersects(touched)) {
            box |= touched;
        } else {
            record();
            box = touched;
        }
    });
    record();
}

void DrawingSurface::clear()
{
    for (const QRect& ink : ink_.take()) {
        paint(kBackground, [&](auto span) {
            for (int y = ink.top(); y <= ink.bottom(); ++y) span(y, ink.left(), ink.right());
        });
    }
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
    // Far end points are cut along the line's own direction before they
    // become integers.
    if (clip.isEmpty() || !std::isfinite(ax + ay + bx + by) || !ClipSegmentToBox(ax, ay, bx, by, -kFar, -kFar, kFar, kFar)) return;
    paint(colour, [&](auto span) {
        // A width of 0 draws as 1: the thin, 8-connected line.
        if (penWidth <= 1)
            RasterThinLine(Pixel(ax), Pixel(ay), Pixel(bx), Pixel(by), clip, span);
        else
            RasterWideLine(double(Pixel(ax)), double(Pixel(ay)), double(Pixel(bx)), double(Pixel(by)), penWidth, clip,
                           span);
    });
}

void DrawingSurface::drawCircle(float cx, float cy, float r, QRgb colour)
{
    if (!std::isfinite(cx + cy + r) || std::fabs(cx) > kFar || std::fabs(cy) > kFar || r > kFar) return;
    // The outline comes in pixels from all eight octants in turn: one box.
    // A width of 0 draws as 1, as lines do.
    paint(
        colour, [&](auto span) { RasterCircle(Pixel(cx), Pixel(cy), Pixel(r), std::max(penWidth, 1), image_.rect(), span); },
        Gathering::OneBox);
}

void DrawingSurface::floodFillToBorder(int x, int y, QRgb border)
{
    const std::vector<FloodFill::Run>& runs = fill_.reach(image_, x, y, border);
    // One connected region, whose runs come in no particular order: one box.
    paint(
        fillColor, [&](auto span) { for (const FloodFill::Run& run : runs) span(run.y, run.x0, run.x1); },
        Gathering::OneBox);
}
