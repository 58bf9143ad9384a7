#pragma once

#include "geometry/figure.h"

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
