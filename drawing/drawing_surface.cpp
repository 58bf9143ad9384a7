#include "drawing/drawing_surface.h"

#include "drawing/palette16.h"
#include "drawing/raster.h"
#include "drawing/touching_spans.h"
#include "geometry/clip.h"
#include "geometry/point.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr std::uint8_t kBackground = kWhite;

long long Pixel(double v)
{
    return static_cast<long long>(std::nearbyint(v));  // halves to even
}

}  // namespace

DrawingSurface::DrawingSurface()
    : image_(kWidth, kHeight, QImage::Format_Indexed8)
{
    image_.setColorTable(QList<QRgb>(Palette16.begin(), Palette16.end()));
    // The padding at the rows' ends too, so that the bytes hold no other index.
    std::fill_n(image_.bits(), image_.sizeInBytes(), kBackground);
}

template <class Draw>
void DrawingSurface::paint(std::uint8_t colour, Draw draw, Gathering gathering)
{
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    // The changed pixels gather in one box while they touch it; a span away
    // from it starts the next. Lines hand over their spans in order along
    // the line, so a long white side that crosses old sectors only near its
    // ends records two small boxes, not one across the area.
    TouchingSpans changed;
    auto record = [&] {
        if (changed.isEmpty()) return;
        if (colour != kBackground) ink_.add(changed.box());
        if (changeSink_) changeSink_(changed.box());
    };
    // Inlined into each rasteriser, which calls it for every span or pixel.
    draw([&](int y, int x0, int x1) __attribute__((always_inline)) {
        uchar* const row = bits + y * stride;
        int first = x0;
        while (first <= x1 && row[first] == colour) ++first;
        if (first > x1) return;
        int last = x1;
        while (row[last] == colour) --last;
        // Most spans of a thin line or a circle are one pixel, for which a
        // call to fill memory costs many times the store.
        if (first == last)
            row[first] = colour;
        else
            std::fill(row + first, row + last + 1, colour);
        if (gathering == Gathering::ByTouch && !changed.isEmpty() && !changed.touches(y, first, last)) {
            record();
            changed.restart(y, first, last);
            return;
        }
        changed.add(y, first, last);
    });
    record();
}

// White changes only what is not white, so white is drawn only on the ink.
// The primitives give the same pixels whatever the clip, so drawing in
// parts draws the pixels of the whole that lie on the ink.
template <class DrawPart>
void DrawingSurface::forEachPart(std::uint8_t colour, const QRect& clip, DrawPart drawPart)
{
    if (colour != kBackground) {
        drawPart(clip);
        return;
    }
    for (const QRect& ink : ink_.rects())
        if (const QRect part = clip & ink; !part.isEmpty()) drawPart(part);
}

// Each box of ink is cleared whole and reported as changed, without
// looking which of its pixels were white already.
void DrawingSurface::clear()
{
    uchar* const bits = image_.bits();
    const qsizetype stride = image_.bytesPerLine();
    for (const QRect& ink : ink_.take()) {
        for (int y = ink.top(); y <= ink.bottom(); ++y) std::fill_n(bits + y * stride + ink.left(), ink.width(), kBackground);
        if (changeSink_) changeSink_(ink);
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
    const std::optional<PixelLine> ends = LinePixels(x1, y1, x2, y2);
    if (clip.isEmpty() || !ends) return;
    const PixelLine line = *ends;
    const std::uint8_t index = PaletteIndex(colour);
    forEachPart(index, clip, [&](const QRect& part) {
        paint(index, [&](auto span) {
            // A width of 0 draws as 1: the thin, 8-connected line.
            if (penWidth <= 1)
                RasterThinLine(line.x1, line.y1, line.x2, line.y2, part, span);
            else
                RasterWideLine(double(line.x1), double(line.y1), double(line.x2), double(line.y2), penWidth, part,
                               span);
        });
    });
}

std::optional<PixelLine> DrawingSurface::LinePixels(float x1, float y1, float x2, float y2)
{
    // Far end points are cut along the line's own direction before they
    // become integers.
    if (!std::isfinite(double(x1) + y1 + x2 + y2)) return std::nullopt;
    const std::optional<ClippedSegment> part = ClipSegmentToBox({{x1, y1}, {x2, y2}}, {-kFar, -kFar, kFar, kFar});
    if (!part) return std::nullopt;
    return PixelLine{Pixel(part->x1), Pixel(part->y1), Pixel(part->x2), Pixel(part->y2)};
}

void DrawingSurface::drawCircle(float cx, float cy, float r, QRgb colour)
{
    if (!std::isfinite(cx + cy + r) || std::fabs(cx) > kFar || std::fabs(cy) > kFar || r > kFar) return;
    // The outline comes in pixels from all eight octants in turn: one box.
    // A width of 0 draws as 1, as lines do.
    const std::uint8_t index = PaletteIndex(colour);
    forEachPart(index, image_.rect(), [&](const QRect& part) {
        paint(
            index, [&](auto span) { RasterCircle(Pixel(cx), Pixel(cy), Pixel(r), std::max(penWidth, 1), part, span); },
            Gathering::OneBox);
    });
}

void DrawingSurface::floodFillToBorder(int x, int y, QRgb border)
{
    const std::vector<FloodFill::Run>& runs = fill_.reach(image_, x, y, PaletteIndex(border));
    // One connected region, whose runs come in no particular order: one box.
    paint(
        PaletteIndex(fillColor), [&](auto span) { for (const FloodFill::Run& run : runs) span(run.y, run.x0, run.x1); },
        Gathering::OneBox);
}
