#pragma once

#include "geometry/point.h"

// The 50-pixel grid: 13 horizontal lines from (0, 50 i) to (840, 50 i) and
// 18 vertical ones from (50 i, 0) to (50 i, 625); the last vertical line,
// at x = 850, lies beyond the inner area and is never seen.
inline constexpr int kGridSpacing = 50;
inline constexpr int kHorizontalGridLines = 13;
inline constexpr int kVerticalGridLines = 18;

Segment HorizontalGridLine(int i);
Segment VerticalGridLine(int i);
