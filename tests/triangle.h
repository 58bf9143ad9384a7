#pragma once

#include "geometry/figure.h"

#include <cmath>
#include <numbers>

// The figure with its vertices at A, B and C, moved there as a drag moves
// them, so the closing copy follows.
inline Figure Triangle(Point a, Point b, Point c)
{
    Figure f;
    f.ResetFigure();
    const Point to[3] = {a, b, c};
    for (int j = 0; j < 3; ++j) f.MoveVertexBy(j, to[j].x - f.vertexX[j], to[j].y - f.vertexY[j]);
    return f;
}

// Twice the area of the triangle ABC, signed; 0 for a figure of no area.
inline double TwiceArea(const Figure& f)
{
    return (double(f.vertexX[1]) - f.vertexX[0]) * (double(f.vertexY[2]) - f.vertexY[0]) -
           (double(f.vertexX[2]) - f.vertexX[0]) * (double(f.vertexY[1]) - f.vertexY[0]);
}

// The oracle for the readouts: the interior angle at vertex k in degrees,
// from atan2 and the true pi, independent of how the program measures.
inline double InteriorAngle(const Figure& f, int k)
{
    const Point p = f.vertex(k), a = f.vertex((k + 1) % 3), b = f.vertex((k + 2) % 3);
    return std::fabs(std::remainder(std::atan2(a.y - p.y, a.x - p.x) - std::atan2(b.y - p.y, b.x - p.x),
                                    2 * std::numbers::pi)) *
           180 / std::numbers::pi;
}
