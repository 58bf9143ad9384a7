#pragma once

#include "geometry/point.h"

#include <optional>

// A box of pixels, both edges included.
struct Box {
    double left = 0, top = 0, right = 0, bottom = 0;
};

// What clipping leaves of a segment, in double precision, so that a far end
// point cut to a box keeps its direction to the last bit.
struct ClippedSegment {
    double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// Cuts the segment to the box along its own direction (Liang-Barsky). None
// when nothing of it is inside.
std::optional<ClippedSegment> ClipSegmentToBox(const Segment& segment, const Box& box);
