#pragma once

#include "geometry/figure.h"

#include <array>
#include <string>

// The state of the angle measurement: the two direction tables and the
// readout captions, which are the only store of the measured angles
// (index 0..vertexCount-1 per vertex, index 8 the total).
struct AngleMeasurement {
    static constexpr int kTotalIndex = 8;

    // Degrees. edgeDirA is kept in double and edgeDirB in single precision;
    // entries keep their old value when the two points of a side coincide.
    std::array<double, Figure::kTableSize> edgeDirA{};
    std::array<float, Figure::kTableSize> edgeDirB{};
    std::array<std::string, Figure::kTableSize> caption{};

    int readout(int k) const;
};

// A sweep in degrees as a whole-degree readout: the floor of d + 0.5, or of
// d + 360.5 for a negative d. A full turn reads 0, and a reflex value, which
// only a figure of no area can give, reads as the angle on the other side.
int WholeDegrees(double sweep);

// True when A, B, C run clockwise on screen (negative signed area with y
// pointing up). A figure of zero area counts as counter-clockwise.
bool IsClockwise(const Figure& figure);

// Measures every interior angle to the whole degree and writes the captions;
// the last vertex reads the total minus the others, so the shown readouts
// always add up to the shown total.
void MeasureAngles(const Figure& figure, AngleMeasurement& m);
