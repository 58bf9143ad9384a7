/*
 * Sets up, hit-tests and drags the triangle in the vertex table; both writers leave the closing
 * copy equal to entry 0.
 */
#include "geometry/figure.h"

#include <cmath>

namespace {
constexpr float kPickHalfWidth = 30;
constexpr float kPickHalfHeight = 50;
}

void Figure::ResetFigure()
{
    vertexCount = 3;
    vertexX[0] = 450; vertexY[0] = 200;
    vertexX[1] = 150; vertexY[1] = 500;
    vertexX[2] = 600; vertexY[2] = 500;
    vertexX[3] = vertexX[0]; vertexY[3] = vertexY[0];
}

std::int16_t Figure::PickVertex(float x, float y) const
{
    std::int16_t picked = 0;
    for (int i = 0; i < vertexCount; ++i) {
        // There is no early exit, so a later hit replaces an earlier one.
        if (std::fabs(x - vertexX[i]) <= kPickHalfWidth && std::fabs(y - vertexY[i]) <= kPickHalfHeight)
            picked = static_cast<std::int16_t>(i + 1);
    }
    return picked;
}

void Figure::MoveVertexBy(int j, float dx, float dy)
{
    vertexX[j] += dx;
    vertexY[j] += dy;
    // Without this, moving vertex 0 would leave the last side ending at its old position.
    vertexX[vertexCount] = vertexX[0];
    vertexY[vertexCount] = vertexY[0];
}
