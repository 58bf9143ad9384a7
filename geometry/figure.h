#pragma once

#include "geometry/point.h"

#include <array>
#include <cstdint>

// The polygon the pupil works on: the triangle ABC as a vertex table.
// Entry vertexCount repeats entry 0 (the closing copy), so that side i
// always runs from entry i to entry i + 1.
struct Figure {
    static constexpr int kTableSize = 9;

    std::array<float, kTableSize> vertexX{};
    std::array<float, kTableSize> vertexY{};
    std::int16_t vertexCount = 0;

    // Places the default triangle A (450, 200), B (150, 500), C (600, 500).
    void ResetFigure();

    // 1-based number of the vertex whose pick box (|dx| <= 30, |dy| <= 50)
    // holds the point; the highest-numbered one when boxes overlap; 0 if none.
    std::int16_t PickVertex(float x, float y) const;

    // Moves vertex j (0-based) by the mouse travel and refreshes the closing
    // copy. No clamping: a vertex may leave the drawing area.
    void MoveVertexBy(int j, float dx, float dy);

    Point vertex(int i) const { return {vertexX[i], vertexY[i]}; }
};
