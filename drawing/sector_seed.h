#pragma once

#include "drawing/drawing_surface.h"

#include <QImage>
#include <QPoint>

#include <cstdint>
#include <optional>

// A sector's outline as the canvas holds it, in whole pixels (x right,
// y down): the vertex, which is the circle's centre, the two sides drawn
// from it and the circle's radius.
struct SectorOutline {
    QPoint vertex;
    PixelLine sides[2];
    int radius = 0;
};

// Where the fill of a narrow sector starts so that it paints the sector's
// widest part: the pixel nearest the arc, on or beside the bisector
// (degrees, counter-clockwise with y up), that lies inside the circle,
// strictly on the bisector's side of both sides as drawn, on the canvas,
// and is not of the border's palette index. Near the vertex the two
// 1-pixel sides of a narrow angle touch and leave only pockets, or no room
// at all. None when the outline leaves no such pixel.
std::optional<QPoint> NarrowSectorSeed(const QImage& canvas, std::uint8_t border, const SectorOutline& outline,
                                       double bisector);
