/*
 * Narrows the segment's parameter range t0..t1 edge by edge, then evaluates its two ends.
 */
#include "geometry/clip.h"

#include <algorithm>

std::optional<ClippedSegment> ClipSegmentToBox(const Segment& segment, const Box& box)
{
    const double x1 = segment.start.x, y1 = segment.start.y;
    double t0 = 0, t1 = 1;
    const double dx = double(segment.end.x) - x1, dy = double(segment.end.y) - y1;
    const double p[4] = {-dx, dx, -dy, dy};
    const double q[4] = {x1 - box.left, box.right - x1, y1 - box.top, box.bottom - y1};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            // Parallel to this edge and beyond it, so no t can bring the segment inside.
            if (q[i] < 0) return std::nullopt;
            continue;
        }
        const double t = q[i] / p[i];
        if (p[i] < 0) t0 = std::max(t0, t);
        else t1 = std::min(t1, t);
    }
    // Equality passes, so a segment touching only a corner survives as one point.
    if (t0 > t1) return std::nullopt;
    return ClippedSegment{x1 + t0 * dx, y1 + t0 * dy, x1 + t1 * dx, y1 + t1 * dy};
}
