#pragma once

// Cuts the segment (x1, y1)-(x2, y2) to the box [left, right] x [top, bottom]
// along its own direction (Liang-Barsky). False when nothing of it is inside.
bool ClipSegmentToBox(double& x1, double& y1, double& x2, double& y2,
                      double left, double top, double right, double bottom);
