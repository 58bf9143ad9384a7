#pragma once

#include "drawing/wide_line.h"

#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdlib>

// Rasterisation of the canvas primitives, without antialiasing. Each
// primitive hands horizontal spans (y, x0..x1 inclusive) inside `clip` to
// `sink`, so that huge or far-away coordinates cost only what is visible.

namespace raster_detail {

// Nearest integer to num / den (den > 0), halves rounded up.
inline long long RoundedQuotient(long long num, long long den)
{
    const long long twice = 2 * num + den;
    const long long q = twice / (2 * den);
    return (twice % (2 * den) != 0 && twice < 0) ? q - 1 : q;
}

template <class Sink>
void EmitClipped(int y, double lo, double hi, const QRect& clip, Sink& sink)
{
    const double left = std::max(std::ceil(lo), double(clip.left()));
    const double right = std::min(std::floor(hi), double(clip.right()));
    if (left <= right) sink(y, int(left), int(right));
}

}  // namespace raster_detail

// A 1-pixel line, 8-connected, from (x0, y0) to (x1, y1). The same end
// points in the same order always give the same pixels, whatever the clip.
template <class Sink>
void RasterThinLine(long long x0, long long y0, long long x1, long long y1, const QRect& clip, Sink sink)
{
    using raster_detail::RoundedQuotient;
    const long long dx = x1 - x0, dy = y1 - y0;
    if (std::llabs(dx) >= std::llabs(dy)) {
        if (dx == 0) {
            if (x0 >= clip.left() && x0 <= clip.right() && y0 >= clip.top() && y0 <= clip.bottom())
                sink(int(y0), int(x0), int(x0));
            return;
        }
        const long long from = std::max<long long>(std::min(x0, x1), clip.left());
        const long long to = std::min<long long>(std::max(x0, x1), clip.right());
        const long long den = std::llabs(dx), sign = dx > 0 ? 1 : -1;
        for (long long x = from; x <= to; ++x) {
            const long long y = y0 + RoundedQuotient((x - x0) * sign * dy, den);
            if (y >= clip.top() && y <= clip.bottom()) sink(int(y), int(x), int(x));
        }
        return;
    }
    const long long from = std::max<long long>(std::min(y0, y1), clip.top());
    const long long to = std::min<long long>(std::max(y0, y1), clip.bottom());
    const long long den = std::llabs(dy), sign = dy > 0 ? 1 : -1;
    for (long long y = from; y <= to; ++y) {
        const long long x = x0 + RoundedQuotient((y - y0) * sign * dx, den);
        if (x >= clip.left() && x <= clip.right()) sink(int(y), int(x), int(x));
    }
}

// A line `width` pixels wide with round ends (WideLine): every pixel whose
// centre lies within width / 2 of the segment, the pixel's index naming its
// centre. An even width runs along the corner below right of the end pixels
// rather than through their centres, so that its edges, like those of an odd
// width, fall between pixel centres and it covers exactly `width` pixels
// across. Consecutive segments of a stroke join without notches.
template <class Sink>
void RasterWideLine(double x0, double y0, double x1, double y1, int width, const QRect& clip, Sink sink)
{
    const WideLine line(x0, y0, x1, y1, width, width % 2 == 0 ? -0.5 : 0.0);
    const int top = std::max(line.top(), clip.top()), bottom = std::min(line.bottom(), clip.bottom());
    for (int y = top; y <= bottom; ++y) {
        const auto [first, last] = line.row(y);
        const int left = std::max(first, clip.left()), right = std::min(last, clip.right());
        if (left <= right) sink(y, left, right);
    }
}

// A circle outline of radius r: 8-connected for width 1, else a ring
// `width` pixels wide.
template <class Sink>
void RasterCircle(long long cx, long long cy, long long r, int width, const QRect& clip, Sink sink)
{
    if (r < 0) return;
    const long long reach = r + width;
    if (cx + reach < clip.left() || cx - reach > clip.right() || cy + reach < clip.top() || cy - reach > clip.bottom())
        return;
    auto plot = [&](long long x, long long y) {
        if (x >= clip.left() && x <= clip.right() && y >= clip.top() && y <= clip.bottom())
            sink(int(y), int(x), int(x));
    };
    if (width <= 1) {
        // The octants near the top and the bottom step along rows: the
        // pixels that share a row there go to the sink as one span, the
        // same pixels as one by one.
        auto span = [&](long long y, long long x0, long long x1) {
            x0 = std::max<long long>(x0, clip.left());
            x1 = std::min<long long>(x1, clip.right());
            if (y >= clip.top() && y <= clip.bottom() && x0 <= x1) sink(int(y), int(x0), int(x1));
        };
        long long x = r, y = 0, err = 1 - r, runStart = 0;
        while (x >= y) {
            // The four mirror images of the octants that step down columns,
            // in one loop, so that the sink is called from one place.
            const long long points[4][2] = {{cx + x, cy + y}, {cx - x, cy + y}, {cx + x, cy - y}, {cx - x, cy - y}};
            for (const auto& p : points) plot(p[0], p[1]);
            const long long rowX = x, runEnd = y;
            ++y;
            if (err < 0) {
                err += 2 * y + 1;
            } else {
                --x;
                err += 2 * (y - x) + 1;
            }
            // The row cy -+ rowX ends its run where x steps or the octant ends.
            if (x != rowX || x < y) {
                for (const long long row : {cy + rowX, cy - rowX}) {
                    span(row, cx + runStart, cx + runEnd);
                    span(row, cx - runEnd, cx - runStart);
                }
                runStart = y;
            }
        }
        return;
    }
    const double outer = r + width / 2.0, inner = std::max(0.0, r - width / 2.0);
    const long long first = std::max<long long>(cy - static_cast<long long>(outer), clip.top());
    const long long last = std::min<long long>(cy + static_cast<long long>(outer), clip.bottom());
    for (long long y = first; y <= last; ++y) {
        const double dy = double(y - cy);
        const double ho = outer * outer - dy * dy;
        if (ho < 0) continue;
        const double wo = std::sqrt(ho);
        // The inner edge itself is left out, so that an even width too
        // covers `width` pixels across, at the sides as at the top.
        const double hi = inner * inner - dy * dy;
        if (hi < 0 || inner == 0) {
            raster_detail::EmitClipped(int(y), cx - wo, cx + wo, clip, sink);
            continue;
        }
        const double wi = std::sqrt(hi);
        raster_detail::EmitClipped(int(y), cx - wo, std::nextafter(cx - wi, -INFINITY), clip, sink);
        raster_detail::EmitClipped(int(y), std::nextafter(cx + wi, INFINITY), cx + wo, clip, sink);
    }
}
