#pragma once

#include "drawing/drawing_surface.h"
#include "geometry/angle_measurement.h"
#include "geometry/figure.h"

// Paints at each vertex k a sector in its colour (palette kRed - k: A red,
// B cyan, C lime) that shows its measured angle: black sides and circle
// bound a fill from a seed on the bisector (for a narrow angle, where its
// sector has room), then a white cover removes the black again. Reads the
// directions and readouts that MeasureAngles has just written. A vertex
// that reads 0 gets no sector. The pen width is the caller's again on
// return.
void PaintAngleSectors(DrawingSurface& surface, const Figure& figure, const AngleMeasurement& measurement);

// The sector radius for a readout: 30 for 40 degrees or more, else 40.
int SectorRadius(int readout);
