#pragma once

#include "geometry/figure.h"
#include "geometry/point.h"

// Side k (AB, BC, CA for k = 0, 1, 2) moved so that its midpoint lies on the
// opposite vertex: same length, parallel to it.
Segment ParallelLine(const Figure& figure, int k);

// Ray k: from its start vertex S to 2S - T, the side TS continued beyond S
// by its own length (k = 0..5: beyond B of AB, A of BA, C of BC, B of CB,
// A of CA, C of AC).
Segment ExtensionRay(const Figure& figure, int k);
