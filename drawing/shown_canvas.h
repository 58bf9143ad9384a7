#pragma once

#include "drawing/rect_list.h"

#include <QImage>
#include <QRect>
#include <QRgb>

#include <cstdint>
#include <span>
#include <vector>

// A one-pixel horizontal or vertical line drawn into the shown copy (a grid
// line): its pixels, both ends included, and its colour.
struct BakedLine {
    QRect pixels;
    QRgb colour = 0;
};

// What the drawing area shows below its objects: a copy of the drawing
// surface's indices with the baked lines drawn in, one byte a pixel as the
// surface is, in a colour table that begins with the surface's own. Only
// what is painted becomes 32-bit pixels (toRgb, toRgbSampled), so the copy
// costs a quarter of a 32-bit one and a repaint converts only its part.
//
// The canvas and the baked lines are handed in at each refresh, so the copy
// holds no reference to either; the lines are read as they are then.
class ShownCanvas {
public:
    // Whether the copy has the canvas's size; until it has, refreshBatch()
    // only marks the boxes stale.
    bool fits(const QImage& canvas) const { return image_.size() == canvas.size(); }
    const QImage& image() const { return image_; }

    // The part of the copy to take from the canvas again before it is next
    // shown (a change made while no batch was open, a baked line that moved).
    void markStale(const QRect& box) { stale_.add(box); }
    // Brings every stale part up to date; the whole copy when it does not
    // fit the canvas yet.
    void refreshStale(const QImage& canvas, std::span<const BakedLine> lines);
    // Takes the boxes of a batch of changes into the copy at once and adds
    // to `differ` the boxes of pixels that now differ from what it showed:
    // a drag step clears the sectors and paints them again, mostly as they
    // were, and only what differs needs a repaint.
    void refreshBatch(const QImage& canvas, std::span<const QRect> boxes, std::span<const BakedLine> lines,
                      RectList& differ);

    // The colours of `part` of the copy into `to`, row after row
    // `toStride` pixels apart.
    void toRgb(const QRect& part, QRgb* to, qsizetype toStride) const;
    // The colours of the copy's pixels at the given columns of the given
    // rows, row after row `columns.size()` pixels apart: a scaled copy whose
    // device pixels each show one pixel of the copy.
    void toRgbSampled(std::span<const int> rows, std::span<const int> columns, QRgb* to) const;

private:
    void refresh(const QImage& canvas, const QRect& box, std::span<const BakedLine> lines, RectList* differ);
    // The index of `colour` in the copy's colour table, added to it when a
    // baked line brings a colour that the surface never holds.
    std::uint8_t indexOf(QRgb colour);

    QImage image_;
    RectList stale_;
    // Scratch of refresh(): the baked lines in the box, and one row of it.
    struct InBox { QRect pixels; std::uint8_t colour; };
    std::vector<InBox> inBox_;
    std::vector<std::uint8_t> row_;
};

// Turns `height` rows of `width` indices into the colours of `colours`.
void IndexedToRgb(const std::uint8_t* from, qsizetype fromStride, int width, int height, const QRgb* colours, QRgb* to,
                  qsizetype toStride);
