#include "drawing/wide_line.h"

#include <algorithm>
#include <cmath>
#include <limits>

// The two sides k . (p - start) = low and = high of a pair, k a unit vector.
WideLine::Sides WideLine::SidesOf(double kx, double ky, double startX, double startY, double low, double high)
{
    Sides sides{};
    sides.acrossRows = kx != 0;
    if (sides.acrossRows) {
        // kx x + ky y = c + k . start, for x.
        const double atZero = startX + ky * startY / kx;
        sides.slope = -ky / kx;
        sides.base1 = atZero + low / kx;
        sides.base2 = atZero + high / kx;
        if (sides.base1 > sides.base2) std::swap(sides.base1, sides.base2);
    } else {
        sides.yFrom = startY + std::min(low / ky, high / ky);
        sides.yTo = startY + std::max(low / ky, high / ky);
    }
    return sides;
}

WideLine::WideLine(double x1, double y1, double x2, double y2, double width, double centre)
    : x1_(x1), y1_(y1), x2_(x2), y2_(y2), radius_(width / 2), centre_(centre)
{
    const double length = std::hypot(x2 - x1, y2 - y1);
    band_ = length > 0;
    if (band_) {
        const double ux = (x2 - x1) / length, uy = (y2 - y1) / length;
        along_ = SidesOf(ux, uy, x1, y1, 0, length);
        across_ = SidesOf(-uy, ux, x1, y1, -radius_, radius_);
    }
    top_ = int(std::ceil(std::min(y1, y2) - radius_ - centre));
    bottom_ = int(std::floor(std::max(y1, y2) + radius_ - centre));
    left_ = int(std::ceil(std::min(x1, x2) - radius_ - centre));
    right_ = int(std::floor(std::max(x1, x2) + radius_ - centre));
}

// Across one row the covered part is an interval, as the shape is convex:
// the union of what the two end discs and the band between them cover.
std::pair<int, int> WideLine::row(int y) const
{
    const double cy = y + centre_;
    double lo = std::numeric_limits<double>::infinity(), hi = -lo;
    if (band_) {
        double from = -std::numeric_limits<double>::infinity(), to = -from;
        bool crossed = true;
        for (const Sides* sides : {&along_, &across_}) {
            if (sides->acrossRows) {
                from = std::max(from, sides->base1 + sides->slope * cy);
                to = std::min(to, sides->base2 + sides->slope * cy);
            } else {
                crossed = crossed && cy >= sides->yFrom && cy <= sides->yTo;
            }
        }
        if (crossed && from <= to) {
            lo = from;
            hi = to;
        }
    }
    for (const auto& [ex, ey] : {std::pair{x1_, y1_}, std::pair{x2_, y2_}}) {
        const double h = radius_ * radius_ - (cy - ey) * (cy - ey);
        if (h < 0) continue;
        const double s = std::sqrt(h);
        lo = std::min(lo, ex - s);
        hi = std::max(hi, ex + s);
    }
    if (lo > hi) return {1, 0};
    return {int(std::ceil(lo - centre_)), int(std::floor(hi - centre_))};
}
