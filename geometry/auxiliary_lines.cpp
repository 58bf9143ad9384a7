/*
 * Derives helper segments from the triangle's vertices; small index tables pick the vertices for
 * each k, which must be a valid row.
 */
#include "geometry/auxiliary_lines.h"

namespace {

struct ParallelCase { int p, q, r; };
constexpr ParallelCase kParallels[3] = {{0, 1, 2}, {1, 2, 0}, {2, 3, 1}};

struct RayCase { int s, t; };
// A is read from the closing copy (entry 3) where the ray runs along CA.
constexpr RayCase kRays[6] = {{1, 0}, {0, 1}, {2, 1}, {1, 2}, {3, 2}, {2, 3}};

}  // namespace

Segment ParallelLine(const Figure& f, int k)
{
    const Point p = f.vertex(kParallels[k].p);
    const Point q = f.vertex(kParallels[k].q);
    const Point r = f.vertex(kParallels[k].r);
    const float mx = (p.x + q.x) / 2;
    const float my = (p.y + q.y) / 2;
    // For A (450, 200), B (150, 500), C (600, 500) and k = 0, the midpoint (300, 350) shifts by
    // (300, 150), giving (750, 350) to (450, 650).
    return {{p.x - (mx - r.x), p.y - (my - r.y)}, {q.x - (mx - r.x), q.y - (my - r.y)}};
}

Segment ExtensionRay(const Figure& f, int k)
{
    const Point s = f.vertex(kRays[k].s);
    const Point t = f.vertex(kRays[k].t);
    return {s, {s.x - (t.x - s.x), s.y - (t.y - s.y)}};
}
