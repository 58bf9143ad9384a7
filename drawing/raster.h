#pragma once

#include <QRect>

#include <functional>

// Rasterisation of the canvas primitives, without antialiasing. Each
// primitive reports horizontal spans (y, x0..x1 inclusive) inside `clip`,
// so that huge or far-away coordinates cost only what is visible.
using SpanSink = std::function<void(int y, int x0, int x1)>;

// A 1-pixel line, 8-connected, from (x0, y0) to (x1, y1). The same end
// points in the same order always give the same pixels, whatever the clip.
void RasterThinLine(long long x0, long long y0, long long x1, long long y1, const QRect& clip, const SpanSink& sink);

// A line `width` pixels wide with round ends: every pixel within width / 2
// of the segment. Consecutive segments of a stroke join without notches.
void RasterWideLine(double x0, double y0, double x1, double y1, int width, const QRect& clip, const SpanSink& sink);

// A circle outline of radius r: 8-connected for width 1, else a ring
// `width` pixels wide.
void RasterCircle(long long cx, long long cy, long long r, int width, const QRect& clip, const SpanSink& sink);
