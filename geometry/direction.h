#pragma once

#include "geometry/point.h"

#include <optional>

// Degrees and radians are converted with 3.14, not pi, throughout the
// measurement: a 45-degree side reads 45.0228...
inline constexpr double kPiApprox = 3.14;

// Direction from p toward q in degrees, counter-clockwise from +x with y
// pointing up (a step upward on screen is 90). In [0, 360); horizontal and
// vertical sides are exact. No direction when the points coincide.
std::optional<double> DirectionToward(Point p, Point q);
