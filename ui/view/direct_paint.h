#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>

class QPainter;

// The image behind a painter, for objects that write their opaque pixels
// into it themselves: only when the painter paints into a raster image of
// 32-bit pixels one to one, moved by whole pixels, unclipped but for the
// part being repainted, opaque and without blending modes.
struct DirectTarget {
    QImage* image = nullptr;
    QPoint offset;  // where the painter's origin lies in the image
    QRegion repainted;  // in the image; empty for all of it
};

DirectTarget DirectTargetOf(QPainter& painter);

// Calls `paint(part)` for each part of `box` (painter coordinates) that is
// repainted, each part a rectangle in the image's coordinates.
template <class Paint>
void ForEachRepaintedPart(const DirectTarget& target, const QRect& box, Paint paint)
{
    const QRect inImage = box.translated(target.offset) & target.image->rect();
    if (inImage.isEmpty()) return;
    if (target.repainted.isEmpty()) {
        paint(inImage);
        return;
    }
    for (const QRect& rect : target.repainted) {
        const QRect part = rect & inImage;
        if (!part.isEmpty()) paint(part);
    }
}
