/*
 * Places each grid line at its index times the spacing: 3 gives 150.
 */
#include "geometry/grid_geometry.h"

Segment HorizontalGridLine(int i)
{
    const float y = float(kGridSpacing * i);
    return {{0, y}, {840, y}};
}

Segment VerticalGridLine(int i)
{
    const float x = float(kGridSpacing * i);
    return {{x, 0}, {x, 625}};
}
