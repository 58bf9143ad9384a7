/*
 * Turns two points into an angle through the slope's arctangent, settling vertical pairs first to
 * avoid dividing by zero.
 */
#include "geometry/direction.h"

#include <cmath>

std::optional<double> DirectionToward(Point p, Point q)
{
    if (p.x == q.x) {
        if (q.y < p.y) return 90.0;
        if (q.y > p.y) return 270.0;
        return std::nullopt;
    }
    if (q.y == p.y && p.x < q.x) return 0.0;
    const double slope = -(static_cast<double>(q.y) - p.y) / (static_cast<double>(q.x) - p.x);
    const double s = std::atan(slope) * 180.0 / kPiApprox;
    // atan covers only the right half: (0, 0) toward (-10, -10) gives about -45.02, hence 134.98.
    if (p.x > q.x) return s + 180.0;
    // Toward the right: upward in (0, 90), downward in (270, 360).
    return q.y < p.y ? s : s + 360.0;
}
