#pragma once

// Pixels of the drawing area's inner area: x to the right, y downward,
// origin at its inner top-left corner. Single precision, as the mouse
// delivers whole numbers and the vertex table stores floats.
struct Point {
    float x = 0;
    float y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

struct Segment {
    Point start;
    Point end;
    friend bool operator==(const Segment&, const Segment&) = default;
};

// Far away: a coordinate beyond this many pixels lies far outside anything
// that can be seen, and is cut to it, or its object left out, before it
// could overflow an integer.
inline constexpr double kFar = 1 << 28;
