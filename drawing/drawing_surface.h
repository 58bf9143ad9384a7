#pragma once

#include "drawing/flood_fill.h"
#include "drawing/rect_list.h"

#include <QImage>
#include <QRect>

#include <cstdint>
#include <functional>
#include <optional>
#include <utility>

// The whole pixels a line is drawn between.
struct PixelLine {
    long long x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The persistent raster image under the drawing area's overlay objects:
// white background, pixels of the inner area (x right, y down). What is
// drawn stays until clear(). Nothing is antialiased, so a white line or
// circle drawn with the same end points, centre, radius and width as a
// black one covers exactly its pixels.
//
// The image holds one byte a pixel, an index into Palette16 (its colour
// table): every colour drawn is one of those sixteen, and a colour outside
// them is drawn as the nearest of them. pixel() of the image gives the
// colour; code that reads its scanlines reads indices.
//
// Every operation reports the pixels it changed, as a few boxes, to the
// change sink, and the surface keeps where anything but white may lie
// (its ink), so that clear() and the repaint of the drawing area touch
// only those parts of the image.
class DrawingSurface {
public:
    static constexpr int kWidth = 834;
    static constexpr int kHeight = 626;

    DrawingSurface();

    const QImage& image() const { return image_; }

    // Width in pixels of lines and circle outlines.
    int penWidth = 3;
    // Fill state; only the sector painting switches it on around its fills.
    bool fillSolid = false;
    QRgb fillColor = 0xFF000000;

    void clear();
    void drawLine(float x1, float y1, float x2, float y2, QRgb colour);
    // As drawLine, but only the pixels of the line that lie inside `within`.
    void drawLinePart(float x1, float y1, float x2, float y2, QRgb colour, const QRect& within);
    // Outline only (fillSolid is never true when circles are drawn).
    void drawCircle(float cx, float cy, float r, QRgb colour);
    void floodFillToBorder(int x, int y, QRgb border);

    // The end pixels drawLine draws the line from (x1, y1) to (x2, y2)
    // between: far end points cut along the line, then rounded to the
    // nearest pixel, halves to even. None when it is drawn nowhere.
    static std::optional<PixelLine> LinePixels(float x1, float y1, float x2, float y2);

    // Called with each box of changed pixels while an operation runs: one
    // box for a circle or a fill, one per run of touching pixels for a line.
    using ChangeSink = std::function<void(const QRect& changed)>;
    void setChangeSink(ChangeSink sink) { changeSink_ = std::move(sink); }

private:
    // Runs one drawing operation: `draw` hands spans to paint in `colour`;
    // what they change is reported, in one box or in a box per run of
    // touching spans.
    enum class Gathering { OneBox, ByTouch };
    template <class Draw>
    void paint(std::uint8_t colour, Draw draw, Gathering gathering = Gathering::ByTouch);
    template <class DrawPart>
    void forEachPart(std::uint8_t colour, const QRect& clip, DrawPart drawPart);
    void drawLineClipped(float x1, float y1, float x2, float y2, QRgb colour, const QRect& clip);

    QImage image_;
    FloodFill fill_;
    RectList ink_;
    ChangeSink changeSink_;
};
